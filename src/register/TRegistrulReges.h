#pragma once

#include "reges/Pending.h"
#include "ui/VemoraDialog.h"

#include <QDate>

#include <exception>
#include <functional>
#include <thread>
#include <vector>

class DataModule;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Registrul REGES": what the online register must still be told, by unit, with each entry's
// deadline (tinted when due within two working days, and when late), its state and what is
// missing; the message of the selected entry as it would be sent; "Introdus manual" for an
// entry the clerk typed in the register's web application. The entries are worked out anew
// each time the window opens, from the register and from what the online register was told.
class TRegistrulReges final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TRegistrulReges)
public:
    // application and version: the program as its messages name it.
    TRegistrulReges(DataModule &dm, QString application, QString version,
                    QWidget *parent = nullptr);

    void setToday(std::function<QDate()> today);

    ~TRegistrulReges() override; // waits for a reading still under way

    // After the start: the entries are worked out on a thread of their own, with a session of
    // their own (at a large office that takes seconds), then a warning when some are due or
    // late offers the window.
    void ShowAtStart();
    // From the menu.
    void Execute();

    void UnitateChange();
    void ListaSelect();
    void ManualBClick();
    void TrimiteBClick();

    QComboBox *Unitate = nullptr;
    QCheckBox *Toate = nullptr;
    QTableWidget *Lista = nullptr;
    QPlainTextEdit *Mesaj = nullptr;
    QLabel *Stare = nullptr;
    QPushButton *ManualB = nullptr;
    QPushButton *TrimiteB = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    void workOut();
    void listUnits();
    // On the window's thread, once the start's work-out ended.
    void WarnRead(std::vector<reges::Entry> entries, const std::exception_ptr &failure);
    void show();
    const reges::Entry *selected() const;

    DataModule &m_dm;
    const QString m_application;
    const QString m_version;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
    std::vector<reges::Entry> m_entries;
    std::vector<std::size_t> m_shown; // the entry of each row
    std::thread m_reading;
};
