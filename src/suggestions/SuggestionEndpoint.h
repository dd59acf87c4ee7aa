#pragma once

#include <QString>

#include <chrono>

class DataModule;

namespace suggestions {

// Where suggestions go and how long to wait for the answer: an installation's choice, kept in
// the machine settings file.
struct SuggestionEndpoint
{
    QString base;
    std::chrono::milliseconds timeout;
};

inline const QString kEndpointKey = QStringLiteral("SugestieAdresa");
inline const QString kTimeoutKey = QStringLiteral("SugestieAsteptare"); // seconds, "." decimals
inline const QString kDefaultEndpoint = QStringLiteral("https://www.vemora.ro/");
inline constexpr std::chrono::milliseconds kDefaultTimeout{30000};

// The stored address, or the maker's site when none is stored; the stored wait when it is a
// positive number of seconds, else the default.
SuggestionEndpoint ReadEndpoint(const DataModule &data);

} // namespace suggestions
