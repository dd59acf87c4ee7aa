#pragma once

#include <QString>

#include <exception>

// What a window tells the user about an error of the engine, the file layer or the settings:
// first, in Romanian, what happened and what to do, then, after a blank line, the technical
// text as the lower layer gave it (English, for whoever fixes it). Any other error carries a
// text of the program's own and is shown as it is.
QString UserErrorText(const std::exception &error);
