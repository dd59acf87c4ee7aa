#include "PersonSearchTest.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/Parallel.h"
#include "rules/PersonSearch.h"
#include "rules/TextRanks.h"

#include <QTest>

#include <set>

void PersonSearchTest::find_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // names, in the order shown

    const QString cedilla = QString::fromUtf8("\xC5\x9E"
                                              "TEFAN ION"); // Ş
    const QString comma = QString::fromUtf8("\xC8\x98"
                                            "TEF\xC4\x82NESCU ANA"); // ȘTEFĂNESCU
    QTest::newRow("plain letters find both spellings") << "stefan" << QStringList{cedilla, comma};
    QTest::newRow("typed with diacritics, found without regard to them")
        << QString::fromUtf8("\xC8\x99"
                             "tef\xC4\x83n")
        << QStringList{cedilla, comma};
    QTest::newRow("part in the middle, any case") << "Ion" << QStringList{"POPESCU ION", cedilla};
    QTest::newRow("blanks around") << "  popescu " << QStringList{"POPESCU ION"};
    QTest::newRow("start of the code") << "2850" << QStringList{"POPESCU ION", comma};
    QTest::newRow("whole code") << "1900101123456" << QStringList{cedilla};
    QTest::newRow("digits inside a code are not a start") << "0101" << QStringList{};
    QTest::newRow("every word, anywhere, any order")
        << QString::fromUtf8("ana \xC8\x99tef") << QStringList{comma};
    QTest::newRow("words of a name between others")
        << "mandru ingrid"
        << QStringList{QString::fromUtf8("M\xC3\x82NDRU ANA-MARIA \xC3\x8ENGRID")};
    QTest::newRow("one word missing finds nobody") << "popescu ana" << QStringList{};
    QTest::newRow("nobody") << "ionescu" << QStringList{};
    QTest::newRow("blank") << "   " << QStringList{};
}

void PersonSearchTest::find()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const people::PersonIndex index({
        {1, 10, QStringLiteral("POPESCU ION"), QStringLiteral("2850615123450"), "ALFA SRL"},
        {2, 20,
         QString::fromUtf8("\xC5\x9E"
                           "TEFAN ION"),
         QStringLiteral("1900101123456"), "BETA SA"},
        {2, 21,
         QString::fromUtf8("\xC8\x98"
                           "TEF\xC4\x82NESCU ANA"),
         QStringLiteral("2850301123459"), "BETA SA"},
        {2, 22, QString::fromUtf8("M\xC3\x82NDRU ANA-MARIA \xC3\x8ENGRID"),
         QStringLiteral("2900101123457"), "BETA SA"},
    });
    QStringList names;
    for (const people::Person *person : index.find(typed, 50))
        names << person->name;
    QCOMPARE(names, found);
}

// The table of the code page's characters gives what their Unicode data give, for each of them
// and for each pair, where a character could combine with or fold along with its neighbour.
void PersonSearchTest::searchFormOfTheCodePageIsTheUnicodeOne()
{
    QList<QChar> codePage;
    // Every byte value is decoded on its own, and front() relies on decode giving at least one
    // character for each.
    for (int byte = 0; byte < 256; ++byte)
        codePage << cp1250::decode(QByteArray(1, char(byte))).front();
    // Spells a text as code numbers, Ş as "U+015e", because control characters and combining marks
    // would not show in a failure message.
    const auto codes = [](const QString &text) {
        QStringList out;
        for (const QChar c : text)
            out << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return out.join(' ');
    };
    // Empty when the two agree, else what differs.
    const auto difference = [&](const QString &text) {
        const QString fast = people::SearchForm(text);
        const QString general = people::UnicodeSearchForm(text);
        if (fast == general)
            return QString();
        return codes(text) + QStringLiteral(" gives ") + codes(fast) + QStringLiteral(", not ") +
               codes(general);
    };
    // Covers 256 single characters and 256 * 256 = 65536 ordered pairs, so each character is tried
    // both before and after every other, and beside itself.
    for (const QChar first : codePage) {
        const QString alone = difference(QString(first));
        QVERIFY2(alone.isEmpty(), qPrintable(alone));
        for (const QChar second : codePage) {
            const QString pair = difference(QString(first) + second);
            QVERIFY2(pair.isEmpty(), qPrintable(pair));
        }
    }
}

void PersonSearchTest::searchForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");

    QTest::newRow("plain letters")
        << QStringLiteral("Popescu ION") << QStringLiteral("popescu ion");
    // ŞERBAN ŢUŢEA
    QTest::newRow("cedilla letters of the code page") << QString::fromUtf8("\xC5\x9E"
                                                                           "ERBAN \xC5\xA2U\xC5\xA2"
                                                                           "EA")
                                                      << QStringLiteral("serban tutea");
    // ȘTEFĂNESCU ȚIC
    QTest::newRow("comma-below letters, outside the code page")
        << QString::fromUtf8("\xC8\x98TEF\xC4\x82NESCU \xC8\x9AIC")
        << QStringLiteral("stefanescu tic");
    // Here E is followed by the combining mark U+0301, so the form is one character shorter than
    // the text: six code units become five.
    QTest::newRow("a mark typed apart from its letter")
        << QString::fromUtf8("E\xCC\x81lise") << QStringLiteral("elise");
    // ÎȚ
    QTest::newRow("a letter of the code page beside one outside it")
        << QString::fromUtf8("\xC3\x8E\xC8\x9A") << QStringLiteral("it");
    // ŁUKASZ, łukasz
    QTest::newRow("a letter without marks to take away")
        << QString::fromUtf8("\xC5\x81UKASZ") << QString::fromUtf8("\xC5\x82ukasz");
    QTest::newRow("empty") << QString() << QString();
}

void PersonSearchTest::searchForm()
{
    QFETCH(QString, text);
    QFETCH(QString, form);
    QCOMPARE(people::SearchForm(text), form);
    QCOMPARE(people::UnicodeSearchForm(text), form);
    // Texts of the code page's characters are folded by its table.
    QString folded(text.size(), Qt::Uninitialized);
    // A text belongs to the code page when encoding and decoding give it back unchanged.
    const bool codePage = cp1250::decode(cp1250::encode(text)) == text;
    // The function writes through a bare pointer, so the buffer must already have the size of the
    // text. QChar has the layout of char16_t, which the cast relies on.
    QCOMPARE(people::CodePageSearchForm(text, reinterpret_cast<char16_t *>(folded.data())),
             codePage);
    // When the function returns false the buffer may still be uninitialised, so its content is
    // compared only for texts of the code page.
    if (codePage)
        QCOMPARE(folded, form);
}

// Texts that begin alike, one that begins another, repeats, a NUL inside, letters past ASCII,
// in no order; however the sort of the distinct ones is split.
void PersonSearchTest::textRanksFollowTheTextsOrder()
{
    const QStringList texts{"popa ion",
                            "popa",
                            "popescu ana",
                            QString(),
                            "popa ion",
                            QString::fromUtf8("\xC8\x99tefan"),
                            QStringLiteral("pop") + QChar(0) + "a",
                            "pop",
                            "popa ionela",
                            "popescu ana",
                            "b",
                            QString::fromUtf8("\xC5\x9F"),
                            "a"};
    // The views point into the strings of texts, which must stay alive and unchanged while items
    // is used.
    const std::vector<QStringView> items(texts.begin(), texts.end());
    // A text's rank is how many distinct texts sort before it.
    const std::set<QString> distinct(texts.begin(), texts.end());
    std::vector<quint32> expected;
    for (const QString &text : texts)
        expected.push_back(quint32(std::distance(distinct.begin(), distinct.find(text))));
    for (const qint64 range : {0, 1, 3}) {
        // A named object, so it is still alive when TextRanks runs. The passes use (1, 0), (4, 1)
        // and (4, 3) and must give the same ranks.
        const engine::Parallel::Override split(range == 0 ? 1 : 4, range);
        QCOMPARE(people::TextRanks(items), expected);
    }
}
