#include "rules/TextRanks.h"

#include "engine/sql/ParallelSort.h"

#include <QHash>

namespace people {
namespace {

// A distinct text with its first four units packed, which settle most comparisons without
// reaching for the text: a missing unit counts as 0, so a shorter head never sorts after
// a text it begins.
struct Distinct
{
    quint64 head;
    quint32 index;
};

quint64 headOf(QStringView text)
{
    quint64 head = 0;
    for (qsizetype i = 0; i < 4; ++i)
        head = head << 16 | (i < text.size() ? text[i].unicode() : 0);
    return head;
}

} // namespace

std::vector<quint32> TextRanks(const std::vector<QStringView> &texts)
{
    QHash<QStringView, quint32> seen;
    std::vector<QStringView> distinct;
    std::vector<quint32> ranks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const QStringView text = texts[i];
        auto it = seen.constFind(text);
        if (it == seen.constEnd()) {
            it = seen.insert(text, quint32(distinct.size()));
            distinct.push_back(text);
        }
        ranks[i] = *it;
    }
    std::vector<Distinct> order(distinct.size());
    for (size_t d = 0; d < distinct.size(); ++d)
        order[d] = {headOf(distinct[d]), quint32(d)};
    engine::sql::parallelSort(order, [&](const Distinct &a, const Distinct &b) {
        return a.head != b.head ? a.head < b.head : distinct[a.index] < distinct[b.index];
    });
    std::vector<quint32> rankOfDistinct(distinct.size());
    for (size_t r = 0; r < order.size(); ++r)
        rankOfDistinct[order[r].index] = quint32(r);
    for (quint32 &rank : ranks)
        rank = rankOfDistinct[rank];
    return ranks;
}

} // namespace people
