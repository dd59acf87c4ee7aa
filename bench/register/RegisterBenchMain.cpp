// vemora-bench-register [--repeats N] [--scale N]: the register window over the office-scale
// database, offscreen, with scripted dialogs. Prints "NAME ms" (medians) for opening the window,
// switching the unit, finding an employee, adding a contract, writing a contract and an act
// document (the opener recorded, not started), deleting an employee and exporting every act to a
// workbook; before them the start-up's work.

#include "acts/ActDialogs.h"
#include "acts/MemoEdit.h"
#include "acts/TAddCerere.h"
#include "core/DataModule.h"
#include "engine/OfficeData.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "framework/Bench.h"
#include "listexport/ExportInExcel.h"
#include "register/PersonFinder.h"
#include "register/TAddCIM.h"
#include "register/TEvidenta.h"
#include "ShownPeers.h"
#include "StartupBench.h"
#include "ui/DataGrid.h"
#include "ui/FileOpener.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"
#include "xls/TableSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int CorRows = 4641;

// An occupation table of the real one's size: names of realistic length in no order.
QString prepareCor(const QString &cacheFolder)
{
    const QString folder = cacheFolder + QStringLiteral("/register-cor-1");
    const QString path = folder + QStringLiteral("/Cor.dbf");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    const QString building = folder + QStringLiteral("/building.dbf");
    QFile::remove(building);
    engine::Session session;
    engine::Query q(session);
    const auto run = [&](const QString &statement) {
        q.setSql({statement});
        q.execSql();
    };
    run(QStringLiteral("CREATE TABLE \"%1\" (COR DECIMAL(10,0), FUNCTIA CHAR(165))").arg(building));
    static const char *const words[] = {"INGINER",  "TEHNICIAN", "OPERATOR",  "SPECIALIST",
                                        "MUNCITOR", "CONSILIER", "INSPECTOR", "REFERENT"};
    static const char *const fields[] = {
        "CONSTRUCTII CIVILE", "MASINI SI UTILAJE", "PRODUSE ALIMENTARE", "RESURSE UMANE",
        "TRANSPORTURI",       "CALITATE",          "ENERGETICA",         "TELECOMUNICATII"};
    quint32 seed = 7;
    for (int i = 0; i < CorRows; ++i) {
        seed = seed * 1103515245u + 12345u;
        const QString name =
            QStringLiteral("%1 IN %2 %3")
                .arg(QLatin1String(words[(seed >> 8) % 8]), QLatin1String(fields[(seed >> 16) % 8]))
                .arg((seed >> 4) % 100000);
        run(QStringLiteral("INSERT INTO \"%1\" (COR, FUNCTIA) VALUES (%2, \"%3\")")
                .arg(building, QString::number(100000 + i), name));
    }
    QFile::rename(building, path);
    return path;
}

// Copies the tables with their times: an office's tables were not written a moment ago, and
// the engine trusts what it read only of a file that has settled.
void copyTable(const QString &from, const QString &to)
{
    QFile::copy(from, to);
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
}

void copyFolder(const QString &from, const QString &to)
{
    for (const QString &name : QDir(from).entryList({QStringLiteral("*.dbf")}, QDir::Files))
        copyTable(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    officedata::writeSettings(to);
}

// Fills a dialog once it is shown and saves it; one that stays open (refused) is given up.
template <class Dialog> void answer(Dialog *dialog, std::function<void(Dialog *)> fill)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [dialog, fill, attempt] {
        if (!dialog->isVisible()) {
            QTimer::singleShot(1, *attempt);
            return;
        }
        fill(dialog);
        dialog->MemoBut->click();
        if (dialog->isVisible())
            dialog->reject();
    };
    QTimer::singleShot(0, *attempt);
}

// Moves to the next unit that has employees; the first of them becomes current.
void nextUnitWithEmployees(TEvidenta &w, int &index)
{
    for (int tries = 0; tries < w.NumeU->count(); ++tries) {
        index = (index + 1) % w.NumeU->count();
        w.NumeU->setCurrentIndex(index);
        w.NumeUChange();
        if (!w.Bx->isEmpty())
            return;
    }
}

// Moves on to the next row of list (wrapping over the units, the lists below following)
// whose detail list has rows.
void nextWithDetails(TEvidenta &w, int &unit, engine::Query *list, engine::Query *detail)
{
    for (int tries = 0; tries < w.NumeU->count(); ++tries) {
        for (int row = list->recNo() + 1; row < list->recordCount(); ++row) {
            list->moveTo(row);
            if (!detail->isEmpty())
                return;
        }
        nextUnitWithEmployees(w, unit);
        if (!detail->isEmpty())
            return;
    }
}

// A setup that moved the lists, followed by the drawing it leaves owed: otherwise the event
// loop of the action's dialog would draw it inside the timing (the peers draw nothing).
std::function<void()> drawn(std::function<void()> setup)
{
    return [setup = std::move(setup)] {
        setup();
        QCoreApplication::processEvents();
    };
}

void copyTemplates(const QString &folder)
{
    for (const char *name : {"CIM.rtf", "Cerere.rtf", "ActAditional.rtf", "Decizie.rtf",
                             "Adeverinta.rtf", "Informare.rtf", "AdeverintaSalariat.rtf"})
        QFile::copy(QStringLiteral(VEMORA_TEMPLATES "/") + QLatin1String(name),
                    folder + QLatin1Char('/') + QLatin1String(name));
}

// The most this process's own memory held at once, in MiB. Not getrusage: its maxrss goes on
// across the exec that started this process, so it can be the peak of the parent at the fork
// (the bench that had just generated the office data), where the high-water mark of the
// process's memory starts afresh with it.
double ownPeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// "memory peak_MB folder_MB ratio": the most this process (one session, as the program has)
// held at once, against the database folder it works on.
void printPeakMemory(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    const double peak = ownPeakMiB();
    const double size = double(bytes) / (1024.0 * 1024.0);
    std::printf("memory %.1f %.1f %.2f\n", peak, size, peak / size);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-up works in the standard program, configuration and cache folders: scratch ones.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    QApplication app(argc, argv);
    bench::Context ctx;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--repeats"));
    if (at >= 0 && at + 1 < args.size())
        ctx.setRepeats(std::max(1, args.at(at + 1).toInt()));
    const qsizetype scaleAt = args.indexOf(QStringLiteral("--scale"));
    if (scaleAt >= 0 && scaleAt + 1 < args.size())
        ctx.setScale(std::max(1, args.at(scaleAt + 1).toInt()));

    const officedata::Paths office = officedata::prepare(ctx.cacheFolder(), ctx.scale());
    const QString cor = prepareCor(ctx.cacheFolder());
    timeStartup(ctx, office.dbfFolder, cor);
    QTemporaryDir work;
    copyFolder(office.dbfFolder, work.path());
    copyTable(cor, work.path() + QStringLiteral("/Cor.dbf"));
    copyTemplates(work.path());
    FileOpener::setRecorder([](const QString &) {});

    engine::Session session;
    DataModule dm(session);
    dm.ProgramFolder = dm.DataFolder = dm.LocalDataFolder = dm.WindowsFolder = work.path();
    dm.WorkstationUser = QStringLiteral("bench - register");
    dm.AdminOpen = true;
    // The office data is an earlier installation's five tables; the start adds the companions.
    dm.CreateTables();
    dm.SyncIdCounters();
    TErori::setResponder([](const MessageCall &call) {
        return call.buttons.testFlag(TErori::Button::Da) ? TErori::Result::Da : TErori::Result::OK;
    });

    ShownPeers peers(ctx, office);
    bench::Context::settle();
    const auto action = [&](const QString &name, double ours, double peer) {
        ctx.figure(name, ours);
        ctx.shown(name, ours, peer);
    };

    TEvidenta w(dm);
    const auto openAndClose = [&] {
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        w.Execute();
    };
    // The first open reads the tables; later ones find them read.
    QElapsedTimer first;
    first.start();
    openAndClose();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    action(QStringLiteral("register-open-first"), firstMs, peers.openFirst());
    action(QStringLiteral("register-open"), ctx.median(openAndClose), peers.open());

    QTimer::singleShot(0, &w, [&] {
        int unit = 0;
        const auto switchUnit = [&] {
            unit = (unit + 1) % w.NumeU->count();
            w.NumeU->setCurrentIndex(unit);
            w.NumeUChange();
        };
        action(QStringLiteral("register-unit-switch"), ctx.median(switchUnit), peers.unitSwitch());
        // What the first search costs more than the others (and the first after a change to
        // the units or employees): the people of every unit read and indexed.
        ctx.figure(QStringLiteral("register-find-index"),
                   ctx.median([&] { people::ReadPeople(dm); }));
        // A search as the field runs it: the people read again only when their tables changed
        // since the last search (here they did not), then the matches.
        action(QStringLiteral("register-find"),
               ctx.median([&] { w.Finder->search(QStringLiteral("an")); }),
               peers.find(QStringLiteral("an")));
        // The unit switch with the window drawn again, which no other line includes; the
        // field emptied first, which closes the matches' list.
        w.Finder->search(QString());
        ctx.figure(QStringLiteral("register-unit-switch-drawn"), ctx.median([&] {
            switchUnit();
            QCoreApplication::processEvents();
        }));
        action(QStringLiteral("register-add-contract"),
               ctx.median(
                   [&] {
                       answer<TAddCIM>(w.addCIMDialog(), [](TAddCIM *d) {
                           d->NrC->setText(QStringLiteral("12"));
                           d->Salar->setText(QStringLiteral("3500"));
                       });
                       w.AddCIMBClick();
                   },
                   drawn([&] { nextUnitWithEmployees(w, unit); })),
               peers.addContract());
        int number = 1000000;
        bool refused = false;
        action(QStringLiteral("register-add-act"),
               ctx.median(
                   [&] {
                       answer<TAddCerere>(w.actDialogs().cerere, [&](TAddCerere *d) {
                           d->NrA->setText(QString::number(++number));
                           d->DataA->setDate(QDate(2024, 12, 31));
                           d->Obs1->setText(QStringLiteral("acordarea concediului de odihna"));
                       });
                       const int before = w.Dx->recordCount();
                       w.Cerere1->trigger();
                       refused = refused || w.Dx->recordCount() != before + 1;
                   },
                   drawn([&] { nextWithDetails(w, unit, w.Bx, w.Cx); })),
               peers.addAct());
        if (refused)
            ctx.line(QStringLiteral("register-add-act: an act was not added"));
        ctx.figure(QStringLiteral("document-contract"),
                   ctx.median([&] { w.ListCIMBClick(); },
                              drawn([&] { nextWithDetails(w, unit, w.Bx, w.Cx); })));
        ctx.figure(QStringLiteral("document-act"),
                   ctx.median([&] { w.ListActBClick(); },
                              drawn([&] { nextWithDetails(w, unit, w.Cx, w.Dx); })));
        action(
            QStringLiteral("register-delete-employee"),
            ctx.median([&] { w.DelSalBClick(); }, drawn([&] { nextUnitWithEmployees(w, unit); })),
            peers.deleteEmployee());
        // The longest list there is: every act, unfiltered, under the acts grid's columns.
        w.Dx->setFiltered(false);
        if (w.Dx->recordCount() > xls::MaxTableRows)
            ctx.line(QStringLiteral("export-acts: %1 acts are more than a sheet holds; refused")
                         .arg(w.Dx->recordCount()));
        else
            ctx.figure(QStringLiteral("export-acts"), ctx.median([&] {
                listexport::exportList(dm, *w.Dx, w.SMDBGrid2->queryModel()->columns(),
                                       QStringLiteral("Acte"), QStringLiteral("Alte acte"));
            }));
        w.reject();
    });
    w.Execute();
    printPeakMemory(office.dbfFolder);
    return 0;
}
