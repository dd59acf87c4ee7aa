#include "acts/MemoEdit.h"

#include <QTextCursor>
#include <QTextDocument>

MemoEdit::MemoEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEdit::keepWithinLimit);
}

void MemoEdit::setText(const QString &text)
{
    setPlainText(text);
}

void MemoEdit::keepWithinLimit()
{
    const QString all = toPlainText();
    if (all.size() <= m_maxLength)
        return;
    QTextCursor cursor = textCursor();
    const int position = qMin(cursor.position(), m_maxLength);
    cursor.setPosition(m_maxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

QSize MemoEdit::sizeHint() const
{
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
    return {qMax(minimumWidth(), 300), fontMetrics().lineSpacing() * m_lines + frame};
}
