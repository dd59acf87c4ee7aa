#include "reges/ExportFile.h"

#include "reges/Localities.h"
#include "reges/NameTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>
#include <stdexcept>

namespace reges {

namespace {

constexpr NameTable<ExportField, 5> kTitles = {{
    {ExportField::EmployeeRef, "Referinta salariat"},
    {ExportField::ContractRef, "Referinta contract"},
    {ExportField::Cnp, "CNP"},
    {ExportField::ContractNumber, "Numar contract"},
    {ExportField::ContractDate, "Data contract"},
}};

// One record as read: its titles (paths for nested forms) and their texts.
using RawRecord = std::vector<std::pair<QString, QString>>;

std::optional<ExportField> recognise(const QString &title, bool contractRecord)
{
    const QString t = comparableTitle(title);
    if (t.contains(QLatin1String("referintasalariat")) || t == QLatin1String("idsalariat") ||
        t == QLatin1String("salariatid"))
        return ExportField::EmployeeRef;
    if (t.contains(QLatin1String("referintacontract")) || t == QLatin1String("idcontract") ||
        t == QLatin1String("contractid"))
        return ExportField::ContractRef;
    if (t == QLatin1String("cnp") || t.endsWith(QLatin1String("infocnp")) ||
        t == QLatin1String("cnpsalariat"))
        return ExportField::Cnp;
    if (t.contains(QLatin1String("numarcontract")) || t.contains(QLatin1String("nrcontract")))
        return ExportField::ContractNumber;
    if (t.contains(QLatin1String("datacontract")))
        return ExportField::ContractDate;
    // A record's own "Id" is the id of what the record is.
    if (t == QLatin1String("id") || t == QLatin1String("referintaid"))
        return contractRecord ? ExportField::ContractRef : ExportField::EmployeeRef;
    return std::nullopt;
}

void flattenJson(const QJsonValue &value, const QString &path, RawRecord &record)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            flattenJson(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('/') + it.key(),
                        record);
    } else if (!value.isArray()) {
        record.push_back({path, value.isDouble() ? QString::number(value.toDouble(), 'f', 0)
                                                 : value.toVariant().toString()});
    }
}

// The array of records: the document itself, or the first array found in it.
QJsonArray recordsOf(const QJsonValue &value)
{
    if (value.isArray())
        return value.toArray();
    if (value.isObject()) {
        for (const QJsonValue &v : value.toObject()) {
            const QJsonArray found = recordsOf(v);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

std::vector<RawRecord> readJson(const QJsonDocument &doc)
{
    std::vector<RawRecord> records;
    for (const QJsonValue &v :
         recordsOf(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()))) {
        RawRecord r;
        flattenJson(v, {}, r);
        records.push_back(std::move(r));
    }
    return records;
}

// A record is every child of the root's list: the elements of depth 2 (or 1 when the root is
// the only list), with the texts of their descendants by path.
std::vector<RawRecord> readXml(const QByteArray &bytes)
{
    std::vector<RawRecord> records;
    QXmlStreamReader r(bytes);
    QStringList path;
    RawRecord current;
    constexpr int kRecordDepth = 2;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path.append(r.name().toString());
            if (path.size() == kRecordDepth)
                current.clear();
        } else if (r.isCharacters() && !r.isWhitespace() && path.size() > kRecordDepth) {
            current.push_back(
                {path.mid(kRecordDepth).join(QLatin1Char('/')), r.text().toString().trimmed()});
        } else if (r.isEndElement()) {
            if (path.size() == kRecordDepth && !current.empty())
                records.push_back(current);
            path.removeLast();
        }
    }
    if (r.hasError())
        throw std::runtime_error("Fisierul nu este un XML intreg: " +
                                 r.errorString().toStdString());
    return records;
}

QStringList splitLine(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field.append(c);
        }
    }
    fields.append(field.trimmed());
    return fields;
}

std::vector<RawRecord> readTable(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line.remove(QLatin1Char('\r'));
    lines.removeAll(QString());
    if (lines.size() < 1)
        return {};
    const QChar separator = lines[0].count(QLatin1Char(';')) >= lines[0].count(QLatin1Char(','))
                                ? QLatin1Char(';')
                                : QLatin1Char(',');
    const QStringList titles = splitLine(lines[0], separator);
    std::vector<RawRecord> records;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = splitLine(lines[i], separator);
        RawRecord r;
        for (qsizetype c = 0; c < titles.size() && c < fields.size(); ++c)
            r.push_back({titles[c], fields[c]});
        records.push_back(std::move(r));
    }
    return records;
}

bool isContractRecord(const RawRecord &record)
{
    for (const auto &[title, value] : record) {
        const QString t = comparableTitle(title);
        if (t.contains(QLatin1String("numarcontract")) || t.contains(QLatin1String("datacontract")))
            return true;
    }
    return false;
}

} // namespace

QString exportFieldTitle(ExportField field)
{
    return nameIn(kTitles, field);
}

QString comparableTitle(const QString &title)
{
    QString out;
    for (const QChar c : comparableName(title)) {
        if (c.isLetterOrNumber())
            out.append(c.toLower());
    }
    return out;
}

ExportReading readExport(const QByteArray &bytes, const QMap<ExportField, QString> &named)
{
    const QByteArray start = bytes.trimmed().left(1);
    std::vector<RawRecord> raw;
    if (start == "<") {
        raw = readXml(bytes);
    } else if (start == "{" || start == "[") {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (doc.isNull())
            throw std::runtime_error("Fisierul nu este un JSON intreg: " +
                                     error.errorString().toStdString());
        raw = readJson(doc);
    } else {
        raw = readTable(bytes);
    }
    ExportReading reading;
    for (const RawRecord &record : raw) {
        const bool contract = isContractRecord(record);
        ExportRecord out;
        for (const auto &[title, value] : record) {
            if (!reading.titles.contains(title))
                reading.titles.append(title);
            std::optional<ExportField> field;
            for (auto it = named.begin(); it != named.end(); ++it) {
                if (comparableTitle(it.value()) == comparableTitle(title))
                    field = it.key();
            }
            if (!field)
                field = recognise(title, contract);
            if (!field) {
                if (!reading.unrecognised.contains(title))
                    reading.unrecognised.append(title);
                continue;
            }
            // The first of several paths giving one field wins: a record's own fields come
            // before the references nested deeper in it.
            if (!out.values.contains(*field) && !value.isEmpty())
                out.values.insert(*field, value);
        }
        if (!out.values.isEmpty())
            reading.records.push_back(std::move(out));
    }
    return reading;
}

} // namespace reges
