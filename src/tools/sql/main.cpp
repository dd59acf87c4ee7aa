// vemora-sql: runs statements of the local dialect over dBASE tables.
//
//   vemora-sql -e "SELECT * FROM \"Data/Acte.dbf\"" [-e ...]
//   vemora-sql < script.sql      (statements separated by ';' outside double quotes)
//
// A SELECT prints a tab-separated header and one line per row; other statements print
// nothing. The first failing statement ends the run with its text on stderr and status 1.

#include "StatementSplitter.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "files/Bookkeeping.h"

#include "VemoraVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

bool isSelect(const QString &statement)
{
    return statement.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

void run(engine::Session &session, const QString &statement, QTextStream &out)
{
    engine::Query query(session);
    query.setSql(statement.split(QLatin1Char('\n')));
    if (!isSelect(statement)) {
        query.execSql();
        return;
    }
    query.open();
    const QStringList names = query.fieldNames();
    out << names.join(QLatin1Char('\t')) << '\n';
    for (int r = 0; r < query.recordCount(); ++r) {
        for (int c = 0; c < names.size(); ++c) {
            if (c > 0)
                out << '\t';
            out << query.displayText(r, c);
        }
        out << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemora-sql"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEMORA_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs statements over dBASE tables. Without -e, reads statements from "
                       "standard input, separated by ';' outside double quotes. A SELECT prints "
                       "a tab-separated header line and one line per row."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption execute(QStringList{QStringLiteral("e"), QStringLiteral("execute")},
                                     QStringLiteral("Runs one statement (repeatable)."),
                                     QStringLiteral("statement"));
    parser.addOption(execute);
    parser.process(app);

    QStringList statements = parser.values(execute);
    if (statements.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        statements = splitStatements(QString::fromUtf8(in.readAll()));
    }

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    engine::Session session;
    QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    // Bookkeeping files beside the tables that the statements found untrustworthy.
    const auto reportSetAside = [&] {
        out.flush();
        for (const files::SetAside &notice : files::takeSetAside())
            err << "vemora-sql: " << files::describe(notice) << '\n';
    };
    try {
        for (const QString &statement : statements)
            run(session, statement, out);
    } catch (const engine::EngineError &e) {
        reportSetAside();
        err << "vemora-sql: " << e.text() << '\n';
        return 1;
    }
    reportSetAside();
    return 0;
}
