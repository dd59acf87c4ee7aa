#pragma once

#include <QByteArray>

// A C++ source defining, in namespace space, `const std::size_t sizeName` and an 8-aligned
// `const unsigned char dataName[]` holding bytes: how the program carries a file a build tool
// generated. origin names the tool and its input in the "do not edit" line.
QByteArray EmbeddedSource(const QByteArray &bytes, const QByteArray &origin,
                          const QByteArray &space, const QByteArray &dataName,
                          const QByteArray &sizeName);
