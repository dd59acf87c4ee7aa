#include "BackupFixture.h"

#include "backup/Archive.h"
#include "engine/dbf/Cp1250.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

using namespace backupfixture;

namespace {

class ArchiveFormat : public TempFolder
{
};

// Inflates the stream at the start of bytes; returns the content and how many bytes the
// stream took, or -1 when it does not end.
std::pair<QByteArray, qsizetype> inflateAt(const QByteArray &bytes)
{
    // Zeroed, because inflateInit reads the allocator and input fields: null allocators make zlib
    // use its own.
    z_stream zs{};
    inflateInit(&zs);
    // Without ZLIB_CONST next_in is a pointer to non-const bytes; inflate only reads through it.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    QByteArray out;
    char buffer[4096];
    int status = Z_OK;
    // The whole input is handed over at once, so the passes only drain the output, 4096 bytes at a
    // time: 10000 bytes of content come out as 4096, 4096 and 1808. A stream that is cut short
    // ends the loop too, since inflate reports Z_BUF_ERROR once it can make no more progress.
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        status = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - zs.avail_out));
    }
    // What inflate left unread lies after the stream's check value, so entries that follow are not
    // counted as part of this stream.
    const qsizetype used = bytes.size() - zs.avail_in;
    inflateEnd(&zs);
    return {out, status == Z_STREAM_END ? used : -1};
}

TEST_F(ArchiveFormat, OneFileFolderGivesTheDocumentedBytes)
{
    const QString data = folder("Data");
    const QByteArray content = text(70000, 1);
    writeFile(data + "/Cerere.rtf", content);
    QStringList files;
    ASSERT_TRUE(backup::IncarcaFisiere(data, &files));
    const QString target = root() + "/one.slr";
    backup::CompressFiles(files, target);

    const QByteArray archive = readFile(target);
    // The header takes 22 bytes: the count at 0, the name length at 4, the ten letters of the name
    // from 8 to 17 and the size at 18. The stream starts at 22, and there must be something of it
    // for the checks below to read.
    ASSERT_GT(archive.size(), 22);
    EXPECT_EQ(archive.left(4), le32(1));
    EXPECT_EQ(archive.mid(4, 4), le32(10));
    EXPECT_EQ(archive.mid(8, 10), QByteArray("Cerere.rtf"));
    EXPECT_EQ(archive.mid(18, 4), le32(70000));
    const QByteArray stream = archive.mid(22);
    const auto [inflated, used] = inflateAt(stream);
    EXPECT_EQ(used, stream.size()) << "the stream must end the file";
    EXPECT_EQ(inflated, content);
    // Level 9 with the default window and memory: the same bytes as a one-shot compress2.
    EXPECT_EQ(stream, zlibStream(content));
}

TEST_F(ArchiveFormat, RoundTripKeepsNamesAndBytesAndDropsEmptyFiles)
{
    const QString data = folder("Data");
    const QString accented = cp1250::decode("Situa\xfeie \xe3\xee\xe2\xba.txt");
    const QList<std::pair<QString, QByteArray>> files = {
        {"Acte.dbf", text(300000, 2)},         {accented, text(5000, 3)},
        {".ascuns", noise(1000, 4)},           {"chunk.bin", noise(256 * 1024, 5)},
        {"big.bin", noise(512 * 1024 + 1, 6)}, {"a", "x"},
    };
    for (const auto &[name, bytes] : files)
        writeFile(data + "/" + name, bytes);
    writeFile(data + "/Gol.txt", {});
    QDir(data).mkdir("Sub");
    writeFile(data + "/Sub/nested.txt", "not stored");

    QStringList listed;
    ASSERT_TRUE(backup::IncarcaFisiere(data, &listed));
    const QString target = root() + "/all.slr";
    QList<int> positions;
    int maximum = 0;
    core::Progress progress;
    progress.setMaximum = [&](int m) { maximum = m; };
    progress.setPosition = [&](int p) { positions.append(p); };
    backup::CompressFiles(listed, target, progress);
    EXPECT_EQ(maximum, 6);
    EXPECT_EQ(positions, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(readFile(target).contains("Situa\xfeie \xe3\xee\xe2\xba.txt"))
        << "names are stored in code page 1250";

    const QString restored = folder("Restored");
    EXPECT_TRUE(backup::DecompressFiles(target, restored));
    QStringList expectedNames;
    for (const auto &[name, bytes] : files) {
        expectedNames.append(name);
        EXPECT_EQ(readFile(restored + "/" + name), bytes) << name.toStdString();
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(tree(restored), expectedNames);
}

TEST_F(ArchiveFormat, ReaderAcceptsArchivesOfAnotherWriter)
{
    // Streams from a one-shot compress2, laid end to end: the reader must find each end.
    const QByteArray first = text(1000, 7);
    const QByteArray second = noise(300000, 8);
    const QString archive = root() + "/other.slr";
    writeFile(archive, le32(2) + entry("Unitati.dbf", first) + entry("CIM.dbf", second));
    const QString target = folder("Target");
    EXPECT_TRUE(backup::DecompressFiles(archive, target));
    EXPECT_EQ(readFile(target + "/Unitati.dbf"), first);
    EXPECT_EQ(readFile(target + "/CIM.dbf"), second);
}

// The entries of an archive read with plain zlib, independently of the reader under test:
// name, stated size and the stream as stored.
struct Stored
{
    QByteArray name;
    qint32 size = 0;
    QByteArray stream;
};

// The lengths are read without bounds checks, so this is for archives that CompressFiles has just
// written, not for damaged ones.
QList<Stored> parse(const QByteArray &archive)
{
    QList<Stored> entries;
    const qint32 count = qFromLittleEndian<qint32>(archive.constData());
    qsizetype at = 4;
    for (qint32 i = 0; i < count; ++i) {
        Stored stored;
        const qint32 nameLength = qFromLittleEndian<qint32>(archive.constData() + at);
        stored.name = archive.mid(at + 4, nameLength);
        stored.size = qFromLittleEndian<qint32>(archive.constData() + at + 4 + nameLength);
        // Steps over the two four-byte fields and the name. For a name of 11 letters the size is
        // at 15 and the stream at 19, counted from the entry's start.
        at += 8 + nameLength;
        const auto [content, used] = inflateAt(archive.mid(at));
        EXPECT_GT(used, 0) << stored.name.constData();
        EXPECT_EQ(content.size(), stored.size) << stored.name.constData();
        stored.stream = archive.mid(at, used);
        at += used;
        entries.append(stored);
    }
    // Ending exactly here shows that the streams lie end to end and that nothing follows the last
    // one.
    EXPECT_EQ(at, archive.size());
    return entries;
}

// Fixed-width records as a table file holds them: names, personal numbers, dates, amounts.
QByteArray records(int length, int seed)
{
    static const char *const names[] = {"POPESCU ION", "IONESCU MARIA", "STAN ELENA",
                                        "DUMITRU VASILE", "CONSTANTIN ANA"};
    QRandomGenerator random(static_cast<quint32>(seed));
    QByteArray out;
    out.reserve(length);
    while (out.size() < length) {
        // A row is 59 bytes wide whatever the random values: a space, the name padded to 30, a
        // number of 7 digits, a date of 8, the amount padded to 12 and one letter. Days stop at
        // 28, as the upper bound is left out, so the date exists in any month.
        out.append(QStringLiteral(" %1%2%3%4%5")
                       .arg(QLatin1String(names[random.bounded(5)]), -30)
                       .arg(random.bounded(1000000, 9999999))
                       .arg(QStringLiteral("2024%1%2")
                                .arg(random.bounded(1, 13), 2, 10, QLatin1Char('0'))
                                .arg(random.bounded(1, 29), 2, 10, QLatin1Char('0')))
                       .arg(random.bounded(100000), 12)
                       .arg(random.bounded(2) ? "T" : "F")
                       .toLatin1());
    }
    // Rows are added whole, so the last one may be cut: a length of 100 takes two rows, 118 bytes,
    // and drops 18.
    out.truncate(length);
    return out;
}

// 1 MiB blocks of records and of bytes that do not compress, by turns.
QByteArray mixed(int length, int seed)
{
    QByteArray out;
    // Even blocks hold records and odd ones noise, each with its own seed so that blocks do not
    // repeat one another. A length of 20000000 makes 20 blocks, the last of them cut after 77056
    // bytes.
    for (int block = 0; out.size() < length; ++block)
        out += block % 2 ? noise(1 << 20, seed + block) : records(1 << 20, seed + block);
    out.truncate(length);
    return out;
}

// Runs a Python program over pairs of files (argv[1::2] read, argv[2::2] written) and returns
// what it wrote.
QList<QByteArray> python(const char *program, const QStringList &inputs, const QString &outFolder)
{
    QStringList arguments{"-c", program};
    QStringList outputs;
    for (const QString &input : inputs) {
        outputs.append(outFolder + "/" + QFileInfo(input).fileName() + ".out");
        // Under -c the program sees "-c" as argv[0], so the inputs fall on the odd places and the
        // outputs on the even ones. Outputs are named after the input's file name alone, so the
        // inputs of one call need different names.
        arguments << input << outputs.last();
    }
    QProcess process;
    process.start(VEMORA_PYTHON, arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    QList<QByteArray> results;
    // An output that was not written reads as empty, so the results stay in step with the inputs
    // even when Python failed.
    for (const QString &output : outputs)
        results.append(readFile(output));
    return results;
}

const char *const kPythonCompress = "import sys, zlib\n"
                                    "for src, dst in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                                    "    data = open(src, 'rb').read()\n"
                                    "    open(dst, 'wb').write(zlib.compress(data, 9))\n";
const char *const kPythonDecompress = "import sys, zlib\n"
                                      "for src, dst in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                                      "    data = open(src, 'rb').read()\n"
                                      "    open(dst, 'wb').write(zlib.decompress(data))\n";

TEST_F(ArchiveFormat, StreamsAreLevelNineSizedAndDoNotDependOnTheThreads)
{
    // Sizes around the block length (512 KiB) and the window before each block (32 KiB).
    const QList<std::pair<QByteArray, QByteArray>> files = {
        {"a-empty.txt", {}},
        {"b-one-byte.txt", "x"},
        {"c-one-block.dbf", records(512 * 1024, 1)},
        {"d-block-and-a-byte.dbf", records(512 * 1024 + 1, 2)},
        {"e-one-mib.dbf", records(1 << 20, 3)},
        {"f-table.dbf", records(4000000, 4)},
        {"g-mixed.bin", mixed(20000000, 5)},
        {"h-repeats.txt", QByteArray(3000000, 'a')},
    };
    const QString data = folder("Data");
    QStringList paths;
    for (const auto &[name, bytes] : files) {
        writeFile(data + "/" + name, bytes);
        paths.append(data + "/" + name);
    }

    QByteArray first;
    // The archive made with one thread is the reference; those made with 3 and 8 must match it
    // byte for byte.
    for (const int threads : {1, 3, 8}) {
        const QString target = root() + QStringLiteral("/t%1.slr").arg(threads);
        backup::CompressFiles(paths, target, {}, threads);
        const QByteArray archive = readFile(target);
        if (first.isEmpty())
            first = archive;
        EXPECT_TRUE(archive == first) << threads << " threads";
    }

    const QList<Stored> stored = parse(first);
    // Stops here on a mismatch, because the loop below pairs stored[i] with files[i + 1].
    ASSERT_EQ(stored.size(), files.size() - 1) << "the empty file is not stored";
    const QString streams = folder("Streams");
    QStringList streamFiles;
    for (const Stored &entry : stored) {
        streamFiles.append(streams + "/" + QString::fromLatin1(entry.name));
        writeFile(streamFiles.last(), entry.stream);
    }
    const QList<QByteArray> unpacked = python(kPythonDecompress, streamFiles, folder("Unpacked"));
    // The empty file comes first in paths; leaving it out lines these results up with the stored
    // entries.
    const QList<QByteArray> onePass = python(kPythonCompress, paths.mid(1), folder("OnePass"));
    ASSERT_EQ(unpacked.size(), stored.size());
    ASSERT_EQ(onePass.size(), stored.size());
    qsizetype ours = 0;
    qsizetype single = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto &[name, bytes] = files[i + 1];
        SCOPED_TRACE(name.constData());
        EXPECT_EQ(stored[i].name, name);
        EXPECT_EQ(stored[i].size, bytes.size());
        EXPECT_TRUE(inflateAt(stored[i].stream).first == bytes) << "zlib's inflate";
        EXPECT_TRUE(unpacked[i] == bytes) << "python's zlib.decompress";
        // An empty result means Python wrote nothing, and the size limit below would then be 0 and
        // say nothing about our stream.
        ASSERT_FALSE(onePass[i].isEmpty());
        ours += stored[i].stream.size();
        single += onePass[i].size();
        // Tables, what archives mostly hold; a few kilobytes of repeats may lose a few percent.
        if (name.endsWith(".dbf")) {
            // At most one percent larger than a single pass: where that gives 250000 bytes, up to
            // 252500 are accepted. Blocks compressed apart cost a little, and this bounds the cost
            // for each table.
            EXPECT_LE(stored[i].stream.size(), onePass[i].size() + onePass[i].size() / 100)
                << "one pass at level 9: " << onePass[i].size() << " bytes";
        }
    }
    // The sum takes in the repeats as well, whose few kilobytes hardly count beside the megabytes
    // of noise in the mixed file.
    EXPECT_LE(ours, single + single / 100) << "one pass at level 9: " << single << " bytes";
}

struct Damage
{
    // Goes into the trace and into the sandbox folder's name, so it must differ between cases and
    // hold no slash. A repeated text would find the files of the earlier case.
    const char *what;
    QByteArray bytes;
};

// A valid first entry, so that "stops at the failed entry" is visible, then the damage.
QList<Damage> damagedArchives()
{
    const QByteArray good = entry("Bun.txt", "primul fisier");
    const QByteArray content = text(20000, 9);
    const QByteArray stream = zlibStream(content);
    const QByteArray second = entry("Acte.dbf", content);
    const QByteArray whole = le32(2) + good + second;
    QByteArray flipped = stream;
    // The stream keeps its length, so the header fields still fit and only the compressed data is
    // wrong.
    flipped[stream.size() / 2] = static_cast<char>(flipped[stream.size() / 2] ^ 0x55);
    QByteArray badCheck = stream;
    // The last byte belongs to the Adler-32 value that closes a zlib stream. The content still
    // inflates in full, so only comparing the check value can show this damage.
    badCheck[stream.size() - 1] = static_cast<char>(badCheck[stream.size() - 1] ^ 1);
    // Where the second entry starts. Its header is 16 bytes: 4 for the name length, 8 for
    // "Acte.dbf" and 4 for the size. So a cut at +2 falls in the name length, at +6 after "Ac", at
    // +14 in the middle of the size, and past +16 in the stream.
    const qsizetype secondAt = 4 + good.size();
    return {
        {"empty file", {}},
        {"count cut", le32(2).left(3)},
        {"count 0", le32(0) + good},
        {"count negative", le32(-1) + good},
        {"count above the entries", le32(2) + good},
        {"cut in the name length", whole.left(secondAt + 2)},
        {"cut in the name", whole.left(secondAt + 6)},
        {"cut in the size", whole.left(secondAt + 4 + 8 + 2)},
        {"cut in the stream", whole.left(secondAt + 16 + stream.size() / 2)},
        {"cut before the check", whole.left(whole.size() - 1)},
        {"damaged stream", le32(2) + good + entry("Acte.dbf", content.size(), flipped)},
        {"damaged check value", le32(2) + good + entry("Acte.dbf", content.size(), badCheck)},
        {"stream shorter than its size",
         le32(2) + good + entry("Acte.dbf", content.size() + 1, stream)},
        {"stream longer than its size",
         le32(2) + good + entry("Acte.dbf", content.size() - 1, stream)},
        {"size negative", le32(2) + good + entry("Acte.dbf", -5, stream)},
        {"name length 0", le32(2) + good + le32(0) + le32(5) + zlibStream("abcde")},
        {"name length negative", le32(2) + good + le32(-3) + "abc" + le32(1) + zlibStream("a")},
        {"name length past the end", le32(2) + good + le32(1000) + "Acte.dbf"},
        {"name with backslashes", le32(2) + good + entry("..\\Acte.dbf", content)},
        {"name with a slash", le32(2) + good + entry("a/b", content)},
        {"name going up", le32(2) + good + entry("../Acte.dbf", content)},
        {"name with a colon", le32(2) + good + entry("c:x", content)},
        {"name dot", le32(2) + good + entry(".", content)},
        {"name dot dot", le32(2) + good + entry("..", content)},
        {"name with a zero byte", le32(2) + good + entry(QByteArray("Acte\0.dbf", 9), content)},
        {"name too long", le32(2) + good + entry(QByteArray(300, 'a'), content)},
    };
}

TEST_F(ArchiveFormat, DamagedArchivesFailWithoutWritingOutside)
{
    for (const Damage &damage : damagedArchives()) {
        SCOPED_TRACE(damage.what);
        const QString sandbox = folder(QStringLiteral("sandbox-%1").arg(damage.what));
        const QString target = sandbox + "/Target";
        QDir().mkpath(target);
        const QString archive = root() + "/damaged.slr";
        writeFile(archive, damage.bytes);

        EXPECT_FALSE(backup::DecompressFiles(archive, target));

        // Entries before the failed one stay; the failed one leaves nothing, not even a part.
        const bool firstStays = damage.bytes.size() > 4 && damage.bytes.left(4) == le32(2);
        const QStringList expected =
            firstStays ? QStringList{"Target", "Target/Bun.txt"} : QStringList{"Target"};
        EXPECT_EQ(tree(sandbox), expected);
        if (firstStays) {
            EXPECT_EQ(readFile(target + "/Bun.txt"), QByteArray("primul fisier"));
        }
    }
}

TEST_F(ArchiveFormat, MissingArchiveFails)
{
    EXPECT_FALSE(backup::DecompressFiles(root() + "/absent.slr", folder("Target")));
    EXPECT_FALSE(backup::DecompressFiles(folder("NotAFile"), folder("Target")));
}

TEST_F(ArchiveFormat, EntryReplacesALinkInsteadOfWritingThroughIt)
{
    const QString outside = root() + "/outside.txt";
    writeFile(outside, "keep");
    const QString target = folder("Target");
    ASSERT_TRUE(QFile::link(outside, target + "/Acte.dbf"));
    const QString archive = root() + "/a.slr";
    writeFile(archive, le32(1) + entry("Acte.dbf", "from the archive"));
    EXPECT_TRUE(backup::DecompressFiles(archive, target));
    EXPECT_EQ(readFile(outside), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(target + "/Acte.dbf").isSymLink());
    EXPECT_EQ(readFile(target + "/Acte.dbf"), QByteArray("from the archive"));
}

} // namespace
