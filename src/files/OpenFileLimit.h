#pragma once

// How many files this process may hold open at once.
namespace files {

// Raises the process's soft limit of open files to at least count when its hard limit
// allows; true when count files may then be open. The limit is never lowered.
[[nodiscard]] bool allowOpenFiles(long count);

// The soft limit as it stands.
long openFileLimit();

} // namespace files
