// libFuzzer target: any bytes given to the archive reader stay inside the target folder and
// leave no partial file behind.
#include "backup/Archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir root;
    if (!root.isValid())
        std::abort();
    const QString archive = root.path() + QStringLiteral("/input.slr");
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size))
            std::abort();
    }
    const QString sandbox = root.path() + QStringLiteral("/Sandbox");
    const QString target = sandbox + QStringLiteral("/Target");
    QDir().mkpath(target);

    (void)backup::DecompressFiles(archive, target); // any outcome; only what it wrote counts

    QDirIterator it(sandbox, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(sandbox).relativeFilePath(it.next());
        const bool bareEntry = name.startsWith(QStringLiteral("Target/")) &&
                               name.count(QLatin1Char('/')) == 1 &&
                               !name.startsWith(QStringLiteral("Target/.part-")) &&
                               it.fileInfo().isFile() && !it.fileInfo().isSymLink();
        if (name != QStringLiteral("Target") && !bareEntry) {
            std::fprintf(stderr, "unexpected entry: %s\n", qPrintable(name));
            std::abort();
        }
    }
    if (QDir(root.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .size() != 2)
        std::abort();
    return 0;
}
