#include "WorkbookPeers.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace peers {

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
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

QString libreOffice(const QString &file, const QString &filter, const QString &extension,
                    const QString &folder)
{
    // A profile of its own, so parallel test programs do not share one.
    const QString profile = QDir(folder).absoluteFilePath(QStringLiteral(".lo-profile"));
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, file});
    const QString result = folder + u'/' + QFileInfo(file).completeBaseName() + u'.' + extension;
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
    for (const QByteArray &line : run(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    throw std::runtime_error(("pdfinfo gives no page count for " + pdf).toStdString());
}

} // namespace peers
