/*
 * Beeps and drops a typed character when the input is full, and draws a count such as 35/40 in its
 * corner once the text nears the limit. Keys are checked before QLineEdit gets them; the note is
 * drawn after it has painted.
 */
#include "ui/TextInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

bool LengthNoteShown(qsizetype used, int limit)
{
    // With a limit of 40 the note appears at 30 characters, as 30 * 4 reaches 40 * 3. 32767 is
    // QLineEdit's default length and counts as no limit.
    return limit > 0 && limit < 32767 && used * 4 >= qsizetype(limit) * 3;
}

void PaintLengthNote(QPainter &painter, const QRect &area, qsizetype used, int limit)
{
    painter.save();
    QFont small = painter.font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    QColor colour = QApplication::palette().color(QPalette::PlaceholderText);
    if (used >= limit)
        colour = QColor(170, 30, 30);
    painter.setPen(colour);
    painter.drawText(area.adjusted(0, 0, -4, -1), Qt::AlignRight | Qt::AlignBottom,
                     QString::number(used) + QLatin1Char('/') + QString::number(limit));
    painter.restore();
}

TextInput::TextInput(QWidget *parent) : QLineEdit(parent) {}

void TextInput::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A key typed over a selection replaces it, so it passes even at the limit.
    if (printable && !hasSelectedText() && text().size() >= maxLength()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextInput::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus() || !LengthNoteShown(text().size(), maxLength()))
        return;
    QPainter painter(this);
    PaintLengthNote(painter, rect(), text().size(), maxLength());
}
