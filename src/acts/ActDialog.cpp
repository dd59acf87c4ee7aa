#include "acts/ActDialog.h"

#include "acts/MemoEdit.h"
#include "core/DataModule.h"
#include "rules/ActNumbers.h"
#include "rules/TextChecks.h"
#include "ui/DateInput.h"
#include "ui/FieldLabel.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"
#include "ui/ProblemBalloon.h"
#include "ui/TNumericF.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QFont boldFont(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

ActDialog::ActDialog(DataModule &dm, ActKind kind, const char *objectName, const char *caption,
                     const char *headingWord, QWidget *parent)
    : VemoraDialog(parent), m_dm(dm), m_kind(kind), m_headingWord(QLatin1String(headingWord))
{
    setObjectName(QLatin1String(objectName));
    askBeforeDroppingTyped();
    setWindowTitle(QLatin1String(caption));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Nume = new QLabel(this);
    Nume->setObjectName(QStringLiteral("Nume"));
    Nume->setFont(boldFont(Nume->font()));
    NrA = digitsInput("NrA", 10);
    NrA->setText(QStringLiteral("0"));
    NrA->setFixedWidth(90);
    DataA = NewDateInput(this, "DataA");
    MemoBut = new QPushButton(QStringLiteral("&Memoreaza"), this);
    MemoBut->setObjectName(QStringLiteral("MemoBut"));
    CloseBut = new QPushButton(QStringLiteral("&Renunt"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    makeSaveDefault(MemoBut, {CloseBut});
    enterMovesFocus({NrA, DataA});

    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &ActDialog::MemoButClick));
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
}

TNumericF *ActDialog::digitsInput(const char *name, int digits)
{
    auto *edit = new TNumericF(this);
    edit->setObjectName(QLatin1String(name));
    // The digit count limits both the numeric mask and the length of the text; no decimals are
    // allowed.
    edit->MaskInt = digits;
    edit->MaskZec = 0;
    edit->setMaxLength(digits);
    return edit;
}

ActRecord ActDialog::record() const
{
    ActRecord act;
    act.kind = m_kind;
    act.number = actNumber();
    act.date = DataA->date();
    fillRecord(act);
    return act;
}

void ActDialog::load(const ActRecord &act)
{
    NrA->setText(QString::number(act.number));
    DataA->setDate(act.date);
    loadFields(act);
}

qint64 ActDialog::actNumber() const
{
    // Ten digits reach 9,999,999,999, which does not fit in 32 bits.
    return qint64(NrA->value());
}

QLabel *ActDialog::text(const char *words)
{
    return new QLabel(QLatin1String(words), this);
}

QLabel *ActDialog::text(const char *words, QWidget *field)
{
    return FieldLabel(text(words), field);
}

QHBoxLayout *ActDialog::numberRow(const char *actWord)
{
    auto *word = text(actWord);
    word->setFont(boldFont(word->font()));
    auto *row = new QHBoxLayout;
    row->addWidget(word);
    row->addSpacing(12);
    row->addWidget(text("Numarul", NrA));
    row->addWidget(NrA);
    row->addSpacing(12);
    row->addWidget(text("din data", DataA));
    row->addWidget(DataA);
    row->addStretch();
    return row;
}

QHBoxLayout *ActDialog::employeeRow()
{
    auto *row = new QHBoxLayout;
    row->addWidget(text("Salariatul"));
    row->addWidget(Nume, 1);
    return row;
}

void ActDialog::finishLayout(QLayout *body, std::initializer_list<QWidget *> inputs)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MemoBut);
    buttons->addWidget(CloseBut);
    StackHeadingFormButtons(this, Label2, body, buttons);

    // Links the inputs in the order given, then the two buttons. inputs needs at least one widget,
    // as the last one is linked to MemoBut.
    QWidget *previous = nullptr;
    for (QWidget *w : inputs) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, MemoBut);
    setTabOrder(MemoBut, CloseBut);
}

bool ActDialog::Execute(qint64 actId, qint64 unitId, const QString &employeeName,
                        const QString &unitName)
{
    // Cleared on each call, so a dialog used again and then cancelled does not report an earlier
    // save.
    m_saved = false;
    m_actId = actId;
    m_unitId = QString::number(unitId);
    m_unitName = unitName;
    Nume->setText(employeeName);
    // -1 stands for an act that has no id yet; MemoButClick and numberConflict rely on the same
    // value.
    const bool isNew = actId == -1;
    if (isNew) {
        Label2->setText(QStringLiteral("Adaugare ") + m_headingWord);
        ResetFields();
        // Set after ResetFields, so that resetting cannot wipe the proposed number.
        NrA->setText(QString::number(ProposedActNumber(m_dm, unitName)));
    } else {
        Label2->setText(QStringLiteral("Modificare ") + m_headingWord);
    }
    firstInput()->setFocus();
    exec();
    return m_saved;
}

void ActDialog::MemoButClick()
{
    // Comes before the checks because they read the date; on false the dialog stays open.
    if (!TakeShownDates(this))
        return;
    // The checks read the table and the settings file, the proposals write it: an error leaves
    // the dialog open with what was typed.
    if (!accepts())
        return;
    // A modified act leaves the remembered number and proposals as they were.
    if (m_actId == -1) {
        RememberActNumber(m_dm, m_unitName, actNumber());
        rememberNew();
    }
    m_saved = true;
    accept();
}

void ActDialog::cleanMemo(MemoEdit *memo)
{
    const QString cleaned = StoredText(memo->text());
    // The text is written back when cleaning changed it, so a clean memo is left untouched.
    if (cleaned != memo->text())
        memo->setText(cleaned);
}

// Cleans the memo first, so the length is taken from the text as it would be stored. A visible
// length of 2 is refused, 3 passes.
bool ActDialog::hasLetters(MemoEdit *memo)
{
    cleanMemo(memo);
    if (VisibleLength(memo->text()) >= 3)
        return true;
    ShowProblem(QStringLiteral("Prea putine litere!"), memo);
    return false;
}

bool ActDialog::hasNumber()
{
    // The input starts at 0, so a number never filled in is refused here.
    if (actNumber() >= 1)
        return true;
    ShowProblem(QStringLiteral("Lipseste Numarul!"), NrA);
    return false;
}

QString ActDialog::numberConflict() const
{
    // The act's own id goes along with the number and date, -1 for a new one. An empty answer
    // means no conflict.
    return m_dm.CheckActNumber(m_unitId, QString::number(m_actId), DataA->date(),
                               QString::number(actNumber()));
}

bool ActDialog::numberFits()
{
    const QString conflict = numberConflict();
    if (conflict.isEmpty())
        return true;
    ShowProblem(conflict, NrA);
    return false;
}

bool ActDialog::memoAndNumberFit(MemoEdit *memo)
{
    // The order matters: the first failure stops the rest, so one balloon shows at a time and the
    // table is not consulted for a missing number.
    return hasLetters(memo) && hasNumber() && numberFits();
}
