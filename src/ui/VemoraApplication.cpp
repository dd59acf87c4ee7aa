#include "ui/VemoraApplication.h"

#include "ui/Guarded.h"

VemoraApplication::VemoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VemoraApplication::notify(QObject *receiver, QEvent *event)
{
    // An error escaping an event handler ends that event: nothing may unwind further into
    // the event loop.
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
