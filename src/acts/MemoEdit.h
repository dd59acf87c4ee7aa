#pragma once

#include <QPlainTextEdit>

// A multi-line text input that holds at most maxLength characters, with a vertical scroll
// bar. Typing or pasting past the limit keeps the first maxLength characters.
class MemoEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoEdit)
public:
    MemoEdit(int maxLength, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

    // Room for lines of text; 250 characters fit in four or five.
    void setVisibleLines(int lines) { m_lines = lines; }
    QSize sizeHint() const override;

private:
    void keepWithinLimit();

    int m_maxLength;
    int m_lines = 5;
};
