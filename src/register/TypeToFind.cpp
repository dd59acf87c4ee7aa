#include "register/TypeToFind.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

TypeToFind::TypeToFind(QComboBox *combo, std::function<void(const QString &)> choose)
    : QObject(combo), m_combo(combo), m_choose(std::move(choose))
{
    combo->installEventFilter(this);
}

bool TypeToFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_combo || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool fresh =
        !m_sinceKey.isValid() || m_sinceKey.elapsed() > QApplication::keyboardInputInterval();
    if (fresh)
        m_typed.clear();
    if (key->key() == Qt::Key_Backspace) {
        if (m_typed.isEmpty())
            return false;
        m_typed.chop(1);
    } else {
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // A blank opening a search still opens the list, as the style's own key does.
        if (m_typed.isEmpty() && text.trimmed().isEmpty())
            return false;
        m_typed += text;
    }
    m_sinceKey.start();
    if (!m_typed.isEmpty())
        m_choose(m_typed);
    return true;
}
