/*
 * Wraps a TContor in a set of callbacks; the lambdas hold it by reference, so it must outlive the
 * returned Progress. The overload without arguments binds TContor::instance().
 */
#include "ui/ContorProgress.h"

#include "ui/TContor.h"

#include <QLabel>

core::Progress ContorProgress(TContor &contor)
{
    core::Progress p;
    p.start = [&contor](const QString &caption) {
        contor.Descr->setText(caption);
        contor.StartProgress();
    };
    p.stop = [&contor] { contor.StopProgress(); };
    p.setMaximum = [&contor](int maximum) { contor.setMaximum(maximum); };
    p.setPosition = [&contor](int position) { contor.setPosition(position); };
    p.pump = &TContor::pump;
    return p;
}

core::Progress ContorProgress()
{
    return ContorProgress(TContor::instance());
}
