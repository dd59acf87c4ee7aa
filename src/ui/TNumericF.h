#pragma once

#include "ui/KeyOnlyEdit.h"

// A right-aligned numeric input. MaskInt and MaskZec give the digits allowed before and
// after the decimal mark. Without fraction digits only digits and Backspace get in. With
// them the clerk writes the number as it comes ("1250,5", "1250.5", "1.250,50"), and leaving
// the input shows it in Romanian form ("1.250,50"). A text never begins with "00", any other
// key beeps and Delete does nothing. The whole text is selected when the input gets the focus.
class TNumericF final : public KeyOnlyEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(TNumericF)
public:
    explicit TNumericF(QWidget *parent = nullptr);

    int MaskInt = 10;
    int MaskZec = 0;

    // The number the text holds; 0 for an empty text or one that is no number.
    double value() const;

    // The number as the tables store it ("1250.5"); empty when the input is.
    QString storedText() const;
    // Shows a stored number ("1250.5") as the clerk reads it.
    void setStoredText(const QString &stored);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Rewrites a number with fraction digits in Romanian form.
    void showRomanian();
    // The text after replacing the selection (or the character before the caret, for
    // Backspace) by insert.
    QString textAfter(const QString &insert, bool backspace, int *caret) const;
};
