#pragma once

#include "register/RegisterPlace.h"
#include "ui/VemoraDialog.h"

#include "rules/ExpiringContracts.h"

#include <QDate>

#include <exception>
#include <functional>
#include <thread>
#include <vector>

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
    ~TContracteExpira() override; // waits for a reading still under way

    void setOpenRegister(std::function<void(const RegisterPlace &)> openRegister);
    void setToday(std::function<QDate()> today);

    // After the start: the list is read on a thread of its own, with a session of its own, so
    // that the main window answers meanwhile (at a large office reading takes a second or
    // more); once read it is shown, only when there is something to tell and "Nu mai arata
    // azi" was not pressed today on this computer.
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
    // Shows contracts as the list; false when there are none.
    bool show(const std::vector<expiry::ExpiringContract> &contracts);
    void setTitle(int days);
    // On the window's thread, once the start's reading ended: it threw failure, or read
    // contracts.
    void ShowRead(const std::vector<expiry::ExpiringContract> &contracts,
                  const std::exception_ptr &failure);

    DataModule &m_dm;
    std::function<void(const RegisterPlace &)> m_openRegister;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    std::vector<RegisterPlace> m_places; // one per row
    std::thread m_reading;
};
