#include "ui/HeadingBand.h"

#include "ui/GradientPanel.h"

#include <QLabel>

GradientPanel *NewBlueBand(QWidget *parent)
{
    auto *band = new GradientPanel(parent);
    band->setColors(QColor(136, 154, 183), QColor(64, 80, 106));
    band->setDirection(GradientPanel::Direction::LeftToRight);
    return band;
}

void StyleBandHeading(QLabel *label, qreal scale)
{
    QFont big = label->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * scale);
    label->setFont(big);
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
}
