#pragma once

#include "rules/RegisterStatements.h"
#include "ui/VemoraDialog.h"

#include <memory>

class DataModule;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TNumericF;

namespace engine {
class Query;
}

// The employment contract dialog. The occupation list (COR.dbf in name order) is open from
// ResetFields until Execute ends; when the dialog closes, whatever the outcome, the occupation
// shown and its code are taken as the values to save.
class TAddCIM final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddCIM)
public:
    explicit TAddCIM(DataModule &dm, QWidget *parent = nullptr);
    ~TAddCIM() override;

    bool Execute(const QString &id);
    // Defaults of a new contract; opens the occupation list and chooses its first name.
    // The stop date is left as it was.
    void ResetFields();

    // Puts a stored contract into the inputs, its stop date as stored; hours per week follow
    // hours per day until the stored value replaces them.
    void load(const ContractRecord &contract);
    // The inputs as they were saved, with the occupation captured when the dialog closed.
    ContractRecord record() const;
    // What the documents need beyond the row, in the inputs of its own band.
    ContractDocumentRecord documentRecord() const;
    void loadDocument(const ContractDocumentRecord &contract);

    // Chooses the occupation by name (the first row carrying it); a stored name that was
    // cut to the column's width finds the first full name that begins with it.
    bool chooseOccupation(const QString &name);

    // Automatic fields.
    void OreZiChange();
    void CIMH1Click();
    void NrLuniChange();

    QLabel *Titlu = nullptr;
    TNumericF *NrC = nullptr;
    QDateEdit *DataC = nullptr;
    QDateEdit *DataStart = nullptr;
    QRadioButton *CIMC1 = nullptr;
    QRadioButton *CIMC2 = nullptr;
    TNumericF *NrLuni = nullptr;
    QDateEdit *DataStop = nullptr;
    QComboBox *FunctiaX = nullptr;
    QLineEdit *CorX = nullptr;
    QRadioButton *CIMH1 = nullptr;
    QRadioButton *CIMH2 = nullptr;
    TNumericF *OreZi = nullptr;
    TNumericF *OreSapt = nullptr;
    TNumericF *ZileCon = nullptr;
    TNumericF *Salar = nullptr;
    TNumericF *Proba = nullptr;
    QComboBox *LocTip = nullptr;
    QLineEdit *LocMunca = nullptr;
    QLineEdit *Transport = nullptr;
    QLineEdit *OraInc = nullptr;
    QLineEdit *OraSf = nullptr;
    QLineEdit *ProgramL = nullptr;
    TNumericF *PreavC = nullptr;
    TNumericF *PreavD = nullptr;
    QLineEdit *Sporuri = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *RenuntBut = nullptr;

    // Width of the contract's FUNCTIA column.
    static constexpr int OccupationWidth = 50;

private:
    void setupUi();
    void buildContractBand(QVBoxLayout *layout);
    void buildDurationBand(QVBoxLayout *layout);
    void buildOccupationBand(QVBoxLayout *layout);
    void buildWorkTimeBand(QVBoxLayout *layout);
    void buildDocumentBand(QVBoxLayout *layout);
    void MemoButClick();
    void fillOccupations();
    void occupationChosen(int index);
    // The first name beginning with the typed text, else the first holding it anywhere; typed
    // digits are a code's beginning and choose its occupation with that very code.
    void occupationTyped(const QString &typed);

    DataModule &m_dm;
    std::unique_ptr<engine::Query> m_cor;
    QString m_corFilled;                        // the table the occupation names were read from
    QList<QPair<QString, QString>> m_codeNames; // code and name of every row, in name order
    QString m_occupation;
    QString m_occupationCode;
    bool m_saved = false;
    bool m_filling = false; // ResetFields or load is putting values into the inputs
};
