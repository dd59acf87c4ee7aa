#pragma once

#include <QString>
#include <QStringList>

namespace files {

// The one check before a program output (a document, a report, an export, an archive) is
// written at target, so that an output never destroys what it must not: throws FileError,
// before anything is written, when target
// - is there but is not a regular file: a folder, a device, a FIFO, a socket or a link;
// - is a file of one of the folders (a database folder's tables, settings, templates,
//   archives and bookkeeping), by name or as a hard link to one elsewhere, or a new name in
//   one of them, which would become part of it;
// - is the same file as one of inputs, which the output is made from.
// A target missing or named through links in its folder part is checked for what it names.
void refuseOutput(const QString &target, const QStringList &folders,
                  const QStringList &inputs = {});

} // namespace files
