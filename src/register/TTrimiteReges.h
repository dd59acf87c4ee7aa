#pragma once

#include "ui/VemoraDialog.h"

class DataModule;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Trimite catre REGES": sends what a unit has to tell the online register, as its API user.
// The user is kept with the unit; the password is taken from the keyring when it was kept
// there, kept there only when "Memoreaza parola" is ticked, and otherwise held in this window
// for the one send. The exchange's lines show as they come; the window stays open on them.
class TTrimiteReges final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TTrimiteReges)
public:
    TTrimiteReges(DataModule &dm, qint64 unitId, const QString &unitName, QString application,
                  QString version, QWidget *parent = nullptr);

    void TrimiteBClick();

    QLabel *UnitateL = nullptr;
    QLineEdit *Utilizator = nullptr;
    QLineEdit *Parola = nullptr;
    QCheckBox *Memoreaza = nullptr;
    QPlainTextEdit *Jurnal = nullptr;
    QPushButton *TrimiteB = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi(const QString &unitName);
    void keepOrForgetPassword();

    DataModule &m_dm;
    const qint64 m_unitId;
    const QString m_application;
    const QString m_version;
    QString m_fiscalCode;
};
