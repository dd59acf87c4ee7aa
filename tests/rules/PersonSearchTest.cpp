#include "PersonSearchTest.h"

#include "rules/PersonSearch.h"

#include <QTest>

void PersonSearchTest::find_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // names, in the order shown

    const QString cedilla = QString::fromUtf8("\xC5\x9E" "TEFAN ION");   // Ş
    const QString comma = QString::fromUtf8("\xC8\x98" "TEF\xC4\x82NESCU ANA"); // ȘTEFĂNESCU
    QTest::newRow("plain letters find both spellings") << "stefan" << QStringList{cedilla, comma};
    QTest::newRow("typed with diacritics, found without regard to them")
        << QString::fromUtf8("\xC8\x99" "tef\xC4\x83n") << QStringList{cedilla, comma};
    QTest::newRow("part in the middle, any case") << "Ion" << QStringList{"POPESCU ION", cedilla};
    QTest::newRow("blanks around") << "  ana " << QStringList{comma};
    QTest::newRow("start of the code") << "2850" << QStringList{"POPESCU ION", comma};
    QTest::newRow("whole code") << "1900101123456" << QStringList{cedilla};
    QTest::newRow("digits inside a code are not a start") << "0101" << QStringList{};
    QTest::newRow("nobody") << "ionescu" << QStringList{};
    QTest::newRow("blank") << "   " << QStringList{};
}

void PersonSearchTest::find()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const people::PersonIndex index({
        {1, 10, QStringLiteral("POPESCU ION"), QStringLiteral("2850615123450"), "ALFA SRL"},
        {2, 20, QString::fromUtf8("\xC5\x9E" "TEFAN ION"), QStringLiteral("1900101123456"),
         "BETA SA"},
        {2, 21, QString::fromUtf8("\xC8\x98" "TEF\xC4\x82NESCU ANA"),
         QStringLiteral("2850301123459"), "BETA SA"},
    });
    QStringList names;
    for (const people::Person *person : index.find(typed, 50))
        names << person->name;
    QCOMPARE(names, found);
}
