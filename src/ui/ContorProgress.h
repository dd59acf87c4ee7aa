#pragma once

#include "backup/Archive.h"

class TContor;

// Hooks that let the GUI-free archive operations drive the progress window: start shows it
// over the active window with the caption, stop takes it away.
backup::Progress ContorProgress(TContor &contor);
backup::Progress ContorProgress();
