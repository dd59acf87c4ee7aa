#pragma once

#include <QString>

#include <chrono>

class DataModule;

namespace suggestions {

// Where suggestions go and how long to wait for the answer: an installation's choice, kept in
// the machine settings file. There is no built-in address: names, telephones and e-mails go
// only where whoever installed the program sent them.
struct SuggestionEndpoint
{
    QString base; // empty: suggestions are not set up
    std::chrono::milliseconds timeout;

    bool isSetUp() const { return !base.isEmpty(); }
};

inline const QString kEndpointKey = QStringLiteral("SugestieAdresa");
inline const QString kTimeoutKey = QStringLiteral("SugestieAsteptare"); // seconds, "." decimals
inline constexpr std::chrono::milliseconds kDefaultTimeout{30000};

// The stored address (trimmed); the stored wait when it is a positive number of seconds, else
// the default.
SuggestionEndpoint ReadEndpoint(const DataModule &data);

} // namespace suggestions
