#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// A date picker showing dd.MM.yyyy with a calendar drop-down. Digits typed after the input was
// entered, with the mouse or the keyboard, fill the date from its day onwards wherever the
// caret stood (01012027 gives 01.01.2027; a separator after one digit pads it with a zero).
// Digits that make no date stay shown as typed, with the validation balloon, until corrected;
// the date held is never bent into a possible one. Left and Right move between the day, the
// month and the year, digits then typed filling from there; a date pasted is taken as typed;
// Tab leaves the input for the next field.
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
    bool focusNextPrevChild(bool next) override;

private:
    void startTyping();
    void showTyped();
    bool typeCharacter(QChar c); // false when c is neither a digit nor a separator
    void moveSection(int step);
    QDate dateIn(const QString &text) const; // null when text shows no date in range
    QDate shownDate() const;
    void showUnchecked(const QString &text, int caret);

    QString m_digits; // typed since the input was entered
    QString m_base;   // the text the typed digits overlay
};

// A date input with its objectName.
DateInput *NewDateInput(QWidget *parent, const char *objectName);

// Every shown date input of dialog takes its shown date; false, with the balloon at the first
// one that shows no date.
bool TakeShownDates(QWidget *dialog);

// Puts digits typed as ddMMyyyy over the text of a dd.MM.yyyy date, from its start.
QString OverlayDateDigits(const QString &shown, const QString &digits);
