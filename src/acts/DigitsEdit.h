#pragma once

#include <QLineEdit>

// A right-aligned input that takes at most maxDigits digits and nothing else.
class DigitsEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(DigitsEdit)
public:
    DigitsEdit(int maxDigits, QWidget *parent = nullptr);

    // The number the text spells; 0 when it spells none (an empty text).
    qint64 value() const;
};
