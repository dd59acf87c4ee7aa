#include "acts/TAddDecizie.h"

#include "acts/ActClock.h"
#include "acts/MemoEdit.h"
#include "core/DataModule.h"
#include "rules/TextChecks.h"
#include "ui/DateInput.h"
#include "ui/FormHelpers.h"
#include "ui/TextInput.h"
#include "ui/TNumericF.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// ResetFields reads and rememberNew writes under this section and key; if the two differed, the
// saved notice period would not be found again.
const QString ConstSection = QStringLiteral("CONST");
const QString NoticeKey = QStringLiteral("PREVZEXP");

} // namespace

TAddDecizie::TAddDecizie(DataModule &dm, QWidget *parent)
    : ActDialog(dm, ActKind::Decizie, "TAddDecizie", "Decizie", "Decizie", parent)
{
    setupUi();
}

void TAddDecizie::setupUi()
{
    TipDec = new QComboBox(this);
    TipDec->setObjectName(QStringLiteral("TipDec"));
    TipDec->addItems({QStringLiteral("incetare"), QStringLiteral("suspendare")});
    Obs1 = new MemoEdit(250, this);
    Obs1->setObjectName(QStringLiteral("Obs1"));
    Obs1->setMinimumWidth(460);
    Obs1->setVisibleLines(4);
    Obs2 = new QComboBox(this);
    Obs2->setObjectName(QStringLiteral("Obs2"));
    Obs2->setEditable(true);
    Obs2->setLineEdit(new TextInput(Obs2));
    Obs2->setInsertPolicy(QComboBox::NoInsert);
    Obs2->lineEdit()->setMaxLength(250);
    Obs2->setMinimumWidth(260);
    Obs3 = new QComboBox(this);
    Obs3->setObjectName(QStringLiteral("Obs3"));
    Obs3->addItems(
        {QStringLiteral("suspenda"), QStringLiteral("desface"), QStringLiteral("inceteaza")});
    DataStop = NewDateInput(this, "DataStop");
    Obs4 = digitsInput("Obs4", 3);
    Obs4->setFixedWidth(50);

    // Its label "de" only reads as part of the sentence.
    TipDec->setAccessibleName(QStringLiteral("Felul deciziei"));
    const auto line = [](std::initializer_list<QWidget *> parts) {
        auto *row = new QHBoxLayout;
        for (QWidget *w : parts)
            row->addWidget(w);
        row->addStretch();
        return row;
    };

    auto *body = new QVBoxLayout;
    body->addLayout(employeeRow());
    body->addSpacing(6);
    body->addLayout(numberRow("Decizia"));
    body->addLayout(line({text("de", TipDec), TipDec, text("a Contractului individual de munca")}));
    body->addSpacing(6);
    body->addWidget(text("Tinand seama de :", Obs1));
    body->addWidget(Obs1, 1);
    body->addSpacing(6);
    auto *article = new QHBoxLayout;
    article->addWidget(text("In temeiul prevederilor art.", Obs2));
    article->addWidget(Obs2, 1);
    body->addLayout(article);
    body->addLayout(
        line({text("contractul de munca se", Obs3), Obs3, text("la data de", DataStop), DataStop}));
    body->addLayout(
        line({text("data la care expira Preavizul de ", Obs4), Obs4, text("zile lucratoare.")}));
    finishLayout(body, {NrA, DataA, TipDec, Obs1, Obs2, Obs3, DataStop, Obs4});
    enterMovesFocus({TipDec, Obs2, Obs3, DataStop, Obs4});
}

void TAddDecizie::refillArticles()
{
    // Clearing also empties the text being edited, so an article to be shown must be set after
    // this.
    Obs2->clear();
    FillComboDistinct(Obs2, m_dm.Sx(), m_dm.quotedTable(core::tables::acts()),
                      QStringLiteral("TIPACT=\"DECIZIE\""), QStringLiteral("OBS2"));
}

void TAddDecizie::ResetFields()
{
    Obs1->clear();
    DataA->setDate(ActToday());
    refillArticles();
    DataStop->setDate(ActToday());
    Obs4->setText(m_dm.ReadSetting(ConstSection, NoticeKey));
}

void TAddDecizie::fillRecord(ActRecord &act) const
{
    act.obs1 = Obs1->text();
    act.obs2 = Obs2->currentText();
    act.obs3 = Obs3->currentText();
    act.obs4 = Obs4->text();
    act.tipDec = TipDec->currentText();
    act.dataStop = DataStop->date();
}

void TAddDecizie::loadFields(const ActRecord &act)
{
    Obs1->setText(act.obs1);
    // The article is set as free text because it need not be among the choices; Obs3 and TipDec
    // are not editable and can only select an existing item.
    Obs2->setEditText(act.obs2);
    SelectComboText(Obs3, act.obs3);
    Obs4->setText(act.obs4);
    SelectComboText(TipDec, act.tipDec);
    DataStop->setDate(act.dataStop);
}

QWidget *TAddDecizie::firstInput() const
{
    return DataA;
}

bool TAddDecizie::accepts()
{
    if (!memoAndNumberFit(Obs1))
        return false;
    // Written back into the input so that fillRecord, which reads the combo's text, picks up the
    // converted article.
    Obs2->setEditText(StoredText(Obs2->currentText()));
    return true;
}

void TAddDecizie::rememberNew()
{
    m_dm.WriteSetting(ConstSection, NoticeKey, Obs4->text());
}
