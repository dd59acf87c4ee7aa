#pragma once

#include <QLineEdit>

// A line input whose text changes only through its own key handling: pasting (middle click,
// context menu), dropping and input methods change nothing. Text set by the program is taken
// unchanged.
class KeyOnlyEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyOnlyEdit)
public:
    explicit KeyOnlyEdit(QWidget *parent = nullptr);

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
