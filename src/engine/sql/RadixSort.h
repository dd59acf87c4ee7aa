#pragma once

#include <QtGlobal>

#include <vector>

namespace engine::sql {

// Sorts keys whose set bits all lie below bit `bits`, on every core: a pass per digit from
// the lowest, each counting its digits per range and moving every key once. For keys that
// pack a row's sort keys above its record number this is the rows' order, with no
// comparison made.
void radixSort(std::vector<quint64> &keys, int bits);

} // namespace engine::sql
