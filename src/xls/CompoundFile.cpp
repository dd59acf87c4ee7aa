/*
 * Loads an OLE2 compound file into a tree of CompoundEntry values and writes such a tree out
 * again, using libgsf for the container format. fromBytes walks the storages recursively and
 * copies names, class ids and stream data, so the tree needs neither the library's objects nor the
 * input bytes afterwards. Streams directly under the root can be looked up or replaced in between,
 * and toBytes then builds a new container from the tree. Damaged input throws Malformed, while
 * failed writes throw runtime_error.
 */
#include "xls/CompoundFile.h"

#include "xls/Malformed.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace xls {
namespace {

// Gives up one GObject reference when a GPtr goes out of scope, also when an exception unwinds.
struct GObjectUnref
{
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <class T> using GPtr = std::unique_ptr<T, GObjectUnref>;

void ignoreMessage(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

// The container library reports each damage it meets on stderr as well as failing; the
// failure is what we act on.
void initOnce()
{
    // Both entry points call this, possibly from several threads; call_once lets one of them do
    // the setup while the others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        for (const char *domain : {static_cast<const char *>(nullptr), "libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR),
                              ignoreMessage, nullptr);
    });
}

constexpr int maxDepth = 32;

// Bytes of all streams together may not exceed the file: a chain that reuses sectors (a loop
// the container library followed) shows up here as more data than the file holds.
struct ReadBudget
{
    // For a file of 10000 bytes, streams of 6000 and 4000 use up the budget, and one more byte
    // throws.
    qint64 left;
    void take(qint64 n)
    {
        if (n < 0 || n > left)
            throw Malformed("streams larger than the file");
        left -= n;
    }
};

// Fills into.children in directory order, going down into storages. The budget is shared by the
// whole walk, while depth counts the nesting and bounds the recursion on a hostile or looping
// directory.
void readChildren(GsfInfile *dir, CompoundEntry &into, ReadBudget &budget, int depth)
{
    if (depth > maxDepth)
        throw Malformed("storages nested too deep");
    const int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        GPtr<GsfInput> child(gsf_infile_child_by_index(dir, i));
        const char *name = gsf_infile_name_by_index(dir, i);
        if (!child || !name)
            throw Malformed("unreadable directory entry");
        CompoundEntry entry;
        entry.name = QByteArray(name);
        // The library may hand out a stream as a GsfInfile as well, so the type alone does not
        // tell a storage. A child count of -1 marks a stream, while an empty storage gives 0.
        GsfInfile *asDir = GSF_IS_INFILE(child.get()) ? GSF_INFILE(child.get()) : nullptr;
        if (asDir && gsf_infile_num_children(asDir) >= 0) {
            entry.storage = true;
            guint8 clsid[16];
            if (GSF_IS_INFILE_MSOLE(asDir) &&
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(asDir), clsid))
                entry.classId = QByteArray(reinterpret_cast<const char *>(clsid), 16);
            readChildren(asDir, entry, budget, depth + 1);
        } else {
            const gsf_off_t size = gsf_input_size(child.get());
            // The size comes from the directory entry, so it is charged before the buffer is
            // resized; a false huge size throws instead of asking for that much memory.
            budget.take(size);
            entry.data.resize(qsizetype(size));
            // An empty stream is not read, so a null result here means a failed read.
            if (size > 0 &&
                !gsf_input_read(child.get(), size, reinterpret_cast<guint8 *>(entry.data.data())))
                throw Malformed("stream shorter than its directory entry");
        }
        into.children.push_back(std::move(entry));
    }
}

// Mirrors readChildren: entries are created in tree order, and a storage's children are written
// before the storage itself is closed.
void writeChildren(GsfOutfile *dir, const CompoundEntry &from)
{
    for (const CompoundEntry &entry : from.children) {
        GPtr<GsfOutput> child(
            gsf_outfile_new_child(dir, entry.name.constData(), entry.storage ? TRUE : FALSE));
        if (!child)
            throw std::runtime_error("compound file entry not created");
        if (entry.storage) {
            // A class id of another length, such as the empty one of an unknown class, is left
            // out, because the library reads 16 bytes from the pointer.
            if (entry.classId.size() == 16)
                gsf_outfile_msole_set_class_id(
                    GSF_OUTFILE_MSOLE(child.get()),
                    reinterpret_cast<const guint8 *>(entry.classId.constData()));
            writeChildren(GSF_OUTFILE(child.get()), entry);
        } else if (!entry.data.isEmpty() &&
                   !gsf_output_write(child.get(), size_t(entry.data.size()),
                                     reinterpret_cast<const guint8 *>(entry.data.constData()))) {
            throw std::runtime_error("compound file stream not written");
        }
        gsf_output_close(child.get());
    }
}

} // namespace

CompoundFile CompoundFile::fromBytes(const QByteArray &bytes)
{
    initOnce();
    // FALSE leaves the buffer with bytes: the library reads it in place and does not free it. This
    // holds because input and ole are gone when the function returns.
    GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()),
                                              bytes.size(), FALSE));
    GError *error = nullptr;
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    // The library's error is freed unread; the null result below decides the failure.
    if (error)
        g_error_free(error);
    if (!ole)
        throw Malformed("not a compound file");
    CompoundFile file;
    guint8 clsid[16];
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), clsid))
        file.m_root.classId = QByteArray(reinterpret_cast<const char *>(clsid), 16);
    ReadBudget budget{bytes.size()};
    readChildren(ole.get(), file.m_root, budget, 0);
    return file;
}

QByteArray CompoundFile::toBytes() const
{
    initOnce();
    GPtr<GsfOutput> sink(gsf_output_memory_new());
    {
        // Closing the container completes its output in the sink, so the size and bytes are taken
        // after this block.
        GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (m_root.classId.size() == 16)
            gsf_outfile_msole_set_class_id(
                GSF_OUTFILE_MSOLE(ole.get()),
                reinterpret_cast<const guint8 *>(m_root.classId.constData()));
        writeChildren(ole.get(), m_root);
        gsf_output_close(GSF_OUTPUT(ole.get()));
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8 *data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // Copies the bytes, since the sink owns its memory and releases it on return.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QByteArray *CompoundFile::rootStream(const QByteArray &name)
{
    // The pointer returned leads into m_root.children. Adding an entry through setRootStream may
    // move the vector's elements, so look the stream up again afterwards.
    for (CompoundEntry &entry : m_root.children)
        if (!entry.storage && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry.data;
    return nullptr;
}

const QByteArray *CompoundFile::rootStream(const QByteArray &name) const
{
    // Shares the lookup above, which changes nothing itself; the result becomes const again on
    // return.
    return const_cast<CompoundFile *>(this)->rootStream(name);
}

void CompoundFile::setRootStream(const QByteArray &name, const QByteArray &data)
{
    // A replaced stream keeps its place in the directory and the spelling of its name; a new one
    // goes to the end.
    if (QByteArray *existing = rootStream(name)) {
        *existing = data;
        return;
    }
    m_root.children.push_back(CompoundEntry{name, false, data, {}, {}});
}

} // namespace xls
