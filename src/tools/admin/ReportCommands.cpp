// Reports of a database folder, made as the program makes them but without its windows.
#include "CommandTable.h"
#include "DatabaseFolder.h"

#include "engine/dbf/FolderFiles.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "engine/sql/SqlLiteral.h"
#include "files/OutputTarget.h"
#include "reports/CorrespondenceReport.h"
#include "reports/TemplateMarkers.h"
#include "xls/Workbook.h"

#include <QFileInfo>

namespace admin {

namespace {

using Mode = DatabaseFolder::Mode;

// Refuses text that does not parse before it can reach the query as an invalid date.
QDate dateArgument(const QString &text)
{
    const QDate date = engine::parseDate(text);
    if (!date.isValid())
        throw CommandError(QStringLiteral("not a date in the form dd.MM.yyyy: ") + text);
    return date;
}

// The correspondence register from DIR's own template, written to OUT.
void report(const QStringList &args, QTextStream &)
{
    namespace correspondence = reports::correspondence;
    DatabaseFolder folder(args[0], Mode::MustExist);
    const QString unit = args[1];
    const QDate from = dateArgument(args[2]);
    const QDate to = dateArgument(args[3]);
    if (to < from)
        throw CommandError(QStringLiteral("the period ends before it starts"));
    const QString model = engine::folderfiles::resolve(
        folder.data().tablePath(QString::fromLatin1(correspondence::kTemplateName)));
    if (!QFileInfo(model).isFile())
        throw CommandError(QStringLiteral("no report template ") + model +
                           QStringLiteral(" (vemora-admin init writes it)"));
    const QString out = QFileInfo(args[4]).absoluteFilePath();
    files::refuseOutput(out, {folder.path()}, {model});
    // Names are matched as the register shows them: a misspelt one would give an empty register.
    if (!hasUnit(folder.data(), QStringLiteral("NUMEU=") + engine::textLiteral(unit)))
        throw CommandError(QStringLiteral("no unit named \"%1\" in %2 (vemora-admin list %2 "
                                          "units shows them)")
                               .arg(unit, folder.path()));
    xls::Workbook book = xls::Workbook::load(model);
    engine::Query query(folder.data().session());
    correspondence::openQuery(query, folder.data(), unit, from, to);
    reports::ReplaceText(book, QString::fromLatin1(correspondence::kUnitMarker), unit);
    reports::FillFromQuery(book, query);
    query.close();
    book.save(out);
}

const CommandRegistration registrations[] = {
    CommandRegistration{{"report",
                         {"DIR", "UNIT", "FROM", "TO", "OUT.xls"},
                         "write the correspondence register of the unit named UNIT, acts "
                         "dated FROM to TO (dd.MM.yyyy), from DIR/Corespondenta.xls to OUT.xls",
                         70,
                         &report}},
};

} // namespace

} // namespace admin
