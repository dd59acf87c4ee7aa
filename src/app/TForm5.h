#pragma once

#include "ui/VemoraDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt of the administrator entry.
class TForm5 final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TForm5)
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // Shows the prompt with an empty field. True, with the typed text in password, only when
    // "&Verifica" (or Enter in the field) closed it; Escape and "&Inchide" leave password as
    // it was and return false.
    bool InputQuery2(QString &password);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *CheckBut = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    void CheckButClick();

    bool m_checked = false;
};
