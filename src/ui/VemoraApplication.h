#pragma once

#include <QApplication>

#include <exception>

// The application object. An exception that escapes an event handler (an engine, settings or
// archive error) is caught here, its text shown in the message dialog, and the event ends;
// the program goes on.
class VemoraApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY(VemoraApplication)
public:
    VemoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the text of an error in the message dialog ("Eroare", kind error, "&OK").
void ReportError(const std::exception &error);
