#include "register/PersonFinder.h"

#include "ui/Guarded.h"

#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Enough for any part of a name worth typing; more would only slow the list down.
constexpr int kShownMatches = 200;

} // namespace

PersonFinder::PersonFinder(DataModule &dm, QLineEdit *field, QObject *parent)
    : QObject(parent), m_dm(dm), m_field(field), m_completer(new QCompleter(this)),
      m_model(new QStandardItemModel(0, 3, this))
{
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Nume si prenume"), QStringLiteral("CNP"), QStringLiteral("Unitatea")});
    auto *popup = new QTreeView;
    popup->setRootIsDecorated(false);
    popup->setUniformRowHeights(true);
    // The completer sizes its list by rows alone: a header would hide all but the first.
    popup->setHeaderHidden(true);
    popup->header()->setStretchLastSection(true);
    popup->setMinimumWidth(560);
    m_completer->setModel(m_model);
    m_completer->setPopup(popup);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(field);
    field->installEventFilter(this);

    connect(field, &QLineEdit::textEdited, this, guarded([this] { showMatches(m_field->text()); }));
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { runGuarded([&] { pick(index.row()); }); });
    // Enter without moving into the list takes the first match.
    connect(field, &QLineEdit::returnPressed, this, guarded([this] {
                if (!m_completer->popup()->isVisible() && !m_matches.empty())
                    pick(0);
            }));
}

void PersonFinder::setPicked(std::function<void(const people::Person &)> picked)
{
    m_picked = std::move(picked);
}

bool PersonFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        runGuarded([this] { m_people.refresh(m_dm); });
    return QObject::eventFilter(watched, event);
}

void PersonFinder::search(const QString &text)
{
    m_people.refresh(m_dm);
    m_field->setText(text);
    showMatches(text);
}

void PersonFinder::showMatches(const QString &text)
{
    m_shown = m_people.index();
    m_matches = m_shown->find(text, kShownMatches);
    m_model->removeRows(0, m_model->rowCount());
    for (const people::Person *person : m_matches) {
        QList<QStandardItem *> row{new QStandardItem(person->name), new QStandardItem(person->cnp),
                                   new QStandardItem(person->unitName)};
        for (QStandardItem *item : row)
            item->setEditable(false);
        m_model->appendRow(row);
    }
    if (m_matches.empty()) {
        m_completer->popup()->hide();
        return;
    }
    auto *view = static_cast<QTreeView *>(m_completer->popup());
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(1);
    // The field stands at the window's right edge: the list opens leftwards under it.
    const int width = std::max(m_field->width(), 560);
    m_completer->complete(QRect(m_field->width() - width, 0, width, m_field->height()));
}

void PersonFinder::pick(int row)
{
    if (row < 0 || row >= static_cast<int>(m_matches.size()))
        return;
    const people::Person person = *m_matches[static_cast<size_t>(row)];
    m_completer->popup()->hide();
    if (m_picked)
        m_picked(person);
}
