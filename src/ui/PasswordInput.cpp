#include "ui/PasswordInput.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

// The input reads its mask character from its style when the style changes; a style sheet
// does not count as such a change, so the character comes from a style of its own.
class StarMaskStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QLineEdit *NewPasswordInput(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    auto *style = new StarMaskStyle;
    style->setParent(edit);
    edit->setStyle(style);
    return edit;
}
