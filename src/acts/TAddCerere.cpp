#include "acts/TAddCerere.h"

#include "acts/ActClock.h"
#include "acts/MemoEdit.h"
#include "ui/TNumericF.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAddCerere::TAddCerere(DataModule &dm, QWidget *parent)
    : ActDialog(dm, ActKind::Cerere, "TAddCerere", "Cerere", "Cerere", parent)
{
    setupUi();
}

void TAddCerere::setupUi()
{
    Obs1 = new MemoEdit(250, this);
    Obs1->setObjectName(QStringLiteral("Obs1"));
    Obs1->setMinimumWidth(460);

    auto *body = new QVBoxLayout;
    body->addLayout(numberRow("Cerere"));
    body->addSpacing(6);
    body->addLayout(employeeRow());
    body->addSpacing(6);
    body->addWidget(text("va rog sa-mi:", Obs1));
    body->addWidget(Obs1, 1);
    finishLayout(body, {NrA, DataA, Obs1});
}

void TAddCerere::ResetFields()
{
    Obs1->clear();
    DataA->setDate(ActToday());
}

void TAddCerere::fillRecord(ActRecord &act) const
{
    act.obs1 = Obs1->text();
}

void TAddCerere::loadFields(const ActRecord &act)
{
    Obs1->setText(act.obs1);
}

QWidget *TAddCerere::firstInput() const
{
    return Obs1;
}

bool TAddCerere::accepts()
{
    return memoAndNumberFit(Obs1);
}
