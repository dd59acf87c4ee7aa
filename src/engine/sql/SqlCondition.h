#pragma once

#include "engine/dbf/TableStore.h"
#include "engine/sql/SqlAst.h"
#include "engine/sql/SqlColumns.h"

#include <vector>

namespace engine::sql {

// The tables a statement reads, in the order it names them, and how its column names find
// their fields.
class Scope
{
public:
    struct Slot
    {
        TablePtr table;
        QByteArray alias;
        PictureData *data = nullptr; // columns read from the table, shared between statements
    };
    struct Field
    {
        int slot = 0;
        int field = 0;
    };

    void add(TablePtr table, QByteArray alias, PictureData *data);
    int size() const { return int(m_slots.size()); }
    const Slot &slot(int i) const { return m_slots[size_t(i)]; }

    // A qualified name looks in its alias's table only; a bare name must be in exactly one.
    // Throws EngineError for an unknown or ambiguous name.
    Field resolve(const ColumnRef &column) const;
    // The same, returning false instead of throwing for a name no table has.
    bool find(const ColumnRef &column, Field &out) const;
    const FieldDef &def(Field f) const;

private:
    std::vector<Slot> m_slots;
};

// A WHERE or ON condition bound to a scope. Literals are turned into the type of the column
// they are compared with when the condition is built, so testing a row only reads values.
class Condition
{
public:
    Condition(const Expr &expr, const Scope &scope);

    // records holds one record number per slot of the scope; only the slots the condition
    // uses need to be valid.
    bool test(const int *records) const;
    // Bit i is set when the condition reads slot i.
    unsigned slots() const { return m_slots; }
    // For an equality of two columns: the two fields (for joins).
    bool isColumnEquality(Scope::Field &a, Scope::Field &b) const;
    // For a comparison of a numeric or date column with a constant (not <>): the field and
    // the values that pass.
    bool isRange(Scope::Field &field, PictureData::Range &range) const;
    // For an equality of a text column with a text constant: the field and the constant.
    bool isTextEquality(Scope::Field &field, QByteArray &text) const;

private:
    enum class Path
    {
        Number,
        Text,
        Generic
    };
    struct Operand
    {
        int slot = -1; // -1: the constant
        int field = 0;
        Value constant;
        double number = 0;                 // the constant, or NaN for Null, on the number path
        QByteArray text;                   // the constant, on the text path
        const double *numbers = nullptr;   // the column, on the number path
        const QByteArray *texts = nullptr; // the column, on the text path
    };
    struct Node
    {
        Expr::Kind kind = Expr::Compare;
        CompareOp op = CompareOp::Eq;
        Path path = Path::Generic;
        Operand left;
        Operand right;
        bool nullTest = false; // one side is the Null constant
        int a = -1;
        int b = -1;
    };

    int build(const Expr &expr, const Scope &scope);
    bool eval(int node, const int *records) const;
    bool compare(const Node &n, const int *records) const;
    Value read(const Operand &op, const int *records) const;

    std::vector<Node> m_nodes;
    std::vector<const DbfTable *> m_tables;
    unsigned m_slots = 0;
};

// The parts of a condition joined by AND at its top level.
std::vector<const Expr *> conjuncts(const Expr *expr);

} // namespace engine::sql
