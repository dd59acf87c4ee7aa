#pragma once

#include <QString>

#include <initializer_list>

struct FieldProblem;
class QHBoxLayout;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the unit, employee and contract dialogs share.

QLabel *BoldLabel(const QString &text, QWidget *parent);

// A text input with its objectName and the most characters it takes (its column's width).
QLineEdit *NewLineEdit(QWidget *parent, const char *name, int maxLength);

// The county list, first county chosen, opening 16 rows deep.
QComboBox *NewCountyList(QWidget *parent, const char *name);

// The dialog's heading ("Adaugare ...", "Modificare ..."), objectName Titlu; it is styled when
// StackHeadingFormButtons puts it on its band.
QLabel *NewHeading(QWidget *parent);

// "&Memoreaza" (MemoBut, the default button) and "&Renunt" (RenuntBut) at the right.
QHBoxLayout *SaveCancelRow(QWidget *parent, QPushButton *&memoBut, QPushButton *&renuntBut);

// Tab order follows the list.
void ChainTabOrder(std::initializer_list<QWidget *> order);

// Heads the dialog "Adaugare <what>" for id "-1" and "Modificare <what>" otherwise; true when
// the record is a new one.
bool HeadForRecord(QLabel *heading, const QString &id, const QString &what);

// Shows the problem at the dialog's input it names and gives that input the focus; false when
// there is no problem.
bool ShowFieldProblem(const QWidget *dialog, const FieldProblem &problem);
