/*
 * Cuts an overlong text back as soon as the document reports the change, and paints a length note
 * over the text while the input has the focus.
 */
#include "acts/MemoEdit.h"

#include "ui/TextInput.h"

#include <QApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

MemoEdit::MemoEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, &MemoEdit::keepWithinLimit);
}

void MemoEdit::setText(const QString &text)
{
    setPlainText(text);
}

void MemoEdit::keepWithinLimit(int position, int /*removed*/, int added)
{
    const qsizetype excess = toPlainText().size() - m_maxLength;
    if (excess <= 0 || added <= 0)
        return;
    // What was just typed or pasted gives way, never the text already there.
    const int end = position + added;
    QTextCursor cursor(document());
    // With a limit of 250, pasting 10 characters at position 100 into 248 gives an excess of 8 and
    // an end of 110, so 102 to 110 is cut and the first two pasted characters stay. The minimum
    // keeps the cut inside the new text.
    cursor.setPosition(end - int(qMin<qsizetype>(excess, added)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QApplication::beep();
}

void MemoEdit::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    const qsizetype used = toPlainText().size();
    if (!hasFocus() || !LengthNoteShown(used, m_maxLength))
        return;
    QPainter painter(viewport());
    PaintLengthNote(painter, viewport()->rect(), used, m_maxLength);
}

QSize MemoEdit::sizeHint() const
{
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
    return {qMax(minimumWidth(), 300), fontMetrics().lineSpacing() * m_lines + frame};
}
