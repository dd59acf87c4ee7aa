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

    const QString busy = QStringLiteral("Datele sunt folosite chiar acum de alt program sau de alt "
                                        "calculator.");
    const QString absent = QStringLiteral("Un tabel al bazei de date lipseste.");

    const files::FileError noSpace(QStringLiteral("Unable to write"), "/d/Acte.dbf", ENOSPC);
    QTest::newRow("full disk under the file layer")
        << Thrower([=] { throw noSpace; }) << noSpace.text() << full;
    const files::FileError quota(QStringLiteral("Unable to write"), "/d/Vemora.set", EDQUOT);
    const core::SettingsError settingsFull =
        core::SettingsError::unableToWrite("/d/Vemora.set", quota);
    QTest::newRow("quota spent writing the settings")
        << Thrower([=] { throw settingsFull; }) << settingsFull.text() << full;
    const files::FileError readOnly(QStringLiteral("Unable to create"), "/d/Log.dbf", EROFS);
    QTest::newRow("read-only folder under the engine")
        << Thrower([=] { throw engine::EngineError(readOnly.text(), readOnly.failure()); })
        << readOnly.text() << locked;
    const files::FileError refused(QStringLiteral("Unable to open"), "/d/x", EACCES);
    QTest::newRow("folder without rights")
        << Thrower([=] { throw refused; }) << refused.text() << locked;
    const QString broken =
        QStringLiteral("Damaged table file /d/CIM.dbf: header longer than the file");
    QTest::newRow("damaged table")
        << Thrower([=] { throw engine::EngineError(broken, files::Failure::Damaged); }) << broken
        << damaged;
    const QString missing = QStringLiteral("Table does not exist: /d/Acte.dbf");
    QTest::newRow("missing table")
        << Thrower([=] { throw engine::EngineError(missing, files::Failure::Missing); }) << missing
        << absent;
    const QString changing = QStringLiteral("Table is already being changed: /d/CIM.dbf");
    QTest::newRow("table held") << Thrower([=] {
        throw engine::EngineError(changing, files::Failure::Locked);
    }) << changing << busy;
    const files::FileError gone(QStringLiteral("Unable to read"), "/d/x", EIO);
    QTest::newRow("failing disk") << Thrower([=] { throw gone; }) << gone.text() << file;
    // The kind tells, not the words: a value that quotes a system's reason is no full disk.
    const QString quoting =
        QStringLiteral("Value No space left on device does not fit column NUME (5 wide)");
    QTest::newRow("words of a reason in a statement's error")
        << Thrower([=] { throw engine::EngineError(quoting); }) << quoting << tables;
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
