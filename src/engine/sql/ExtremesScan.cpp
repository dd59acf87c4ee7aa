#include "engine/sql/ExtremesScan.h"

#include "engine/dbf/DbfTable.h"
#include "engine/sql/SqlCondition.h"

#include <cmath>

namespace engine::sql {

namespace {

struct Wanted
{
    int field = -1;
    bool largest = false;
    FieldDef def; // named as the result shows it
    double best = std::nan("");
};

// The columns of a statement that reads nothing but whole-table MAX and MIN; empty for
// any other (the ordinary run then reports what is wrong with it).
std::vector<Wanted> wantedOf(const Select &select, const DbfHeader &header)
{
    std::vector<Wanted> out;
    for (const SelectItem &item : select.items) {
        if (item.kind != SelectItem::Max && item.kind != SelectItem::Min)
            return {};
        if (!item.column.qualifier.isEmpty() && item.column.qualifier != select.from.alias)
            return {};
        Wanted w;
        for (int f = 0; f < header.fields.size(); ++f) {
            if (header.fields[f].name == item.column.name)
                w.field = f;
        }
        if (w.field < 0 || !comparesAsNumber(header.fields[w.field].type))
            return {};
        w.largest = item.kind == SelectItem::Max;
        w.def = header.fields[w.field];
        if (!item.alias.isEmpty())
            w.def.name = item.alias;
        out.push_back(w);
    }
    return out;
}

double asNumber(const Value &v)
{
    if (v.isNumber())
        return v.toNumber();
    return v.isDate() ? double(v.toDate().toJulianDay()) : std::nan("");
}

} // namespace

std::shared_ptr<const ResultSet> extremesByScan(const Select &select, TableStore &store)
{
    if (!select.joins.empty() || select.where || select.items.empty() ||
        store.holds(select.from.path))
        return nullptr;
    for (const SelectItem &item : select.items) {
        if (item.kind != SelectItem::Max && item.kind != SelectItem::Min)
            return nullptr;
    }
    std::vector<Wanted> wanted;
    bool applies = true;
    store.scan(select.from.path, [&](const DbfHeader &header, QByteArrayView records) {
        if (wanted.empty()) {
            wanted = wantedOf(select, header);
            applies = !wanted.empty();
        }
        if (!applies)
            return false;
        const qsizetype length = header.recordLength;
        for (const char *r = records.data(); r < records.data() + records.size(); r += length) {
            if (*r == '*')
                continue;
            for (Wanted &w : wanted) {
                const double v = asNumber(
                    decodeField(header.fields[w.field], r + header.offsets[size_t(w.field)]));
                if (!std::isnan(v) && (std::isnan(w.best) || (w.largest ? v > w.best : v < w.best)))
                    w.best = v;
            }
        }
        return true;
    });
    if (!applies)
        return nullptr;
    auto result = std::make_shared<ResultSet>();
    std::vector<Value> values;
    std::vector<ResultRows::ColumnSource> sources;
    for (const Wanted &w : wanted) {
        Value v;
        if (!std::isnan(w.best))
            v = w.def.type == FieldType::Date ? Value::date(QDate::fromJulianDay(qint64(w.best)))
                                              : Value::number(w.best);
        result->columns.append(w.def);
        sources.push_back({-1, int(values.size())});
        values.push_back(std::move(v));
    }
    result->rows = ResultRows({}, std::move(sources), {}, std::move(values));
    return result;
}

} // namespace engine::sql
