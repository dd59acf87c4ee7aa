#pragma once

#include <QDateTime>

#include <functional>

namespace app {

// Where the program reads the present moment; tests put a fixed one in its place.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

} // namespace app
