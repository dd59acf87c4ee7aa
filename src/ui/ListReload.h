#pragma once

#include "engine/sql/Query.h"

#include <initializer_list>
#include <vector>

// Scopes that keep a window's lists consistent while an operation reopens them: a
// statement that fails must not leave a flag set, a grid frozen or a list closed behind it.

// Sets a flag for the scope's lifetime.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// Freezes the repainting of the views bound to the lists for the scope's lifetime.
class FrozenLists
{
public:
    FrozenLists(std::initializer_list<engine::Query *> lists) : m_lists(lists)
    {
        for (engine::Query *q : m_lists)
            q->disableControls();
    }
    ~FrozenLists()
    {
        for (engine::Query *q : m_lists)
            q->enableControls();
    }
    FrozenLists(const FrozenLists &) = delete;
    FrozenLists &operator=(const FrozenLists &) = delete;

private:
    std::vector<engine::Query *> m_lists;
};

// Closes the lists in the order given. reopen() opens them again in the order it is given;
// a scope left by an exception before that reopens whatever it closed, best effort, so the
// window still shows the tables.
class ClosedLists
{
public:
    ClosedLists(std::initializer_list<engine::Query *> lists) : m_lists(lists)
    {
        for (engine::Query *q : m_lists)
            q->close();
    }
    ~ClosedLists()
    {
        if (m_reopened)
            return;
        for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it) {
            try {
                if (!(*it)->isActive())
                    (*it)->open();
            } catch (...) {
                // The first error is the one being reported; this one would only repeat it.
            }
        }
    }
    void reopen(std::initializer_list<engine::Query *> order)
    {
        for (engine::Query *q : order)
            q->open();
        m_reopened = true;
    }
    ClosedLists(const ClosedLists &) = delete;
    ClosedLists &operator=(const ClosedLists &) = delete;

private:
    std::vector<engine::Query *> m_lists;
    bool m_reopened = false;
};
