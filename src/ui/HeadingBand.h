#pragma once

#include <QtGlobal>

class GradientPanel;
class QLabel;
class QWidget;

// The blue band, light at the left, across the register and act windows.
GradientPanel *NewBlueBand(QWidget *parent);

// Bold, white and scale times its size: a heading on that band.
void StyleBandHeading(QLabel *label, qreal scale);
