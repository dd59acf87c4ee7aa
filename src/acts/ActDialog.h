#pragma once

#include "rules/ActRecord.h"
#include "ui/VemoraDialog.h"

class DataModule;
class MemoEdit;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class TNumericF;

// What the four act dialogs share: the heading, the employee's name, the act number and
// date, the two buttons and the way a dialog is shown and saved.
//
// Execute(-1, ...) starts a new act: heading "Adaugare ...", ResetFields, the unit's
// proposed number; after a save the unit's next proposal becomes the saved number + 1. Any
// other act id keeps what the caller loaded and excludes that act from the order check.
// Only a successful "&Memoreaza" returns true; "&Renunt", Escape and the close box give up.
class ActDialog : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(ActDialog)
public:
    bool Execute(qint64 actId, qint64 unitId, const QString &employeeName, const QString &unitName);
    virtual void ResetFields() = 0;

    // The inputs as an act, and an act put into the inputs (an edit).
    ActRecord record() const;
    void load(const ActRecord &act);

    ActKind kind() const { return m_kind; }

    QLabel *Label2 = nullptr;
    QLabel *Nume = nullptr;
    TNumericF *NrA = nullptr;
    QDateEdit *DataA = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *CloseBut = nullptr;

protected:
    // headingWord completes "Adaugare " and "Modificare ".
    ActDialog(DataModule &dm, ActKind kind, const char *objectName, const char *caption,
              const char *headingWord, QWidget *parent);

    // The input that has the focus when the dialog opens.
    virtual QWidget *firstInput() const = 0;
    // The dialog's checks, in its order; true when the act may be saved. A refusal has
    // already been shown.
    virtual bool accepts() = 0;
    // The kind's own fields, from the inputs into act and back.
    virtual void fillRecord(ActRecord &act) const = 0;
    virtual void loadFields(const ActRecord &act) = 0;
    // After a new act was saved and its number remembered.
    virtual void rememberNew() {}

    // Layout pieces, in the form's reading order.
    QHBoxLayout *numberRow(const char *actWord); // word, "Numarul" NrA, "din data" DataA
    QHBoxLayout *employeeRow();                  // "Salariatul" Nume
    QLabel *text(const char *words);
    QLabel *text(const char *words, QWidget *field);      // the words field is read by
    TNumericF *digitsInput(const char *name, int digits); // whole numbers only
    // The title strip with Label2 above body, the buttons below; the focus then goes through
    // inputs in the order given, then to the buttons.
    void finishLayout(QLayout *body, std::initializer_list<QWidget *> inputs);

    // Shared checks. Each shows its refusal and returns false when the input fails.
    bool hasLetters(MemoEdit *memo); // cleans the memo first; at least 3 characters
    bool hasNumber();                // NrA at least 1
    qint64 actNumber() const;        // what NrA holds, 0 for nothing
    // The order check's message for NrA and DataA, empty when the number fits.
    QString numberConflict() const;
    bool numberFits();                     // refuses with the order check's message
    bool memoAndNumberFit(MemoEdit *memo); // hasLetters, hasNumber, numberFits in turn

    static void cleanMemo(MemoEdit *memo);

    DataModule &m_dm;

private:
    void MemoButClick();

    ActKind m_kind;
    QString m_headingWord;
    bool m_saved = false;
    qint64 m_actId = -1;
    QString m_unitId;
    QString m_unitName;
};
