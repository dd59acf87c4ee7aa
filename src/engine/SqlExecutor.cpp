/*
 * Runs parsed statements against a table store. For a SELECT, SelectRun reads the tables into
 * slots, hands each part of WHERE and ON to the step where its tables are all known, and joins
 * from left to right. The join carries record numbers rather than values; projection then removes
 * duplicates, sorts, and returns rows that refer back to the tables. Changes find their records
 * and encode their values first, then write through a TableWriter.
 */
#include "SqlExecutor.h"

#include "EngineError.h"
#include "SqlCondition.h"
#include "SqlError.h"
#include "SqlValue.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace engine::sql {

namespace {

TablePtr readTable(TableStore &store, const QString &path)
{
    // Checked first so that a missing table gets its own error.
    if (!store.exists(path))
        throw tableMissing(path);
    return store.read(path);
}

// Hashing for join keys and DISTINCT: equal under compareValues means equal hash.
size_t hashValue(const Value &v)
{
    if (v.isNumber()) {
        const double d = v.toNumber();
        // Negative zero equals zero, so both are hashed as 0.0.
        return std::hash<double>()(d == 0 ? 0.0 : d);
    }
    if (v.isDate())
        return std::hash<qint64>()(v.toDate().toJulianDay()) ^ 0x9e3779b9u;
    if (v.isText()) {
        QByteArray t = v.toText();
        qsizetype n = t.size();
        // Trailing spaces do not count: "AB  " hashes like "AB".
        while (n > 0 && t[n - 1] == ' ')
            --n;
        return qHash(QByteArrayView(t.constData(), n));
    }
    return v.isBool() ? size_t(v.toBool()) + 7 : 3;
}

struct ValueHash
{
    size_t operator()(const Value &v) const { return hashValue(v); }
};
// A pair that cannot be compared counts as different. Join keys that are null are left out before
// they reach the map.
struct ValueEqual
{
    bool operator()(const Value &a, const Value &b) const
    {
        const std::optional<int> c = compareValues(a, b);
        return c && *c == 0;
    }
};

struct RowHash
{
    size_t operator()(const std::vector<Value> &row) const
    {
        size_t h = 0;
        // The multiplication makes the position of a value matter, so (1, 2) and (2, 1) normally
        // hash apart.
        for (const Value &v : row)
            h = h * 31 + hashValue(v);
        return h;
    }
};
// Uses orderValues, which gives an answer for every pair, where compareValues may give none. Both
// rows must have the same width.
struct RowEqual
{
    bool operator()(const std::vector<Value> &a, const std::vector<Value> &b) const
    {
        for (size_t i = 0; i < a.size(); ++i) {
            if (orderValues(a[i], b[i]) != 0)
                return false;
        }
        return true;
    }
};

// The joined rows of a SELECT: `width` record numbers per row, one per table bound so far.
struct Tuples
{
    // With width 2, the records 0, 5, 0, 7 are the rows (0, 5) and (0, 7). Pointers from row()
    // last only until records grows.
    int width = 0;
    std::vector<int> records;
    int count() const { return width == 0 ? 0 : int(records.size()) / width; }
    const int *row(int i) const { return records.data() + size_t(i) * size_t(width); }
};

class SelectRun
{
public:
    // Slot 0 is the FROM table and the joins follow in written order. The Select is kept by
    // reference and must outlive the run.
    SelectRun(const Select &select, TableStore &store) : m_select(select)
    {
        m_scope.add(readTable(store, select.from.path), select.from.alias);
        for (const Join &j : select.joins)
            m_scope.add(readTable(store, j.table.path), j.table.alias);
        // Condition masks have one bit per slot in 32 bits.
        if (m_scope.size() > 32)
            throw EngineError(QStringLiteral("Too many tables in one statement"));
    }

    // Returned in slot order, since result columns name their source table by slot number.
    std::vector<TablePtr> tables() const
    {
        std::vector<TablePtr> out;
        for (int s = 0; s < m_scope.size(); ++s)
            out.push_back(m_scope.slot(s).table);
        return out;
    }

    std::shared_ptr<const ResultSet> run()
    {
        // Must come first: binding reads the steps and the always-false flag that this sets.
        placeConditions();
        Tuples tuples = bindFirst();
        for (int slot = 1; slot < m_scope.size(); ++slot)
            tuples = bindJoin(std::move(tuples), slot);
        return project(tuples);
    }

private:
    struct Step
    {
        std::vector<Condition> filters; // read only this slot
        std::vector<Condition> checks;  // read this slot and earlier ones
    };

    // Mask 5 has slots 0 and 2 and gives 2. An empty mask would give 0, so the caller handles it
    // beforehand.
    static int highestSlot(unsigned mask)
    {
        int high = 0;
        for (int i = 0; i < 32; ++i) {
            if (mask & (1u << i))
                high = i;
        }
        return high;
    }

    // Each part of WHERE and ON is tested as soon as the tables it reads are bound; parts that
    // read one table only narrow that table before any join.
    void placeConditions()
    {
        m_steps.resize(size_t(m_scope.size()));
        std::vector<const Expr *> parts = conjuncts(m_select.where.get());
        for (const Join &j : m_select.joins) {
            // ON parts may be mixed with WHERE parts because the joins keep matching rows only; no
            // unmatched row is filled up with blanks.
            for (const Expr *e : conjuncts(j.on.get()))
                parts.push_back(e);
        }
        for (const Expr *e : parts) {
            Condition c(*e, m_scope);
            const unsigned mask = c.slots();
            // A part without columns has the same outcome for every row, so it is tested once. If
            // false, it empties every candidate list. Its operands are all constants, so the dummy
            // record is never read.
            if (mask == 0) {
                const int none[1] = {0};
                if (!c.test(none))
                    m_alwaysFalse = true;
                continue;
            }
            const int high = highestSlot(mask);
            Step &step = m_steps[size_t(high)];
            // A part that reads only slot 1 has mask 2 and becomes a filter of step 1. One that
            // reads slots 0 and 2 has mask 5 and becomes a check of step 2, the first point where
            // both are bound.
            if (mask == (1u << high))
                step.filters.push_back(std::move(c));
            else
                step.checks.push_back(std::move(c));
        }
    }

    // Gives the live records of a slot that pass its filters, in ascending record order.
    std::vector<int> candidates(int slot) const
    {
        std::vector<int> out;
        if (m_alwaysFalse)
            return out;
        const Table &t = *m_scope.slot(slot).table;
        const std::vector<Condition> &filters = m_steps[size_t(slot)].filters;
        // Conditions index this by slot, so it covers all slots although the filters read only
        // this one.
        std::vector<int> records(size_t(m_scope.size()), 0);
        const int n = t.recordCount();
        out.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            if (t.isDeleted(r))
                continue;
            records[size_t(slot)] = r;
            bool ok = true;
            for (const Condition &c : filters) {
                if (!c.test(records.data())) {
                    ok = false;
                    break;
                }
            }
            if (ok)
                out.push_back(r);
        }
        return out;
    }

    Tuples bindFirst() const
    {
        Tuples t;
        t.width = 1;
        // Slot 0 has no earlier table, so its step has filters but no checks.
        t.records = candidates(0);
        return t;
    }

    // Extends every row so far by the matching records of one more table. Rows keep the order of
    // the input, and within one input row the new records ascend, whether or not a hash is used.
    Tuples bindJoin(Tuples in, int slot) const
    {
        const std::vector<int> right = candidates(slot);
        const Step &step = m_steps[size_t(slot)];
        // An equality between this table and an earlier one drives a hash join.
        int keyCheck = -1;
        Scope::Field inner;
        Scope::Field outer;
        // The first usable equality becomes the key; further ones stay ordinary checks.
        for (size_t i = 0; i < step.checks.size() && keyCheck < 0; ++i) {
            Scope::Field a;
            Scope::Field b;
            if (!step.checks[i].isColumnEquality(a, b))
                continue;
            // The equality may be written either way round, so inner is set to the side in this
            // table and outer to the side already bound.
            if (a.slot == slot && b.slot < slot) {
                inner = a;
                outer = b;
                keyCheck = int(i);
            } else if (b.slot == slot && a.slot < slot) {
                inner = b;
                outer = a;
                keyCheck = int(i);
            }
        }
        Tuples out;
        out.width = in.width + 1;
        // Reused for every pair and sized for all slots, because the checks index it by slot; only
        // the first out.width entries are copied out.
        std::vector<int> row(size_t(m_scope.size()), 0);
        auto emit = [&](const int *base, int record) {
            std::copy(base, base + in.width, row.begin());
            row[size_t(slot)] = record;
            for (size_t i = 0; i < step.checks.size(); ++i) {
                // The key equality is skipped because the hash lookup has already proved it.
                if (int(i) != keyCheck && !step.checks[i].test(row.data()))
                    return;
            }
            out.records.insert(out.records.end(), row.begin(), row.begin() + out.width);
        };
        // Without a key every pair is tried, so 100 rows against 200 candidates take 20000 calls.
        // With no checks at all, every pair is kept.
        if (keyCheck < 0) {
            for (int i = 0; i < in.count(); ++i) {
                for (int r : right)
                    emit(in.row(i), r);
            }
            return out;
        }
        const Table &innerTable = *m_scope.slot(slot).table;
        const Table &outerTable = *m_scope.slot(outer.slot).table;
        std::unordered_map<Value, std::vector<int>, ValueHash, ValueEqual> byKey;
        for (int r : right) {
            Value key = innerTable.value(r, inner.field);
            // Null keys join with nothing, so they are left out here and skipped in the probe
            // below.
            if (!key.isNull())
                byKey[std::move(key)].push_back(r);
        }
        for (int i = 0; i < in.count(); ++i) {
            // Tables are bound in slot order, so the slot number is also the position within the
            // row.
            const Value key = outerTable.value(in.row(i)[outer.slot], outer.field);
            if (key.isNull())
                continue;
            const auto hit = byKey.find(key);
            if (hit == byKey.end())
                continue;
            // One key may have several records: if records 2 and 5 share it, the input row comes
            // out twice.
            for (int r : hit->second)
                emit(in.row(i), r);
        }
        return out;
    }

    // One result column. def carries the name shown, which may be an alias, while field locates
    // the value in the joined row.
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
            // A star takes all fields of all tables in slot order: tables with 3 and 2 fields give
            // 5 columns.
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
            // Only the shown name changes; the type and the field read stay those of the table
            // column.
            if (!item.alias.isEmpty())
                o.def.name = item.alias;
            o.source = {o.field.slot, o.field.field};
            out.push_back(o);
        }
        return out;
    }

    std::shared_ptr<const ResultSet> aggregate(const std::vector<Output> &outs,
                                               const Tuples &tuples) const
    {
        auto result = std::make_shared<ResultSet>();
        std::vector<Value> best(outs.size());
        std::vector<ResultRows::ColumnSource> sources;
        for (size_t c = 0; c < outs.size(); ++c) {
            const Output &o = outs[c];
            // The result has a single row, so a plain column would have no one value to show.
            if (o.kind == SelectItem::Column)
                throw EngineError(QStringLiteral("Column %1 cannot stand beside MAX or MIN")
                                      .arg(QString::fromLatin1(o.def.name)));
            const Table &t = *m_scope.slot(o.field.slot).table;
            for (int i = 0; i < tuples.count(); ++i) {
                const Value v = t.value(tuples.row(i)[o.field.slot], o.field.field);
                if (v.isNull())
                    continue;
                const int order = best[c].isNull() ? 1 : orderValues(v, best[c]);
                if ((o.kind == SelectItem::Max && order > 0) ||
                    (o.kind == SelectItem::Min && order < 0))
                    best[c] = v;
            }
            result->columns.append(o.def);
            // Source -1 points into the stored values. Two aggregates store two values at width 2,
            // which makes one row.
            sources.push_back({-1, int(c)});
        }
        // One row even over no rows: the aggregate is then Null.
        result->rows = ResultRows({}, std::move(sources), {}, std::move(best));
        return result;
    }

    // Sort keys are read once per row; numbers and dates become doubles.
    struct SortKey
    {
        // Says which of the two vectors is filled; the other stays empty. Entries follow the
        // positions in the row list being sorted.
        bool numeric = true;
        bool descending = false;
        std::vector<double> numbers;
        std::vector<QByteArray> texts;
    };

    // A table column wins over an alias of the same name, and a name found in several tables
    // throws from find. Only an unqualified name is then tried as a result column name, where the
    // first match counts.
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

    // rows holds tuple indexes, but keys are stored by position in rows, so positions are sorted
    // and then mapped back. With rows 4 and 9 and a sorted order of 1, 0, the result is 9, 4.
    std::vector<int> sortedOrder(const Tuples &tuples, const std::vector<Output> &outs,
                                 const std::vector<int> &rows) const
    {
        std::vector<SortKey> keys;
        for (const OrderItem &o : m_select.orderBy) {
            const Scope::Field f = orderField(o, outs);
            const Table &t = *m_scope.slot(f.slot).table;
            SortKey k;
            k.descending = o.descending;
            const FieldType type = m_scope.def(f).type;
            k.numeric =
                type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Date;
            for (int i : rows) {
                const Value v = t.value(tuples.row(i)[f.slot], f.field);
                if (!k.numeric)
                    k.texts.push_back(v.toText());
                else if (v.isNull())
                    k.numbers.push_back(-HUGE_VAL);
                else
                    k.numbers.push_back(v.isDate() ? double(v.toDate().toJulianDay())
                                                   : v.toNumber());
            }
            keys.push_back(std::move(k));
        }
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        // The stable sort leaves rows with equal keys in the order they came in.
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            for (const SortKey &k : keys) {
                int c;
                if (k.numeric)
                    c = k.numbers[size_t(a)] < k.numbers[size_t(b)]
                            ? -1
                            : (k.numbers[size_t(b)] < k.numbers[size_t(a)] ? 1 : 0);
                else
                    c = compareTexts(k.texts[size_t(a)], k.texts[size_t(b)]);
                // Equal keys fall through to the next ORDER BY item. Descending tests for the
                // opposite sign, so equal rows never count as before each other, which the sort
                // requires.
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

    // Duplicates go before sorting, so fewer rows need keys. Aggregates return early, so DISTINCT
    // and ORDER BY do not touch their single row.
    std::shared_ptr<const ResultSet> project(const Tuples &tuples) const
    {
        const std::vector<Output> outs = outputs();
        const bool aggregated = std::any_of(
            outs.begin(), outs.end(), [](const Output &o) { return o.kind != SelectItem::Column; });
        if (aggregated)
            return aggregate(outs, tuples);

        std::vector<int> rows(size_t(tuples.count()));
        std::iota(rows.begin(), rows.end(), 0);
        if (m_select.distinct) {
            std::unordered_map<std::vector<Value>, int, RowHash, RowEqual> seen;
            std::vector<int> kept;
            for (int i : rows) {
                std::vector<Value> values;
                for (const Output &o : outs)
                    values.push_back(m_scope.slot(o.field.slot)
                                         .table->value(tuples.row(i)[o.field.slot], o.field.field));
                // emplace reports false when equal values are already there, so the first row of
                // each group is kept. If ORDER BY names a column that is not selected, the sort
                // uses that kept row's value.
                if (seen.emplace(std::move(values), i).second)
                    kept.push_back(i);
            }
            rows = std::move(kept);
        }
        if (!m_select.orderBy.empty())
            rows = sortedOrder(tuples, outs, rows);

        auto result = std::make_shared<ResultSet>();
        std::vector<ResultRows::ColumnSource> sources;
        for (const Output &o : outs) {
            result->columns.append(o.def);
            sources.push_back(o.source);
        }
        std::vector<int> records;
        records.reserve(rows.size() * size_t(tuples.width));
        // The record numbers are copied in final order, one per table in each row. ResultRows
        // relies on this layout when it divides by the number of sources.
        for (int i : rows)
            records.insert(records.end(), tuples.row(i), tuples.row(i) + tuples.width);
        // The tables go along with the result, since its cells are read from them later.
        result->rows = ResultRows(tables(), std::move(sources), std::move(records));
        return result;
    }

    const Select &m_select;
    Scope m_scope;
    std::vector<Step> m_steps;
    bool m_alwaysFalse = false;
};

// The records of one table a WHERE selects, live ones only.
std::vector<int> matching(const TablePtr &ptr, const Expr *where)
{
    const Table &table = *ptr;
    Scope scope;
    // The only table is slot 0, so the address of a single record number can serve as the record
    // array below.
    scope.add(ptr, {});
    std::vector<Condition> parts;
    for (const Expr *e : conjuncts(where))
        parts.emplace_back(*e, scope);
    std::vector<int> out;
    for (int r = 0; r < table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        // Without a WHERE there are no parts and every live record matches, so such an UPDATE or
        // DELETE covers the whole table.
        if (std::all_of(parts.begin(), parts.end(), [r](const Condition &c) { return c.test(&r); }))
            out.push_back(r);
    }
    return out;
}

int fieldOf(const Table &table, const QByteArray &name)
{
    const int f = table.fieldIndex(name);
    if (f < 0)
        throw unknownColumn(name);
    return f;
}

// Joins several lambdas into one visitor by inheriting their call operators; the guide below
// deduces the types.
template <typename... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

QString tableOf(const Statement &statement)
{
    // A SELECT keeps its table under from, the other statements under table; the exact Select
    // overload is preferred to the generic one.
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
    // Columns and values are paired by index, so both lists need the same length. Fields not named
    // keep a default Value.
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const int f = fieldOf(*table, s.columns[i]);
        if (given[size_t(f)])
            throw EngineError(
                QStringLiteral("Column named twice: %1").arg(QString::fromLatin1(s.columns[i])));
        given[size_t(f)] = true;
        row[size_t(f)] = literalFor(s.values[i], fields[f]);
    }
    // Every literal is converted and the record encoded before the append, so an error there adds
    // nothing.
    writer.append(encodeRecord(fields, row));
    return 1;
}

int update(const Update &s, TableStore &store)
{
    if (!store.exists(s.table.path))
        throw tableMissing(s.table.path);
    TableWriter writer(store, s.table.path);
    const TablePtr table = writer.current();
    const QList<FieldDef> &fields = table->fields();
    std::vector<std::pair<int, Value>> changes;
    for (const Assignment &a : s.assignments) {
        const int f = fieldOf(*table, a.column);
        // Literals are converted once, by the type of their field, before any record is looked at.
        changes.emplace_back(f, literalFor(a.value, fields[f]));
    }
    std::vector<std::pair<int, QByteArray>> encoded;
    for (int r : matching(table, s.where.get())) {
        std::vector<Value> row(size_t(fields.size()));
        for (int f = 0; f < fields.size(); ++f)
            row[size_t(f)] = table->value(r, f);
        // Assignments apply in written order, so the last one wins if a column is named twice.
        for (const auto &[f, v] : changes)
            row[size_t(f)] = v;
        encoded.emplace_back(r, encodeRecord(fields, row));
    }
    // Writing starts only when all new records are encoded, so an encoding error in a late row
    // leaves the earlier ones untouched.
    for (const auto &[r, bytes] : encoded)
        writer.overwrite(r, bytes);
    return int(encoded.size());
}

int remove(const Delete &s, TableStore &store)
{
    if (!store.exists(s.table.path))
        throw tableMissing(s.table.path);
    TableWriter writer(store, s.table.path);
    const TablePtr table = writer.current();
    // The full list is made before the first mark, so marking cannot affect the search.
    const std::vector<int> doomed = matching(table, s.where.get());
    for (int r : doomed)
        writer.markDeleted(r);
    return int(doomed.size());
}

int create(const CreateTable &s, TableStore &store)
{
    if (store.exists(s.table.path))
        throw EngineError(QStringLiteral("Table already exists: %1").arg(s.table.path));
    store.create(s.table.path, s.fields);
    // Creating a table affects no rows.
    return 0;
}

} // namespace

std::shared_ptr<const ResultSet> runSelect(const Select &select, TableStore &store,
                                           std::vector<TablePtr> *tablesRead)
{
    SelectRun run(select, store);
    // Filled before the run, so the caller gets the very tables the result is read from.
    if (tablesRead)
        *tablesRead = run.tables();
    return run.run();
}

// Same order as the slots of SelectRun. A table joined to itself is listed twice, which keeps
// paths and tables in step.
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

// Returns the number of affected rows; a Select matches none of the branches and reaches the
// throw.
int runChange(const Statement &statement, TableStore &store)
{
    if (const auto *s = std::get_if<Insert>(&statement))
        return insert(*s, store);
    if (const auto *s = std::get_if<Update>(&statement))
        return update(*s, store);
    if (const auto *s = std::get_if<Delete>(&statement))
        return remove(*s, store);
    if (const auto *s = std::get_if<CreateTable>(&statement))
        return create(*s, store);
    throw EngineError(QStringLiteral("A SELECT is opened, not executed"));
}

} // namespace engine::sql
