/*
 * Sends each UTF-16 unit straight to the widget as a press and a release, without the event queue.
 */
#include "TypeText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QString one(c);
        // 'a' gives 0x41, Qt::Key_A; 'ș' gives Key_unknown.
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}
