#include "ui/FieldLabel.h"

#include <QLabel>
#include <QRegularExpression>

QLabel *FieldLabel(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
    // "&&" stands for one ampersand shown; a lone "&" marks the shortcut letter.
    QString name = label->text();
    name.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    field->setAccessibleName(name.trimmed());
    return label;
}
