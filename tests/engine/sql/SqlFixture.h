#pragma once

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Qt strings can be iterated, so without this overload GoogleTest would print them as containers,
// element by element.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

// What a python3 script run with args printed, trimmed; "failed: ..." with its errors when
// it failed.
inline QString runPython(const QString &script, const QStringList &args)
{
    QProcess python;
    python.start(QStringLiteral(VEMORA_PYTHON), QStringList{"-c", script} + args);
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return "failed: " + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// A session over a fresh folder. Statements name tables as {Name}, which becomes the quoted
// full path of Name.dbf in the folder, the way the program writes them.
class SqlFixture : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QString expand(QString statement) const
    {
        // Letters and underscores only: a name with a digit in it is left as it stands.
        const QRegularExpression table(QStringLiteral("\\{([A-Za-z_]+)\\}"));
        QRegularExpressionMatch m;
        // Each pass replaces the first placeholder left and searches the new text again, because
        // the inserted path shifts the offsets of those after it.
        while ((m = table.match(statement)).hasMatch())
            statement.replace(m.capturedStart(), m.capturedLength(),
                              QLatin1Char('"') + path(m.captured(1) + QStringLiteral(".dbf")) +
                                  QLatin1Char('"'));
        return statement;
    }

    int exec(const QString &statement)
    {
        return m_session.execute(cp1250::encode(expand(statement)));
    }

    // The rows of a SELECT as the query shows them, values joined by tabs.
    QStringList rows(const QString &statement)
    {
        engine::Query q(m_session);
        q.setSql(expand(statement).split(QLatin1Char('\n')));
        q.open();
        QStringList out;
        const int columns = int(q.fieldNames().size());
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << q.displayText(r, c);
            // A row with a single empty cell becomes an empty string and still counts as a row:
            // MAX over no records gives {""}, not {}.
            out << cells.join(QLatin1Char('\t'));
        }
        return out;
    }

    QStringList header(const QString &statement)
    {
        engine::Query q(m_session);
        q.setSql({expand(statement)});
        q.open();
        return q.fieldNames();
    }

    // The error text a statement fails with; empty when it does not fail.
    QString failure(const std::function<void()> &run)
    {
        // Only EngineError becomes text; another kind of exception passes on to GoogleTest and
        // fails the test.
        try {
            run();
        } catch (const engine::EngineError &e) {
            return e.text();
        }
        return {};
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile f(path(name));
        // A file that cannot be opened and a file without content both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the session and so destroyed after it: the folder is removed only once the
    // session is gone.
    QTemporaryDir m_dir;
    engine::Session m_session;
};

// A small register: three units (one deleted), employees, acts.
class RegisterFixture : public SqlFixture
{
protected:
    void SetUp() override
    {
        exec("CREATE TABLE {Unitati} (\nIDUNIT DECIMAL(10,0),\nNUMEU CHAR(40),\nLOCU CHAR(12))");
        exec("CREATE TABLE {Salariati} (IDUNIT DECIMAL(10,0), IDSAL DECIMAL(10,0),\n"
             "NUME CHAR(20), CIDATA DATE, SALAR DECIMAL(10,2))");
        exec("CREATE TABLE {Acte} (IDUNIT DECIMAL(10,0), IDSAL DECIMAL(10,0), IDACT "
             "DECIMAL(10,0), IDCIM DECIMAL(10,0), NRA DECIMAL(10,0), DATAA DATE, TIPACT "
             "CHAR(16), DATASTOP DATE)");
        // Unit 9 is inserted between 2 and 3, so its deletion leaves a gap in the middle that a
        // read has to step over. Four units remain.
        for (const char *u :
             {"1, \"Gamma\", \"Iasi\"", "2, \"Alfa\", \"Cluj\"", "9, \"Sters\", \"\"",
              "3, \"alfa\", \"Arad\"", "4, \"Alfa\", \"Brasov\""})
            exec(QStringLiteral("INSERT INTO {Unitati} (IDUNIT, NUMEU, LOCU) VALUES (%1)")
                     .arg(QLatin1String(u)));
        exec("DELETE FROM {Unitati} WHERE IDUNIT=9");
        // One salary is quoted and one date is empty, so the inserts also cover text turned into a
        // number and a blank date.
        for (const char *s :
             {"2, 10, \"Popescu Ion\", \"05.03.2010\", 1250.5", "1, 11, \"Ionescu Ana\", \"\", 900",
              "2, 12, \"Avram Dan\", \"31.12.1999\", \"2000\"",
              "2, 13, \"Popescu Ion\", \"01.01.2000\", 0.25"})
            exec(QStringLiteral(
                     "INSERT INTO {Salariati} (IDUNIT, IDSAL, NUME, CIDATA, SALAR) VALUES (%1)")
                     .arg(QLatin1String(s)));
        // In record order NRA runs 12, 9, 100, 1, 3. Sorted as text that would be 1, 100, 12, 3,
        // 9, and as numbers 1, 3, 9, 12, 100, so a wrong kind of comparison shows. Only act 100
        // has a DATASTOP.
        for (const char *a : {"2, 10, 100, 50, 12, \"05.03.2010\", \"DECIZIE\", \"06.03.2010\"",
                              "2, 10, 101, 50, 9, \"01.02.2010\", \"CERERE\", \"\"",
                              "2, 12, 102, 51, 100, \"20.12.2010\", \"ACT ADITIONAL\", \"\"",
                              "1, 11, 103, 52, 1, \"10.01.2011\", \"CERERE\", \"\"",
                              "2, 12, 104, 51, 3, \"15.01.2011\", \"ADEVERINTA\", \"\""})
            exec(QStringLiteral("INSERT INTO {Acte} (IDUNIT, IDSAL, IDACT, IDCIM, NRA, DATAA, "
                                "TIPACT, DATASTOP) VALUES (%1)")
                     .arg(QLatin1String(a)));
    }
};
