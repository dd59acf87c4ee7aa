#pragma once

#include <QString>

namespace engine {

// Detaches a table from its production index: byte 28 := 0 and the ".mdx" beside it (any
// letter case) deleted, so a reader that honours the flag does not look for an index we do
// not keep. A file that cannot be opened, or is too short to hold a header, is left alone.
void detachIndex(const QString &path);

} // namespace engine
