#pragma once

#include "engine/dbf/DbfHeader.h"
#include "engine/dbf/FileStamp.h"
#include "engine/dbf/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace engine {

// MAX and MIN of a table's numeric and date columns, kept for the user between sessions in
// the program's private cache folder, never beside the tables (a shared folder is read by
// other users and other programs). They go with the stamp of the file they were worked out
// from and are trusted as a picture of the file would be (FileStamp), so that a start-up
// re-seeding its counters reads no table. A missing, damaged or foreign file is no entry,
// and failing to keep one is no error: the values are worked out again from the table.
struct KeptExtremes
{
    struct Extreme
    {
        FieldDef field; // as the table declares it
        bool largest = false;
        double value = 0; // dates as day numbers; NaN when no live record has a value
    };

    FileStamp stamp;
    std::vector<Extreme> extremes;

    const Extreme *find(const QByteArray &column, bool largest) const;
    // These extremes with those of other, of the same file state, that they lack.
    void addFrom(const KeptExtremes &other);
    // The extremes after a writer of ours changed records of the table they were worked out
    // from: for each record written, its bytes before (empty for an append) and after. An
    // extreme that may have been taken away with no value known to stand in its place is
    // dropped. The stamp is left to the caller.
    KeptExtremes
    afterChanges(const DbfHeader &header,
                 const std::vector<std::pair<QByteArrayView, QByteArrayView>> &changes) const;

    static std::optional<KeptExtremes> load(const QString &tablePath);
    static void keep(const QString &tablePath, const KeptExtremes &kept) noexcept;
    // The user's private cache folder for them; empty when the user has none.
    static QString folder();
};

// The value of field f of a record as extremes compare it: dates as day numbers, NaN for
// Null and for fields that are neither numbers nor dates.
double extremeValueOf(const FieldDef &f, const char *fieldBytes);
// Whether v beats best as the largest (or smallest) value; nothing beats with NaN.
bool beats(double v, double best, bool largest);

} // namespace engine
