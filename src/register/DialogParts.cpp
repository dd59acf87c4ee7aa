#include "register/DialogParts.h"

#include "register/TypeToFind.h"
#include "rules/Judete.h"
#include "rules/RegisterChecks.h"
#include "ui/DropDownList.h"
#include "ui/ProblemBalloon.h"
#include "ui/TextInput.h"
#include "ui/VemoraDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    // The list's own search skips to the next match at a first key: "BRA" on BRAILA went on
    // to BRASOV. The county shown stays while it begins with what was typed.
    new TypeToFind(list, [list](const QString &typed) {
        if (list->currentText().startsWith(typed, Qt::CaseInsensitive))
            return;
        const int index = list->findText(typed, Qt::MatchStartsWith);
        if (index >= 0)
            list->setCurrentIndex(index);
    });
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
    // The row has no parent yet; the layout the caller adds it to takes it over.
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : {memoBut, renuntBut})
        row->addWidget(b);
    VemoraDialog::makeSaveDefault(memoBut, {renuntBut});
    return row;
}

void ChainTabOrder(std::initializer_list<QWidget *> order)
{
    // Links neighbours in pairs: {a, b, c} gives a to b, then b to c. An empty list or a single
    // widget links nothing.
    for (auto it = order.begin(); it != order.end() && it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}

bool HeadForRecord(QLabel *heading, const QString &id, const QString &what)
{
    // The comparison is on text, so any other id, an empty one included, counts as a stored
    // record.
    const bool adding = id == QLatin1String("-1");
    heading->setText((adding ? QStringLiteral("Adaugare ") : QStringLiteral("Modificare ")) + what);
    return adding;
}

bool ShowFieldProblem(const QWidget *dialog, const FieldProblem &problem)
{
    if (!problem)
        return false;
    // problem.field must be the objectName of a widget inside the dialog, at any depth, since the
    // result is used at once.
    QWidget *input = dialog->findChild<QWidget *>(problem.field);
    ShowProblem(problem.message, input);
    input->setFocus();
    return true;
}
