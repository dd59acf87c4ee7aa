#pragma once

#include "rules/RegisterChecks.h"

#include <stdexcept>

namespace changes {

// A change the rules refuse: the message a user reads and the input it is about. Nothing
// was written.
class ChangeRefused : public std::runtime_error
{
public:
    explicit ChangeRefused(FieldProblem problem)
        : std::runtime_error(problem.message.toStdString()), m_problem(std::move(problem))
    {
    }
    const FieldProblem &problem() const { return m_problem; }

private:
    FieldProblem m_problem;
};

} // namespace changes
