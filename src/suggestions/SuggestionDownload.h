#pragma once

#include <QByteArray>

#include <chrono>

class QIODevice;

namespace suggestions {

enum class DownloadResult
{
    Done = 0,
    FileNotCreated = 1, // the file could not be opened or written
    NoConnection = 2,   // no answer, an answer other than a success status, or given up
};

// Replies longer than this are cut there; a confirmation is a few words.
inline constexpr qint64 kReplyLimit = 64 * 1024;

// One GET of address (fully encoded) through the system's proxy, with the agent "Sugestii"
// and no cached answer, storing the reply in file (opened for writing when it is not open
// yet). Only https (certificates checked) goes, or plain http to a loopback address, and a
// redirect is followed only to the same; any other address is NoConnection, nothing sent.
// Events keep running while the answer comes, so windows repaint; after timeout the request
// is given up. A reply over kReplyLimit keeps its first kReplyLimit bytes and counts as done.
DownloadResult DownloadToFile(const QByteArray &address, QIODevice &file,
                              std::chrono::milliseconds timeout);

// Whether the reply to address contains "SUCCES" (in capitals): the endpoint's confirmation.
// The reply is held in memory.
bool SendQuery(const QByteArray &address, std::chrono::milliseconds timeout);

} // namespace suggestions
