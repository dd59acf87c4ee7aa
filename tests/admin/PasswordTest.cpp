/*
 * Checks the administration password in three layers: the old scrambling, the hash with its
 * matching, and the store that keeps the value in the settings. The scrambling is compared with
 * bytes from a separate model and then tested for its general shape. Matching must accept both the
 * hashed and the scrambled form, which lets values stored earlier go on working. The store adds
 * the rule that an empty value means no password, and its tests run over a settings file in a
 * temporary folder.
 */
#include "admin/CodeazaStr.h"
#include "admin/PasswordHash.h"
#include "admin/PasswordStore.h"
#include "core/DataModule.h"
#include "engine/dbf/Cp1250.h"
#include "engine/sql/Session.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace {

// One password and its expected scrambling, both as hex, so that bytes outside ASCII do not depend
// on how the source is encoded.
struct Reference
{
    const char *passwordHex;
    const char *scrambledHex;
};

// Produced by scramble_reference.py (next to this file), a model of the scrambling written
// apart from the C++ code, run once with /usr/bin/python3; its rows pasted here.
const Reference kReference[] = {
    {"616263", "4895602c734861413c5c93708d626b63"},
    {"616264", "b325579fb0a9ae5ab3903462a64d617b64"},
    {"7061726f6c61", "6c6d2a294e612f6f296c4a707261"},
    {"41646d696e203230323420",
     "972eac3e4a69346d3a305864258b6d272197b370b29f9c329a432041396e587b32384320"},
    {"aabadefe", "222dba9d22deaa225aaea39c95fe"},
    {"", "572c2a48574fa1"},
    {"7878787878787878787878787878787878787878787878787878787878787878",
     "7857784c7878785678785d78a0ad7178787878b078389d7878b278787853787f784d8978787878787823782044"
     "742e787878787878"},
};

TEST(CodeazaStr, MatchesTheIndependentModel)
{
    for (const Reference &row : kReference) {
        const QByteArray password = QByteArray::fromHex(row.passwordHex);
        // toHex writes small letters, so the rows of the table must use them too.
        EXPECT_EQ(CodeazaStr(password).toHex(), QByteArray(row.scrambledHex))
            << "password " << row.passwordHex;
    }
}

TEST(CodeazaStr, ShapeOfTheResult)
{
    // Covers a single byte, a long run of one letter, and bytes above 127.
    const QByteArray samples[] = {"abc", "x", "parola secreta", QByteArray(32, 'z'),
                                  QByteArray("\xaa\xde\xfe")};
    for (const QByteArray &password : samples) {
        const QByteArray out = CodeazaStr(password);
        // The result is one carrier byte, the password's bytes and the inserted ones. For "abc"
        // the table shows 16 bytes, so 16 - 1 - 3 = 12 were inserted.
        const auto inserted = out.size() - 1 - password.size();
        EXPECT_GE(inserted, 6) << password.toStdString();
        EXPECT_LE(inserted, 35) << password.toStdString();
        // Scrambling uses no salt: equal input gives equal output, unlike password::hash.
        EXPECT_EQ(out, CodeazaStr(password)) << "not deterministic";
        EXPECT_EQ(out.back(), password.back()) << "the last byte moved";
        // Every byte is one of the password's or an inserted one (32..181); the carrier
        // in front holds a copy of one of them.
        for (char ch : out) {
            // Where char is signed, a byte such as 181 would be negative and miss the range, hence
            // the cast.
            const auto code = static_cast<unsigned char>(ch);
            EXPECT_TRUE(password.contains(ch) || (code >= 32 && code <= 181))
                << "stray byte " << int(code);
        }
    }
}

TEST(CodeazaStr, OneLetterChangesTheResult)
{
    EXPECT_NE(CodeazaStr(QByteArray("abc")), CodeazaStr(QByteArray("abd")));
    EXPECT_NE(CodeazaStr(QByteArray("abc")), CodeazaStr(QByteArray("Abc")));
}

TEST(CodeazaStr, TrailingBlankStaysLast)
{
    const QByteArray out = CodeazaStr(QByteArray("Admin 2024 "));
    EXPECT_EQ(out.back(), ' ');
    EXPECT_NE(out, CodeazaStr(QByteArray("Admin 2024")));
}

TEST(CodeazaStr, TextGoesThroughCodePage1250)
{
    // S and T with cedilla, and the comma-below forms that are written as them.
    const QString cedilla = QString::fromUtf8("\u015e\u015f\u0162\u0163");
    const QString comma = QString::fromUtf8("\u0218\u0219\u021a\u021b");
    // The same bytes as the table's row for aabadefe, which is how code page 1250 writes these
    // four letters. The text overload must therefore agree with the one for bytes.
    const QByteArray expected = QByteArray::fromHex("222dba9d22deaa225aaea39c95fe");
    EXPECT_EQ(cp1250::encode(CodeazaStr(cedilla)), expected);
    EXPECT_EQ(cp1250::encode(CodeazaStr(comma)), expected);
}

TEST(PasswordHash, HashedFormIsArgon2idAndVerifies)
{
    const QString stored = password::hash(QStringLiteral("Parola 1"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << stored.toStdString();
    EXPECT_TRUE(password::isHashed(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Parola")));
    // Two hashes of one password differ, so a stored value can be checked only through
    // password::matches, not by hashing again and comparing.
    EXPECT_NE(stored, password::hash(QStringLiteral("Parola 1"))) << "no salt";

    EXPECT_TRUE(password::matches(stored, QStringLiteral("Parola 1")));
    // Neither blanks nor case are evened out: one extra blank or a small "p" makes another
    // password.
    EXPECT_FALSE(password::matches(stored, QStringLiteral("Parola 1 ")));
    EXPECT_FALSE(password::matches(stored, QStringLiteral("parola 1")));
    EXPECT_FALSE(password::matches(stored, QString()));
}

TEST(PasswordHash, LegacyScrambledFormIsAccepted)
{
    struct Case
    {
        const char *typed;
        bool accepted;
    };
    const QString stored = CodeazaStr(QStringLiteral("abc "));
    // Stops here if the value counts as hashed, since the cases below would then not reach the
    // scrambled form.
    ASSERT_FALSE(password::isHashed(stored));
    const Case cases[] = {{"abc ", true}, {"abc", false}, {"abd ", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(password::matches(stored, QString::fromUtf8(c.typed)), c.accepted) << c.typed;
}

// Matching refuses an empty stored value even for an empty entry. That no password means free
// entry is decided by the store, in opensAdministration.
TEST(PasswordHash, EmptyStoredValueMatchesNothing)
{
    EXPECT_FALSE(password::matches(QString(), QString()));
    EXPECT_FALSE(password::matches(QString(), QStringLiteral("abc")));
}

// The store over a real settings file of a database folder.
class PasswordStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_data.DataFolder = m_dir.path();
        m_data.LocalDataFolder = m_dir.path();
    }
    // Writes past the store, to plant values that change() does not produce: the scrambled form or
    // a bare empty one.
    void storeRaw(const QString &value)
    {
        m_data.WriteSetting(QStringLiteral("INIT"), QStringLiteral("WIN"), value);
    }
    // Reads the file itself and not the setting, so that the typed password would be found
    // wherever in the file it stood.
    QByteArray settingsBytes() const
    {
        QFile file(m_data.settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order matters: the data module is built on the session and the store on the data module.
    // Members are destroyed in reverse, so the folder goes last, after its users.
    QTemporaryDir m_dir;
    engine::Session m_session;
    DataModule m_data{m_session};
    PasswordStore m_store{m_data};
};

TEST_F(PasswordStoreTest, NoPasswordOpensWhateverIsTyped)
{
    EXPECT_FALSE(m_store.isSet()); // no settings file at all
    EXPECT_TRUE(m_store.opensAdministration(QString()));
    EXPECT_TRUE(m_store.opensAdministration(QStringLiteral("orice")));
    storeRaw(QString()); // switched off: the key is there, empty
    EXPECT_FALSE(m_store.isSet());
    EXPECT_TRUE(m_store.opensAdministration(QStringLiteral("orice")));
}

TEST_F(PasswordStoreTest, ChangeStoresTheHashedFormOnly)
{
    m_store.change(QStringLiteral("Secret 77"));
    EXPECT_TRUE(m_store.isSet());
    EXPECT_TRUE(password::isHashed(m_data.ReadSetting("INIT", "WIN")));
    EXPECT_FALSE(settingsBytes().contains("Secret"));

    struct Case
    {
        const char *typed;
        bool opens;
    };
    // The empty entry is refused here, because a password is set; it opens only once the stored
    // value is empty.
    const Case cases[] = {
        {"Secret 77", true}, {"secret 77", false}, {"Secret 77 ", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(m_store.opensAdministration(QString::fromUtf8(c.typed)), c.opens) << c.typed;

    // Changing to an empty password switches protection off. The former password then opens only
    // because anything does.
    m_store.change(QString());
    EXPECT_FALSE(m_store.isSet());
    EXPECT_TRUE(m_store.opensAdministration(QStringLiteral("Secret 77")));
}

TEST_F(PasswordStoreTest, LegacyValueFromAnOlderInstallationStillOpens)
{
    // Its scrambled form ends with a blank; the settings file must give it back intact.
    const QString legacy = CodeazaStr(QStringLiteral("Admin 2024 "));
    ASSERT_TRUE(legacy.endsWith(QLatin1Char(' ')));
    storeRaw(legacy);
    // Checked before the rest: if the settings file lost the final blank, the refusals below would
    // prove nothing about matching.
    ASSERT_EQ(m_data.ReadSetting("INIT", "WIN"), legacy);

    EXPECT_TRUE(m_store.isSet());
    EXPECT_TRUE(m_store.accepts(QStringLiteral("Admin 2024 ")));
    EXPECT_TRUE(m_store.opensAdministration(QStringLiteral("Admin 2024 ")));
    // The blank belongs to the password, so leaving it out is a wrong entry in the scrambled form
    // as well.
    EXPECT_FALSE(m_store.opensAdministration(QStringLiteral("Admin 2024")));
    EXPECT_FALSE(m_store.opensAdministration(QString()));
}

} // namespace
