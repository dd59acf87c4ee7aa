/*
 * Caps the text at maxDigits digits by length and by validator, and reads it back as a number, so
 * that "007" gives 7.
 */
#include "acts/DigitsEdit.h"

#include <QRegularExpressionValidator>

DigitsEdit::DigitsEdit(int maxDigits, QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(maxDigits);
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxDigits)), this));
}

qint64 DigitsEdit::value() const
{
    bool ok = false;
    const qint64 v = text().toLongLong(&ok);
    return ok && v > 0 ? v : 0;
}
