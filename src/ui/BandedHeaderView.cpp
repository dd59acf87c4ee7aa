/*
 * Draws a two-row column header on top of what QHeaderView paints. The model is asked for bands
 * through bandOf each time and nothing is cached, so sizeHint, paintSection and paintEvent follow
 * the model as it stands. Painting has two passes: the base paintEvent draws the sections through
 * paintSection, which keeps banded ones to the lower half, and then the band cells are laid over
 * the free upper half.
 */
#include "ui/BandedHeaderView.h"

#include "ui/QueryTableModel.h"

#include <QPainter>

BandedHeaderView::BandedHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setHighlightSections(false);
}

QString BandedHeaderView::bandOf(int logicalIndex) const
{
    if (!model())
        return {};
    return model()->headerData(logicalIndex, orientation(), QueryTableModel::BandRole).toString();
}

bool BandedHeaderView::hasBands() const
{
    for (int i = 0; i < count(); ++i) {
        if (!bandOf(i).isEmpty())
            return true;
    }
    return false;
}

int BandedHeaderView::rowHeight() const
{
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).height() + 8;
}

QSize BandedHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Two equal rows once a single column has a band; otherwise the base height, but at least one
    // bold row.
    s.setHeight(hasBands() ? 2 * rowHeight() : std::max(s.height(), rowHeight()));
    return s;
}

void BandedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (bandOf(logicalIndex).isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The upper half belongs to the band, drawn across its columns by paintEvent.
    QRect lower = rect;
    // Halves round down here and in paintEvent alike: at height 45 the band takes rows 0 to 21 and
    // the title starts at 22.
    lower.setTop(rect.top() + rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void BandedHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!model())
        return;
    QPainter painter(viewport());
    QFont bold = font();
    bold.setBold(true);
    const int half = viewport()->height() / 2;

    // Neighbouring visible columns with the same band share one cell.
    int visual = 0;
    while (visual < count()) {
        const int logical = logicalIndex(visual);
        const QString band = bandOf(logical);
        if (band.isEmpty() || isSectionHidden(logical)) {
            ++visual;
            continue;
        }
        const int left = sectionViewportPosition(logical);
        int right = left + sectionSize(logical);
        int next = visual + 1;
        // Walks in visual order, so moved columns group by where they stand. A hidden column is
        // passed over without ending the run: with A, hidden B, A, C the first cell spans both A
        // columns and the next round starts at C.
        while (next < count()) {
            const int l = logicalIndex(next);
            if (isSectionHidden(l)) {
                ++next;
                continue;
            }
            if (bandOf(l) != band)
                break;
            right = sectionViewportPosition(l) + sectionSize(l);
            ++next;
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, 0, right - left, half);
        opt.text = band;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.section = logical;
        painter.save();
        painter.setFont(bold);
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
        style()->drawControl(QStyle::CE_HeaderLabel, &opt, &painter, this);
        painter.restore();
        visual = next;
    }
}
