/*
 * Prepares the Qt application, claims the single running instance, then runs the program object
 * around the event loop. The application name is set early because per-user data paths depend on
 * it. A claim that returns false ends the process with 0; a file error during the claim shows a
 * message and ends it with 1.
 */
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

int main(int argc, char **argv)
{
    VemoraApplication application(argc, argv);
    QCoreApplication::setApplicationName(app::kTitle);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vemora-64.png")));
    app::fixFormats();
    RomanianQtTexts::install(application);

    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's own path, leaving what the user passed.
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
    // Runs once the event loop has ended, while the application object still exists.
    program.finish();
    return 0;
}
