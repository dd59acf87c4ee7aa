#include "EmbeddedSource.h"

QByteArray EmbeddedSource(const QByteArray &bytes, const QByteArray &origin,
                          const QByteArray &space, const QByteArray &dataName,
                          const QByteArray &sizeName)
{
    QByteArray text =
        "// Written by " + origin + "; do not edit.\n#include <cstddef>\n\nnamespace " + space +
        " {\nextern const unsigned char " + dataName + "[];\nextern const std::size_t " + sizeName +
        ";\nconst std::size_t " + sizeName + " = " + QByteArray::number(bytes.size()) +
        ";\nalignas(8) const unsigned char " + dataName + "[] = {\n";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += QByteArray::number(quint8(bytes[i]));
        text += (i % 32 == 31) ? ",\n" : ",";
    }
    text += "};\n} // namespace " + space + '\n';
    return text;
}
