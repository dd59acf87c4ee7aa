#include "ui/DateInput.h"

#include <QDateEdit>

QDateEdit *NewDateInput(QWidget *parent, const char *objectName)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(QDate(1900, 1, 1));
    return edit;
}
