#include "IniText.h"

#include "engine/dbf/Cp1250.h"

namespace core {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text = text.chopped(1);
    return text;
}

bool sameName(QByteArrayView stored, const QString &wanted)
{
    return cp1250::decode(trimBlanks(stored).toByteArray())
               .compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

// How a file writes its lines: where its first line starts (after a UTF-8 byte-order mark)
// and what ends a line. The first line end decides: CR LF, LF, or a CR alone; a CR that ends
// the file is taken for a CR LF cut short.
struct Form
{
    qsizetype start = 0;
    bool crOnly = false;
    QByteArray lineBreak = "\r\n";
};

Form formOf(const QByteArray &bytes)
{
    Form form;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        form.start = 3;
    for (qsizetype i = form.start; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            if (i == form.start || bytes[i - 1] != '\r')
                form.lineBreak = "\n";
            break;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] != '\n') {
            form.crOnly = true;
            form.lineBreak = "\r";
            break;
        }
    }
    return form;
}

// One line of the file: where its content starts and ends (line break excluded) and where the
// next line starts.
struct Line
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool hasBreak = false; // ends with its line end; the last line of a file may not
};

Line lineAt(const QByteArray &bytes, const Form &form, qsizetype begin)
{
    Line line;
    line.begin = begin;
    const qsizetype brk = bytes.indexOf(form.crOnly ? '\r' : '\n', begin);
    line.next = brk < 0 ? bytes.size() : brk + 1;
    line.end = brk < 0 ? bytes.size() : brk;
    line.hasBreak = brk >= 0;
    if (!form.crOnly && line.end > begin && bytes[line.end - 1] == '\r')
        --line.end;
    return line;
}

// The section name of a "[name]" line, when it is one.
std::optional<QByteArrayView> sectionName(QByteArrayView content)
{
    content = trimBlanks(content);
    if (!content.startsWith('['))
        return std::nullopt;
    content = content.sliced(1);
    const qsizetype close = content.indexOf(']');
    return close < 0 ? content : content.first(close);
}

// Where the lines of a section are: the first line after its header, the end of its last
// key line (where a new key goes) and where the next section begins.
struct SectionSpan
{
    qsizetype firstLine = 0;
    qsizetype afterLastKey = 0;
    bool lastKeyHasBreak = true;
};

std::optional<SectionSpan> findSection(const QByteArray &bytes, const Form &form,
                                       const QString &section)
{
    qsizetype pos = form.start;
    while (pos < bytes.size()) {
        const Line line = lineAt(bytes, form, pos);
        pos = line.next;
        const auto name =
            sectionName(QByteArrayView(bytes).sliced(line.begin, line.end - line.begin));
        if (!name || !sameName(*name, section))
            continue;
        SectionSpan span{line.next, line.next, line.hasBreak};
        while (pos < bytes.size()) {
            const Line inner = lineAt(bytes, form, pos);
            const QByteArrayView content =
                QByteArrayView(bytes).sliced(inner.begin, inner.end - inner.begin);
            if (sectionName(content))
                break;
            if (!trimBlanks(content).isEmpty()) {
                span.afterLastKey = inner.next;
                span.lastKeyHasBreak = inner.hasBreak;
            }
            pos = inner.next;
        }
        return span;
    }
    return std::nullopt;
}

// The first line of the section, from span.firstLine on, whose key matches; the position of
// its value and the end of the value.
struct KeyLine
{
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;
};

std::optional<KeyLine> findKey(const QByteArray &bytes, const Form &form, const SectionSpan &span,
                               const QString &key)
{
    qsizetype pos = span.firstLine;
    while (pos < bytes.size()) {
        const Line line = lineAt(bytes, form, pos);
        pos = line.next;
        const QByteArrayView content =
            QByteArrayView(bytes).sliced(line.begin, line.end - line.begin);
        if (sectionName(content))
            break;
        const qsizetype eq = content.indexOf('=');
        if (eq < 0 || !sameName(content.first(eq), key))
            continue;
        return KeyLine{line.begin + eq + 1, line.end};
    }
    return std::nullopt;
}

bool hasLineBreak(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r');
}

} // namespace

std::optional<QByteArray> IniText::value(const QString &section, const QString &key) const
{
    const Form form = formOf(m_bytes);
    const auto span = findSection(m_bytes, form, section);
    if (!span)
        return std::nullopt;
    const auto line = findKey(m_bytes, form, *span, key);
    if (!line)
        return std::nullopt;
    return m_bytes.mid(line->valueBegin, line->valueEnd - line->valueBegin);
}

bool IniText::canStore(const QString &section, const QString &key, const QByteArray &value)
{
    const QByteArray s = cp1250::encode(section);
    const QByteArray k = cp1250::encode(key);
    return !trimBlanks(s).isEmpty() && !trimBlanks(k).isEmpty() && !hasLineBreak(s) &&
           !hasLineBreak(k) && !hasLineBreak(value) && !s.contains(']') && !k.contains('=') &&
           !trimBlanks(k).startsWith('[');
}

bool IniText::isSettingsText() const
{
    const Form form = formOf(m_bytes);
    bool inSection = false;
    bool anything = false;
    for (qsizetype pos = form.start; pos < m_bytes.size();) {
        const Line line = lineAt(m_bytes, form, pos);
        pos = line.next;
        const QByteArrayView content =
            trimBlanks(QByteArrayView(m_bytes).sliced(line.begin, line.end - line.begin));
        if (content.isEmpty() || content.startsWith(';'))
            continue;
        anything = true;
        if (content.startsWith('[')) {
            if (!content.contains(']'))
                return false;
            inSection = true;
            continue;
        }
        const qsizetype eq = content.indexOf('=');
        if (!inSection || eq <= 0 || trimBlanks(content.first(eq)).isEmpty())
            return false;
    }
    return anything;
}

bool IniText::setValue(const QString &section, const QString &key, const QByteArray &value)
{
    if (!canStore(section, key, value))
        return false;
    const Form form = formOf(m_bytes);
    const QByteArray &br = form.lineBreak;
    const QByteArray keyLine = cp1250::encode(key) + '=' + value;
    // Ends the last line of the file; a CR there that ends the file only needs its LF.
    const auto breakAt = [&](qsizetype at) {
        return !form.crOnly && at > form.start && m_bytes[at - 1] == '\r' ? QByteArray("\n") : br;
    };
    const auto span = findSection(m_bytes, form, section);
    if (!span) {
        if (m_bytes.size() > form.start && !m_bytes.endsWith(br.back()))
            m_bytes += breakAt(m_bytes.size());
        m_bytes += '[' + cp1250::encode(section) + ']' + br + keyLine + br;
        return true;
    }
    if (const auto line = findKey(m_bytes, form, *span, key)) {
        m_bytes.replace(line->valueBegin, line->valueEnd - line->valueBegin, value);
        return true;
    }
    if (span->lastKeyHasBreak)
        m_bytes.insert(span->afterLastKey, keyLine + br);
    else
        m_bytes.insert(span->afterLastKey, breakAt(span->afterLastKey) + keyLine);
    return true;
}

} // namespace core
