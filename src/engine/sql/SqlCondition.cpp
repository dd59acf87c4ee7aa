/*
 * Flattens an expression tree into a vector of nodes, root at index 0 and children named by index,
 * then evaluates it recursively against one record number per slot. Binding does the lookups once:
 * names become slot and field numbers, literals are converted, and each comparison gets a number,
 * text or generic path. Nodes keep raw pointers into the tables and their PictureData, so both
 * have to outlive the condition. The queries that describe a condition to the planner look at the
 * root node only, so an AND is split with conjuncts before each part gets its own Condition.
 */
#include "engine/sql/SqlCondition.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/SqlError.h"
#include "engine/sql/SqlValue.h"

#include <cmath>

namespace engine::sql {

// The order of calls numbers the slots, and that number is the index into records and the bit in a
// condition's mask. The data pointer is only borrowed.
void Scope::add(TablePtr table, QByteArray alias, PictureData *data)
{
    m_slots.push_back({std::move(table), std::move(alias), data});
}

bool Scope::find(const ColumnRef &column, Field &out) const
{
    int found = 0;
    for (int i = 0; i < size(); ++i) {
        const Slot &s = m_slots[size_t(i)];
        if (!column.qualifier.isEmpty() && s.alias != column.qualifier)
            continue;
        const int field = s.table->fieldIndex(column.name);
        if (field < 0)
            continue;
        // The first match is kept but counting goes on: a bare name found in slots 0 and 2 ends
        // with found at 2 and throws, even though a missing name only returns false.
        if (found++ == 0)
            out = {i, field};
    }
    if (found > 1)
        throw EngineError(
            QStringLiteral("Ambiguous column %1").arg(QString::fromLatin1(column.spelled())));
    return found == 1;
}

Scope::Field Scope::resolve(const ColumnRef &column) const
{
    Field f;
    if (!find(column, f))
        throw unknownColumn(column.spelled());
    return f;
}

const FieldDef &Scope::def(Field f) const
{
    return slot(f.slot).table->fields()[f.field];
}

namespace {

// The kindRank of a column's values; numbers and dates never compare with each other.
int family(FieldType type)
{
    switch (type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return 1;
    case FieldType::Date:
        return 2;
    case FieldType::Character:
        return 3;
    case FieldType::Logical:
        break;
    }
    return 4;
}

// Dates become Julian day numbers; anything that is neither number nor date becomes NaN, which
// compare takes as blank.
double asDouble(const Value &v)
{
    if (v.isNumber())
        return v.toNumber();
    if (v.isDate())
        return double(v.toDate().toJulianDay());
    return std::nan("");
}

// For swapping the two sides, not for negation: 5 < X becomes X > 5, so Lt gives Gt and not Ge.
CompareOp flipped(CompareOp op)
{
    switch (op) {
    case CompareOp::Lt:
        return CompareOp::Gt;
    case CompareOp::Gt:
        return CompareOp::Lt;
    case CompareOp::Le:
        return CompareOp::Ge;
    case CompareOp::Ge:
        return CompareOp::Le;
    case CompareOp::Eq:
    case CompareOp::Ne:
        break;
    }
    return op;
}

inline bool holds(CompareOp op, int c)
{
    switch (op) {
    case CompareOp::Eq:
        return c == 0;
    case CompareOp::Ne:
        return c != 0;
    case CompareOp::Lt:
        return c < 0;
    case CompareOp::Gt:
        return c > 0;
    case CompareOp::Le:
        return c <= 0;
    case CompareOp::Ge:
        return c >= 0;
    }
    return false;
}

// Exact size for the reserve: (A AND B) OR C has three comparisons and two joins, so 5.
size_t nodesOf(const Expr &expr)
{
    return expr.kind == Expr::Compare ? 1 : 1 + nodesOf(*expr.a) + nodesOf(*expr.b);
}

} // namespace

Condition::Condition(const Expr &expr, const Scope &scope)
{
    m_tables.reserve(size_t(scope.size()));
    for (int i = 0; i < scope.size(); ++i)
        m_tables.push_back(scope.slot(i).table.get());
    m_nodes.reserve(nodesOf(expr));
    build(expr, scope);
}

int Condition::build(const Expr &expr, const Scope &scope)
{
    // The place is taken before the children are built, which is what puts the root at 0.
    const int index = int(m_nodes.size());
    m_nodes.emplace_back();
    if (expr.kind != Expr::Compare) {
        const int a = build(*expr.a, scope);
        const int b = build(*expr.b, scope);
        // Taken only after both children are built, since a reference held across their
        // emplace_back calls could dangle if the vector grew.
        Node &n = m_nodes[size_t(index)];
        n.kind = expr.kind;
        n.a = a;
        n.b = b;
        return index;
    }
    Node n;
    n.op = expr.op;
    std::optional<FieldDef> defs[2];
    const sql::Operand *given[2] = {&expr.left, &expr.right};
    Operand *ops[2] = {&n.left, &n.right};
    for (int i = 0; i < 2; ++i) {
        if (!given[i]->isColumn)
            continue;
        const Scope::Field f = scope.resolve(given[i]->column);
        ops[i]->slot = f.slot;
        ops[i]->field = f.field;
        defs[i] = scope.def(f);
        // One bit per slot, so slot numbers have to stay below 32; SelectRun refuses statements
        // with more tables.
        m_slots |= 1u << f.slot;
    }
    // A literal takes the type of the column on the other side.
    for (int i = 0; i < 2; ++i) {
        if (given[i]->isColumn)
            continue;
        const std::optional<FieldDef> &other = defs[1 - i];
        ops[i]->constant =
            other ? literalFor(given[i]->literal, *other) : plainLiteral(given[i]->literal);
        // A Null on either side turns the comparison into a test for blanks, where only = and <>
        // can hold.
        n.nullTest = n.nullTest || ops[i]->constant.isNull();
    }
    // Columns read through the table's derived data when both sides are of one family.
    int families[2];
    for (int i = 0; i < 2; ++i)
        families[i] = defs[i] ? family(defs[i]->type) : kindRank(ops[i]->constant);
    // Rank 0 goes with any family, and max then takes the other side's: a date column (2) against
    // rank 0 gives kind 2 and the number path.
    const bool sameFamily = families[0] == families[1] || families[0] == 0 || families[1] == 0;
    const int kind = std::max(families[0], families[1]);
    // One column without PictureData sends the whole comparison down the generic path; constants
    // need none.
    const bool withData = [&] {
        for (int i = 0; i < 2; ++i) {
            if (defs[i] && !scope.slot(ops[i]->slot).data)
                return false;
        }
        return true;
    }();
    if (sameFamily && withData && (kind == 1 || kind == 2)) {
        n.path = Path::Number;
        for (int i = 0; i < 2; ++i) {
            if (defs[i])
                ops[i]->numbers = scope.slot(ops[i]->slot).data->numbers(ops[i]->field).data();
            else
                ops[i]->number = asDouble(ops[i]->constant);
        }
    } else if (sameFamily && withData && kind == 3) {
        n.path = Path::Text;
        for (int i = 0; i < 2; ++i) {
            if (defs[i])
                ops[i]->texts = scope.slot(ops[i]->slot).data->texts(ops[i]->field).data();
            else
                ops[i]->text = ops[i]->constant.toText();
        }
    }
    m_nodes[size_t(index)] = std::move(n);
    return index;
}

Value Condition::read(const Operand &op, const int *records) const
{
    if (op.slot < 0)
        return op.constant;
    return m_tables[size_t(op.slot)]->value(records[op.slot], op.field);
}

bool Condition::compare(const Node &n, const int *records) const
{
    if (n.path == Path::Number) {
        const double l = n.left.numbers ? n.left.numbers[records[n.left.slot]] : n.left.number;
        const double r = n.right.numbers ? n.right.numbers[records[n.right.slot]] : n.right.number;
        if (n.nullTest) {
            const bool bothNull = std::isnan(l) && std::isnan(r);
            return n.op == CompareOp::Eq ? bothNull : (n.op == CompareOp::Ne && !bothNull);
        }
        // Blanks fail every ordinary comparison, <> included. Without this check NaN would be
        // neither less nor greater, yield 0 and pass as equal.
        if (std::isnan(l) || std::isnan(r))
            return false;
        return holds(n.op, l < r ? -1 : (r < l ? 1 : 0));
    }
    // A null test on texts falls through to the values below, where isNull can be asked.
    if (n.path == Path::Text && !n.nullTest) {
        const QByteArray &l = n.left.texts ? n.left.texts[records[n.left.slot]] : n.left.text;
        const QByteArray &r = n.right.texts ? n.right.texts[records[n.right.slot]] : n.right.text;
        return holds(n.op, compareTexts(l, r));
    }
    const Value l = read(n.left, records);
    const Value r = read(n.right, records);
    if (n.nullTest) {
        // "= NULL" (or an empty quote against a date or number) finds the blank values.
        const bool bothNull = l.isNull() && r.isNull();
        return n.op == CompareOp::Eq ? bothNull : (n.op == CompareOp::Ne && !bothNull);
    }
    // No result means the two values have no order between them, and the row then fails for every
    // operator, <> too.
    const std::optional<int> c = compareValues(l, r);
    return c && holds(n.op, *c);
}

bool Condition::eval(int index, const int *records) const
{
    const Node &n = m_nodes[size_t(index)];
    switch (n.kind) {
    case Expr::And:
        return eval(n.a, records) && eval(n.b, records);
    case Expr::Or:
        return eval(n.a, records) || eval(n.b, records);
    case Expr::Compare:
        break;
    }
    return compare(n, records);
}

bool Condition::test(const int *records) const
{
    return eval(0, records);
}

// Neither the column types nor whether the slots differ is checked here; keyedJoin does that
// before using the pair.
bool Condition::isColumnEquality(Scope::Field &a, Scope::Field &b) const
{
    const Node &n = m_nodes.front();
    if (n.kind != Expr::Compare || n.op != CompareOp::Eq || n.left.slot < 0 || n.right.slot < 0)
        return false;
    a = {n.left.slot, n.left.field};
    b = {n.right.slot, n.right.field};
    return true;
}

bool Condition::isRange(Scope::Field &field, PictureData::Range &range) const
{
    const Node &n = m_nodes.front();
    if (n.kind != Expr::Compare || n.path != Path::Number || n.nullTest || n.op == CompareOp::Ne)
        return false;
    // True for two columns or two constants; a range needs exactly one of each.
    if ((n.left.slot < 0) == (n.right.slot < 0))
        return false;
    const bool columnLeft = n.left.slot >= 0;
    const Operand &column = columnLeft ? n.left : n.right;
    const double v = columnLeft ? n.right.number : n.left.number;
    // The range is stated with the column on the left: 10 >= X becomes X <= 10, so high is 10 and
    // inclusive, while low keeps its default.
    const CompareOp op = columnLeft ? n.op : flipped(n.op);
    field = {column.slot, column.field};
    range = {};
    switch (op) {
    case CompareOp::Eq:
        range = {v, true, v, true};
        break;
    case CompareOp::Lt:
    case CompareOp::Le:
        range.high = v;
        range.highInclusive = op == CompareOp::Le;
        break;
    case CompareOp::Gt:
    case CompareOp::Ge:
        range.low = v;
        range.lowInclusive = op == CompareOp::Ge;
        break;
    case CompareOp::Ne:
        return false;
    }
    return true;
}

// Equality reads the same from both sides, so the operator needs no flipping when the constant
// comes first.
bool Condition::isTextEquality(Scope::Field &field, QByteArray &text) const
{
    const Node &n = m_nodes.front();
    if (n.kind != Expr::Compare || n.path != Path::Text || n.nullTest || n.op != CompareOp::Eq)
        return false;
    if ((n.left.slot < 0) == (n.right.slot < 0))
        return false;
    const bool columnLeft = n.left.slot >= 0;
    const Operand &column = columnLeft ? n.left : n.right;
    field = {column.slot, column.field};
    text = columnLeft ? n.right.text : n.left.text;
    return true;
}

// Goes down through nested ANDs from left to right and keeps an OR whole: A AND (B OR C) AND D
// gives three parts. A null expression gives none, and the pointers stay owned by the tree.
std::vector<const Expr *> conjuncts(const Expr *expr)
{
    std::vector<const Expr *> out;
    if (!expr)
        return out;
    if (expr->kind == Expr::And) {
        for (const Expr *part : {expr->a.get(), expr->b.get()}) {
            const std::vector<const Expr *> inner = conjuncts(part);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    } else {
        out.push_back(expr);
    }
    return out;
}

} // namespace engine::sql
