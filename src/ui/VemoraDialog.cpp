#include "ui/VemoraDialog.h"

#include "ui/StorableText.h"

#include <QKeyEvent>
#include <QPushButton>

VemoraDialog::VemoraDialog(QWidget *parent) : QDialog(parent)
{
    // A dialog has nothing to minimise or maximise; windows that do add their boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void VemoraDialog::enterMovesFocus(std::initializer_list<QWidget *> controls)
{
    for (QWidget *c : controls)
        enterMovesFocus(c);
}

void VemoraDialog::enterMovesFocus(QWidget *control)
{
    control->installEventFilter(this);
}

void VemoraDialog::makeSaveDefault(QPushButton *save, std::initializer_list<QPushButton *> others)
{
    for (QPushButton *b : others)
        b->setAutoDefault(true);
    save->setAutoDefault(true);
    save->setDefault(true);
}

void VemoraDialog::showEvent(QShowEvent *event)
{
    // On show rather than in the constructor: the subclass builds its inputs after this one.
    KeepTextsStorable(this);
    QDialog::showEvent(event);
}

void VemoraDialog::EnterTab()
{
    focusNextPrevChild(true);
}

bool VemoraDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Caught before the control sees it: a line edit passes Enter on to the dialog, which
    // would press the default button.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            EnterTab();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
