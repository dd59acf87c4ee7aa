#pragma once

#include "ui/VemoraDialog.h"

#include <QString>

#include <functional>

class DataModule;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The suggestion window: a suggestion or question for the maker, with the contact details
// the answer should come back to. Created once and reused; the fields keep their texts, and
// the suggestion stays until a use delivers it. The contact details of the last delivered
// suggestion are remembered per machine; until then the locality offered is the one the
// program is set up for, as place() gives it when the window opens.
class TSugestii final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TSugestii)
public:
    struct Place
    {
        QString locality;
        QString county;
    };
    TSugestii(DataModule &dm, std::function<Place()> place, QWidget *parent = nullptr);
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
    // Says that suggestions are not set up on this machine; shown only then.
    QLabel *Neconfigurat = nullptr;

private:
    void setupUi();
    void connectControls();
    void fillContactDetails();
    void rememberContactDetails();
    void refuse(const QString &message, QWidget *field);
    // Shows whether the machine has an address to send to, and lets the send button be pressed
    // only then; returns whether it has.
    bool showWhetherSetUp(bool setUp);

    DataModule &m_data;
    std::function<Place()> m_place;
    bool m_sending = false;
};
