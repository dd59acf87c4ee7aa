#include "app/AppInfo.h"
#include "app/Formats.h"
#include "app/HintStyle.h"
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "ui/VemoraApplication.h"

#include <QIcon>

int main(int argc, char **argv)
{
    VemoraApplication application(argc, argv);
    QCoreApplication::setApplicationName(app::kTitle);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vemora-64.png")));
    app::fixFormats();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    app::SingleInstance instance;
    if (!instance.claim(arguments))
        return 0;

    HintStyle::install();
    app::Program program({arguments, QCoreApplication::applicationFilePath()});
    QObject::connect(&instance, &app::SingleInstance::activationRequested, &instance,
                     [&program] { program.activate(); });
    program.start();
    QApplication::exec();
    program.finish();
    return 0;
}
