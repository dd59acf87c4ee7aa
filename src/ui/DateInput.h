#pragma once

class QDateEdit;
class QWidget;

// A date picker showing dd.MM.yyyy with a calendar drop-down.
QDateEdit *NewDateInput(QWidget *parent, const char *objectName);
