#pragma once

#include "files/HugePages.h"

#include <vector>

namespace engine::sql {

// n copies of value in memory asked for in huge pages, where large, before it is first
// written: a large table's derived columns are made on the calling thread, and faulting them
// in page by page cost more there than filling them.
template <typename T> std::vector<T> largeVector(size_t n, const T &value = T())
{
    std::vector<T> v;
    v.reserve(n);
    files::adviseHugePages(reinterpret_cast<char *>(v.data()), qsizetype(n * sizeof(T)));
    v.assign(n, value);
    return v;
}

} // namespace engine::sql
