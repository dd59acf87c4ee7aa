/*
 * Drives outside programs over workbooks and turns what they print or write into Qt values that
 * tests can compare. Each program is started through run(), which blocks until it ends and throws
 * std::runtime_error on failure. The Python script's JSON is unpacked into rows of tagged texts,
 * while soffice's output is a file in the caller's folder, read back as CSV or passed on to
 * pdfinfo.
 */
#include "WorkbookPeers.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace peers {

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started ends here too, because waitForFinished then returns false,
    // as it does after 120000 ms (two minutes). The exit code means something only after a normal
    // exit, so it is tested last.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error((program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
                                  QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    return process.readAllStandardOutput();
}

} // namespace

QByteArray xlsPeer(const QStringList &arguments)
{
    return run(QStringLiteral(VEMORA_PYTHON),
               QStringList{QStringLiteral(VEMORA_REPORTS_TESTS_DIR "/xls_peer.py")} + arguments);
}

QJsonObject dump(const QString &path)
{
    return QJsonDocument::fromJson(xlsPeer({QStringLiteral("dump"), path})).object();
}

QList<QStringList> sheetRows(const QString &path)
{
    const QJsonObject cells = dump(path).value(QStringLiteral("cells")).toObject();
    QList<QStringList> rows;
    // Keys come in the object's order, not the sheet's: "A10" can precede "A2". Rows and columns
    // therefore grow on demand.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString name = it.key();
        int column = 0;
        qsizetype digits = 0;
        // Letters are base-26 digits counted from A = 1: "AB12" gives 1 * 26 + 2 = 28, and the
        // rest gives row 12.
        for (; digits < name.size() && name[digits].isLetter(); ++digits)
            column = column * 26 + (name[digits].unicode() - 'A' + 1);
        const int row = name.mid(digits).toInt();
        while (rows.size() < row)
            rows.append(QStringList());
        // Taken only after rows has its full size, since a later append could move the list this
        // refers to.
        QStringList &cellsOfRow = rows[row - 1];
        while (cellsOfRow.size() < column)
            cellsOfRow.append(QString());
        const QJsonArray cell = it.value().toArray();
        const QJsonValue value = cell.at(1);
        cellsOfRow[column - 1] =
            cell.at(0).toString().left(1) + u':' +
            (value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString());
    }
    return rows;
}

QString libreOffice(const QString &file, const QString &filter, const QString &extension,
                    const QString &folder)
{
    // A profile of its own, so parallel test programs do not share one.
    const QString profile = QDir(folder).absoluteFilePath(QStringLiteral(".lo-profile"));
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, file});
    const QString result = folder + u'/' + QFileInfo(file).completeBaseName() + u'.' + extension;
    // A zero exit code does not prove that a file was written.
    if (!QFileInfo::exists(result))
        throw std::runtime_error(("LibreOffice wrote no " + result).toStdString());
    return result;
}

QList<QStringList> libreOfficeCells(const QString &file, const QString &folder)
{
    // Comma, double quote, UTF-8; cells as shown; formulas as their text.
    const QString csv = libreOffice(
        file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,true"),
        QStringLiteral("csv"), folder);
    QFile in(csv);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + csv).toStdString());
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u',');
    return rows;
}

int printedPages(const QString &file, const QString &folder)
{
    const QString pdf = libreOffice(file, QStringLiteral("pdf"), QStringLiteral("pdf"), folder);
    // "Pages:" is six characters long, and trimmed() drops the padding before the number.
    for (const QByteArray &line : run(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    throw std::runtime_error(("pdfinfo gives no page count for " + pdf).toStdString());
}

} // namespace peers
