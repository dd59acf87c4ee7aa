#pragma once

#include <QPlainTextEdit>

// A multi-line text input that holds at most maxLength characters, with a vertical scroll
// bar. What is typed or pasted past the limit is cut from what was just put in, with a beep;
// a nearly full input shows how many characters it holds of how many.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void keepWithinLimit(int position, int removed, int added);

    int m_maxLength;
    int m_lines = 5;
};
