#include "regesapi/MessageResult.h"

#include "regesapi/ApiError.h"

#include <QHash>
#include <QXmlStreamReader>

namespace regesapi {

namespace {

// Leaf elements by their path of local names below the root ("Header/MessageId"), so that
// a prefix or a namespace the register chooses does not matter.
QHash<QString, QString> leaves(const QByteArray &xml, QString *root)
{
    QHash<QString, QString> found;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (path.isEmpty() && root)
                *root = reader.name().toString();
            path.append(reader.name().toString());
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() && path.size() > 1)
                found[path.mid(1).join(u'/')] += reader.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            path.removeLast();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw ApiError(ApiError::Kind::Server,
                       QStringLiteral("Raspuns XML de necitit: %1").arg(reader.errorString()));
    return found;
}

} // namespace

QString parseReceipt(const QByteArray &xml)
{
    if (xml.trimmed().isEmpty())
        return {};
    return leaves(xml, nullptr).value(QStringLiteral("ResponseId")).trimmed();
}

std::optional<MessageResult> parseResult(const QByteArray &xml)
{
    if (xml.trimmed().isEmpty())
        return std::nullopt;
    QString root;
    const QHash<QString, QString> values = leaves(xml, &root);
    if (root != u"MessageResult" || !values.contains(QStringLiteral("Result/Code")))
        throw ApiError(ApiError::Kind::Server, QStringLiteral("Raspunsul nu este un rezultat: %1")
                                                   .arg(QString::fromUtf8(xml.left(200))));
    MessageResult result;
    result.messageId = values.value(QStringLiteral("Header/MessageId")).trimmed();
    result.responseId = values.value(QStringLiteral("ResponseId")).trimmed();
    result.operation = values.value(QStringLiteral("Header/Operation")).trimmed();
    result.success = values.value(QStringLiteral("Result/Code")).trimmed() == u"SUCCES";
    result.codeType = values.value(QStringLiteral("Result/CodeType")).trimmed();
    result.description = values.value(QStringLiteral("Result/Description")).trimmed();
    result.ref = values.value(QStringLiteral("Result/Ref")).trimmed();
    result.secRef = values.value(QStringLiteral("Result/SecRef")).trimmed();
    result.relatedResultsExpected =
        values.value(QStringLiteral("Result/RelatedResultsExpected")).trimmed() == u"true";
    return result;
}

bool isRefusedReceipt(const QString &responseId)
{
    QString digits = responseId;
    digits.remove(u'-').remove(u'{').remove(u'}');
    return !digits.isEmpty() && digits.count(u'0') == digits.size();
}

} // namespace regesapi
