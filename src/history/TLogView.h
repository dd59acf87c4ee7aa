#pragma once

#include "ui/VemoraDialog.h"

#include <memory>

class DataGrid;
class DataModule;
class QLabel;
class QPushButton;

namespace engine {
class Query;
}

// The read-only view of the action log of the database in use, oldest to newest, with the
// newest entry selected. On a network database that is the shared log of every workstation.
class TLogView final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TLogView)
public:
    explicit TLogView(DataModule &dm, QWidget *parent = nullptr);
    ~TLogView() override;

    // Opens the log, shows it modally and closes the query again when the window closes.
    // An unreadable log table throws the engine's error before anything is shown.
    void Execute();

    engine::Query &Lx() { return *m_lx; }

    QLabel *Header = nullptr;
    DataGrid *SMDBGrid3 = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();

    DataModule &m_data;
    std::unique_ptr<engine::Query> m_lx;
};
