#include "acts/TAddAdev.h"

#include "acts/ActClock.h"
#include "ui/TNumericF.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAddAdev::TAddAdev(DataModule &dm, QWidget *parent)
    : ActDialog(dm, ActKind::Adeverinta, "TAddAdev", "Adeverinta de vechime", "Adeverinta", parent)
{
    setupUi();
}

void TAddAdev::setupUi()
{
    const auto days = [this](TNumericF *&member, const char *name) {
        member = digitsInput(name, 3);
        member->setFixedWidth(50);
    };
    days(Obs1, "Obs1");
    days(Obs2, "Obs2");

    const auto line = [this](const char *before, QWidget *input, const char *after) {
        auto *row = new QHBoxLayout;
        row->addWidget(text(before));
        row->addWidget(input);
        // The words after the number say what it counts.
        row->addWidget(text(after, input));
        row->addStretch();
        return row;
    };

    auto *body = new QVBoxLayout;
    body->addLayout(employeeRow());
    body->addSpacing(6);
    body->addLayout(numberRow("Adeverinta"));
    body->addSpacing(6);
    body->addLayout(line("In perioada lucrata a avut ", Obs1, "zile absente nemotivate"));
    body->addLayout(line("si ", Obs2, "zile concediu fara plata/invoiri."));
    body->addStretch();
    finishLayout(body, {NrA, DataA, Obs1, Obs2});
    enterMovesFocus({Obs1, Obs2});
}

void TAddAdev::ResetFields()
{
    DataA->setDate(ActToday());
    // A new certificate starts with a written zero in both counts, not with blanks. On an edit
    // loadFields replaces them afterwards.
    Obs1->setText(QStringLiteral("0"));
    Obs2->setText(QStringLiteral("0"));
}

void TAddAdev::fillRecord(ActRecord &act) const
{
    act.obs1 = Obs1->text();
    act.obs2 = Obs2->text();
}

void TAddAdev::loadFields(const ActRecord &act)
{
    Obs1->setText(act.obs1);
    Obs2->setText(act.obs2);
}

QWidget *TAddAdev::firstInput() const
{
    return Obs1;
}

bool TAddAdev::accepts()
{
    // The order matters: without a number the first check refuses and the second does not run, so
    // the user sees one message and not two.
    return hasNumber() && numberFits();
}
