#pragma once

#include "ui/VemoraDialog.h"

#include <QDate>

class DataModule;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Asks for the period and the unit of the correspondence register. The dates chosen stay
// from one use to the next; only the window's creation sets them (1 January of this year to
// today).
class TPerSelect final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TPerSelect)
public:
    explicit TPerSelect(DataModule &dm, QWidget *parent = nullptr);
    ~TPerSelect() override;

    // Lists the units afresh and shows the window; true when "&Am ales" accepted a valid
    // choice.
    bool Execute();

    QDate from() const;
    QDate to() const;
    QString unitName() const;

    QLabel *Header = nullptr;
    QDateEdit *Data0 = nullptr;
    QDateEdit *Data1 = nullptr;
    QComboBox *NumeU = nullptr;
    QPushButton *MemoBut = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    void MemoButClick();

    DataModule &m_data;
    bool m_chosen = false;
};
