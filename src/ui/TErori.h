#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GradientPanel;
class QLabel;
class QPushButton;

struct MessageCall;

// The program's one message dialog. Every question and report goes through Mesaj, which
// works on one process-wide instance, created on first use unless the program set its own.
class TErori final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TErori)
public:
    // The values are the call's own numbers: kinds 0..3 (any other value shows as an error),
    // button flags, and the 16-bit result of each button.
    enum class Kind
    {
        Warning = 0,
        Error = 1,
        Information = 2,
        Confirmation = 3
    };
    Q_ENUM(Kind)
    enum class Button
    {
        Da = 1,
        Nu = 2,
        OK = 4,
        Renunt = 8
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    Q_FLAG(Buttons)
    enum class Result
    {
        OK = 1,
        Renunt = 2,
        Da = 6,
        Nu = 7
    };
    Q_ENUM(Result)

    explicit TErori(QWidget *parent = nullptr);
    ~TErori() override;

    // Shows the message modally and returns the pressed button's result; Renunt for Escape or
    // the close box, and Renunt at once, showing nothing, when buttons selects no button. With
    // a responder installed, the responder answers and nothing is shown. Enter presses
    // preferred when it is one of buttons, else the first button shown; a question whose "Da"
    // loses data prefers "Nu".
    static Result Mesaj(const QString &title, const QString &text, Kind kind, Buttons buttons,
                        std::optional<Button> preferred = std::nullopt);

    static TErori *instance();
    static void setInstance(TErori *dialog); // the program's own; nullptr goes back to lazy

    static void setResponder(std::function<Result(const MessageCall &)> responder);
    static void clearResponder();

    // The left edges of n buttons spread over the bottom band.
    static QList<int> buttonLefts(int n);
    static QString captionFor(Kind kind);
    static MessageCall describe(const QString &title, const QString &text, Kind kind,
                                Buttons buttons, std::optional<Button> preferred = std::nullopt);

    // Sets up the dialog for one message without showing it; returns the visible button count.
    int prepare(const QString &title, const QString &text, Kind kind, Buttons buttons,
                std::optional<Button> preferred = std::nullopt);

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
    void reject() override; // Escape and the close box: Renunt

private:
    void setupUi();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TErori::Buttons)

// What a message call asked for, as a scripted responder sees it. caption and lefts are what
// the dialog would show: the window caption of the kind and the left edge of each visible
// button, in the order "&Da", "&Nu", "&Renunt", "&OK".
struct MessageCall
{
    QString title;
    QString text;
    TErori::Kind kind = TErori::Kind::Warning;
    TErori::Buttons buttons;
    QString caption;
    QStringList buttonTexts;
    QList<int> lefts;
    QString defaultText; // the button Enter presses
};
