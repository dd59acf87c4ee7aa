#include "RulesTest.h"

#include "rules/CalendarMonths.h"
#include "rules/CnpRules.h"
#include "rules/CodFiscal.h"
#include "rules/NumericRules.h"
#include "rules/RegisterChecks.h"
#include "rules/RegisterStatements.h"

#include <QTest>

#include <cmath>

// Makes the enum known to Qt's meta-type system, which the CnpKey column and its QFETCH go
// through. It has to stand outside any namespace.
Q_DECLARE_METATYPE(CnpKey)

void RulesTest::fiscalCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    // The last digit is a control digit. With the weights 3 2 1 7 5 3 2 the digits 1854729 sum to
    // 111; 1110 mod 11 is 10, which is written as 0. The next row differs in that digit alone.
    QTest::newRow("eight digits") << "18547290" << true;
    QTest::newRow("last digit changed") << "18547291" << false;
    QTest::newRow("country prefix and blank") << "RO 18547290" << true;
    QTest::newRow("prefix glued, small letters") << "ro18547290" << true;
    QTest::newRow("blanks inside") << "185 472 90" << true;
    // The shortest length that passes: 12 with weights 3 and 2 gives 7, and 70 mod 11 is 4, the
    // last digit.
    QTest::newRow("three digits") << "124" << true;
    QTest::newRow("nine digits") << "987654328" << true;
    QTest::newRow("two digits") << "12" << false;
    QTest::newRow("one digit") << "7" << false;
    QTest::newRow("empty") << "" << false;
    // Length is judged after the prefix is taken off, so four characters are not enough here.
    QTest::newRow("prefix leaves two digits") << "RO12" << false;
    QTest::newRow("letter after digits") << "1854729A" << false;
    QTest::newRow("eleven digits") << "10018547290" << false;
    // A valid personal code is refused by this function; CheckUnit is what accepts one in place of
    // a fiscal code, as the unitChecks rows show.
    QTest::newRow("thirteen digits") << "1800101080016" << false;
    QTest::newRow("only letters") << "ROABC" << false;
}

void RulesTest::fiscalCode()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(CodFiscalCorect(code), valid);
}

void RulesTest::cnpValidity_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("acceptEmpty");
    QTest::addColumn<bool>("valid");
    // Weighted by 2 7 9 1 4 6 3 5 8 2 7 9, the first twelve digits sum to 138, and 138 mod 11 is
    // 6, the control digit. The next row ends in 7 and fails for that reason alone.
    QTest::newRow("male 1980") << "1800101080016" << false << true;
    QTest::newRow("control digit off") << "1800101080017" << false << false;
    // The sum is 208 and 208 mod 11 is 10, which does not fit in one digit, so 1 takes its place.
    // Fiscal codes write 0 in the same situation.
    QTest::newRow("remainder ten wants 1") << "1800101080181" << false << true;
    QTest::newRow("remainder ten, 0 given") << "1800101080180" << false << false;
    QTest::newRow("29 Feb 2000") << "6000229123455" << false << true;
    // The control digit is right (161 mod 11 is 7), so the date alone refuses the code: first
    // digit 7 is read as the 1900s, and 1900 was not a leap year.
    QTest::newRow("29 Feb 1900 does not exist") << "7000229123457" << false << false;
    QTest::newRow("female 1998") << "2981231400010" << false << true;
    QTest::newRow("male 2012") << "5120304333339" << false << true;
    // The control digit is right here too (149 mod 11 is 6), so the refusal comes from the first
    // digit.
    QTest::newRow("1800s first digit 3") << "3900101080016" << false << false;
    QTest::newRow("1800s first digit 4") << "4900101080016" << false << false;
    QTest::newRow("first digit 0") << "0800101080016" << false << false;
    QTest::newRow("month 13") << "1801301080016" << false << false;
    QTest::newRow("day 32") << "1800132080016" << false << false;
    QTest::newRow("twelve digits") << "180010108001" << false << false;
    QTest::newRow("fourteen digits") << "18001010800160" << false << false;
    QTest::newRow("empty refused") << "" << false << false;
    // The flag changes the answer for an empty code; the row above has the same text without it.
    QTest::newRow("empty accepted when allowed") << "" << true << true;
    QTest::newRow("stored code with a letter") << "18001010800A6" << false << false;
    QTest::newRow("stored code with a dash") << "180010-080016" << false << false;
}

void RulesTest::cnpValidity()
{
    QFETCH(QString, code);
    QFETCH(bool, acceptEmpty);
    QFETCH(bool, valid);
    QCOMPARE(CnpCorect(code, acceptEmpty), valid);
}

void RulesTest::cnpBirthDateAndSex_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QString>("sex");
    QTest::newRow("male 1980") << "1800101080016" << QDate(1980, 1, 1) << "masculin";
    QTest::newRow("female 2000") << "6000229123455" << QDate(2000, 2, 29) << "feminin";
    QTest::newRow("female 1998") << "2981231400010" << QDate(1998, 12, 31) << "feminin";
    // The two functions are independent: the day does not exist, so the date is null, but the sex
    // still comes from the first digit.
    QTest::newRow("resident 7, no such day") << "7000229123457" << QDate() << "masculin";
    // Seven characters are enough for a birth date, and no control digit is needed, so a code
    // still being typed can already give one.
    QTest::newRow("resident 9") << "9850615" << QDate(1985, 6, 15) << "masculin";
    // One character short of a full date: the result is a null date, not a guess from the part
    // present.
    QTest::newRow("six characters") << "180010" << QDate() << "masculin";
    QTest::newRow("letters in the date") << "18A0101" << QDate() << "masculin";
    QTest::newRow("digit 8") << "8850615" << QDate(1985, 6, 15) << "feminin";
    // Without a first digit there is no sex to give, so the text is empty instead of a default.
    QTest::newRow("empty") << "" << QDate() << "";
}

void RulesTest::cnpBirthDateAndSex()
{
    QFETCH(QString, code);
    QFETCH(QDate, born);
    QFETCH(QString, sex);
    QCOMPARE(CnpNascutLa(code), born);
    QCOMPARE(CnpSex(code), sex);
}

void RulesTest::cnpKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<CnpKey>("key");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caretAfter");

    const CnpKey d = CnpKey::Digit;
    const CnpKey bs = CnpKey::Backspace;
    const CnpKey del = CnpKey::Delete;
    QTest::newRow("digit at end") << "180" << 3 << 0 << 0 << d << "1"
                                  << "1801" << 4;
    QTest::newRow("digit in the middle") << "180" << 1 << 0 << 0 << d << "5"
                                         << "1580" << 2;
    QTest::newRow("digit into empty") << "" << 0 << 0 << 0 << d << "2"
                                      << "2" << 1;
    QTest::newRow("lone 0 replaced") << "0" << 1 << 0 << 0 << d << "7"
                                     << "7" << 1;
    // A lone 0 gives way wherever the caret stands; plain insertion at 0 would have made "70".
    QTest::newRow("lone 0 replaced, caret before") << "0" << 0 << 0 << 0 << d << "7"
                                                   << "7" << 1;
    QTest::newRow("14th digit ignored") << "1800101080016" << 13 << 0 << 0 << d << "5"
                                        << "1800101080016" << 13;
    // The selection is removed before the length is judged: 13 digits less one leave room for the
    // 9. Judged the other way round, a full field could not be corrected by typing over it.
    QTest::newRow("full, selection replaced") << "1800101080016" << 13 << 12 << 1 << d << "9"
                                              << "1800101080019" << 13;
    // Taking out "234" leaves "156"; the 9 goes in at position 1, where the selection began, and
    // the caret ends after it.
    QTest::newRow("selection replaced") << "123456" << 4 << 1 << 3 << d << "9"
                                        << "1956" << 2;
    // A digit is ignored when the character right after the caret is a dash; the next row, with
    // the caret past the dash, inserts normally.
    QTest::newRow("digit before dash ignored") << "12-34" << 2 << 0 << 0 << d << "5"
                                               << "12-34" << 2;
    QTest::newRow("digit after dash") << "12-34" << 3 << 0 << 0 << d << "5"
                                      << "12-534" << 4;
    // Removing the selected 5 leaves "0", and the lone zero rule then applies to what is left. The
    // result is "3", not "03".
    QTest::newRow("selection leaving 0") << "05" << 2 << 1 << 1 << d << "3"
                                         << "3" << 1;
    QTest::newRow("backspace") << "1234" << 2 << 0 << 0 << bs << ""
                               << "134" << 1;
    QTest::newRow("backspace at start") << "1234" << 0 << 0 << 0 << bs << ""
                                        << "1234" << 0;
    // With a selection the key removes just the selected "2345", and no further character before
    // it.
    QTest::newRow("backspace selection") << "123456" << 5 << 1 << 4 << bs << ""
                                         << "16" << 1;
    // Delete takes the character after the caret and leaves the caret in place, while backspace
    // above takes the one before and moves back.
    QTest::newRow("delete") << "1234" << 1 << 0 << 0 << del << ""
                            << "134" << 1;
    QTest::newRow("delete at end") << "1234" << 4 << 0 << 0 << del << ""
                                   << "1234" << 4;
    QTest::newRow("delete selection") << "123456" << 1 << 1 << 2 << del << ""
                                      << "1456" << 1;
    QTest::newRow("delete everything selected") << "1234" << 4 << 0 << 4 << del << ""
                                                << "" << 0;
}

void RulesTest::cnpKeys()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(CnpKey, key);
    QFETCH(QString, digit);
    QFETCH(QString, result);
    QFETCH(int, caretAfter);
    // Rows for Backspace and Delete carry no digit, and at(0) on an empty string is out of range,
    // so they pass a null QChar.
    const CnpEditState after = CnpApplyKey({text, caret, selStart, selLength}, key,
                                           digit.isEmpty() ? QChar() : digit.at(0));
    QCOMPARE(after.text, result);
    QCOMPARE(after.caret, caretAfter);
    // Holds for every row: no selection is left, even after a key that changed nothing.
    QCOMPARE(after.selectionLength, 0);
}

void RulesTest::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maskInt");
    QTest::addColumn<int>("maskZec");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("empty") << "" << 6 << 0 << 6 << true;
    QTest::newRow("digits") << "123" << 6 << 0 << 6 << true;
    QTest::newRow("lone zero") << "0" << 6 << 0 << 6 << true;
    QTest::newRow("zero then digit") << "08" << 6 << 0 << 6 << true;
    QTest::newRow("double zero") << "00" << 6 << 0 << 6 << false;
    QTest::newRow("point without fraction digits") << "1.5" << 6 << 0 << 6 << false;
    QTest::newRow("salary with fraction") << "1500.50" << 8 << 2 << 11 << true;
    QTest::newRow("two points") << "1.5.0" << 8 << 2 << 11 << false;
    QTest::newRow("three fraction digits") << "1,505" << 8 << 2 << 11 << false;
    QTest::newRow("dot before three digits is a thousands dot") << "1.505" << 8 << 2 << 11 << true;
    QTest::newRow("Romanian salary") << "1.250,50" << 8 << 2 << 11 << true;
    QTest::newRow("decimal comma") << "1250,5" << 8 << 2 << 11 << true;
    QTest::newRow("unfinished thousands") << "12.345.6" << 8 << 2 << 11 << true;
    QTest::newRow("short middle group") << "1.25.500" << 8 << 2 << 11 << false;
    QTest::newRow("two commas") << "1,5,0" << 8 << 2 << 11 << false;
    QTest::newRow("dot after the comma") << "1,50.5" << 8 << 2 << 11 << false;
    QTest::newRow("nine digits in groups") << "123.456.789" << 8 << 2 << 13 << false;
    QTest::newRow("comma without fraction digits") << "1,5" << 6 << 0 << 6 << false;
    QTest::newRow("nine integer digits") << "123456789" << 8 << 2 << 11 << false;
    QTest::newRow("eight integer digits") << "12345678.99" << 8 << 2 << 11 << true;
    QTest::newRow("leading point") << ".5" << 8 << 2 << 11 << true;
    QTest::newRow("double zero before point") << "00.5" << 8 << 2 << 11 << false;
    QTest::newRow("letter") << "12a" << 6 << 0 << 6 << false;
    QTest::newRow("minus") << "-1" << 6 << 0 << 6 << false;
    QTest::newRow("past max length") << "1234" << 6 << 0 << 3 << false;
}

void RulesTest::numericText()
{
    QFETCH(QString, text);
    QFETCH(int, maskInt);
    QFETCH(int, maskZec);
    QFETCH(int, maxLength);
    QFETCH(bool, allowed);
    QCOMPARE(NumericTextAllowed(text, maskInt, maskZec, maxLength), allowed);
}

void RulesTest::typedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("read");
    QTest::newRow("decimal comma") << "1250,5" << 1250.5 << true;
    QTest::newRow("decimal point") << "1250.5" << 1250.5 << true;
    QTest::newRow("Romanian form") << "1.250,50" << 1250.5 << true;
    QTest::newRow("thousands dot alone") << "1.250" << 1250.0 << true;
    QTest::newRow("millions") << "2.500.000" << 2500000.0 << true;
    QTest::newRow("lone dot, two digits after") << "12.50" << 12.5 << true;
    QTest::newRow("lone dot after four digits") << "1250.500" << 1250.5 << true;
    QTest::newRow("leading comma") << ",5" << 0.5 << true;
    QTest::newRow("trailing comma") << "7," << 7.0 << true;
    QTest::newRow("whole") << "4050" << 4050.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("lone comma") << "," << 0.0 << false;
    QTest::newRow("badly grouped") << "12.50.000" << 0.0 << false;
    QTest::newRow("grouped after the comma") << "1,250.5" << 0.0 << false;
    QTest::newRow("letters") << "12a" << 0.0 << false;
    QTest::newRow("blank inside") << "1 250" << 0.0 << false;
}

void RulesTest::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, read);
    const std::optional<double> got = ReadTypedNumber(text);
    QCOMPARE(got.has_value(), read);
    if (read)
        QCOMPARE(*got, value);
}

void RulesTest::romanianNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("salary") << 1250.5 << 2 << "1.250,50";
    QTest::newRow("below a thousand") << 999.0 << 2 << "999,00";
    QTest::newRow("millions") << 12345678.9 << 2 << "12.345.678,90";
    QTest::newRow("rounded up into a new group") << 999999.999 << 2 << "1.000.000,00";
    QTest::newRow("whole") << 4050.0 << 0 << "4.050";
    QTest::newRow("negative") << -1234.5 << 1 << "-1.234,5";
    QTest::newRow("negative rounding to zero") << -0.001 << 2 << "0,00";
    QTest::newRow("zero") << 0.0 << 0 << "0";
}

void RulesTest::romanianNumber()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(RomanianNumber(value, decimals), text);
    QCOMPARE(ReadTypedNumber(text.remove(u'-')), std::fabs(std::round(value * 100) / 100));
}

void RulesTest::calendarMonths_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("end");
    QTest::newRow("12 months") << QDate(2024, 3, 15) << 12 << QDate(2025, 3, 15);
    // A day the target month lacks becomes that month's last day, instead of running over into
    // March.
    QTest::newRow("to a leap February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("to a short February") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
    QTest::newRow("to a 30-day month") << QDate(2024, 3, 31) << 1 << QDate(2024, 4, 30);
    QTest::newRow("none") << QDate(2024, 3, 31) << 0 << QDate(2024, 3, 31);
    // November plus 3 passes the end of the year, and day 30 then shrinks to 28 because 2025 is
    // not a leap year.
    QTest::newRow("across years") << QDate(2024, 11, 30) << 3 << QDate(2025, 2, 28);
}

void RulesTest::calendarMonths()
{
    QFETCH(QDate, start);
    QFETCH(int, months);
    QFETCH(QDate, end);
    QCOMPARE(MonthsLater(start, months), end);
    // These two checks do not use the row and simply repeat with each one. A leap day goes back to
    // 28 February.
    QCOMPARE(OneYearBefore(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    QCOMPARE(OneYearBefore(QDate(2025, 7, 14)), QDate(2024, 7, 14));
}

void RulesTest::unitChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("locality");
    QTest::addColumn<QString>("fiscalCode");
    QTest::addColumn<QString>("tradeRegister");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("good") << "ALFA SRL"
                          << "BRASOV"
                          << "18547290"
                          << "J08/12/2001" << false << ""
                          << "";
    QTest::newRow("name only quotes")
        << " \"\" "
        << "BRASOV"
        << ""
        << "" << false << "Denumirea nu poate contine ghilimele (\"). Scrieti-o fara ele."
        << "NumeU";
    QTest::newRow("no locality") << "ALFA"
                                 << "  "
                                 << ""
                                 << "" << false << "Lipseste localitatea!"
                                 << "LocU";
    QTest::newRow("empty fiscal code") << "ALFA"
                                       << "BRASOV"
                                       << ""
                                       << "" << false << "Cod fiscal incorect!"
                                       << "CF";
    QTest::newRow("two-digit fiscal code") << "ALFA"
                                           << "BRASOV"
                                           << "12"
                                           << "" << false << "Cod fiscal incorect!"
                                           << "CF";
    QTest::newRow("personal code as fiscal code") << "ALFA"
                                                  << "BRASOV"
                                                  << "1800101080016"
                                                  << "" << false << ""
                                                  << "";
    QTest::newRow("13 digits, not a personal code") << "ALFA"
                                                    << "BRASOV"
                                                    << "1800101080017"
                                                    << "" << false << "Cod fiscal incorect!"
                                                    << "CF";
    QTest::newRow("register F") << "ALFA"
                                << "BRASOV"
                                << "18547290"
                                << "F12/3/2010" << false << ""
                                << "";
    QTest::newRow("register small j") << "ALFA"
                                      << "BRASOV"
                                      << "18547290"
                                      << " j40/1" << false << ""
                                      << "";
    QTest::newRow("register C") << "ALFA"
                                << "BRASOV"
                                << "18547290"
                                << "C40/1" << false << "Registrul Comertului incorect!"
                                << "RJ";
    QTest::newRow("name taken") << "ALFA"
                                << "BRASOV"
                                << "18547290"
                                << "" << true << "Aveti deja aceasta unitate in lista!"
                                << "NumeU";
    QTest::newRow("locality before fiscal code") << "ALFA"
                                                 << ""
                                                 << "1"
                                                 << "C" << true << "Lipseste localitatea!"
                                                 << "LocU";
}

void RulesTest::unitChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, locality);
    QFETCH(QString, fiscalCode);
    QFETCH(QString, tradeRegister);
    QFETCH(bool, taken);
    QFETCH(QString, message);
    QFETCH(QString, field);
    UnitRecord u;
    u.name = name;
    u.locality = locality;
    u.fiscalCode = fiscalCode;
    u.tradeRegister = tradeRegister;
    QString askedFor;
    // Stands in for the lookup of existing names: it records the name it was asked about and
    // answers with the row's value.
    const FieldProblem p = CheckUnit(u, [&](const QString &n) {
        askedFor = n;
        return taken;
    });
    QCOMPARE(p.message, message);
    QCOMPARE(p.field, field);
    // The lookup must have been asked about the trimmed name when the record passes or is refused
    // as taken. After other problems it may not have been called, so nothing is required then.
    if (message.isEmpty() || (field == QLatin1String("NumeU") && taken))
        QCOMPARE(askedFor, name.trimmed());
}

void RulesTest::employeeChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cnp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("good") << "ION"
                          << "1800101080016"
                          << ""
                          << "";
    QTest::newRow("two letters") << "IO"
                                 << "1800101080016"
                                 << "Nu ati scris Numele si prenumele!"
                                 << "Nume";
    QTest::newRow("two letters in blanks and quotes") << " \"I  O\" "
                                                      << "1800101080016"
                                                      << ""
                                                      << "";
    QTest::newRow("empty code") << "ION POP"
                                << ""
                                << "C.N.P. incorect!"
                                << "CNP";
    QTest::newRow("bad code") << "ION POP"
                              << "1800101080017"
                              << "C.N.P. incorect!"
                              << "CNP";
    QTest::newRow("name checked first") << "I"
                                        << ""
                                        << "Nu ati scris Numele si prenumele!"
                                        << "Nume";
    QTest::newRow("a letter and an emoji are two characters")
        << QString::fromUtf8("I\xF0\x9F\x98\x80") << "1800101080016"
        << "Nu ati scris Numele si prenumele!"
        << "Nume";
    QTest::newRow("three letters, one with a combining accent")
        << QString::fromUtf8("ANA\xCC\x86") << "1800101080016"
        << ""
        << "";
    QTest::newRow("personal code in another script's digits")
        << "ION"
        << QString::fromUtf8("\xD9\xA1\xD9\xA8\xD9\xA0\xD9\xA0\xD9\xA1\xD9\xA0\xD9\xA1\xD9\xA0\xD9"
                             "\xA8\xD9\xA0\xD9\xA0\xD9\xA1\xD9\xA6")
        << "C.N.P. incorect!"
        << "CNP";
}

void RulesTest::employeeChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, cnp);
    QFETCH(QString, message);
    QFETCH(QString, field);
    EmployeeRecord e;
    e.name = name;
    e.cnp = cnp;
    e.idIssuer = QStringLiteral("  SPCLEP  \"SIBIU\" ");
    const FieldProblem p = CheckEmployee(e);
    QCOMPARE(p.message, message);
    QCOMPARE(p.field, field);
    // CheckEmployee cleans the record in place: quotes go and runs of blanks shrink to one. The
    // rows with a message expect it too, so the cleaning must not be skipped when a check fails.
    QCOMPARE(e.idIssuer, QStringLiteral("SPCLEP SIBIU"));
}

void RulesTest::contractChecks_data()
{
    QTest::addColumn<bool>("fixedTerm");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("monthsAfter");
    QTest::addColumn<QString>("occupation");
    const QString noMonths = QStringLiteral("Nu ati scris Numar luni!");
    const QString badDate = QStringLiteral("Data incorecta!");
    const QString noSalary = QStringLiteral("Lipseste salariul!");
    const QString noOccupation = QStringLiteral("Alegeti functia / meseria din lista!");
    QTest::newRow("open-ended, months cleared") << false << "7"
                                                << "01.03.2024"
                                                << "01.01.2024"
                                                << "2500"
                                                << ""
                                                << ""
                                                << "0"
                                                << "BUCATAR";
    QTest::newRow("fixed term passes") << true << "6"
                                       << "01.03.2024"
                                       << "01.09.2024"
                                       << "2500"
                                       << ""
                                       << ""
                                       << "6"
                                       << "BUCATAR";
    QTest::newRow("fixed term without months") << true << "0"
                                               << "01.03.2024"
                                               << "01.09.2024"
                                               << "2500" << noMonths << "NrLuni"
                                               << "0"
                                               << "BUCATAR";
    QTest::newRow("fixed term, months empty") << true << ""
                                              << "01.03.2024"
                                              << "01.09.2024"
                                              << "" << noMonths << "NrLuni"
                                              << ""
                                              << "BUCATAR";
    QTest::newRow("fixed term stopping the day it starts") << true << "1"
                                                           << "01.03.2024"
                                                           << "01.03.2024"
                                                           << "2500" << badDate << "DataStop"
                                                           << "1"
                                                           << "BUCATAR";
    QTest::newRow("fixed term stopping before it starts") << true << "1"
                                                          << "01.03.2024"
                                                          << "29.02.2024"
                                                          << "2500" << badDate << "DataStop"
                                                          << "1"
                                                          << "BUCATAR";
    QTest::newRow("fixed term with no stop date") << true << "1"
                                                  << "01.03.2024"
                                                  << ""
                                                  << "2500" << badDate << "DataStop"
                                                  << "1"
                                                  << "BUCATAR";
    QTest::newRow("open-ended ignores the stop date") << false << "0"
                                                      << "01.03.2024"
                                                      << ""
                                                      << "2500"
                                                      << ""
                                                      << ""
                                                      << "0"
                                                      << "BUCATAR";
    QTest::newRow("salary below one") << false << "0"
                                      << "01.03.2024"
                                      << ""
                                      << "0.5" << noSalary << "Salar"
                                      << "0"
                                      << "BUCATAR";
    QTest::newRow("months are asked before the salary") << true << "0"
                                                        << "01.03.2024"
                                                        << "01.01.2024"
                                                        << "" << noMonths << "NrLuni"
                                                        << "0"
                                                        << "BUCATAR";
    QTest::newRow("dates are asked before the salary") << true << "2"
                                                       << "01.03.2024"
                                                       << "01.01.2024"
                                                       << "" << badDate << "DataStop"
                                                       << "2"
                                                       << "BUCATAR";
    QTest::newRow("no occupation chosen") << false << "0"
                                          << "01.03.2024"
                                          << ""
                                          << "2500" << noOccupation << "FunctiaX"
                                          << "0"
                                          << "";
    QTest::newRow("occupation asked before the salary") << false << "0"
                                                        << "01.03.2024"
                                                        << ""
                                                        << "" << noOccupation << "FunctiaX"
                                                        << "0"
                                                        << "";
}

void RulesTest::contractChecks()
{
    QFETCH(bool, fixedTerm);
    QFETCH(QString, months);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, monthsAfter);
    QFETCH(QString, occupation);
    ContractRecord c;
    c.fixedTerm = fixedTerm;
    c.months = months;
    c.start = start;
    c.stop = stop;
    c.salary = salary;
    c.occupation = occupation;
    const FieldProblem p = CheckContract(c);
    QCOMPARE(p.message, message);
    QCOMPARE(p.field, field);
    QCOMPARE(c.months, monthsAfter);
}

void RulesTest::statementsKeepQuotesOut()
{
    // Values are cleaned before they get here; one that was not still cannot close its
    // quotes early and smuggle a clause in.
    UnitRecord u;
    // The value is X", CF="1. With its quotes kept it would end the name early and add a second
    // assignment to the SET clause.
    u.name = QStringLiteral("X\", CF=\"1");
    const QStringList sql =
        UpdateUnitSql(QStringLiteral("\"/d/Unitati.dbf\""), QStringLiteral("4"), u);
    // Each quote has become a blank, so the rest of the value stays inside one pair of quotes and
    // CF= is plain text there.
    QCOMPARE(sql.at(1), QStringLiteral("SET NUMEU=\"X , CF= 1\","));
    // The id goes in without quotes, and the WHERE clause must stay the last piece so that the
    // update is limited to one unit.
    QCOMPARE(sql.constLast(), QStringLiteral("WHERE IDUNIT=4"));
}
