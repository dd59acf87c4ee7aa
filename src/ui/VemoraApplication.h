#pragma once

#include <QApplication>

// The application object. Handlers are connected through guarded() (ui/Guarded.h); an
// exception that still escapes an event (a queued call, a paint) is caught here, reported the
// same way, and the event ends; the program goes on.
class VemoraApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY(VemoraApplication)
public:
    VemoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
