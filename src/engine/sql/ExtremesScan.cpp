/*
 * Answers a statement that asks only for whole-table MAX and MIN without reading the table into a
 * picture. It first tries values kept beside a file stamp; failing that, it makes one pass over
 * the records, keeps what it found under the stamp of that pass, and builds the result from it.
 * Both ways meet in a list of Wanted entries, one per selected item in select order. A null result
 * tells the caller to run the statement another way.
 */
#include "engine/sql/ExtremesScan.h"

#include "engine/dbf/KeptExtremes.h"
#include "engine/sql/FieldNumber.h"
#include "engine/sql/SqlCondition.h"

#include <cmath>

namespace engine::sql {

namespace {

struct Wanted
{
    // Index into the header's fields during a pass; stays -1 for kept values, which need no
    // record.
    int field = -1;
    bool largest = false;
    FieldDef def; // as the table declares it
    QByteArray shownAs;
    // NaN means no value found, so a table without live records ends as Null rather than 0.
    double best = std::nan("");
};

// Whether the statement reads nothing but whole-table MAX and MIN of its own columns.
bool asksExtremesOnly(const Select &select)
{
    // The extremes cover every live record of one table, so a filter or a join would make them the
    // wrong answer.
    if (!select.joins.empty() || select.where || select.items.empty())
        return false;
    for (const SelectItem &item : select.items) {
        if (item.kind != SelectItem::Max && item.kind != SelectItem::Min)
            return false;
        if (!item.column.qualifier.isEmpty() && item.column.qualifier != select.from.alias)
            return false;
    }
    return true;
}

QByteArray shownName(const SelectItem &item)
{
    return item.alias.isEmpty() ? item.column.name : item.alias;
}

// The columns asked for, as the table declares them; empty when one is not a numeric or
// date column (the ordinary run then reports what is wrong with it).
std::vector<Wanted> wantedOf(const Select &select, const DbfHeader &header)
{
    std::vector<Wanted> out;
    for (const SelectItem &item : select.items) {
        Wanted w;
        for (int f = 0; f < header.fields.size(); ++f) {
            if (header.fields[f].name == item.column.name)
                w.field = f;
        }
        // One unsuitable column empties the whole list, since the statement is answered here
        // entirely or not at all.
        if (w.field < 0 || !comparesAsNumber(header.fields[w.field].type))
            return {};
        w.largest = item.kind == SelectItem::Max;
        w.def = header.fields[w.field];
        w.shownAs = shownName(item);
        out.push_back(w);
    }
    return out;
}

// The kept values of every column asked for; empty when one is not kept.
std::vector<Wanted> wantedOf(const Select &select, const KeptExtremes &kept)
{
    std::vector<Wanted> out;
    for (const SelectItem &item : select.items) {
        const KeptExtremes::Extreme *e = kept.find(item.column.name, item.kind == SelectItem::Max);
        if (!e)
            return {};
        out.push_back({-1, e->largest, e->field, shownName(item), e->value});
    }
    return out;
}

std::shared_ptr<const ResultSet> resultOf(const std::vector<Wanted> &wanted)
{
    auto result = std::make_shared<ResultSet>();
    std::vector<Value> values;
    std::vector<ResultRows::ColumnSource> sources;
    for (const Wanted &w : wanted) {
        Value v;
        // Dates are compared as Julian day numbers and turned back only here: 2460375 becomes
        // 05.03.2024.
        if (!std::isnan(w.best))
            v = w.def.type == FieldType::Date ? Value::date(QDate::fromJulianDay(qint64(w.best)))
                                              : Value::number(w.best);
        FieldDef shown = w.def;
        shown.name = w.shownAs;
        result->columns.append(shown);
        // The index is taken before the value is pushed, so it is the position that value is about
        // to get.
        sources.push_back({-1, int(values.size())});
        values.push_back(std::move(v));
    }
    result->rows = ResultRows({}, std::move(sources), {}, std::move(values));
    return result;
}

// The values kept from an earlier session, when they still hold for the file.
std::shared_ptr<const ResultSet> fromKept(const Select &select, TableStore &store,
                                          const QString &table, std::optional<KeptExtremes> &kept)
{
    if (!kept)
        return nullptr;
    const std::vector<Wanted> wanted = wantedOf(select, *kept);
    // Read beforehand because stillHolds() may settle the stamp it is given.
    const bool wasSettled = kept->stamp.settled();
    if (wanted.empty() || !store.stillHolds(table, kept->stamp)) {
        kept.reset();
        return nullptr;
    }
    if (!wasSettled && kept->stamp.settled())
        KeptExtremes::keep(table, *kept); // the next look needs no lock
    return resultOf(wanted);
}

} // namespace

std::shared_ptr<const ResultSet> extremesByScan(const Select &select, TableStore &store)
{
    // With a picture in the store, the ordinary run need not take the whole file.
    if (!asksExtremesOnly(select) || store.holds(select.from.path))
        return nullptr;
    const QString table = store.resolve(select.from.path);
    std::optional<KeptExtremes> kept = KeptExtremes::load(table);
    if (auto result = fromKept(select, store, table, kept))
        return result;
    std::vector<Wanted> wanted;
    bool applies = true;
    const std::optional<FileStamp> stamp =
        store.scan(table, [&](const DbfHeader &header, QByteArrayView records) {
            // The first call brings the header without records, so the columns are known before
            // any record arrives.
            if (wanted.empty()) {
                wanted = wantedOf(select, header);
                applies = !wanted.empty();
            }
            if (!applies)
                return false;
            const qsizetype length = header.recordLength;
            // Runs hold whole records only, so stepping by the record length ends exactly at the
            // end of the run.
            for (const char *r = records.data(); r < records.data() + records.size(); r += length) {
                // Deleted records do not count: with 3, 9 (deleted) and 7, MAX is 7.
                if (*r == '*')
                    continue;
                for (Wanted &w : wanted) {
                    const double v = extremeValueOf(w.def, r + header.offsets[size_t(w.field)]);
                    if (beats(v, w.best, w.largest))
                        w.best = v;
                }
            }
            return true;
        });
    if (!applies)
        return nullptr;
    // Without a stamp the answer is still right for this statement, but nothing could later show
    // that it holds, so it is not kept.
    if (stamp) {
        KeptExtremes now{*stamp, {}};
        for (const Wanted &w : wanted)
            now.extremes.push_back({w.def, w.largest, w.best});
        if (kept && kept->stamp.sameState(*stamp))
            now.addFrom(*kept);
        KeptExtremes::keep(table, now);
    }
    return resultOf(wanted);
}

} // namespace engine::sql
