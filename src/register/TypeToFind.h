#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QComboBox;

// Typing in a closed pick-only list gathers the keys (blanks too, which would otherwise open
// the list) into one search text and hands it to the chooser. A pause longer
// than the keyboard input interval starts a new search; Backspace takes back the last key.
class TypeToFind final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TypeToFind)
public:
    // choose is given the whole text typed so far at every key.
    TypeToFind(QComboBox *combo, std::function<void(const QString &typed)> choose);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_combo;
    std::function<void(const QString &)> m_choose;
    QString m_typed;
    QElapsedTimer m_sinceKey;
};
