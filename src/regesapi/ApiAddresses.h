#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

class DataModule;

namespace regesapi {

// Where the online register's API and its sign-on are, and how long an exchange may take.
// Kept in the machine settings: "RegesAdresa" (the API's base), "RegesAutentificare" (the
// token address), "RegesSecretClient" (the client secret of the API's sign-on client),
// "RegesAsteptare" (seconds).
struct ApiAddresses
{
    QUrl api;
    QUrl signOn;
    QString clientSecret;
    std::chrono::seconds wait{60};
};

// The production API host the inspectorate's documentation names. Its sign-on address and
// client secret are not documented: the clerk sets them.
inline constexpr const char *kProductionApi = "https://api.inspectiamuncii.ro";
inline constexpr int kDefaultWaitSeconds = 60;

// Empty when url may carry the register's data: https, or plain http to a loopback address
// (tests). Otherwise the Romanian reason, naming what.
QString addressProblem(const QUrl &url, const QString &what);

// The first thing that keeps addresses from being used (a missing or refused address, no client
// secret), in Romanian; empty when they can be used.
QString configurationProblem(const ApiAddresses &addresses);

// The addresses kept in this machine's settings, the production API's when none is set.
ApiAddresses machineAddresses(const DataModule &dm);

// The API's base with path appended ("api/Salariat"), whatever slash the base ends with.
QUrl endpoint(const QUrl &api, const QString &path);

} // namespace regesapi
