#include "AccessibilityTest.h"
#include "MainWindowTest.h"
#include "PlatformTest.h"
#include "StartupTest.h"
#include "TestSupport.h"

#include "app/AppInfo.h"
#include "ui/VemoraApplication.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char **argv)
{
    // The user's folders are the test's own before Qt reads them.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    testenv::setUp(root.path());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    VemoraApplication application(argc, argv);
    QCoreApplication::setApplicationName(app::kTitle);

    int failures = 0;
    StartupTest startup;
    failures += QTest::qExec(&startup, argc, argv);
    MainWindowTest mainWindow;
    failures += QTest::qExec(&mainWindow, argc, argv);
    AccessibilityTest accessibility;
    failures += QTest::qExec(&accessibility, argc, argv);
    PlatformTest platform;
    failures += QTest::qExec(&platform, argc, argv);
    return failures == 0 ? 0 : 1;
}
