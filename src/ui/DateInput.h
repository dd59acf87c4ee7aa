#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// A date picker showing dd.MM.yyyy with a calendar drop-down. Digits typed after the input was
// entered, with the mouse or the keyboard, fill the date from its day onwards wherever the
// caret stood (01012027 gives 01.01.2027; a separator after one digit pads it with a zero).
// Digits that make no date are refused with the validation balloon.
class DateInput final : public QDateEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(DateInput)
public:
    explicit DateInput(QWidget *parent = nullptr);

    // Makes the date held the one shown. False, with the balloon at the input, when the text
    // shows no date; the dialogs ask this before they save.
    bool takeShownDate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTyping();
    void showTyped();
    QDate dateIn(const QString &text) const; // null when text shows no date in range
    QDate shownDate() const;
    void showUnchecked(const QString &text, int caret);

    QString m_digits;  // typed since the input was entered
    QString m_base;    // the text the typed digits overlay
};

// A date input with its objectName.
DateInput *NewDateInput(QWidget *parent, const char *objectName);

// Every shown date input of dialog takes its shown date; false, with the balloon at the first
// one that shows no date.
bool TakeShownDates(QWidget *dialog);

// Puts digits typed as ddMMyyyy over the text of a dd.MM.yyyy date, from its start.
QString OverlayDateDigits(const QString &shown, const QString &digits);
