#include "acts/TAddActA.h"

#include "acts/ActClock.h"
#include "acts/MemoEdit.h"
#include "ui/FieldLabel.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAddActA::TAddActA(DataModule &dm, QWidget *parent)
    : ActDialog(dm, ActKind::ActAditional, "TAddActA", "Act Aditional", "Act aditional", parent)
{
    setupUi();
}

void TAddActA::setupUi()
{
    const auto memo = [this](MemoEdit *&member, const char *name) {
        member = new MemoEdit(250, this);
        member->setObjectName(QLatin1String(name));
        member->setMinimumWidth(300);
        member->setVisibleLines(4);
    };
    memo(Obs1, "Obs1");
    memo(Obs2, "Obs2");
    memo(Obs3, "Obs3");
    memo(Obs4, "Obs4");

    auto *sentence =
        text("S-a convenit de comun acord sa se modifice urmatoarele clauze ale contractului "
             "individual de munca dupa cum urmeaza:");
    sentence->setWordWrap(true);

    // Clauses 1 and 2 in the left column, 3 and 4 in the right one.
    auto *clauses = new QGridLayout;
    const auto clause = [&](const char *number, MemoEdit *input, int row, int column) {
        auto *label = text(number);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        clauses->addWidget(FieldLabel(label, input), row, column * 2);
        // A number alone says nothing when it is read out.
        input->setAccessibleName(QStringLiteral("Clauza %1").arg(QLatin1String(number).chopped(1)));
        clauses->addWidget(input, row, column * 2 + 1);
    };
    clause("1.", Obs1, 0, 0);
    clause("3.", Obs3, 0, 1);
    clause("2.", Obs2, 1, 0);
    clause("4.", Obs4, 1, 1);
    clauses->setColumnStretch(1, 1);
    clauses->setColumnStretch(3, 1);

    auto *body = new QVBoxLayout;
    body->addLayout(numberRow("Act aditional"));
    body->addSpacing(6);
    body->addLayout(employeeRow());
    body->addSpacing(6);
    body->addWidget(sentence);
    body->addLayout(clauses, 1);
    // Tab follows the clause numbers, down the left column and then the right one.
    finishLayout(body, {NrA, DataA, Obs1, Obs2, Obs3, Obs4});
}

void TAddActA::ResetFields()
{
    for (MemoEdit *m : {Obs1, Obs2, Obs3, Obs4})
        m->clear();
    DataA->setDate(ActToday());
}

void TAddActA::fillRecord(ActRecord &act) const
{
    act.obs1 = Obs1->text();
    act.obs2 = Obs2->text();
    act.obs3 = Obs3->text();
    act.obs4 = Obs4->text();
}

void TAddActA::loadFields(const ActRecord &act)
{
    Obs1->setText(act.obs1);
    Obs2->setText(act.obs2);
    Obs3->setText(act.obs3);
    Obs4->setText(act.obs4);
}

QWidget *TAddActA::firstInput() const
{
    return Obs1;
}

bool TAddActA::accepts()
{
    if (!hasLetters(Obs1))
        return false;
    // These clauses may stay empty, so they are cleaned without a length check; hasLetters has
    // already cleaned the first one. fillRecord later takes the texts as they stand after this.
    for (MemoEdit *m : {Obs2, Obs3, Obs4})
        cleanMemo(m);
    if (!hasNumber())
        return false;
    // numberConflict only returns the message, whereas numberFits would refuse at once and leave
    // no room for the question below.
    const QString conflict = numberConflict();
    if (conflict.isEmpty())
        return true;
    return TErori::Mesaj(QStringLiteral("Numar Act"),
                         QStringLiteral("\r") + conflict + QStringLiteral("\rContinuam asa?"),
                         TErori::Kind::Warning,
                         TErori::Button::Da | TErori::Button::Nu) == TErori::Result::Da;
}
