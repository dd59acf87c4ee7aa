#include "engine/sql/SqlExecutor.h"

#include "engine/dbf/DbfTable.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/Parallel.h"
#include "engine/sql/ExtremesScan.h"
#include "engine/sql/FieldNumber.h"
#include "engine/sql/KeyedRows.h"
#include "engine/sql/LargeVector.h"
#include "engine/sql/SqlCondition.h"
#include "engine/sql/SqlError.h"
#include "engine/sql/SqlValue.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace engine::sql {

namespace {

// Rows placed or copied per range of work when a result spans a large table.
constexpr qint64 kRowsPerRange = 64 * 1024;

// Joined rows made before the conditions on them are tested.
constexpr size_t kBatchRows = 1024;

// The store reports a missing table as "Table does not exist: <path>" itself.
TablePtr readTable(TableStore &store, const QString &path)
{
    return store.read(path);
}

size_t hashText(const QByteArray &t)
{
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == ' ')
        --n;
    return qHash(QByteArrayView(t.constData(), n));
}

// Hashing for DISTINCT: equal under compareValues means equal hash.
size_t hashValue(const Value &v)
{
    if (v.isNumber()) {
        const double d = v.toNumber();
        return std::hash<double>()(d == 0 ? 0.0 : d);
    }
    if (v.isDate())
        return std::hash<qint64>()(v.toDate().toJulianDay()) ^ 0x9e3779b9u;
    if (v.isText())
        return hashText(v.toText());
    return v.isBool() ? size_t(v.toBool()) + 7 : 3;
}

// Up to this many records, a text column's sort order is made for an equality on it: one
// sort costs about what a few passes over the records do.
constexpr size_t kSortedTextsUpTo = 16 * 1024;

// The narrowest set of records one of a table's filters allows, found through the sorted
// field (a range of numbers or dates, or a text equality): its records are the only ones
// worth testing, and against the other filters only.
struct Driver
{
    int filter = -1;
    Scope::Field field;
    PictureData::Range range;
    bool byText = false;
    std::pair<const int *, const int *> equalTexts{nullptr, nullptr};
    size_t count = 0;
    // Every filter, the driving one first, then the narrower before the wider (those that
    // cannot be counted last): a record fails as early as it can.
    std::vector<int> order;
};

Driver driverOf(PictureData &data, const std::vector<Condition> &filters)
{
    Driver best;
    best.count = data.live().size();
    std::vector<std::pair<size_t, int>> counted; // records allowed, filter
    for (size_t i = 0; i < filters.size(); ++i) {
        Driver d;
        QByteArray text;
        if (filters[i].isRange(d.field, d.range)) {
            d.count = data.countIn(d.field.field, d.range);
        } else if (filters[i].isTextEquality(d.field, text) &&
                   (data.live().size() <= kSortedTextsUpTo ||
                    data.hasOrder({{d.field.field, false}}))) {
            d.byText = true;
            d.equalTexts = data.textEqual(d.field.field, text);
            d.count = size_t(d.equalTexts.second - d.equalTexts.first);
        } else {
            counted.emplace_back(SIZE_MAX, int(i));
            continue;
        }
        d.filter = int(i);
        counted.emplace_back(d.count, int(i));
        if (d.count < best.count)
            best = d;
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (best.filter >= 0)
        best.order.push_back(best.filter);
    for (const auto &[count, filter] : counted) {
        if (filter != best.filter)
            best.order.push_back(filter);
    }
    return best;
}

// The live records of the table in slot that pass every filter of it, ascending, d being
// driverOf those filters; width is the number of slots the filters' scope has.
std::vector<int> candidatesOf(PictureData &data, const std::vector<Condition> &filters,
                              const Driver &d, int slot, int width)
{
    std::vector<int> ranged;
    std::span<const int> base = data.live();
    if (d.byText)
        base = {d.equalTexts.first, d.equalTexts.second};
    else if (d.filter >= 0)
        base = ranged = data.recordsIn(d.field.field, d.range);
    // One filter at a time over all the records left: the reads of one column for the
    // records of a large table do not wait on each other as they would record by record.
    std::vector<int> out(base.begin(), base.end());
    std::vector<int> row(size_t(width), 0);
    for (size_t i = d.filter >= 0 ? 1 : 0; i < d.order.size() && !out.empty(); ++i) {
        const Condition &filter = filters[size_t(d.order[i])];
        size_t kept = 0;
        for (const int r : out) {
            row[size_t(slot)] = r;
            out[kept] = r;
            kept += filter.test(row.data()) ? 1 : 0;
        }
        out.resize(kept);
    }
    return out;
}

class SelectRun
{
public:
    SelectRun(const Select &select, TableStore &store, PictureCache &pictures, qint64 memoryLimit)
        : m_select(select), m_memoryLimit(memoryLimit)
    {
        auto add = [&](const TableRef &ref) {
            TablePtr t = readTable(store, ref.path);
            m_data.push_back(pictures.of(t));
            m_scope.add(std::move(t), ref.alias, m_data.back().get());
        };
        add(select.from);
        for (const Join &j : select.joins)
            add(j.table);
        if (m_scope.size() > 32)
            throw EngineError(QStringLiteral("Too many tables in one statement"));
    }

    std::vector<TablePtr> tables() const
    {
        std::vector<TablePtr> out;
        for (int s = 0; s < m_scope.size(); ++s)
            out.push_back(m_scope.slot(s).table);
        return out;
    }

    std::shared_ptr<const ResultSet> run()
    {
        placeConditions();
        if (wholeTableAggregate())
            return aggregate(outputs(), {});
        if (wholeTable()) // the lists: the live records are the rows, with no copy made first
            return project(data(0).live());
        return project(join());
    }

private:
    struct Check
    {
        Condition condition;
        unsigned slots;
    };

    int width() const { return m_scope.size(); }
    PictureData &data(int slot) const { return *m_scope.slot(slot).data; }

    // Parts of WHERE and ON that read one table narrow it before any join; the others are
    // tested as soon as the tables they read are bound.
    void placeConditions()
    {
        m_filters.resize(size_t(width()));
        std::vector<const Expr *> parts = conjuncts(m_select.where.get());
        for (const Join &j : m_select.joins) {
            for (const Expr *e : conjuncts(j.on.get()))
                parts.push_back(e);
        }
        for (const Expr *e : parts) {
            Condition c(*e, m_scope);
            const unsigned mask = c.slots();
            if (mask == 0) {
                const int none[1] = {0};
                if (!c.test(none))
                    m_alwaysFalse = true;
            } else if ((mask & (mask - 1)) == 0) {
                m_filters[size_t(std::countr_zero(mask))].push_back(std::move(c));
            } else {
                m_checks.push_back({std::move(c), mask});
            }
        }
        for (int s = 0; s < width(); ++s)
            m_drivers.push_back(driverOf(data(s), m_filters[size_t(s)]));
    }

    const Driver &driver(int slot) const { return m_drivers[size_t(slot)]; }

    std::vector<int> candidates(int slot) const
    {
        return candidatesOf(data(slot), m_filters[size_t(slot)], driver(slot), slot, width());
    }

    // An equality between a column of an unbound table and one of a bound table, both
    // numbers or both dates: the unbound one is then reached through its sorted field.
    bool keyedJoin(unsigned bound, int &slot, Scope::Field &inner, Scope::Field &outer) const
    {
        bool found = false;
        for (const Check &c : m_checks) {
            Scope::Field a;
            Scope::Field b;
            if (!c.condition.isColumnEquality(a, b))
                continue;
            for (const auto &[x, y] : {std::pair(a, b), std::pair(b, a)}) {
                const bool usable = !(bound & (1u << x.slot)) && (bound & (1u << y.slot)) &&
                                    comparesAsNumber(m_scope.def(x).type) &&
                                    m_scope.def(x).type == m_scope.def(y).type;
                if (usable && (!found || x.slot < slot)) {
                    found = true;
                    slot = x.slot;
                    inner = x;
                    outer = y;
                }
            }
        }
        return found;
    }

    // The joined rows are copied once more into the result: twice their size must fit.
    void checkMemory(size_t recordNumbers) const
    {
        if (qint64(recordNumbers * sizeof(int) * 2) > m_memoryLimit)
            throw EngineError(
                QStringLiteral("The result of the statement needs more than %1 MB of memory")
                    .arg(m_memoryLimit / (1024 * 1024)));
    }

    // The joined rows, one record number per table each, in the order nested loops over the
    // tables as named would give. The table with the fewest candidates is read first; each
    // further table is reached through an equality with the bound ones where there is one.
    std::vector<int> join() const
    {
        const int n = width();
        std::vector<int> tuples;
        if (m_alwaysFalse)
            return tuples;
        int first = 0;
        size_t fewest = SIZE_MAX;
        for (int s = 0; s < n; ++s) {
            const size_t c = driver(s).count;
            if (c < fewest) {
                fewest = c;
                first = s;
            }
        }
        if (n == 1)
            return candidates(first);
        for (int r : candidates(first)) {
            tuples.insert(tuples.end(), size_t(n), -1);
            tuples[tuples.size() - size_t(n) + size_t(first)] = r;
        }
        unsigned bound = 1u << first;
        const unsigned all = n == 32 ? ~0u : (1u << n) - 1;
        while (bound != all) {
            int slot = -1;
            Scope::Field inner;
            Scope::Field outer;
            const bool keyed = keyedJoin(bound, slot, inner, outer);
            if (!keyed) {
                fewest = SIZE_MAX;
                for (int s = 0; s < n; ++s) {
                    if (!(bound & (1u << s)) && driver(s).count < fewest) {
                        fewest = driver(s).count;
                        slot = s;
                    }
                }
            }
            const unsigned now = bound | (1u << slot);
            std::vector<const Condition *> checks;
            for (const Check &c : m_checks) {
                if ((c.slots & now) == c.slots && (c.slots & (1u << slot)))
                    checks.push_back(&c.condition);
            }
            // Rows are made a batch at a time and tested one condition over the whole batch:
            // the reads of one column for many records do not wait on each other.
            const size_t w = size_t(n);
            std::vector<int> out;
            std::vector<int> batch;
            auto keepWhere = [&](const Condition &c) {
                size_t kept = 0;
                for (size_t at = 0; at < batch.size(); at += w) {
                    std::copy(batch.begin() + long(at), batch.begin() + long(at + w),
                              batch.begin() + long(kept));
                    kept += c.test(batch.data() + kept) ? w : 0;
                }
                batch.resize(kept);
            };
            auto sift = [&](bool withFilters) {
                if (withFilters) {
                    for (const int f : driver(slot).order)
                        keepWhere(m_filters[size_t(slot)][size_t(f)]);
                }
                for (const Condition *c : checks)
                    keepWhere(*c);
                out.insert(out.end(), batch.begin(), batch.end());
                checkMemory(out.size());
                batch.clear();
            };
            auto add = [&](const int *base, int record, bool withFilters) {
                batch.insert(batch.end(), base, base + n);
                batch[batch.size() - w + size_t(slot)] = record;
                if (batch.size() >= kBatchRows * w)
                    sift(withFilters);
            };
            const size_t count = tuples.size() / w;
            if (keyed) {
                const double *keys = data(outer.slot).numbers(outer.field).data();
                for (size_t i = 0; i < count; ++i) {
                    const int *base = tuples.data() + i * w;
                    const double key = keys[base[outer.slot]];
                    if (std::isnan(key))
                        continue;
                    const auto [from, to] = data(slot).equal(inner.field, key);
                    for (const auto *e = from; e != to; ++e)
                        add(base, e->second, true);
                }
                sift(true);
            } else {
                const std::vector<int> right = candidates(slot);
                for (size_t i = 0; i < count; ++i) {
                    for (int r : right)
                        add(tuples.data() + i * w, r, false);
                }
                sift(false);
            }
            tuples = std::move(out);
            bound = now;
        }
        if (n > 1)
            tuples = inTableOrder(tuples);
        return tuples;
    }

    std::vector<int> inTableOrder(const std::vector<int> &tuples) const
    {
        const size_t n = size_t(width());
        std::vector<size_t> order(tuples.size() / n);
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return std::lexicographical_compare(
                tuples.begin() + long(a * n), tuples.begin() + long((a + 1) * n),
                tuples.begin() + long(b * n), tuples.begin() + long((b + 1) * n));
        });
        std::vector<int> out;
        out.reserve(tuples.size());
        for (size_t i : order)
            out.insert(out.end(), tuples.begin() + long(i * n), tuples.begin() + long((i + 1) * n));
        return out;
    }

    struct Output
    {
        FieldDef def;
        ResultRows::ColumnSource source;
        SelectItem::Kind kind = SelectItem::Column;
        Scope::Field field;
    };

    std::vector<Output> outputs() const
    {
        std::vector<Output> out;
        for (const SelectItem &item : m_select.items) {
            if (item.kind == SelectItem::Star) {
                for (int s = 0; s < m_scope.size(); ++s) {
                    const QList<FieldDef> &fields = m_scope.slot(s).table->fields();
                    for (int f = 0; f < fields.size(); ++f)
                        out.push_back({fields[f], {s, f}, SelectItem::Column, {s, f}});
                }
                continue;
            }
            Output o;
            o.kind = item.kind;
            o.field = m_scope.resolve(item.column);
            o.def = m_scope.def(o.field);
            if (!item.alias.isEmpty())
                o.def.name = item.alias;
            o.source = {o.field.slot, o.field.field};
            out.push_back(o);
        }
        return out;
    }

    Value read(Scope::Field f, const int *row) const
    {
        return m_scope.slot(f.slot).table->value(row[f.slot], f.field);
    }

    // MAX or MIN of numbers or dates over a whole table come from its sorted fields.
    bool wholeTableAggregate() const
    {
        if (width() != 1 || m_alwaysFalse || !m_filters.front().empty() || m_select.items.empty())
            return false;
        for (const SelectItem &item : m_select.items) {
            Scope::Field f;
            if (item.kind != SelectItem::Max && item.kind != SelectItem::Min)
                return false;
            if (!m_scope.find(item.column, f) || !comparesAsNumber(m_scope.def(f).type))
                return false;
        }
        return true;
    }

    std::shared_ptr<const ResultSet> aggregate(const std::vector<Output> &outs,
                                               const std::vector<int> &tuples) const
    {
        const size_t n = size_t(width());
        const bool everyRow = wholeTableAggregate();
        auto result = std::make_shared<ResultSet>();
        std::vector<Value> best(outs.size());
        std::vector<ResultRows::ColumnSource> sources;
        for (size_t c = 0; c < outs.size(); ++c) {
            const Output &o = outs[c];
            if (o.kind == SelectItem::Column)
                throw EngineError(QStringLiteral("Column %1 cannot stand beside MAX or MIN")
                                      .arg(QString::fromLatin1(o.def.name)));
            const bool largest = o.kind == SelectItem::Max;
            if (everyRow && comparesAsNumber(o.def.type)) {
                const double v = data(0).extreme(o.field.field, largest);
                if (!std::isnan(v))
                    best[c] = o.def.type == FieldType::Date
                                  ? Value::date(QDate::fromJulianDay(qint64(v)))
                                  : Value::number(v);
            } else {
                for (size_t i = 0; i < tuples.size() / n; ++i) {
                    const Value v = read(o.field, tuples.data() + i * n);
                    if (v.isNull())
                        continue;
                    const int order = best[c].isNull() ? 1 : orderValues(v, best[c]);
                    if ((largest && order > 0) || (!largest && order < 0))
                        best[c] = v;
                }
            }
            result->columns.append(o.def);
            sources.push_back({-1, int(c)});
        }
        // One row even over no rows: the aggregate is then Null.
        result->rows = ResultRows({}, std::move(sources), {}, std::move(best));
        return result;
    }

    Scope::Field orderField(const OrderItem &o, const std::vector<Output> &outs) const
    {
        Scope::Field f;
        if (m_scope.find(o.column, f))
            return f;
        if (o.column.qualifier.isEmpty()) {
            for (const Output &out : outs) {
                if (out.def.name == o.column.name)
                    return out.field;
            }
        }
        throw unknownColumn(o.column.spelled());
    }

    // Sort keys are read once per row: numbers and dates from the table's derived columns,
    // texts from the rows themselves (a long text column is not worth keeping whole).
    struct SortKey
    {
        bool descending = false;
        bool numeric = true;
        std::vector<double> numbers;
        std::vector<QByteArray> texts;
    };

    // Every live record of one table, as they are: no WHERE, no DISTINCT.
    bool wholeTable() const
    {
        return width() == 1 && m_filters.front().empty() && !m_alwaysFalse && !m_select.distinct;
    }

    // ORDER BY as an order of the one table's fields.
    PictureData::Order tableOrder(const std::vector<Output> &outs) const
    {
        PictureData::Order order;
        for (const OrderItem &o : m_select.orderBy)
            order.emplace_back(orderField(o, outs).field, o.descending);
        return order;
    }

    std::vector<int> sortedOrder(const std::vector<int> &tuples, const std::vector<Output> &outs,
                                 const std::vector<int> &rows) const
    {
        const size_t n = size_t(width());
        const PictureData::Order tableOrder =
            n == 1 ? this->tableOrder(outs) : PictureData::Order();
        // One table shown whole or nearly (the lists): its records' places in the sorted
        // table, worked out once per picture. A few rows (DISTINCT, narrow WHERE) sort alone.
        if (n == 1 && (data(0).hasOrder(tableOrder) || rows.size() * 4 >= data(0).live().size())) {
            const std::vector<int> &ranks = data(0).ranks(tableOrder);
            const size_t places = data(0).live().size();
            if (rows.size() * 16 < places) {
                std::vector<int> out = rows;
                std::sort(out.begin(), out.end(), [&](int a, int b) {
                    return ranks[size_t(tuples[size_t(a)])] < ranks[size_t(tuples[size_t(b)])];
                });
                return out;
            }
            // Most of the table: drop each row into its place.
            std::vector<int> byPlace = largeVector(places, -1);
            Parallel::forRanges(qint64(rows.size()), kRowsPerRange, [&](qint64 begin, qint64 end) {
                for (qint64 k = begin; k < end; ++k) {
                    const int i = rows[size_t(k)];
                    byPlace[size_t(ranks[size_t(tuples[size_t(i)])])] = i;
                }
            });
            std::erase(byPlace, -1);
            return byPlace;
        }
        std::vector<SortKey> keys;
        for (const OrderItem &o : m_select.orderBy) {
            const Scope::Field f = orderField(o, outs);
            SortKey k;
            k.descending = o.descending;
            if (comparesAsNumber(m_scope.def(f).type)) {
                const std::vector<double> &column = data(f.slot).numbers(f.field);
                k.numbers.reserve(rows.size());
                for (int i : rows) {
                    const double v = column[size_t(tuples[size_t(i) * n + size_t(f.slot)])];
                    k.numbers.push_back(std::isnan(v) ? -HUGE_VAL : v); // Null first
                }
            } else {
                k.numeric = false;
                k.texts.reserve(rows.size());
                for (int i : rows)
                    k.texts.push_back(read(f, tuples.data() + size_t(i) * n).toText());
            }
            keys.push_back(std::move(k));
        }
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            for (const SortKey &k : keys) {
                int c;
                if (k.numeric) {
                    const double x = k.numbers[size_t(a)];
                    const double y = k.numbers[size_t(b)];
                    c = x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    c = compareTexts(k.texts[size_t(a)], k.texts[size_t(b)]);
                }
                if (c != 0)
                    return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<int> out(rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            out[i] = rows[size_t(order[i])];
        return out;
    }

    // The first row of each set of equal ones, read from the tables' derived columns.
    std::vector<int> distinctRows(const std::vector<int> &tuples, const std::vector<Output> &outs,
                                  const std::vector<int> &rows) const
    {
        struct Column
        {
            int slot;
            const double *numbers = nullptr;
            const QByteArray *texts = nullptr;
            int field = 0;
        };
        const size_t n = size_t(width());
        std::vector<Column> columns;
        for (const Output &o : outs) {
            Column c{o.field.slot};
            c.field = o.field.field;
            const FieldType type = m_scope.def(o.field).type;
            if (comparesAsNumber(type))
                c.numbers = data(o.field.slot).numbers(o.field.field).data();
            else if (type == FieldType::Character && data(o.field.slot).hasTexts(o.field.field))
                c.texts = data(o.field.slot).texts(o.field.field).data();
            columns.push_back(c);
        }
        auto record = [&](int row, const Column &c) {
            return tuples[size_t(row) * n + size_t(c.slot)];
        };
        auto hash = [&](int row) {
            size_t h = 0;
            for (const Column &c : columns) {
                size_t v;
                if (c.numbers) {
                    const double d = c.numbers[record(row, c)];
                    v = std::isnan(d) ? 1 : std::hash<double>()(d == 0 ? 0.0 : d);
                } else if (c.texts) {
                    v = hashText(c.texts[record(row, c)]);
                } else {
                    v = hashValue(read({c.slot, c.field}, tuples.data() + size_t(row) * n));
                }
                h = h * 31 + v;
            }
            return h;
        };
        auto equal = [&](int a, int b) {
            for (const Column &c : columns) {
                if (c.numbers) {
                    const double x = c.numbers[record(a, c)];
                    const double y = c.numbers[record(b, c)];
                    if (!(x == y || (std::isnan(x) && std::isnan(y))))
                        return false;
                } else if (c.texts) {
                    if (compareTexts(c.texts[record(a, c)], c.texts[record(b, c)]) != 0)
                        return false;
                } else if (orderValues(read({c.slot, c.field}, tuples.data() + size_t(a) * n),
                                       read({c.slot, c.field}, tuples.data() + size_t(b) * n)) !=
                           0) {
                    return false;
                }
            }
            return true;
        };
        std::unordered_set<int, decltype(hash), decltype(equal)> seen(rows.size(), hash, equal);
        std::vector<int> kept;
        for (int i : rows) {
            if (seen.insert(i).second)
                kept.push_back(i);
        }
        return kept;
    }

    std::shared_ptr<const ResultSet> project(const std::vector<int> &tuples) const
    {
        const std::vector<Output> outs = outputs();
        const bool aggregated = std::any_of(
            outs.begin(), outs.end(), [](const Output &o) { return o.kind != SelectItem::Column; });
        if (aggregated)
            return aggregate(outs, tuples);

        auto result = std::make_shared<ResultSet>();
        std::vector<ResultRows::ColumnSource> sources;
        for (const Output &o : outs) {
            result->columns.append(o.def);
            sources.push_back(o.source);
        }
        if (wholeTable()) {
            // The live records in the table's order are what its ranks were worked out from.
            std::vector<int> records =
                m_select.orderBy.empty() ? tuples : data(0).places(tableOrder(outs));
            result->rows = ResultRows(tables(), std::move(sources), std::move(records));
            result->keyed = keyedRows(outs);
            return result;
        }
        const size_t n = size_t(width());
        std::vector<int> rows = largeVector<int>(tuples.size() / n);
        std::iota(rows.begin(), rows.end(), 0);
        if (m_select.distinct)
            rows = distinctRows(tuples, outs, rows);
        if (!m_select.orderBy.empty())
            rows = sortedOrder(tuples, outs, rows);
        std::vector<int> records = largeVector<int>(rows.size() * n);
        Parallel::forRanges(qint64(rows.size()), kRowsPerRange, [&](qint64 begin, qint64 end) {
            for (qint64 k = begin; k < end; ++k) {
                const auto from = tuples.begin() + long(size_t(rows[size_t(k)]) * n);
                std::copy(from, from + long(n), records.begin() + long(size_t(k) * n));
            }
        });
        result->rows = ResultRows(tables(), std::move(sources), std::move(records));
        return result;
    }

    // Every live record of the one table, in the order its ranks give (record order without
    // ORDER BY).
    std::shared_ptr<const KeyedRows> keyedRows(const std::vector<Output> &outs) const
    {
        std::vector<int> fields;
        for (const Output &o : outs)
            fields.push_back(o.source.source == 0 ? o.source.field : -1);
        return std::make_shared<KeyedRows>(m_data.front(), tableOrder(outs), std::move(fields));
    }

    const Select &m_select;
    std::vector<std::shared_ptr<PictureData>> m_data; // per slot
    Scope m_scope;
    std::vector<std::vector<Condition>> m_filters; // per slot: read only that table
    std::vector<Check> m_checks;                   // read several tables
    std::vector<Driver> m_drivers;                 // per slot, of its filters
    bool m_alwaysFalse = false;
    qint64 m_memoryLimit;
};

// The records of one table a WHERE selects, live ones only, found as a SELECT finds them.
std::vector<int> matching(const TablePtr &ptr, const Expr *where, PictureCache &pictures)
{
    const std::shared_ptr<PictureData> data = pictures.of(ptr);
    Scope scope;
    scope.add(ptr, {}, data.get());
    std::vector<Condition> parts;
    for (const Expr *e : conjuncts(where))
        parts.emplace_back(*e, scope);
    return candidatesOf(*data, parts, driverOf(*data, parts), 0, 1);
}

int fieldOf(const DbfTable &table, const QByteArray &name)
{
    const int f = table.fieldIndex(name);
    if (f < 0)
        throw unknownColumn(name);
    return f;
}

template <typename... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

QString tableOf(const Statement &statement)
{
    return std::visit(Overloaded{[](const Select &s) { return s.from.path; },
                                 [](const auto &s) { return s.table.path; }},
                      statement);
}

int insert(const Insert &s, TableStore &store)
{
    if (!store.exists(s.table.path))
        throw tableMissing(s.table.path);
    TableWriter writer(store, s.table.path);
    const TablePtr table = writer.current();
    const QList<FieldDef> &fields = table->fields();
    std::vector<Value> row(size_t(fields.size()));
    std::vector<bool> given(size_t(fields.size()), false);
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const int f = fieldOf(*table, s.columns[i]);
        if (given[size_t(f)])
            throw EngineError(
                QStringLiteral("Column named twice: %1").arg(QString::fromLatin1(s.columns[i])));
        given[size_t(f)] = true;
        row[size_t(f)] = literalFor(s.values[i], fields[f]);
    }
    writer.append(encodeRecord(fields, row));
    writer.commit();
    return 1;
}

int update(const Update &s, TableStore &store, PictureCache &pictures)
{
    if (!store.exists(s.table.path))
        throw tableMissing(s.table.path);
    TableWriter writer(store, s.table.path);
    const TablePtr table = writer.current();
    const QList<FieldDef> &fields = table->fields();
    std::vector<std::pair<int, Value>> changes;
    for (const Assignment &a : s.assignments) {
        const int f = fieldOf(*table, a.column);
        changes.emplace_back(f, literalFor(a.value, fields[f]));
    }
    // The new values are the same for every row: encoded (and checked) once, then put over
    // their fields in each record, so the bytes of the other fields stay exactly as they were.
    std::vector<Value> assigned(size_t(fields.size()));
    for (const auto &[f, v] : changes)
        assigned[size_t(f)] = v;
    const QByteArray fresh = encodeRecord(fields, assigned);
    std::vector<int> freshOffset(size_t(fields.size()), 1);
    for (int f = 1; f < fields.size(); ++f)
        freshOffset[size_t(f)] = freshOffset[size_t(f - 1)] + fields[f - 1].width;
    const DbfTable &dbf = *table;
    std::vector<std::pair<int, QByteArray>> encoded;
    for (int r : matching(table, s.where.get(), pictures)) {
        QByteArray bytes = dbf.record(r).toByteArray();
        for (const auto &[f, v] : changes)
            std::memcpy(bytes.data() + dbf.header().offsets[size_t(f)],
                        fresh.constData() + freshOffset[size_t(f)], size_t(fields[f].width));
        encoded.emplace_back(r, std::move(bytes));
    }
    std::vector<int> records;
    for (const auto &change : encoded)
        records.push_back(change.first);
    writer.willChange(records);
    for (const auto &[r, bytes] : encoded)
        writer.overwrite(r, bytes);
    writer.commit();
    return int(encoded.size());
}

int remove(const Delete &s, TableStore &store, PictureCache &pictures)
{
    if (!store.exists(s.table.path))
        throw tableMissing(s.table.path);
    TableWriter writer(store, s.table.path);
    const TablePtr table = writer.current();
    const std::vector<int> doomed = matching(table, s.where.get(), pictures);
    writer.willChange(doomed);
    for (int r : doomed)
        writer.markDeleted(r);
    writer.commit();
    return int(doomed.size());
}

int create(const CreateTable &s, TableStore &store)
{
    if (store.exists(s.table.path))
        throw EngineError(QStringLiteral("Table already exists: %1").arg(s.table.path));
    store.create(s.table.path, s.fields);
    return 0;
}

} // namespace

std::shared_ptr<const ResultSet> runSelect(const Select &select, TableStore &store,
                                           PictureCache &pictures, qint64 memoryLimit,
                                           std::vector<TablePtr> *tablesRead)
{
    if (auto extremes = extremesByScan(select, store)) {
        if (tablesRead)
            tablesRead->clear();
        return extremes;
    }
    SelectRun run(select, store, pictures, memoryLimit);
    if (tablesRead)
        *tablesRead = run.tables();
    return run.run();
}

std::vector<QString> tablesOf(const Select &select)
{
    std::vector<QString> out{select.from.path};
    for (const Join &j : select.joins)
        out.push_back(j.table.path);
    return out;
}

QString targetOf(const Statement &statement)
{
    return tableOf(statement);
}

int runChange(const Statement &statement, TableStore &store, PictureCache &pictures)
{
    if (const auto *s = std::get_if<Insert>(&statement))
        return insert(*s, store);
    if (const auto *s = std::get_if<Update>(&statement))
        return update(*s, store, pictures);
    if (const auto *s = std::get_if<Delete>(&statement))
        return remove(*s, store, pictures);
    if (const auto *s = std::get_if<CreateTable>(&statement))
        return create(*s, store);
    throw EngineError(QStringLiteral("A SELECT is opened, not executed"));
}

} // namespace engine::sql
