#pragma once

#include "engine/dbf/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

// The parsed form of one statement of the dialect. Names are upper case; texts are code page
// 1250 bytes as they stood between the quotes.
namespace engine::sql {

struct ColumnRef
{
    QByteArray qualifier; // table alias, empty when not given
    QByteArray name;
    QByteArray spelled() const { return qualifier.isEmpty() ? name : qualifier + '.' + name; }
};

// A constant as written: a bare number, a quoted text or NULL.
struct Literal
{
    enum Kind
    {
        Number,
        Text,
        Null
    };
    Kind kind = Null;
    double number = 0;
    QByteArray text;
};

enum class CompareOp
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Operand
{
    bool isColumn = false;
    ColumnRef column;
    Literal literal;
};

// A condition: a comparison of two operands, or AND / OR of two conditions.
struct Expr
{
    enum Kind
    {
        Compare,
        And,
        Or
    };
    Kind kind = Compare;
    CompareOp op = CompareOp::Eq;
    Operand left;
    Operand right;
    ExprPtr a;
    ExprPtr b;
};

struct TableRef
{
    QString path;     // as written between the quotes
    QByteArray alias; // empty when not given
};

struct SelectItem
{
    enum Kind
    {
        Star,
        Column,
        Max,
        Min
    };
    Kind kind = Column;
    ColumnRef column;
    QByteArray alias; // empty when not given
};

struct Join
{
    TableRef table;
    ExprPtr on;
};

struct OrderItem
{
    ColumnRef column;
    bool descending = false;
};

struct Select
{
    bool distinct = false;
    std::vector<SelectItem> items;
    TableRef from;
    std::vector<Join> joins;
    ExprPtr where; // null when absent
    std::vector<OrderItem> orderBy;
};

struct Insert
{
    TableRef table;
    std::vector<QByteArray> columns;
    std::vector<Literal> values;
};

struct Assignment
{
    QByteArray column;
    Literal value;
};

struct Update
{
    TableRef table;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

struct Delete
{
    TableRef table;
    ExprPtr where;
};

struct CreateTable
{
    TableRef table;
    QList<FieldDef> fields;
};

using Statement = std::variant<Select, Insert, Update, Delete, CreateTable>;

} // namespace engine::sql
