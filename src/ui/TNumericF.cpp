#include "ui/TNumericF.h"

#include "rules/NumericRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

TNumericF::TNumericF(QWidget *parent) : KeyOnlyEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumericF::value() const
{
    return ReadTypedNumber(text()).value_or(0.0);
}

QString TNumericF::storedText() const
{
    return text().isEmpty() ? QString() : ShortestNumber(value());
}

void TNumericF::setStoredText(const QString &stored)
{
    setText(stored.trimmed().isEmpty() ? QString() : ShortestNumber(NumericValue(stored)));
    showRomanian();
}

void TNumericF::showRomanian()
{
    const std::optional<double> number = ReadTypedNumber(text());
    if (MaskZec > 0 && number) {
        const QString shown = RomanianNumber(*number, MaskZec);
        if (shown != text())
            setText(shown);
    }
}

// Computes the edit without touching the widget. A selection is replaced, and Backspace then
// removes nothing beyond it. With "12.5" and the caret after the 2, typing 3 gives "123.5" and
// caret 3, while Backspace gives "1.5" and caret 1.
QString TNumericF::textAfter(const QString &insert, bool backspace, int *caret) const
{
    QString t = text();
    int pos = cursorPosition();
    if (hasSelectedText()) {
        pos = selectionStart();
        t.remove(pos, selectedText().size());
    } else if (backspace && pos > 0) {
        t.remove(--pos, 1);
    }
    t.insert(pos, insert);
    *caret = pos + int(insert.size());
    return t;
}

void TNumericF::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key == Qt::Key_Delete) {
        event->accept();
        return;
    }
    const bool digit = plain && key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool mark = plain && (key == Qt::Key_Period || key == Qt::Key_Comma) && MaskZec > 0;
    if (digit || mark || key == Qt::Key_Backspace) {
        const QString insert = digit  ? QString(QLatin1Char(char('0' + (key - Qt::Key_0))))
                               : mark ? QString(QLatin1Char(key == Qt::Key_Comma ? ',' : '.'))
                                      : QString();
        int caret = 0;
        const QString candidate = textAfter(insert, key == Qt::Key_Backspace, &caret);
        if (NumericTextAllowed(candidate, MaskInt, MaskZec, maxLength())) {
            if (candidate != text())
                setText(candidate);
            setCursorPosition(caret);
        } else {
            QApplication::beep();
        }
        event->accept();
        return;
    }

    const bool passes = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                        key == Qt::Key_End || key == Qt::Key_Return || key == Qt::Key_Enter ||
                        key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                        event->matches(QKeySequence::SelectAll) ||
                        event->matches(QKeySequence::Copy);
    if (passes) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!event->text().isEmpty())
        QApplication::beep();
    event->accept();
}

void TNumericF::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Deferred: a mouse press that brought the focus would otherwise place the caret after.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TNumericF::focusOutEvent(QFocusEvent *event)
{
    showRomanian();
    QLineEdit::focusOutEvent(event);
}
