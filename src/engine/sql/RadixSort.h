#pragma once

#include <QtGlobal>

#include <cstddef>

namespace engine::sql {

// Sorts keys whose set bits all lie below bit `bits`, on every core: a pass per digit from
// the lowest, each counting its digits per range and moving every key once. For keys that
// pack a row's sort keys above its record number this is the rows' order, with no
// comparison made. Keys already in the order of their bits below `sortedBelow` (records in record
// order) need no passes over those bits: every pass keeps the order of keys it finds alike.
void radixSort(quint64 *keys, size_t n, int bits, int sortedBelow = 0);

} // namespace engine::sql
