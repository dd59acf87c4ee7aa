#include "ui/HeadingBand.h"

#include "ui/GradientPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    // QLabel draws its plain text in this role.
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
}

void StackHeadingFormButtons(QWidget *dialog, QLabel *heading, QLayout *form, QLayout *buttons)
{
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

    // Installs itself on the dialog, which must not have a layout yet; form and buttons come under
    // it through inner.
    auto *layout = new QVBoxLayout(dialog);
    // The form has nothing to gain from more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // No margin here, so the band reaches the dialog's edges; inner brings its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(inner);
}

void StackHeadingBody(QWidget *window, const QString &heading, QLayout *body)
{
    GradientPanel *band = NewBlueBand(window);
    band->setFixedHeight(34);
    auto *text = new QLabel(heading, band);
    StyleBandHeading(text, 1.25);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(10, 0, 10, 0);
    bandLayout->addWidget(text);

    body->setContentsMargins(8, 6, 8, 8);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addLayout(body);
    layout->setStretch(1, 1);
}
