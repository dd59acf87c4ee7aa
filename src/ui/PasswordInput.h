#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A password input of the program: every typed character shows as "*", whatever the style
// would draw (Qt's own styles draw a bullet).
QLineEdit *NewPasswordInput(QWidget *parent, const QString &objectName);
