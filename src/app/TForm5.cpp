#include "app/TForm5.h"

#include "ui/FieldLabel.h"
#include "ui/Guarded.h"
#include "ui/PasswordInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm5::TForm5(QWidget *parent) : VemoraDialog(parent)
{
    // Must come before the connections, which use the widget pointers it fills in.
    setupUi();
    connect(CheckBut, &QPushButton::clicked, this, guarded(this, &TForm5::CheckButClick));
    connect(Edit1, &QLineEdit::returnPressed, this, guarded(this, &TForm5::CheckButClick));
    connect(CloseBut, &QPushButton::clicked, this, &TForm5::reject);
}

TForm5::~TForm5() = default;

void TForm5::setupUi()
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Autentificare"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral(
        "TForm5 { background: rgb(64,80,106); }"
        "QLabel#Label1 { color: white; font: bold 10pt 'Arial'; }"
        "QLineEdit#Edit1 { color: navy; font-weight: bold; background: rgb(209,217,228);"
        " border: 1px solid rgb(43,53,70); padding: 2px; }"
        "QWidget#Panel1 { background: rgb(43,53,70); }"
        "QPushButton { min-width: 72px; }"));

    Label1 = new QLabel(QStringLiteral("Introduceti parola"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = NewPasswordInput(this, QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(200);
    FieldLabel(Label1, Edit1);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAttribute(Qt::WA_StyledBackground);
    CheckBut = new QPushButton(QStringLiteral("&Verifica"), panel);
    CheckBut->setObjectName(QStringLiteral("CheckBut"));
    CheckBut->setAutoDefault(false);
    CloseBut = new QPushButton(QStringLiteral("&Inchide"), panel);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setAutoDefault(false);
    auto *buttons = new QHBoxLayout(panel);
    buttons->addStretch();
    buttons->addWidget(CheckBut);
    buttons->addWidget(CloseBut);
    buttons->addStretch();

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 10);
    body->addWidget(Label1);
    body->addWidget(Edit1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body);
    layout->addWidget(panel);
    setAttribute(Qt::WA_StyledBackground);
}

bool TForm5::InputQuery2(QString &password)
{
    Edit1->clear();
    // The dialog can be asked again, and a flag left from an earlier accepted prompt would make
    // Escape count as an answer.
    m_checked = false;
    Edit1->setFocus();
    exec();
    if (!m_checked)
        return false;
    // Read before the clear, which keeps the password from staying in the hidden field.
    password = Edit1->text();
    Edit1->clear();
    return true;
}

void TForm5::CheckButClick()
{
    m_checked = true;
    accept();
}
