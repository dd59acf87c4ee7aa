/*
 * Hooks textEdited, which setText does not emit, so rewriting the text inside the handler cannot
 * call it again.
 */
#include "ui/CapitalsInput.h"

#include <QLineEdit>

void TypeInCapitals(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int caret = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(caret);
    });
}
