#pragma once

#include "acts/ActOperations.h"
#include "acts/TAddActA.h"
#include "acts/TAddAdev.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "DatabaseFolder.h"
#include "engine/sql/Query.h"
#include "ui/TErori.h"

#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

// A database folder in a temporary directory with one unit ("ALFA SRL", id 1), its employee
// ("POPESCU ION", 10) and contract (number 5 of 01.02.2024, id 100), the four act dialogs,
// the acts list filtered on that contract and a statement runner, as the register window
// holds them.
class ActsWorld : public DatabaseFolder
{
public:
    ActsWorld();
    ~ActsWorld();

    QWidget owner; // parent of the dialogs
    TAddCerere *cerere;
    TAddActA *actA;
    TAddDecizie *decizie;
    TAddAdev *adev;
    ActOperations ops;
    engine::Query acts{session};
    engine::Query sx{session};

    ActContext context();

    QStringList actRows(); // IDACT|IDUNIT|IDSAL|IDCIM|NRA|DATAA|TIPACT|OBS1..4|TIPDEC|DATASTOP
    // The same rows as another program reads them from the table file.
    QStringList actRowsReadElsewhere();
    QString contractRow();

    // An act of the contract written directly into the table; the id counter follows it.
    void addAct(int id, int number, const QString &date, const QString &kind,
                const QString &obs1 = QStringLiteral("concediu"), const QString &obs2 = {},
                const QString &obs3 = {}, const QString &obs4 = {}, const QString &tipDec = {},
                const QString &dataStop = QStringLiteral("20.03.2024"), int unitId = 1,
                int contractId = 100);
    // (Re)opens the acts list on the contract, standing on the act with that id (or the first).
    void openActs(const QString &standOn = {});
};

// When the next modal dialog shows up: fill() sets its inputs, then "&Memoreaza" is pressed;
// a dialog that stays open is closed with "&Renunt". The outcome tells what happened.
struct DialogOutcome
{
    bool shown = false;
    bool stayedOpen = false;
    QString balloon;   // the refusal shown, empty when none
    QString balloonAt; // the control it points at
};
void SaveNextDialog(ActDialog *dialog, std::function<void()> fill, DialogOutcome *outcome);
// The same but leaves the dialog with "&Renunt" after fill().
void CancelNextDialog(ActDialog *dialog, std::function<void()> fill = {});

// Sets the inputs of a dialog by objectName: texts, memos and numbers get the text, date
// pickers a dd.MM.yyyy date, an editable list its text, a pick-only list the item.
void FillInputs(ActDialog *dialog, const QVariantMap &values);

// Answers every message with answer and records the calls.
struct ScriptedMessages
{
    explicit ScriptedMessages(TErori::Result answer);
    ~ScriptedMessages();
    QList<MessageCall> calls;
    TErori::Result answer;
};

// The day the tests run on.
QDate TestToday();
