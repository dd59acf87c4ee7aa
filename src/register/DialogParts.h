#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the unit, employee and contract dialogs share.

QLabel *BoldLabel(const QString &text, QWidget *parent);

// The dialog's heading ("Adaugare ...", "Modificare ..."), objectName Titlu: bold, larger.
QLabel *NewHeading(QWidget *parent);

// "&Memoreaza" (MemoBut) and "&Renunt" (RenuntBut) at the right; Enter presses neither.
QHBoxLayout *SaveCancelRow(QWidget *parent, QPushButton *&memoBut, QPushButton *&renuntBut);
