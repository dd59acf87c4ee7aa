/*
 * Runs external programs and turns their output into values that tests can compare. Each helper
 * goes through one process runner, which records a test failure and hands back empty bytes when a
 * program doesn't succeed. The JSON readers parse what a Python script prints. The LibreOffice
 * readers copy the workbook into a temporary directory, convert it there and read the result
 * before that directory is deleted.
 */
#include "Peers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace peers {
namespace {

// Blocks until the program ends or `timeoutMs` passes. A failure is recorded with ADD_FAILURE,
// which doesn't leave the test, so callers carry on with empty bytes and must cope with them.
QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    const QByteArray out = process.readAllStandardOutput();
    // A program that couldn't start, ran out of time, crashed or returned a nonzero code counts as
    // failed. Its partial output is dropped, so callers never parse half a result.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return out;
}

} // namespace

void writeXlwtFixture(const QString &path, const QString &variant)
{
    QStringList arguments{VEMORA_XLS_TESTS "/xlwt_fixture.py", path};
    if (!variant.isEmpty())
        arguments << variant;
    run(VEMORA_PYTHON, arguments);
}

QJsonObject xlrdDump(const QString &path)
{
    // Empty output parses to a null document, whose object is empty, so a failed script shows up
    // as absent values and not as a crash.
    return QJsonDocument::fromJson(run(VEMORA_PYTHON, {VEMORA_XLS_TESTS "/xlrd_dump.py", path}))
        .object();
}

QJsonObject xlrdSheet(const QString &path, int index)
{
    // An index past the last sheet gives an empty object, because QJsonArray::at returns an
    // undefined value there.
    return xlrdDump(path)[QStringLiteral("sheets")].toArray().at(index).toObject();
}

QString libreOfficeConvert(const QString &input, const QString &format)
{
    QTemporaryDir profile;
    const QFileInfo info(input);
    // 44 and 34 are the character codes of the comma and the double quote, the two characters
    // libreOfficeCells splits by.
    const QString filter = format == QLatin1String("csv")
                               ? QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1")
                               : format;
    // The temporary profile keeps the conversion apart from a LibreOffice already running under
    // the user's profile.
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + profile.path(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
         QStringLiteral("--outdir"), info.absolutePath(), info.absoluteFilePath()});
    // completeBaseName cuts just the last suffix: "a.b.xls" becomes "a.b.csv".
    const QString output = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                           QLatin1Char('.') + format;
    EXPECT_TRUE(QFileInfo::exists(output)) << output.toStdString();
    return output;
}

bool printedLandscape(const QString &workbook)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("book.xls"));
    // The conversion writes next to its input, so working on a copy keeps the PDF out of the
    // workbook's own directory.
    QFile::copy(workbook, copy);
    const QString pdf = libreOfficeConvert(copy, QStringLiteral("pdf"));
    // "Page size:       841.89 x 595.304 pts (A4)"
    for (const QByteArray &line : run(QStringLiteral("pdfinfo"), {pdf}).split('\n')) {
        if (!line.startsWith("Page size:"))
            continue;
        // After the ten characters of "Page size:" the sample line splits into "841.89", "x",
        // "595.304" and so on. Words 0 and 2 are width and height, and 841.89 > 595.304 means
        // landscape.
        const QList<QByteArray> words = line.mid(10).simplified().split(' ');
        return words.size() >= 3 && words[0].toDouble() > words[2].toDouble();
    }
    ADD_FAILURE() << "pdfinfo gives no page size for " << pdf.toStdString();
    return false;
}

QList<QStringList> libreOfficeCells(const QString &workbook)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("book.xls"));
    QFile::copy(workbook, copy);
    QFile csv(libreOfficeConvert(copy, QStringLiteral("csv")));
    QList<QStringList> lines;
    if (!csv.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : csv.readAll().split('\n')) {
        // Drops the empty piece after the final newline. A blank row of a sheet several columns
        // wide still arrives as commas, so line index stays row minus one.
        if (line.isEmpty())
            continue;
        QStringList cells;
        QString cell;
        bool quoted = false;
        const QString text = QString::fromUtf8(line).remove(QLatin1Char('\r'));
        for (QChar c : text) {
            // Quotes switch the state and are not kept, so `"a,b",c` gives the cells `a,b` and
            // `c`.
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(',') && !quoted) {
                cells << cell;
                cell.clear();
            } else
                cell += c;
        }
        cells << cell;
        lines << cells;
    }
    return lines;
}

} // namespace peers
