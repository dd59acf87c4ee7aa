#include "KeyringTest.h"

#include "regesapi/KeyringPassword.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace keyring = regesapi::keyring;

void KeyringTest::keptPasswordIsReadBackAndForgotten()
{
    const QString fiscal = QStringLiteral("RO14399840");
    QVERIFY(!keyring::readPassword(fiscal, QStringLiteral("api.user")).has_value());
    keyring::keepPassword(fiscal, QStringLiteral("api.user"), QStringLiteral("Țară-1ș"));
    keyring::keepPassword(QStringLiteral("RO1"), QStringLiteral("api.user"),
                          QStringLiteral("alta"));
    QCOMPARE(keyring::readPassword(fiscal, QStringLiteral("api.user")).value_or(QString()),
             QStringLiteral("Țară-1ș"));
    QCOMPARE(keyring::readPassword(QStringLiteral("RO1"), QStringLiteral("api.user"))
                 .value_or(QString()),
             QStringLiteral("alta"));
    keyring::forgetPassword(fiscal, QStringLiteral("api.user"));
    keyring::forgetPassword(fiscal, QStringLiteral("api.user"));
    QVERIFY(!keyring::readPassword(fiscal, QStringLiteral("api.user")).has_value());
}

void KeyringTest::passwordLiesInNoFileInTheClear()
{
    const QByteArray secret = "parola-unica-7391";
    keyring::keepPassword(QStringLiteral("RO2"), QStringLiteral("u"), QString::fromLatin1(secret));
    const QString home = qEnvironmentVariable("VEMORA_TEST_HOME");
    QVERIFY(!home.isEmpty());
    int files = 0;
    QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            ++files;
            QVERIFY2(!file.readAll().contains(secret), qPrintable(file.fileName()));
        }
    }
    // The keyring's own file is there, so the search looked where the password went.
    QVERIFY(files > 0);
}
