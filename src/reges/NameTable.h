#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

// A fixed table of values and the words that name them, looked up both ways.
namespace reges {

template <typename Value, std::size_t N>
using NameTable = std::array<std::pair<Value, const char *>, N>;

template <typename Value, std::size_t N>
QString nameIn(const NameTable<Value, N> &table, Value value)
{
    for (const auto &[v, name] : table) {
        if (v == value)
            return QLatin1String(name);
    }
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueIn(const NameTable<Value, N> &table, const QString &name)
{
    for (const auto &[v, text] : table) {
        if (name == QLatin1String(text))
            return v;
    }
    return std::nullopt;
}

} // namespace reges
