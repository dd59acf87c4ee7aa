#pragma once

#include <QStringView>

#include <vector>

namespace people {

// The place of each text in the order of the distinct texts: equal texts rank alike, and a
// text ranks before another when it sorts before it. Each distinct text is sorted once, so
// names and unit names that repeat cost a hash each instead of a comparison in every step
// of a sort.
std::vector<quint32> TextRanks(const std::vector<QStringView> &texts);

} // namespace people
