/*
 * Loads a combo box from a query and finds items in it by text.
 */
#include "ui/FormHelpers.h"

#include "engine/sql/Query.h"

#include <QComboBox>

void FillComboDistinct(QComboBox *combo, engine::Query &sx, const QString &quotedTable,
                       const QString &condition, const QString &column)
{
    // column serves as SQL text here and as the field name for asString below, so it has to work
    // as both.
    QStringList lines{QStringLiteral("SELECT DISTINCT ") + column,
                      QStringLiteral("FROM ") + quotedTable};
    if (!condition.trimmed().isEmpty())
        lines.append(QStringLiteral("WHERE ") + condition);
    lines.append(QStringLiteral("ORDER BY ") + column);
    sx.setSql(lines);
    sx.setFiltered(false);
    sx.open();
    struct Closer
    {
        engine::Query &q;
        // Closes the query on every way out once it is open, also when a read throws.
        ~Closer() { q.close(); }
    } closer{sx};
    // Gathered first, so that a failing read leaves the list as it was.
    QStringList values;
    for (sx.first(); !sx.eof(); sx.next()) {
        const QString value = sx.asString(column);
        if (!value.trimmed().isEmpty())
            values.append(value);
    }
    combo->addItems(values);
    // In a combo that already had items this is an old one, not the first value read.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void SelectComboText(QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}
