#pragma once

#include "ui/KeyOnlyEdit.h"

#include <QDate>

// The personal numeric code input. Typing goes through its own key handling (digits only,
// at most 13, see CnpApplyKey); pasting, dropping and input methods change nothing. Text
// set by the program is taken unchanged.
class TCNPEdit final : public KeyOnlyEdit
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
};
