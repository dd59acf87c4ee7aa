#include "StartupBench.h"

#include "app/StartupSequence.h"
#include "app/Workstation.h"
#include "core/DataModule.h"
#include "engine/OfficeData.h"
#include "engine/sql/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Shows nothing: the figure is the work, not the painting of the splash window.
class QuietView final : public app::StartupView
{
public:
    void setStep(const QString &) override {}
    void setBarMaximum(int) override {}
    void setBarPosition(int) override {}
    void setModeText(const QString &) override {}
    void setMainCaption(const QString &) override {}
    void loadSettings() override {}
    void showServerFolder(const QString &) override {}
    core::Progress progress() override { return {}; }
    void pump() override {}
};

void copyWithTime(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
    // A copied file may get the current time; the source's modification time is put back through
    // an open handle.
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
}

double timeOneKind(bench::Context &ctx, const QString &data, bool weekly)
{
    return ctx.median(
        [&] {
            engine::Session session;
            DataModule dm(session);
            QuietView view;
            if (app::StartupSequence(dm, view, {}).run() != app::StartupSequence::Outcome::Run)
                throw std::runtime_error("the start-up did not complete");
        },
        [&] {
            if (!weekly)
                return;
            // The pack rewrote the tables with new times; the next pack must find it due again.
            engine::Session session;
            // No start-up sequence has run on this module, so its data folder is set by hand
            // before the setting is written.
            DataModule dm(session);
            dm.DataFolder = data;
            dm.WriteSettingNumber(QStringLiteral("CONST"), QStringLiteral("LASTPACK"), 0);
        });
}

} // namespace

void timeStartup(bench::Context &ctx, const QString &officeFolder, const QString &corTable)
{
    const QString data = app::programFolder() + QStringLiteral("/Data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    for (const QString &name : QDir(officeFolder).entryList({QStringLiteral("*.dbf")}, QDir::Files))
        copyWithTime(officeFolder + QLatin1Char('/') + name, data + QLatin1Char('/') + name);
    copyWithTime(corTable, data + QStringLiteral("/Cor.dbf"));
    officedata::writeSettings(data);
    // A first start writes the carried files and marks this week's pack as done.
    {
        engine::Session session;
        DataModule dm(session);
        QuietView view;
        app::StartupSequence(dm, view, {}).run();
    }
    ctx.figure(QStringLiteral("startup"), timeOneKind(ctx, data, false));
    ctx.figure(QStringLiteral("startup-weekly"), timeOneKind(ctx, data, true));
}
