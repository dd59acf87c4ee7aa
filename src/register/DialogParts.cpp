#include "register/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel *NewHeading(QWidget *parent)
{
    QLabel *heading = BoldLabel(QString(), parent);
    heading->setObjectName(QStringLiteral("Titlu"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);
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
    for (QPushButton *b : {memoBut, renuntBut}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}
