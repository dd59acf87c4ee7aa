#include "ui/VemoraDialog.h"

#include "ui/StorableText.h"
#include "ui/TErori.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    if (m_asks && !event->spontaneous())
        m_shownState = inputState();
}

QStringList VemoraDialog::inputState() const
{
    QStringList state;
    for (const QLineEdit *edit : findChildren<QLineEdit *>())
        state << edit->text();
    for (const QPlainTextEdit *edit : findChildren<QPlainTextEdit *>())
        state << edit->toPlainText();
    for (const QComboBox *combo : findChildren<QComboBox *>())
        state << combo->currentText();
    for (const QAbstractButton *button : findChildren<QAbstractButton *>()) {
        if (button->isCheckable())
            state << QString::number(button->isChecked());
    }
    return state;
}

bool VemoraDialog::mayDropTyped()
{
    if (!m_asks || inputState() == m_shownState)
        return true;
    return TErori::Mesaj(windowTitle(), QStringLiteral("\rRenuntati la datele scrise?"),
                         TErori::Kind::Confirmation, TErori::Button::Da | TErori::Button::Nu,
                         TErori::Button::Nu) == TErori::Result::Da;
}

void VemoraDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !mayDropTyped()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VemoraDialog::closeEvent(QCloseEvent *event)
{
    if (isVisible() && !mayDropTyped()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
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
