#include "backup/ArchiveNames.h"

#include "engine/dbf/Cp1250.h"

#include <QFile>
#include <QFileInfo>

namespace backup {
namespace {

QString sameButForCase(const QString &earlier)
{
    return QStringLiteral("difera doar prin litere mari si mici de al fisierului ") + earlier;
}

} // namespace

QString nameProblem(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("nu este numele unui fisier");
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':')
            return QStringLiteral("contine '") + c + u'\'';
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("contine un caracter de control");
    }
    // encode writes '?' for what the code page lacks; such a name would come back changed.
    // (s and t with comma below come back with the cedilla the program stores them with.)
    if (cp1250::encode(name).count('?') != name.count(u'?'))
        return QStringLiteral("contine litere care nu pot fi pastrate in salvare");
    if (QFile::encodeName(name).size() > kMaxNameBytes)
        return QStringLiteral("este prea lung");
    return {};
}

QStringList leaveOutUnstorable(QStringList &paths)
{
    QStringList messages;
    QHash<QString, QString> byFolded;
    QStringList kept;
    for (const QString &path : std::as_const(paths)) {
        const QString name = QFileInfo(path).fileName();
        QString problem = nameProblem(name);
        if (problem.isEmpty()) {
            const auto earlier = byFolded.constFind(name.toCaseFolded());
            if (earlier != byFolded.cend())
                problem = sameButForCase(*earlier);
        }
        if (!problem.isEmpty()) {
            messages.append(QStringLiteral("Fisierul ") + name +
                            QStringLiteral(" nu a fost salvat: numele lui ") + problem);
            continue;
        }
        byFolded.insert(name.toCaseFolded(), name);
        kept.append(path);
    }
    paths = kept;
    return messages;
}

QString ArchiveNameSet::add(const QString &name)
{
    const QString folded = name.toCaseFolded();
    const auto earlier = m_byFolded.constFind(folded);
    if (earlier == m_byFolded.cend()) {
        m_byFolded.insert(folded, name);
        return {};
    }
    return QStringLiteral("Salvarea contine fisierele ") + *earlier + QStringLiteral(" si ") +
           name + QStringLiteral(", ale caror nume difera doar prin litere mari si mici.");
}

} // namespace backup
