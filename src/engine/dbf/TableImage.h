#pragma once

#include "files/File.h"

#include <QByteArray>

namespace engine {

// The first size bytes of a file held under a lock (fewer where it ends sooner), in one
// buffer: a large table is read in ranges on every core at once, each range straight into
// its place, so the image is the file as the lock holds it, with no second copy.
QByteArray readImage(const files::File &file, qint64 size);

} // namespace engine
