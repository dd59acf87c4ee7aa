#pragma once

#include "ui/KeyOnlyEdit.h"

// A right-aligned numeric input. MaskInt and MaskZec give the digits allowed before and
// after the point; only digits, Backspace and (with fraction digits) one point get in, a
// comma typed counting as the point; a text never begins with "00", any other key beeps and
// Delete does nothing. The whole text is selected when the input gets the focus.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // The text after replacing the selection (or the character before the caret, for
    // Backspace) by insert.
    QString textAfter(const QString &insert, bool backspace, int *caret) const;
};
