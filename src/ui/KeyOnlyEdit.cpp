/*
 * Shuts out drops and input methods twice: the constructor switches them off, and the handlers
 * ignore such events should they still arrive. Other mouse releases and the keys reach QLineEdit
 * as usual.
 */
#include "ui/KeyOnlyEdit.h"

#include <QMouseEvent>

KeyOnlyEdit::KeyOnlyEdit(QWidget *parent) : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void KeyOnlyEdit::inputMethodEvent(QInputMethodEvent *event)
{
    event->ignore();
}

void KeyOnlyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click would paste the selection clipboard.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void KeyOnlyEdit::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void KeyOnlyEdit::dropEvent(QDropEvent *event)
{
    event->ignore();
}
