#include "regesapi/ApiError.h"

namespace regesapi {

namespace {

QString sentence(ApiError::Kind kind)
{
    switch (kind) {
    case ApiError::Kind::NotConfigured:
        return QStringLiteral("Legatura cu REGES nu este configurata.");
    case ApiError::Kind::Credentials:
        return QStringLiteral("Utilizatorul sau parola API REGES nu sunt corecte.");
    case ApiError::Kind::NoNetwork:
        return QStringLiteral("Nu exista legatura cu serverul REGES (retea sau certificat).");
    case ApiError::Kind::NotAnswering:
        return QStringLiteral("Serverul REGES nu a raspuns la timp.");
    case ApiError::Kind::ReplyTooLarge:
        return QStringLiteral("Serverul REGES a trimis un raspuns prea mare; nu a fost citit.");
    case ApiError::Kind::SchemaRefused:
        return QStringLiteral("REGES a respins mesajul ca nefiind conform schemei (eroare a "
                              "programului, nu a datelor).");
    case ApiError::Kind::Server:
        return QStringLiteral("Serverul REGES a dat un raspuns neasteptat.");
    }
    return {};
}

} // namespace

ApiError::ApiError(Kind kind, const QString &detail)
    : std::runtime_error((sentence(kind) + u' ' + detail).toStdString()), m_kind(kind),
      m_detail(detail)
{
}

QString ApiError::userText() const
{
    return m_detail.isEmpty() ? sentence(m_kind) : sentence(m_kind) + u'\n' + m_detail;
}

} // namespace regesapi
