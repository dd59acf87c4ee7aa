#include "app/AppInfo.h"
#include "app/Formats.h"
#include "app/HintStyle.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "files/FileError.h"
#include "ui/RomanianQtTexts.h"
#include "ui/TErori.h"
#include "ui/VemoraApplication.h"

#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

// Answers --help and --version before the application object exists, which needs a display.
// Returns false when the first argument is neither.
bool answeredOnTheTerminal(int argc, char **argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs("vemora " VEMORA_VERSION "\n", stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0)
        return false;
    std::fputs("usage: vemora [FILE.slr]\n"
               "       vemora --version\n\n"
               "Keeps the paperwork of employment: employer units, employees, individual\n"
               "employment contracts and the acts issued under them. With FILE.slr, a backup\n"
               "file, works inside an unpacked copy and writes the changes back on closing.\n"
               "A second start brings the running window forward.\n",
               stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredOnTheTerminal(argc, argv))
        return 0;
    VemoraApplication application(argc, argv);
    QCoreApplication::setApplicationName(app::kTitle);
    // Wayland ties the windows to the desktop entry (its name and icon in the dock) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("vemora"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/hicolor/64x64/apps/vemora.png")));
    app::fixFormats();
    RomanianQtTexts::install(application);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    app::SingleInstance instance;
    try {
        if (!instance.claim(arguments))
            return 0;
    } catch (const files::FileError &e) {
        TErori::Mesaj(app::kTitle,
                      QStringLiteral("Dosarul de lucru al programului nu este sigur: il poate "
                                     "folosi si alt utilizator al calculatorului. Cereti "
                                     "administratorului sa il stearga, apoi porniti din nou "
                                     "programul.\r\n\r\n") +
                          e.text(),
                      TErori::Kind::Error, TErori::Button::OK);
        return 1;
    }

    HintStyle::install();
    app::Program program({arguments, QCoreApplication::applicationFilePath()});
    QObject::connect(&instance, &app::SingleInstance::activationRequested, &instance,
                     [&program] { program.activate(); });
    program.start();
    QApplication::exec();
    program.finish();
    return 0;
}
