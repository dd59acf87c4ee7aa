#pragma once

#include "reges/EmployeeFields.h"
#include "rules/RegisterStatements.h"
#include "ui/VemoraDialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCNPEdit;

// The employee dialog. Execute("-1") starts a new employee from ResetFields; any other id
// keeps what the caller loaded.
class TAddSalariat final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddSalariat)
public:
    explicit TAddSalariat(QWidget *parent = nullptr);

    bool Execute(const QString &id);
    // Empties the texts, takes "C.I." as document type and one year before today as both
    // dates; the county stays as it was.
    void ResetFields();

    // The inputs as a record (dates as dd.MM.yyyy), and a record put into the inputs.
    EmployeeRecord record() const;
    void load(const EmployeeRecord &employee);
    // What the online register needs beyond the row; a blank input keeps the default, which
    // the input shows greyed.
    reges::EmployeeFields registerFields() const;
    void loadRegisterFields(const reges::EmployeeFields &fields);

    QLabel *Titlu = nullptr;
    QLineEdit *Nume = nullptr;
    QLineEdit *Loc = nullptr;
    QComboBox *Jud = nullptr;
    QLineEdit *Adresa = nullptr;
    QLineEdit *Tel = nullptr;
    QComboBox *TipCI = nullptr;
    QLineEdit *CISeria = nullptr;
    QLineEdit *CINr = nullptr;
    QLineEdit *CIElib = nullptr;
    QDateEdit *CIData = nullptr;
    TCNPEdit *CNP = nullptr;
    QLineEdit *PMSeria = nullptr;
    QLineEdit *PMNr = nullptr;
    QDateEdit *PMData = nullptr;
    QLineEdit *NumeF = nullptr;
    QLineEdit *Prenume = nullptr;
    QLineEdit *Cetatenie = nullptr;
    QLineEdit *TaraDom = nullptr;
    QComboBox *TipActId = nullptr;
    QComboBox *Siruta = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *RenuntBut = nullptr;

private:
    struct FormRows;
    void setupUi();
    void buildNameRow(FormRows &rows);
    void buildHomeBand(FormRows &rows);
    void buildIdentityBand(FormRows &rows);
    void buildWorkPermitBand(FormRows &rows);
    void buildRegisterBand(FormRows &rows);
    // The defaults the blank register inputs stand for, and the localities LOC and JUD may be.
    void showRegisterDefaults();
    void MemoButClick();

    bool m_saved = false;
};
