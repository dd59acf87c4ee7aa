#pragma once

#include "core/Progress.h"

class TContor;

// Hooks that let the GUI-free archive operations drive the progress window: start shows it
// over the active window with the caption, stop takes it away.
core::Progress ContorProgress(TContor &contor);
core::Progress ContorProgress();
