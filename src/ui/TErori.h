#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class GradientPanel;
class QLabel;
class QPushButton;

// What a message call asked for, as a scripted responder sees it. caption and lefts are what
// the dialog would show: the window caption of the kind and the left edge of each visible
// button, in the order "&Da", "&Nu", "&Renunt", "&OK".
struct MessageCall
{
    QString title;
    QString text;
    int kind = 0;
    int buttons = 0;
    QString caption;
    QStringList buttonTexts;
    QList<int> lefts;
};

// The program's one message dialog. Every question and report goes through Mesaj, which
// works on one process-wide instance, created on first use unless the program set its own.
class TErori final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TErori)
public:
    enum Kind
    {
        Warning = 0,
        Error = 1,
        Information = 2,
        Confirmation = 3
    };
    enum Button
    {
        Da = 1,
        Nu = 2,
        OK = 4,
        Renunt = 8
    };
    enum Result
    {
        ResultOK = 1,
        ResultRenunt = 2,
        ResultDa = 6,
        ResultNu = 7
    };

    explicit TErori(QWidget *parent = nullptr);
    ~TErori() override;

    // Shows the message modally and returns the pressed button's result; 2 for Escape or the
    // close box, and 2 at once, showing nothing, when buttons selects no button. Kinds above 3
    // are errors. With a responder installed, the responder answers and nothing is shown.
    static int Mesaj(const QString &title, const QString &text, int kind, int buttons);

    static TErori *instance();
    static void setInstance(TErori *dialog); // the program's own; nullptr goes back to lazy

    static void setResponder(std::function<int(const MessageCall &)> responder);
    static void clearResponder();

    // The left edges of n buttons spread over the bottom band.
    static QList<int> buttonLefts(int n);
    static QString captionFor(int kind);
    static MessageCall describe(const QString &title, const QString &text, int kind, int buttons);

    // Sets up the dialog for one message without showing it; returns the visible button count.
    int prepare(const QString &title, const QString &text, int kind, int buttons);

    GradientPanel *GradientPanel1 = nullptr;
    GradientPanel *GradientPanel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *EroText = nullptr;
    QPushButton *BE1 = nullptr;
    QPushButton *BE2 = nullptr;
    QPushButton *BE3 = nullptr;
    QPushButton *BE4 = nullptr;

public Q_SLOTS:
    void reject() override; // Escape and the close box: result 2

private:
    void setupUi();
};
