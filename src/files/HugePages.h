#pragma once

#include <QByteArray>

namespace files {

// Asks for huge pages for as much of fresh, untouched memory as the system's free blocks of
// that size cover now, keeping half of them for other programs. Faulting fresh memory in page
// by page costs more than copying a file into it, and freeing it again as much; but a huge
// page the kernel must first compact memory for costs more still, so none is asked for
// beyond the free blocks.
void adviseHugePages(char *data, qsizetype size);

// Fresh, untouched memory for size bytes that starts on a huge page, with huge pages asked
// for as adviseHugePages does: even a buffer smaller than one is faulted in at once.
QByteArray hugePageBuffer(qsizetype size);

} // namespace files
