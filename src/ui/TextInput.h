#pragma once

#include <QLineEdit>

class QPainter;
class QRect;

// A one-line text input that holds at most its column's width (maxLength). While it has the
// focus and is nearly full it shows how many characters it holds of how many; a key that
// would pass the limit beeps instead of being dropped without a word.
class TextInput final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(TextInput)
public:
    explicit TextInput(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// Whether the "used/limit" note shows: the text fills three quarters of its limit or more.
bool LengthNoteShown(qsizetype used, int limit);

// Paints the note in the bottom-right corner of area, in the placeholder colour.
void PaintLengthNote(QPainter &painter, const QRect &area, qsizetype used, int limit);
