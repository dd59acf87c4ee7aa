#include "register/PersonFinder.h"

#include "register/PersonMatchesModel.h"
#include "ui/Guarded.h"

#include <QCompleter>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QtMath>
#include <QTreeView>

namespace {

// Enough for any part of a name worth typing; more would only slow the list down.
constexpr int kShownMatches = 200;

} // namespace

PersonFinder::PersonFinder(DataModule &dm, QLineEdit *field, QObject *parent)
    : QObject(parent), m_dm(dm), m_field(field), m_completer(new QCompleter(this)),
      m_model(new PersonMatchesModel(this))
{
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
                if (!m_completer->popup()->isVisible() && !matches().empty())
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

const std::vector<const people::Person *> &PersonFinder::matches() const
{
    return m_model->matches();
}

void PersonFinder::showMatches(const QString &text)
{
    std::shared_ptr<const people::PersonIndex> index = m_people.index();
    std::vector<const people::Person *> found = index->find(text, kShownMatches);
    m_model->setMatches(std::move(index), std::move(found));
    if (matches().empty()) {
        m_completer->popup()->hide();
        return;
    }
    fitColumnsToMatches();
    // The field stands at the window's right edge: the list opens leftwards under it.
    const int width = std::max(m_field->width(), 560);
    m_completer->complete(QRect(m_field->width() - width, 0, width, m_field->height()));
}

// The name and code columns take their widest text, measured from the texts alone: the view's
// own sizing lays out every cell through the style, which cost more than the search itself.
void PersonFinder::fitColumnsToMatches()
{
    auto *view = static_cast<QTreeView *>(m_completer->popup());
    const QFontMetricsF metrics(view->font());
    // The margins the style puts on either side of an item's text.
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int column : {0, 1}) {
        qreal widest = 0;
        for (const people::Person *person : matches()) {
            const QString &text = PersonMatchesModel::text(*person, column);
            if (text.isEmpty())
                continue;
            // A last letter that leans out past its advance (A, V) is given its overhang.
            const qreal overhang = std::max<qreal>(0, -metrics.rightBearing(text.back()));
            widest = std::max(widest, metrics.horizontalAdvance(text) + overhang);
        }
        view->setColumnWidth(column, qCeil(widest) + margins);
    }
}

void PersonFinder::pick(int row)
{
    if (row < 0 || row >= static_cast<int>(matches().size()))
        return;
    const people::Person person = *matches()[static_cast<size_t>(row)];
    m_completer->popup()->hide();
    if (m_picked)
        m_picked(person);
}
