#pragma once

#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "ui/TErori.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the register window's tests share: the standard register, the window over it, the
// messages it shows and the ways a test moves through its lists.
namespace evidenta {

// Every message the window showed since the test began, and the answer to its questions.
extern QList<MessageCall> g_messages;
extern TErori::Result g_answer;

// Installs the responder that keeps g_messages and answers g_answer (the test's init), and
// takes it away (its cleanup).
void listenToMessages();
void stopListening();

// Runs body while the window is shown, then closes it.
void runShown(TEvidenta &window, const std::function<void()> &body);

// Three units: ALFA SRL with two employees (one with two contracts, the first with a
// request and a decision), BETA SA with one employee and contract, GOL SRL with nobody.
void standardRegister(TestDatabase &db);

// The standard register, then what a test adds to it.
struct StandardDatabase : TestDatabase
{
    explicit StandardDatabase(const std::function<void(TestDatabase &)> &extra)
    {
        standardRegister(*this);
        if (extra)
            extra(*this);
    }
};

// The standard register (and extra) in the window, with every statement the window runs kept
// in ran. Tests take its members by reference, not through a structured binding: clang before
// version 16 does not let a lambda capture one.
struct WatchedRegister
{
    explicit WatchedRegister(const std::function<void(TestDatabase &)> &extra = {}) : db(extra)
    {
        w.setStatementObserver([this](const QStringList &sql) { ran << sql; });
    }
    StandardDatabase db;
    TEvidenta w{db.dm};
    QList<QStringList> ran;
    const QString folder = db.dm.DataFolder;
};

struct Buttons
{
    bool editUnit, delUnit, addSal, editSal, delSal, addCim, editCim, delCim, listCim, addAct,
        editAct, delAct, listAct;
};

Buttons buttonsOf(const TEvidenta &w);
// The buttons as one digit each, 1 for enabled, in the order of Buttons.
QString flags(const Buttons &b);

void chooseEmployee(TEvidenta &w, const QString &name);
void chooseUnit(TEvidenta &w, const QString &name);
// The text of row's cell under the column headed title.
QString column(QAbstractItemModel *model, int row, const QString &title);

} // namespace evidenta
