/*
 * Builds the address of the GET that carries a suggestion. SuggestionAddress puts the base in
 * front of SuggestionQuery, which takes each field through CleanText, uniform line breaks, code
 * page 1250 and FormEncode, in that order, so the values arrive as plain ASCII.
 */
#include "suggestions/SuggestionRequest.h"

#include "engine/dbf/Cp1250.h"
#include "rules/TextChecks.h"

#include <QUrl>

namespace suggestions {

namespace {

bool keptAsIs(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// Cleaning is the caller's: the suggestion is cleaned before the product name goes in front.
QByteArray encodedValue(QString cleaned)
{
    // Reducing CR LF to LF first keeps a pair from counting as two breaks: "a\r\nb\rc" becomes
    // "a\nb\nc", then each LF grows to CR LF.
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cleaned.replace(u'\r', u'\n');
    cleaned.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FormEncode(cp1250::encode(cleaned));
}

} // namespace

QByteArray FormEncode(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (keptAsIs(c)) {
            out.append(c);
        } else if (c == ' ') {
            out.append('+');
        } else {
            // Unsigned, so that a byte above 0x7F cannot give a negative index: 0xE3 splits into
            // 14 and 3 and becomes "%E3".
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0x0F]);
        }
    }
    return out;
}

QByteArray SuggestionQuery(const SuggestionFields &fields)
{
    const auto value = [](const QString &text) { return encodedValue(CleanText(text)); };
    const QString product = QStringLiteral("Vemora: ");
    // The closing line break is appended already encoded; FormEncode would turn its percent signs
    // into "%25".
    return "nume=" + value(fields.nume) + "&comuna=" + value(fields.comuna) +
           "&telefon_fax=" + value(fields.telefon_fax) + "&mail=" + value(fields.mail) +
           "&produs=" + encodedValue(product + CleanText(fields.produs)) + "%0D%0A";
}

QByteArray SuggestionAddress(const QString &base, const SuggestionFields &fields)
{
    QByteArray address = QUrl(base.trimmed()).toEncoded();
    if (!address.endsWith('/'))
        address.append('/');
    return address + "sugestii.php?" + SuggestionQuery(fields);
}

} // namespace suggestions
