/*
 * Turns a JSON text into one check per named cell, so a test lists just the cells it cares about
 * and a failure names the cell.
 */
#include "ExpectCells.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

void expectCells(const QJsonObject &book, const char *expected)
{
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    const QJsonObject wanted = QJsonDocument::fromJson(expected).object();
    // Mistyped JSON parses to an empty object; without this stop the loop would check nothing and
    // the test would pass.
    ASSERT_FALSE(wanted.isEmpty()) << expected;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const QJsonValue got = cells.value(it.key());
        if (it.value().isNull())
            EXPECT_TRUE(got.isUndefined() || got.toArray().at(1) == QJsonValue(QString()))
                << it.key().toStdString() << " holds "
                << QJsonDocument(got.toArray()).toJson(QJsonDocument::Compact).toStdString();
        else
            EXPECT_EQ(got, it.value()) << it.key().toStdString();
    }
}
