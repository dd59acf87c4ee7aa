/*
 * Forwards each progress step to its hook only when one is set, because calling an empty
 * std::function throws std::bad_function_call.
 */
#include "core/Progress.h"

namespace core {

void Progress::doStart(const QString &caption) const
{
    if (start)
        start(caption);
}

void Progress::doStop() const
{
    if (stop)
        stop();
}

void Progress::doSetMaximum(int maximum) const
{
    if (setMaximum)
        setMaximum(maximum);
}

void Progress::doSetPosition(int position) const
{
    if (setPosition)
        setPosition(position);
}

void Progress::doPump() const
{
    if (pump)
        pump();
}

} // namespace core
