/*
 * A line edit for the personal numeric code that decides on every key press itself. Digits,
 * Backspace and Delete are turned into a CnpKey and worked out by CnpApplyKey, navigation and
 * copying go to QLineEdit, and other keys are left to the parent. The questions about the code
 * (valid, sex, birth date) are passed with the current text to the functions in CnpRules.
 */
#include "register/TCNPEdit.h"

#include "rules/CnpRules.h"

#include <QKeyEvent>

#include <optional>

TCNPEdit::TCNPEdit(QWidget *parent) : KeyOnlyEdit(parent)
{
    // QLineEdit applies this limit to setText as well, not only to typing.
    setMaxLength(CnpMaxLength);
}

bool TCNPEdit::Corect() const
{
    return CnpCorect(text(), AcceptGol);
}

QString TCNPEdit::Sex() const
{
    return CnpSex(text());
}

QDate TCNPEdit::NascutLa() const
{
    return CnpNascutLa(text());
}

void TCNPEdit::keyPressEvent(QKeyEvent *event)
{
    // Stays empty for a key that is not an edit. Delete counts only without modifiers, so
    // Shift+Delete does not cut.
    std::optional<CnpKey> key;
    QChar digit;
    if (event->key() == Qt::Key_Backspace) {
        key = CnpKey::Backspace;
    } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        key = CnpKey::Delete;
    } else if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Keypad digits arrive with the same key codes as the main keyboard's.
        key = CnpKey::Digit;
        // Taken from the key code: for Key_7 the difference is 7, and '0' + 7 gives '7'.
        digit = QLatin1Char(char('0' + (event->key() - Qt::Key_0)));
    }

    if (key) {
        CnpEditState state;
        state.text = text();
        state.caret = cursorPosition();
        // Without a selection the state keeps its defaults, since QLineEdit reports a start of -1
        // then.
        if (hasSelectedText()) {
            state.selectionStart = selectionStart();
            state.selectionLength = selectedText().size();
        }
        const CnpEditState after = CnpApplyKey(state, *key, digit);
        // Skipped for a refused key, because setText would also clear the undo history.
        if (after.text != state.text)
            setText(after.text);
        // Has to follow setText, which moves the caret to the end.
        setCursorPosition(after.caret);
        event->accept();
        return;
    }

    // Caret movement, selection, copy and the keys the dialog handles keep their usual
    // effect; anything that would change the text does not reach the line edit.
    const bool navigation = event->matches(QKeySequence::MoveToNextChar) ||
                            event->matches(QKeySequence::MoveToPreviousChar) ||
                            event->matches(QKeySequence::MoveToStartOfLine) ||
                            event->matches(QKeySequence::MoveToEndOfLine) ||
                            event->matches(QKeySequence::MoveToNextWord) ||
                            event->matches(QKeySequence::MoveToPreviousWord) ||
                            event->matches(QKeySequence::SelectNextChar) ||
                            event->matches(QKeySequence::SelectPreviousChar) ||
                            event->matches(QKeySequence::SelectStartOfLine) ||
                            event->matches(QKeySequence::SelectEndOfLine) ||
                            event->matches(QKeySequence::SelectNextWord) ||
                            event->matches(QKeySequence::SelectPreviousWord) ||
                            event->matches(QKeySequence::SelectAll) ||
                            event->matches(QKeySequence::Copy) || event->key() == Qt::Key_Home ||
                            event->key() == Qt::Key_End;
    if (navigation) {
        // Calls QLineEdit directly, passing over KeyOnlyEdit's handling.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // An ignored key goes on to the parent widget, which is how Enter and Escape reach the dialog.
    event->ignore();
}
