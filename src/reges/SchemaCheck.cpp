#include "reges/SchemaCheck.h"

#include <QFile>
#include <QXmlStreamReader>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace reges {

namespace {

void collect(void *errors, xmlErrorPtr error)
{
    if (error == nullptr || error->level < XML_ERR_ERROR)
        return;
    QString text = QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        text = QStringLiteral("linia %1: %2").arg(error->line).arg(text);
    static_cast<QStringList *>(errors)->append(text);
}

// The schema's stray default namespace makes the parser warn; warnings are not refusals.
void ignore(void *, xmlErrorPtr) {}

struct Schema
{
    xmlSchemaPtr schema = nullptr;
    ~Schema() { xmlSchemaFree(schema); }
};

const Schema &parsedSchema()
{
    static Schema parsed;
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        const QByteArray bytes = schemaBytes();
        std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> context(
            xmlSchemaNewMemParserCtxt(bytes.constData(), int(bytes.size())),
            xmlSchemaFreeParserCtxt);
        xmlSchemaSetParserStructuredErrors(context.get(), ignore, nullptr);
        // The schema document's own parsing reports through the thread's handler.
        xmlSetStructuredErrorFunc(nullptr, ignore);
        parsed.schema = xmlSchemaParse(context.get());
        xmlSetStructuredErrorFunc(nullptr, nullptr);
    });
    if (parsed.schema == nullptr)
        throw std::runtime_error("the carried schema of the online register cannot be read");
    return parsed;
}

} // namespace

QByteArray schemaBytes()
{
    QFile file(QStringLiteral(":/reges/reges2025.xsd"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the schema of the online register is not carried");
    return file.readAll();
}

QStringList schemaErrors(const QByteArray &xml)
{
    const Schema &schema = parsedSchema();
    QStringList errors;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.constData(), int(xml.size()), "message.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        const xmlError *error = xmlGetLastError();
        errors.append(error ? QString::fromUtf8(error->message).trimmed()
                            : QStringLiteral("mesajul nu este XML"));
        return errors;
    }
    // A validation context is one thread's; the parsed schema is shared read-only.
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> context(
        xmlSchemaNewValidCtxt(schema.schema), xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(context.get(), collect, &errors);
    const int result = xmlSchemaValidateDoc(context.get(), doc.get());
    if (result != 0 && errors.isEmpty())
        errors.append(QStringLiteral("mesajul nu corespunde schemei"));
    return errors;
}

} // namespace reges

namespace reges {

QStringList schemaEnumeration(const QString &typeName)
{
    QStringList values;
    QXmlStreamReader r(schemaBytes());
    bool inType = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("simpleType"))
            inType = r.attributes().value(QLatin1String("name")) == typeName;
        else if (r.isEndElement() && r.name() == QLatin1String("simpleType"))
            inType = false;
        else if (inType && r.isStartElement() && r.name() == QLatin1String("enumeration"))
            values.append(r.attributes().value(QLatin1String("value")).toString());
    }
    return values;
}

} // namespace reges
