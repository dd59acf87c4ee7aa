#include "suggestions/SuggestionRequest.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "suggestions/SuggestionEndpoint.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace suggestions;

namespace {

struct EncodeCase
{
    const char *name;
    QByteArray bytes;
    QByteArray encoded;
};

class FormEncodeTest : public testing::TestWithParam<EncodeCase>
{
};

TEST_P(FormEncodeTest, EncodesAsAnHtmlForm)
{
    EXPECT_EQ(FormEncode(GetParam().bytes), GetParam().encoded);
}

// The case with control bytes gives its length, 4, because a QByteArray made from a bare literal
// would end at the leading zero byte. GoogleTest builds test names from name, so each must be
// unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FormEncodeTest,
    testing::Values(
        EncodeCase{"kept", "AZaz09-._", "AZaz09-._"}, EncodeCase{"blanks", "a  b", "a++b"},
        EncodeCase{"query_delimiters", "&=?#+%", "%26%3D%3F%23%2B%25"},
        EncodeCase{"other_ascii", "~*'()!@/:;,\"", "%7E%2A%27%28%29%21%40%2F%3A%3B%2C%22"},
        EncodeCase{"line_break", "\r\n", "%0D%0A"},
        EncodeCase{"nul_and_controls", QByteArray("\x00\x01\x1F\x7F", 4), "%00%01%1F%7F"},
        EncodeCase{"capital_hex_above_127", "\xE3\xBA\xFE\xAA\xDE\xFF\x80",
                   "%E3%BA%FE%AA%DE%FF%80"},
        EncodeCase{"empty", "", ""}),
    [](const testing::TestParamInfo<EncodeCase> &info) { return info.param.name; });

TEST(SuggestionAddressTest, PutsTheQueryAfterTheEndpointFolder)
{
    const SuggestionFields fields{QStringLiteral("Ion Pop"), QStringLiteral("ARAD / ARAD"),
                                  QStringLiteral("0722222777"), QStringLiteral("ion@exemplu.ro"),
                                  QStringLiteral("Da")};
    const QByteArray query = "nume=Ion+Pop&comuna=ARAD+%2F+ARAD&telefon_fax=0722222777"
                             "&mail=ion%40exemplu.ro&produs=Vemora%3A+Da%0D%0A";
    EXPECT_EQ(SuggestionQuery(fields), query);
    EXPECT_EQ(SuggestionAddress(QStringLiteral("http://127.0.0.1:8080/"), fields),
              "http://127.0.0.1:8080/sugestii.php?" + query);
    EXPECT_EQ(SuggestionAddress(QStringLiteral(" https://127.0.0.1/cale "), fields),
              "https://127.0.0.1/cale/sugestii.php?" + query);
}

TEST(SuggestionAddressTest, LineBreaksOfAnySystemGoAsCrLf)
{
    SuggestionFields fields;
    // "\r\n" has to count as one break: replacing each character separately would give two %0D%0A
    // pairs between the words.
    for (const QString &typed :
         {QStringLiteral("unu\ndoi"), QStringLiteral("unu\r\ndoi"), QStringLiteral("unu\rdoi")}) {
        fields.produs = typed;
        EXPECT_TRUE(SuggestionQuery(fields).endsWith("&produs=Vemora%3A+unu%0D%0Adoi%0D%0A"))
            << SuggestionQuery(fields).constData();
    }
}

struct EndpointCase
{
    const char *name;
    const char *address; // nullptr: not stored
    const char *wait;
    QString base;
    int timeoutMs;
};

class EndpointTest : public testing::TestWithParam<EndpointCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // Each case gets its own empty settings folder, so a value stored by one case cannot reach
        // the next. This must happen before the test body touches a setting.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    QTemporaryDir m_config;
    engine::Session m_session;
    DataModule m_data{m_session};
};

TEST_P(EndpointTest, ReadsTheMachineSettings)
{
    const EndpointCase &c = GetParam();
    // A null pointer leaves the key absent, while "" and blanks are really written, so both paths
    // to the default are covered.
    if (c.address)
        m_data.WriteMachineSetting(QStringLiteral("sugestieadresa"),
                                   QString::fromLatin1(c.address));
    if (c.wait)
        m_data.WriteMachineSetting(QStringLiteral("SUGESTIEASTEPTARE"),
                                   QString::fromLatin1(c.wait));
    const SuggestionEndpoint endpoint = ReadEndpoint(m_data);
    EXPECT_EQ(endpoint.base, c.base);
    EXPECT_EQ(endpoint.timeout.count(), c.timeoutMs);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EndpointTest,
    testing::Values(EndpointCase{"nothing_stored", nullptr, nullptr, QString(), 30000},
                    EndpointCase{"blank_address", "   ", "", QString(), 30000},
                    EndpointCase{"own_address_and_wait", " http://127.0.0.1:81/s/ ", "2.5",
                                 QStringLiteral("http://127.0.0.1:81/s/"), 2500},
                    EndpointCase{"zero_wait", nullptr, "0", QString(), 30000},
                    EndpointCase{"negative_wait", nullptr, "-3", QString(), 30000},
                    EndpointCase{"wait_not_a_number", nullptr, "30s", QString(), 30000},
                    EndpointCase{"wait_beyond_a_timer", nullptr, "99999999999", QString(),
                                 2147483647}),
    [](const testing::TestParamInfo<EndpointCase> &info) { return info.param.name; });

} // namespace
