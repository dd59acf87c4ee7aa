/*
 * Fills a template in two steps that each read it afresh. Prepare shows that the template can be
 * read and the destination written by leaving the header there, and AddPair then collects the
 * pairs. WriteDest replaces that header with the whole filled document. Read and write errors
 * travel as exceptions, which Prepare turns into false and WriteDest lets through.
 */
#include "documents/RtfFiller.h"

#include "files/Files.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace documents {

namespace {

// The template's opening lines, up to the first one holding "\pard"; of that line the part
// before it, when not blank. A template without "\pard" is copied whole.
QByteArray header(const QByteArray &rtf)
{
    QByteArray out;
    qsizetype start = 0;
    while (start < rtf.size()) {
        qsizetype end = rtf.indexOf('\n', start);
        // end lies one past the newline, so each copied line keeps its line end; a last line
        // without one runs to the end of the data.
        end = end < 0 ? rtf.size() : end + 1;
        const QByteArray line = rtf.mid(start, end - start);
        const qsizetype pard = line.indexOf("\\pard");
        if (pard >= 0) {
            const QByteArray before = line.left(pard).trimmed();
            if (!before.isEmpty())
                out += before + '\n';
            break;
        }
        out += line;
        start = end;
    }
    return out;
}

QByteArray readTemplate(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Nu gasesc modelul " + path.toStdString() + "!");
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so only error() tells a partly read
    // template from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Nu pot citi modelul " + path.toStdString() + "!");
    return bytes;
}

// Documents hold personal data: their user's alone.
void writeDocument(const QString &path, const QByteArray &bytes)
{
    files::replaceFile(path, bytes, files::Permissions::Private);
}

} // namespace

bool RtfFiller::Prepare()
{
    QByteArray rtf;
    try {
        rtf = readTemplate(RTFSursa);
    } catch (const std::exception &) {
        return false;
    }
    if (rtf.isEmpty())
        return false;
    try {
        writeDocument(RTFDest, header(rtf));
    } catch (const std::exception &) {
        return false;
    }
    m_pairs.clear();
    return true;
}

void RtfFiller::AddPair(const QString &key, const QString &value)
{
    // The key becomes bytes because it is compared with the raw bytes of the template. The value
    // is escaped here, once, since WriteDest inserts it as it stands.
    m_pairs.append({key.toLatin1(), rtfEscape(value)});
}

void RtfFiller::WriteDest()
{
    const QByteArray rtf = readTemplate(RTFSursa);
    if (rtf.isEmpty())
        throw std::runtime_error("Modelul " + RTFSursa.toStdString() + " este gol!");
    writeDocument(RTFDest, fillPlaceholders(rtf, m_pairs));
}

} // namespace documents
