#pragma once

#include <QString>

#include <functional>

namespace core {

// Hooks for the progress window. Every member may be empty. They are called on the thread
// that called the operation; pump lets pending window events run between files.
struct Progress
{
    std::function<void(const QString &caption)> start;
    std::function<void()> stop;
    std::function<void(int maximum)> setMaximum;
    std::function<void(int position)> setPosition;
    std::function<void()> pump;

    void doStart(const QString &caption) const;
    void doStop() const;
    void doSetMaximum(int maximum) const;
    void doSetPosition(int position) const;
    void doPump() const;
};

} // namespace core
