#include "regesapi/ApiAddresses.h"

#include "core/DataModule.h"

#include <QHostAddress>

namespace regesapi {

namespace {

bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString addressProblem(const QUrl &url, const QString &what)
{
    if (url.isEmpty())
        return QStringLiteral("Adresa %1 nu este completata.").arg(what);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("Adresa %1 nu este valida: %2").arg(what, url.toString());
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return {};
    if (scheme == u"http" && isLoopback(url.host()))
        return {};
    return QStringLiteral("Adresa %1 trebuie sa inceapa cu https:// (datele salariatilor nu se "
                          "trimit necriptat): %2")
        .arg(what, url.toString());
}

QString configurationProblem(const ApiAddresses &addresses)
{
    QString problem = addressProblem(addresses.api, QStringLiteral("API REGES (RegesAdresa)"));
    if (problem.isEmpty())
        problem = addressProblem(addresses.signOn,
                                 QStringLiteral("de autentificare REGES (RegesAutentificare)"));
    if (problem.isEmpty() && addresses.clientSecret.isEmpty())
        problem = QStringLiteral("Secretul clientului API REGES (RegesSecretClient) nu este "
                                 "completat.");
    return problem;
}

ApiAddresses machineAddresses(const DataModule &dm)
{
    ApiAddresses addresses;
    const QString api = dm.ReadMachineSetting(QStringLiteral("RegesAdresa")).trimmed();
    addresses.api = QUrl(api.isEmpty() ? QString::fromLatin1(kProductionApi) : api);
    addresses.signOn = QUrl(dm.ReadMachineSetting(QStringLiteral("RegesAutentificare")).trimmed());
    addresses.clientSecret = dm.ReadMachineSetting(QStringLiteral("RegesSecretClient")).trimmed();
    bool ok = false;
    const int seconds = dm.ReadMachineSetting(QStringLiteral("RegesAsteptare")).toInt(&ok);
    addresses.wait = std::chrono::seconds(ok && seconds > 0 ? seconds : kDefaultWaitSeconds);
    return addresses;
}

QUrl endpoint(const QUrl &api, const QString &path)
{
    QUrl url = api;
    QString base = url.path();
    if (!base.endsWith(u'/'))
        base.append(u'/');
    url.setPath(base + path);
    return url;
}

} // namespace regesapi
