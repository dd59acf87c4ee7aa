#pragma once

#include "register/RegisterPlace.h"
#include "ui/VemoraDialog.h"

#include <QDate>

#include <functional>

class DataModule;
class QLabel;
class QPushButton;
class QTableWidget;

// "Contracte care expira": the fixed-term contracts that end within this computer's warning
// period or have ended without a later act, by stop date. A double-click (or Enter) opens the
// register on the contract; the list is read again when the register closes.
class TContracteExpira final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TContracteExpira)
public:
    explicit TContracteExpira(DataModule &dm, QWidget *parent = nullptr);

    void setOpenRegister(std::function<void(const RegisterPlace &)> openRegister);
    void setToday(std::function<QDate()> today);

    // After the start: shown only when there is something to tell and "Nu mai arata azi" was
    // not pressed today on this computer.
    void ShowAtStart();
    // From the menu: always, with a message instead of an empty list.
    void Execute();

    void ListaDblClick();
    void AscundeBClick();

    QLabel *Titlu = nullptr;
    QTableWidget *Lista = nullptr;
    QPushButton *AscundeB = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    // Reads the list again; false when it came out empty.
    bool fill();

    DataModule &m_dm;
    std::function<void(const RegisterPlace &)> m_openRegister;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    std::vector<RegisterPlace> m_places; // one per row
};
