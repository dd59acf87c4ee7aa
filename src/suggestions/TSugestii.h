#pragma once

#include "ui/VemoraDialog.h"

class DataModule;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm4;

// The suggestion window: a suggestion or question for the maker, with the contact details
// the answer should come back to. Created once and reused; the fields keep their texts, and
// the suggestion stays until a use delivers it. The contact details of the last delivered
// suggestion are remembered per machine; the locality offered first is the administration
// window's.
class TSugestii final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TSugestii)
public:
    TSugestii(DataModule &data, TForm4 &administration, QWidget *parent = nullptr);
    ~TSugestii() override;

    // Shows the window modally and reports the outcome of a send; returns Sent.
    bool Execute();
    // "&Trimite sugestia": refuses a field with a balloon at it, or sends and closes.
    void MemoButClick();

    bool Attempted = false; // a valid suggestion was given to the endpoint
    bool Sent = false;      // and the endpoint confirmed it

    QLineEdit *nume = nullptr;
    QLineEdit *telefon_fax = nullptr;
    QLineEdit *mail = nullptr;
    QLineEdit *comuna = nullptr;
    QPlainTextEdit *produs = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    void connectControls();
    void fillContactDetails();
    void rememberContactDetails();
    void refuse(const QString &message, QWidget *field);

    DataModule &m_data;
    TForm4 &m_administration;
    bool m_sending = false;
};
