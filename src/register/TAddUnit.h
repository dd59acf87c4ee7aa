#pragma once

#include "rules/RegisterStatements.h"
#include "ui/VemoraDialog.h"

class DataModule;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCNPEdit;

// The employer unit dialog. Execute("-1") starts a new unit from ResetFields; any other id
// keeps what the caller loaded and excludes that unit from the duplicate-name check.
class TAddUnit final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddUnit)
public:
    explicit TAddUnit(DataModule &dm, QWidget *parent = nullptr);

    bool Execute(const QString &id);
    void ResetFields();

    // The inputs as a record, and the record put into the inputs (county chosen by its
    // text, letter case ignored; one not in the list leaves no choice).
    UnitRecord record() const;
    void load(const UnitRecord &unit);
    // What the documents need beyond the row, in the inputs of its own group.
    UnitDocumentRecord documentRecord() const;
    void loadDocument(const UnitDocumentRecord &unit);

    QLabel *Titlu = nullptr;
    QLineEdit *NumeU = nullptr;
    QLineEdit *LocU = nullptr;
    QLineEdit *AdresaU = nullptr;
    QComboBox *JudU = nullptr;
    QLineEdit *TelU = nullptr;
    QLineEdit *RJ = nullptr;
    TCNPEdit *CF = nullptr;
    QLineEdit *Reprez = nullptr;
    QComboBox *FormaJ = nullptr;
    QLineEdit *Calitate = nullptr;
    QLineEdit *CcmNr = nullptr;
    QLineEdit *CcmData = nullptr;
    QLineEdit *CcmLoc = nullptr;
    QLineEdit *Plata = nullptr;
    QLineEdit *ZiPlata = nullptr;
    QLineEdit *PreavC = nullptr;
    QLineEdit *PreavD = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *RenuntBut = nullptr;

private:
    void setupUi();
    void MemoButClick();
    bool nameTaken(const QString &name) const;

    DataModule &m_dm;
    QString m_id = QStringLiteral("-1");
    bool m_saved = false;
};
