#pragma once

#include <QDate>
#include <QLineEdit>

// The personal numeric code input. Typing goes through its own key handling (digits only,
// at most 13, see CnpApplyKey); pasting, dropping and input methods change nothing. Text
// set by the program is taken unchanged.
class TCNPEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(TCNPEdit)
public:
    explicit TCNPEdit(QWidget *parent = nullptr);

    // Whether an empty code counts as valid.
    bool AcceptGol = false;

    bool Corect() const;
    QString Sex() const;
    QDate NascutLa() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
