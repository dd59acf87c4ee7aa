/*
 * Checks how an exception from a lower layer becomes the text shown to the user. Each row of the
 * table holds a function that throws, the technical message of its exception and the Romanian
 * sentence expected first. The test raises the exception, catches it through its std::exception
 * base and takes the resulting text apart. A separate test covers a plain std::runtime_error,
 * whose text must come back unchanged.
 */
#include "UserErrorTextTest.h"

#include "core/SettingsError.h"
#include "engine/dbf/EngineError.h"
#include "files/FileError.h"
#include "rules/UserErrorText.h"

#include <QTest>

#include <cerrno>
#include <functional>
#include <stdexcept>

using Thrower = std::function<void()>;
// Table columns travel through Qt's metatype system, so Thrower has to be known there; rows can
// then carry exceptions of different types.
Q_DECLARE_METATYPE(Thrower)

void UserErrorTextTest::romanianFirstThenTechnical_data()
{
    QTest::addColumn<Thrower>("raise");
    QTest::addColumn<QString>("technical");
    QTest::addColumn<QString>("firstLine");
    const QString full = QStringLiteral("Discul este plin: datele nu au putut fi scrise.");
    const QString locked = QStringLiteral("Un dosar al programului nu poate fi scris.");
    const QString damaged = QStringLiteral("Un tabel al bazei de date este deteriorat.");
    const QString tables = QStringLiteral("Baza de date nu a putut fi citita sau scrisa.");
    const QString file = QStringLiteral("Un fisier al programului nu a putut fi citit sau scris.");

    const QString noSpace =
        QStringLiteral("Unable to write /d/Acte.dbf: ") + files::reasonOf(ENOSPC);
    // The capture copies the text into the function, which runs after this slot has returned and
    // its locals are gone.
    QTest::newRow("full disk under the file layer")
        << Thrower([=] { throw files::FileError(noSpace); }) << noSpace << full;
    // unableToWrite composes the message itself, so the expected technical text is taken from a
    // second error built with the same arguments.
    const QString settingsFull =
        core::SettingsError::unableToWrite("/d/Vemora.set", files::reasonOf(ENOSPC)).text();
    QTest::newRow("full disk writing the settings") << Thrower([] {
        throw core::SettingsError::unableToWrite("/d/Vemora.set", files::reasonOf(ENOSPC));
    }) << settingsFull << full;
    const QString readOnly =
        QStringLiteral("Unable to create /d/Log.dbf: ") + files::reasonOf(EROFS);
    QTest::newRow("read-only folder")
        << Thrower([=] { throw engine::EngineError(readOnly); }) << readOnly << locked;
    const QString refused = QStringLiteral("Unable to open /d/x: ") + files::reasonOf(EACCES);
    QTest::newRow("folder without rights")
        << Thrower([=] { throw files::FileError(refused); }) << refused << locked;
    const QString broken =
        QStringLiteral("Damaged table file /d/CIM.dbf: header longer than the file");
    QTest::newRow("damaged table")
        << Thrower([=] { throw engine::EngineError(broken); }) << broken << damaged;
    // No full disk, refused write or damage is named here, so the general sentence about the
    // database is expected; the EIO row below gets the general one about files.
    const QString missing = QStringLiteral("Table does not exist: /d/Acte.dbf");
    QTest::newRow("missing table")
        << Thrower([=] { throw engine::EngineError(missing); }) << missing << tables;
    const QString gone = QStringLiteral("Unable to read /d/x: ") + files::reasonOf(EIO);
    QTest::newRow("failing disk") << Thrower([=] { throw files::FileError(gone); }) << gone << file;
}

void UserErrorTextTest::romanianFirstThenTechnical()
{
    QFETCH(Thrower, raise);
    QFETCH(QString, technical);
    QFETCH(QString, firstLine);
    // Stays empty if raise throws nothing; the split then gives one part, and the size check ends
    // the test before parts[1] is read.
    QString shown;
    try {
        raise();
    } catch (const std::exception &e) {
        shown = UserErrorText(e);
    }
    const QStringList parts = shown.split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].section(QStringLiteral("\r\n"), 0, 0), firstLine);
    // What to do follows what happened.
    QVERIFY2(!parts[0].section(QStringLiteral("\r\n"), 1).isEmpty(), qPrintable(shown));
    QCOMPARE(parts[1], technical);
}

void UserErrorTextTest::ownTextsStayAsTheyAre()
{
    const QString own = QStringLiteral("Nu pot crea dosarul /d !");
    QCOMPARE(UserErrorText(std::runtime_error(own.toStdString())), own);
}
