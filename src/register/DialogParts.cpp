#include "register/DialogParts.h"

#include "register/DropDownList.h"
#include "rules/Judete.h"
#include "rules/RegisterChecks.h"
#include "ui/GradientPanel.h"
#include "ui/HeadingBand.h"
#include "ui/ProblemBalloon.h"
#include "ui/TextInput.h"
#include "ui/VemoraDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLineEdit *NewLineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new TextInput(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox *NewCountyList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(Judete());
    MakeDropDownList(list, 16);
    return list;
}

QLabel *NewHeading(QWidget *parent)
{
    auto *heading = new QLabel(parent);
    heading->setObjectName(QStringLiteral("Titlu"));
    return heading;
}

QHBoxLayout *SaveCancelRow(QWidget *parent, QPushButton *&memoBut, QPushButton *&renuntBut)
{
    memoBut = new QPushButton(QStringLiteral("&Memoreaza"), parent);
    memoBut->setObjectName(QStringLiteral("MemoBut"));
    renuntBut = new QPushButton(QStringLiteral("&Renunt"), parent);
    renuntBut->setObjectName(QStringLiteral("RenuntBut"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {memoBut, renuntBut})
        row->addWidget(b);
    VemoraDialog::makeSaveDefault(memoBut, {renuntBut});
    return row;
}

void StackHeadingFormButtons(QWidget *dialog, QLabel *heading, QLayout *form, QLayout *buttons)
{
    // The same heading band as the act dialogs.
    GradientPanel *band = NewBlueBand(dialog);
    StyleBandHeading(heading, 1.3);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    bandLayout->addWidget(heading);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(6); // the rows inside would take the band's 0 otherwise
    inner->addLayout(form);
    inner->addSpacing(8);
    inner->addLayout(buttons);

    auto *layout = new QVBoxLayout(dialog);
    // The form has nothing to gain from more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(inner);
}

void ChainTabOrder(std::initializer_list<QWidget *> order)
{
    for (auto it = order.begin(); it != order.end() && it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}

bool HeadForRecord(QLabel *heading, const QString &id, const QString &what)
{
    const bool adding = id == QLatin1String("-1");
    heading->setText((adding ? QStringLiteral("Adaugare ") : QStringLiteral("Modificare ")) + what);
    return adding;
}

bool ShowFieldProblem(const QWidget *dialog, const FieldProblem &problem)
{
    if (!problem)
        return false;
    QWidget *input = dialog->findChild<QWidget *>(problem.field);
    ShowProblem(problem.message, input);
    input->setFocus();
    return true;
}
