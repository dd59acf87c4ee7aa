#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace core {

// The bytes of one INI file (code page 1250) with lookups and in-place edits, in the manner of
// the classic profile-string functions: "[section]" lines, "key=value" lines; section and key
// names match without regard to letter case and blanks around them; the first matching
// section and the first matching key in it count. A value is every byte after the first "="
// up to the line end, so blanks, quotes and any byte from 32 upwards come back exactly as
// written. Lines end as the file's first line ends (CR LF, LF or a CR alone) and lines added
// end so too; a UTF-8 byte-order mark at the start is kept and not part of the first line.
// Lines that are neither sections nor keys are kept untouched.
class IniText
{
public:
    IniText() = default;
    explicit IniText(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray &bytes() const { return m_bytes; }

    std::optional<QByteArray> value(const QString &section, const QString &key) const;

    // Replaces the value of an existing key (its line keeps its spelling of the key), adds the
    // key at the end of its section, or adds the section at the end of the file. Returns false,
    // changing nothing, when the names or the value cannot be stored: an empty name, a line
    // break anywhere, "]" in a section name, "=" in a key or a key that starts with "[".
    bool setValue(const QString &section, const QString &key, const QByteArray &value);

    static bool canStore(const QString &section, const QString &key, const QByteArray &value);

    // Whether the bytes read as settings at all: some line holds something, and every line
    // that does is a "[section]", a ";" comment, or a "key=value" below a section. Random
    // bytes or another kind of file fail; a value may hold any byte but a line end.
    bool isSettingsText() const;

private:
    QByteArray m_bytes;
};

} // namespace core
