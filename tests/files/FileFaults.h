#pragma once

#include "files/Hooks.h"

#include <vector>

// The failures a durable write can meet, one call at a time, for the fault tables of every
// writer: the file layer's own, settings, archives, unpacks and restores.
namespace filefaults {

struct Fault
{
    const char *what;
    void (*apply)(files::Hooks &);
    const char *reason; // the system's text the error must end with
};

// A temporary file refused, a full disk, a failing flush, permissions, lock, close, rename.
const std::vector<Fault> &durableWriteFaults();

// Puts the plain calls back when it goes out of scope, so that no failure outlives its case.
struct PlainCallsAfter
{
    ~PlainCallsAfter() { files::hooks() = files::defaultHooks(); }
};

} // namespace filefaults
