#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ran
{
    int exitCode = -1;
    QString out;
    QString err;
};

Ran run(const char *program, const QStringList &arguments)
{
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A unit with one employee hired a year from now, as the bars of this project set one up.
class RegesTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(run(VEMORA_ADMIN, {"init", db()}).exitCode, 0);
        const QString start = QDate::currentDate().addYears(1).toString("dd.MM.yyyy");
        for (const QString &statement : {
                 QStringLiteral(
                     "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")"),
                 QStringLiteral(
                     "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, ADRESA, "
                     "JUD, TIPCI, CNP) VALUES (1, 10, \"POPESCU ION\", \"Alba Iulia\", "
                     "\"STR. MARE 1\", \"ALBA\", \"C.I.\", \"1800101400017\")"),
                 QStringLiteral(
                     "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, CIMC, "
                     "DATASTART, COR, CIMH, OREZI, ORESAPT, SALAR) VALUES (1, 10, 100, 5, "
                     "\"%2\", 0, \"%2\", \"251201\", 0, 8, 40, 4500)"),
             }) {
            const Ran sql = run(VEMORA_SQL, {db(), "-e", statement.arg(db(), start)});
            ASSERT_EQ(sql.exitCode, 0) << sql.err.toStdString();
        }
    }
    QString db() const { return dir.filePath("Data"); }
    QStringList pending(const QStringList &extra = {})
    {
        const Ran r = run(VEMORA_ADMIN, QStringList{"reges", db(), "pending"} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
};

TEST_F(RegesTool, pendingLinkAndOneMessage)
{
    const QString deadline = QDate::currentDate().addYears(1).addDays(-1).toString("dd.MM.yyyy");
    QStringList lines = pending();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].endsWith("\tInregistrareSalariat\t1\tPOPESCU ION\t\t" + deadline + "\tneasociat"))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].endsWith("\tAdaugareContract\t1\tPOPESCU ION\t5\t" + deadline + "\tneasociat"));

    ASSERT_EQ(run(VEMORA_ADMIN, {"reges", db(), "link", "1", "--new"}).exitCode, 0);
    lines = pending();
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split('\t');
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(first[6], QStringLiteral("de trimis"));

    const QString out = dir.filePath("m.xml");
    const Ran xml = run(VEMORA_ADMIN, {"reges", db(), "xml", first[0], out});
    ASSERT_EQ(xml.exitCode, 0) << xml.err.toStdString();
    const Ran lint = run("xmllint", {"--noout", "--schema", VEMORA_REGES_SCHEMA, out});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    EXPECT_TRUE(QFileInfo(out).permissions() ==
                (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));

    // The contract waits for the employee's id from the register.
    const Ran contract =
        run(VEMORA_ADMIN, {"reges", db(), "xml", lines[1].section('\t', 0, 0), out});
    EXPECT_EQ(contract.exitCode, 1);
    EXPECT_TRUE(contract.err.contains("referinta salariatului in registru"))
        << contract.err.toStdString();

    const Ran manual = run(VEMORA_ADMIN, {"reges", db(), "link", "1", "--salariat", "10",
                                          "beee0a8b-4dca-41bc-906c-e79627452b1e"});
    ASSERT_EQ(manual.exitCode, 0) << manual.err.toStdString();
    EXPECT_EQ(pending().size(), 1);
    EXPECT_EQ(pending({"--all"}).size(), 2);
    EXPECT_TRUE(pending({"--all"})[0].endsWith("\timportat din registru"));
    EXPECT_EQ(run(VEMORA_ADMIN, {"reges", db(), "xml", "no-such-id", out}).exitCode, 1);
}

} // namespace
