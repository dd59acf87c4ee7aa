/*
 * Turns parsed conditions into a form that can be tested quickly against records. A Scope numbers
 * the tables of a statement as slots and finds which slot and field a column means. A Condition
 * resolves its columns through the Scope once, when built, and is then tested against an array
 * that holds one record number per slot. conjuncts splits an expression at its ANDs, so that each
 * part can become a Condition of its own.
 */
#include "SqlCondition.h"

#include "EngineError.h"
#include "SqlError.h"
#include "SqlValue.h"

namespace engine::sql {

void Scope::add(TablePtr table, QByteArray alias)
{
    m_slots.push_back({std::move(table), std::move(alias)});
}

// A qualifier limits the search to that alias; without one, every slot is searched. A name found
// in slots 0 and 1 is ambiguous and throws, while one found nowhere just returns false.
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

// Only bare pointers are kept, so the tables must outlive the Condition.
Condition::Condition(const Expr &expr, const Scope &scope)
{
    for (int i = 0; i < scope.size(); ++i)
        m_tables.push_back(scope.slot(i).table.get());
    build(expr, scope);
}

int Condition::build(const Expr &expr, const Scope &scope)
{
    // The index is taken before the children are built, so the root is always node 0, where test
    // starts. For A AND B the nodes are AND at 0, A at 1 and B at 2.
    const int index = int(m_nodes.size());
    m_nodes.emplace_back();
    if (expr.kind != Expr::Compare) {
        const int a = build(*expr.a, scope);
        const int b = build(*expr.b, scope);
        // The reference is taken only after both children are built, because adding nodes can move
        // the vector.
        Node &n = m_nodes[size_t(index)];
        n.kind = expr.kind;
        n.a = a;
        n.b = b;
        return index;
    }
    Node n;
    n.op = expr.op;
    std::optional<FieldDef> leftDef;
    std::optional<FieldDef> rightDef;
    if (expr.left.isColumn) {
        const Scope::Field f = scope.resolve(expr.left.column);
        n.left = {f.slot, f.field, {}};
        leftDef = scope.def(f);
        // One bit per slot, so slot numbers must stay below 32.
        m_slots |= 1u << f.slot;
    }
    if (expr.right.isColumn) {
        const Scope::Field f = scope.resolve(expr.right.column);
        n.right = {f.slot, f.field, {}};
        rightDef = scope.def(f);
        m_slots |= 1u << f.slot;
    }
    // A literal takes the type of the column on the other side.
    if (!expr.left.isColumn) {
        n.left.constant =
            rightDef ? literalFor(expr.left.literal, *rightDef) : plainLiteral(expr.left.literal);
        // Only a null literal turns on the null test; a blank column value does not.
        n.nullTest = n.left.constant.isNull();
    }
    if (!expr.right.isColumn) {
        n.right.constant =
            leftDef ? literalFor(expr.right.literal, *leftDef) : plainLiteral(expr.right.literal);
        n.nullTest = n.nullTest || n.right.constant.isNull();
    }
    m_nodes[size_t(index)] = std::move(n);
    return index;
}

Value Condition::read(const Operand &op, const int *records) const
{
    // A negative slot marks a constant; otherwise the slot indexes both the tables and the
    // records.
    if (op.slot < 0)
        return op.constant;
    return m_tables[size_t(op.slot)]->value(records[op.slot], op.field);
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
    const Value l = read(n.left, records);
    const Value r = read(n.right, records);
    if (n.nullTest) {
        // "= NULL" (or an empty quote against a date or number) finds the blank values.
        const bool bothNull = l.isNull() && r.isNull();
        if (n.op == CompareOp::Eq)
            return bothNull;
        if (n.op == CompareOp::Ne)
            return !bothNull;
        // Less-than and greater-than tests against a null literal match nothing.
        return false;
    }
    const std::optional<int> c = compareValues(l, r);
    // Values that cannot be compared fail every operator, Ne included.
    if (!c)
        return false;
    switch (n.op) {
    case CompareOp::Eq:
        return *c == 0;
    case CompareOp::Ne:
        return *c != 0;
    case CompareOp::Lt:
        return *c < 0;
    case CompareOp::Gt:
        return *c > 0;
    case CompareOp::Le:
        return *c <= 0;
    case CompareOp::Ge:
        return *c >= 0;
    }
    return false;
}

bool Condition::test(const int *records) const
{
    return eval(0, records);
}

// Looks at the root only, so an equality inside an AND or OR does not count. The outputs are set
// only when the result is true.
bool Condition::isColumnEquality(Scope::Field &a, Scope::Field &b) const
{
    const Node &n = m_nodes.front();
    if (n.kind != Expr::Compare || n.op != CompareOp::Eq || n.left.slot < 0 || n.right.slot < 0)
        return false;
    a = {n.left.slot, n.left.field};
    b = {n.right.slot, n.right.field};
    return true;
}

// (A AND B) AND (C OR D) gives A, B and C OR D; no expression gives an empty list. The pointers
// lead into the tree, which must outlive them.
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
