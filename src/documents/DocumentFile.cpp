#include "documents/DocumentFile.h"

#include "documents/RtfText.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/OutputTarget.h"

#include <fcntl.h>
#include <stdexcept>

namespace documents {

QByteArray fillDocument(const QByteArray &rtfTemplate, const QList<Pair> &pairs)
{
    QList<Replacement> replacements;
    replacements.reserve(pairs.size());
    for (const Pair &pair : pairs)
        replacements.append(
            {pair.key.toLatin1(), pair.rtf ? pair.value.toLatin1() : rtfEscape(pair.value)});
    return fillPlaceholders(rtfTemplate, replacements);
}

void writeDocument(const QString &templatePath, const QList<Pair> &pairs,
                   const QString &destination)
{
    // Before the template is read: a document over it would replace what it is made from.
    files::refuseOutput(destination, {}, {templatePath});
    const std::string shown = templatePath.toStdString();
    QByteArray rtf;
    try {
        // A regular file only: a pipe under a template's name would never end.
        const files::File file = files::File::openRegular(templatePath, O_RDONLY);
        if (!file.isOpen())
            throw std::runtime_error("Nu gasesc modelul " + shown + "!");
        rtf = file.readAll();
    } catch (const files::FileError &) {
        throw std::runtime_error("Nu pot citi modelul " + shown + "!");
    }
    if (rtf.isEmpty())
        throw std::runtime_error("Modelul " + shown + " este gol!");
    files::replaceFile(destination, fillDocument(rtf, pairs), files::Permissions::Private);
}

} // namespace documents
