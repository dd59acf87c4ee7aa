#include "TextChecksTest.h"

#include "rules/DeleteCounts.h"
#include "rules/TextChecks.h"

#include <QTest>

void TextChecksTest::cleanText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted first name") << " \"Ion\"  Popescu"
                                       << "Ion Popescu";
    QTest::newRow("only blanks and quotes") << "  \" \"\"  "
                                            << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("control characters at the ends") << "\t\r\nAna\r\n\x01"
                                                    << "Ana";
    QTest::newRow("long run of blanks") << "a     b  c"
                                        << "a b c";
    QTest::newRow("quote next to blanks") << "S.C. \"ALFA\" S.R.L."
                                          << "S.C. ALFA S.R.L.";
    // The double blank in the second line shrinks to one and the outer blanks go, but the \r\n
    // between the lines must survive, so line breaks can't be folded as if they were blanks.
    QTest::newRow("inner line break stays") << "  prima linie\r\na doua  linie  "
                                            << "prima linie\r\na doua linie";
    QTest::newRow("quote at the end") << "Ana\""
                                      << "Ana";
    QTest::newRow("letters with diacritics stay") << "  Stefan\u0219 "
                                                  << "Stefan\u0219";
}

void TextChecksTest::cleanText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(CleanText(input), expected);
}

void TextChecksTest::storedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The comma-below letters U+0218 to U+021B are expected as their cedilla counterparts U+015E,
    // U+015F, U+0162 and U+0163, while U+0103 passes unchanged.
    QTest::newRow("comma-below letters") << "\u0218tef\u0103nescu \u021Aar\u0103 \u0219i \u021B"
                                         << "\u015Etef\u0103nescu \u0162ar\u0103 \u015Fi \u0163";
    QTest::newRow("cedilla letters stay") << "\u015E\u015F\u0162\u0163"
                                          << "\u015E\u015F\u0162\u0163";
    QTest::newRow("other Romanian letters stay") << "\u0102\u0103\u00C2\u00E2\u00CE\u00EE"
                                                 << "\u0102\u0103\u00C2\u00E2\u00CE\u00EE";
    QTest::newRow("cleaned as well") << " \"\u0219coala\"   nou\u0103 "
                                     << "\u015Fcoala nou\u0103";
    // A character with no place in the code page becomes a single question mark: one for U+00F1
    // and one for U+4E2D, so the length stays the same.
    QTest::newRow("outside the code page") << "Ma\u00F1ana \u4E2D"
                                           << "Ma?ana ?";
}

void TextChecksTest::unstorableCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::newRow("Romanian letters, both forms")
        << "\u0218\u0219\u021A\u021B\u015E\u0163 \u0103\u00EE"
        << "";
    QTest::newRow("question mark itself") << "Ce?"
                                          << "";
    QTest::newRow("emoji, whole") << "IONESCU \U0001F600 ANDREI"
                                  << "\U0001F600";
    QTest::newRow("first of several") << "\u0416 \u4E2D"
                                      << "\u0416";
    QTest::newRow("lone half of a pair") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
    QTest::newRow("euro sign fits") << "100 \u20AC"
                                    << "";
}

void TextChecksTest::unstorableCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QCOMPARE(UnstorableCharacter(text), first);
}

void TextChecksTest::whatGoesWithADelete_data()
{
    QTest::addColumn<int>("employees");
    QTest::addColumn<int>("contracts");
    QTest::addColumn<int>("acts");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("all three") << 3 << 4 << 12
                               << "Se vor sterge si 3 salariati, 4 contracte si 12 acte.";
    QTest::newRow("one of each") << 1 << 1 << 1
                                 << "Se vor sterge si 1 salariat, 1 contract si 1 act.";
    QTest::newRow("employee's own") << 0 << 2 << 0 << "Se vor sterge si 2 contracte.";
    QTest::newRow("twenty and more take de") << 20 << 101 << 119
                                             << "Se vor sterge si 20 de salariati, 101 contracte "
                                                "si 119 acte.";
    QTest::newRow("hundreds take de")
        << 0 << 200 << 1020 << "Se vor sterge si 200 de contracte si 1020 de acte.";
    QTest::newRow("nothing") << 0 << 0 << 0 << "";
}

void TextChecksTest::whatGoesWithADelete()
{
    QFETCH(int, employees);
    QFETCH(int, contracts);
    QFETCH(int, acts);
    QFETCH(QString, sentence);
    QCOMPARE(WhatGoesWith({employees, contracts, acts}), sentence);
}

void TextChecksTest::storedText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(StoredText(typed), stored);
}

// The accepted rows hold exactly ten ASCII digits and begin with 01, 02, 03 or 07. Other
// characters are skipped, so (0722)-123-456 is read as 0722123456.
void TextChecksTest::telefon_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("correct");
    QTest::newRow("mobile, plain") << "0722123456" << true;
    QTest::newRow("mobile, blanks") << "0722 123 456" << true;
    QTest::newRow("mobile, brackets and hyphens") << "(0722)-123-456" << true;
    QTest::newRow("Bucharest 021") << "021.312.34.56" << true;
    QTest::newRow("03 prefix") << "0356 123456" << true;
    QTest::newRow("01 prefix") << "0112345678" << true;
    QTest::newRow("06 prefix") << "0622123456" << false;
    QTest::newRow("nine digits") << "072212345" << false;
    QTest::newRow("eleven digits") << "07221234567" << false;
    QTest::newRow("country prefix") << "+40722123456" << false;
    QTest::newRow("country prefix without plus") << "40 722 123 456" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters do not count") << "07a22b123456" << true;
    // Eight of these are ASCII digits. Counting the two Arabic-Indic ones as well would give ten
    // and accept the number.
    QTest::newRow("non-ascii digits do not count") << "07221234\u0665\u0666" << false;
}

void TextChecksTest::telefon()
{
    QFETCH(QString, input);
    QFETCH(bool, correct);
    QCOMPARE(TelefonCorect(input), correct);
}

// The accepted rows have at least three characters before the at sign, at least five after it, and
// two or three letters after the dot.
void TextChecksTest::email_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("correct");
    QTest::newRow("ordinary") << "ion.popescu@yahoo.com" << true;
    QTest::newRow("two letters after the dot") << "ana@mail.ro" << true;
    QTest::newRow("three before the at sign") << "abc@x-y.ro" << true;
    QTest::newRow("underscore and digits") << "ion_2@a1b.net" << true;
    QTest::newRow("two before the at sign") << "ab@mail.ro" << false;
    QTest::newRow("four after the at sign") << "ion@a.ro" << false;
    QTest::newRow("exactly five after the at sign") << "ion@ab.ro" << true;
    QTest::newRow("four letters after the dot") << "ion@mail.info" << false;
    // mailx.r has seven characters, so the length after the at sign is enough and the one-letter
    // ending alone causes the refusal.
    QTest::newRow("one letter after the dot") << "ion@mailx.r" << false;
    QTest::newRow("two dots, long tail") << "ion@mail.yahoo.com" << false;
    QTest::newRow("no dot after the at sign") << "ion.pop@mailro" << false;
    QTest::newRow("no at sign") << "ion.popescu.ro" << false;
    QTest::newRow("second at sign") << "ion@pop@mail.ro" << false;
    QTest::newRow("blank inside") << "ion pop@mail.ro" << false;
    QTest::newRow("plus sign") << "ion+x@mail.ro" << false;
    QTest::newRow("letter with diacritic") << "\u0219tefan@mail.ro" << false;
    QTest::newRow("empty") << "" << false;
}

void TextChecksTest::email()
{
    QFETCH(QString, input);
    QFETCH(bool, correct);
    QCOMPARE(EmailCorect(input), correct);
}
