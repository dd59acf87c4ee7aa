#pragma once

#include <QtGlobal>

class GradientPanel;
class QLabel;
class QLayout;
class QWidget;

// The blue band, light at the left, across the register and act windows.
GradientPanel *NewBlueBand(QWidget *parent);

// Bold, white and scale times its size: a heading on that band.
void StyleBandHeading(QLabel *label, qreal scale);

// A list window's layout, resizable: a band of one line with heading, then body taking the rest.
void StackHeadingBody(QWidget *window, const QString &heading, QLayout *body);

// A record dialog's layout, of a fixed size: the heading on the blue band, then the form, a
// little space and the button row.
void StackHeadingFormButtons(QWidget *dialog, QLabel *heading, QLayout *form, QLayout *buttons);
