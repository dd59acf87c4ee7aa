/*
 * Turns the tokens of one statement into its syntax tree by recursive descent, without
 * backtracking. The first keyword picks the statement's method, which works through its clauses in
 * a fixed order and hands names, literals and conditions to shared smaller methods. These all
 * advance one common position in the token list, so the order of calls is the grammar. The first
 * token that does not fit throws and abandons the whole parse.
 */
#include "engine/sql/SqlParser.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/sql/SqlError.h"
#include "engine/sql/SqlLexer.h"

#include <algorithm>
#include <iterator>

namespace engine::sql {

namespace {

// dBASE field descriptors hold names of up to 10 characters.
constexpr int MaxNameLength = 10;

// Serves a single statement: the position and the counters are not reset. The tokens view the text
// given to the constructor, so that text must outlive the parser.
class Parser
{
public:
    explicit Parser(const QByteArray &text) : m_tokens(tokenize(text)) {}

    // Exactly one statement is accepted, with at most one semicolon after it; anything left before
    // the End token is an error.
    Statement statement()
    {
        Statement result = [this]() -> Statement {
            if (acceptKeyword("SELECT"))
                return select();
            if (acceptKeyword("INSERT"))
                return insert();
            if (acceptKeyword("UPDATE"))
                return update();
            if (acceptKeyword("DELETE"))
                return remove();
            if (acceptKeyword("CREATE"))
                return create();
            fail();
        }();
        acceptSymbol(";");
        if (peek().kind != Token::End)
            fail();
        return result;
    }

private:
    // Looking past the last token yields the End token again, so callers can look ahead without
    // checking the length. This needs a token list that is never empty, which tokenize provides.
    const Token &peek(int ahead = 0) const
    {
        const size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }

    // Reports the token at the current position, so it has to be called before that token is
    // consumed.
    [[noreturn]] void fail() const
    {
        const Token &t = peek();
        throw syntaxError(t.line, t.column, t.text.toByteArray());
    }

    bool isKeyword(const Token &t, const char *word) const
    {
        return t.kind == Token::Word && t.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    // The accept methods consume the token only on a match and otherwise leave the position alone,
    // which suits optional parts and choices. keyword() and symbol() are for parts that must be
    // there and throw instead.
    bool acceptKeyword(const char *word)
    {
        if (!isKeyword(peek(), word))
            return false;
        ++m_pos;
        return true;
    }
    void keyword(const char *word)
    {
        if (!acceptKeyword(word))
            fail();
    }
    bool acceptSymbol(const char *symbol)
    {
        if (peek().kind != Token::Symbol || peek().text != symbol)
            return false;
        ++m_pos;
        return true;
    }
    void symbol(const char *s)
    {
        if (!acceptSymbol(s))
            fail();
    }

    // Words that end a clause cannot be aliases or column names.
    static bool reserved(QByteArrayView word)
    {
        static constexpr QByteArrayView words[] = {
            "SELECT", "FROM", "WHERE", "AND",  "OR",     "ORDER", "BY",   "JOIN", "ON",
            "INNER",  "AS",   "ASC",   "DESC", "VALUES", "SET",   "INTO", "NULL", "DISTINCT"};
        // Length of DISTINCT, the longest word in the list. It also sizes the buffer below, so a
        // longer reserved word needs a larger value here or it would never be recognised.
        constexpr qsizetype longest = 8;
        if (word.size() > longest)
            return false;
        char upper[longest];
        for (qsizetype i = 0; i < word.size(); ++i)
            upper[i] = word[i] >= 'a' && word[i] <= 'z' ? char(word[i] - 'a' + 'A') : word[i];
        const QByteArrayView spelled(upper, word.size());
        return std::any_of(std::begin(words), std::end(words),
                           [spelled](QByteArrayView w) { return w == spelled; });
    }

    // Names come back in upper case, so later comparisons can be plain byte comparisons: Id and ID
    // are the same name. Quoted texts and reserved words are refused.
    QByteArray name()
    {
        const Token &t = peek();
        if (t.kind != Token::Word || reserved(t.text))
            fail();
        ++m_pos;
        // Words are ASCII: upper-cased as they are copied.
        QByteArray upper(t.text.size(), Qt::Uninitialized);
        std::transform(t.text.begin(), t.text.end(), upper.data(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        return upper;
    }

    ColumnRef columnRef()
    {
        ColumnRef ref;
        ref.name = name();
        // The first name is taken as the column until a point follows; then it moves to the
        // qualifier, so a.b gives qualifier A and name B.
        if (acceptSymbol(".")) {
            ref.qualifier = ref.name;
            ref.name = name();
        }
        return ref;
    }

    TableRef tableRef(bool allowAlias)
    {
        const Token &t = peek();
        // A table is named by a quoted path, and an empty one is refused.
        if (t.kind != Token::Quoted || t.text.isEmpty())
            fail();
        ++m_pos;
        TableRef ref;
        ref.path = cp1250::decode(t.text.toByteArray());
        // The reserved check keeps the next clause from being taken as an alias, as in "a" WHERE,
        // where WHERE must stay for the caller.
        if (allowAlias && peek().kind == Token::Word && !reserved(peek().text))
            ref.alias = name();
        return ref;
    }

    Literal literal()
    {
        Literal lit;
        const Token &t = peek();
        if (t.kind == Token::Quoted) {
            lit.kind = Literal::Text;
            lit.text = t.text.toByteArray();
            ++m_pos;
            return lit;
        }
        // NULL leaves the literal as constructed, with neither text nor number set.
        if (acceptKeyword("NULL"))
            return lit;
        // The lexer delivers a sign as its own symbol, so -5 arrives as two tokens. One sign at
        // most is taken, and a number must follow it.
        double sign = 1;
        if (acceptSymbol("-"))
            sign = -1;
        else
            acceptSymbol("+");
        const Token &n = peek();
        bool ok = false;
        const double v = n.kind == Token::Number ? n.text.toDouble(&ok) : 0;
        if (!ok)
            fail();
        ++m_pos;
        lit.kind = Literal::Number;
        lit.number = sign * v;
        return lit;
    }

    Operand operand()
    {
        Operand op;
        // NULL is a Word token too, so it has to be sent to literal() here; columnRef() would
        // refuse it as reserved.
        if (peek().kind == Token::Word && !isKeyword(peek(), "NULL")) {
            op.isColumn = true;
            op.column = columnRef();
        } else {
            op.literal = literal();
        }
        return op;
    }

    CompareOp compareOp()
    {
        static const std::pair<const char *, CompareOp> ops[] = {
            {"=", CompareOp::Eq}, {"<>", CompareOp::Ne}, {"<", CompareOp::Lt},
            {">", CompareOp::Gt}, {"<=", CompareOp::Le}, {">=", CompareOp::Ge}};
        // Whole token texts are compared, so < does not match the start of <= and the order of the
        // table does not matter.
        for (const auto &[text, op] : ops) {
            if (acceptSymbol(text))
                return op;
        }
        fail();
    }

    // OR binds weaker than AND because its operands are whole AND chains: a OR b AND c becomes
    // Or(a, And(b, c)). Chains grow to the left, so a OR b OR c becomes Or(Or(a, b), c).
    ExprPtr orExpr()
    {
        ExprPtr left = andExpr();
        while (acceptKeyword("OR"))
            left = combine(Expr::Or, std::move(left), andExpr());
        return left;
    }

    ExprPtr andExpr()
    {
        ExprPtr left = primary();
        while (acceptKeyword("AND"))
            left = combine(Expr::And, std::move(left), primary());
        return left;
    }

    static ExprPtr combine(Expr::Kind kind, ExprPtr a, ExprPtr b)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->a = std::move(a);
        e->b = std::move(b);
        return e;
    }

    // One comparison, or a condition in parentheses. Parentheses group conditions and not
    // operands, so (a) = 1 is an error.
    ExprPtr primary()
    {
        if (acceptSymbol("(")) {
            // Deep nesting would exhaust the stack of every recursive step after this one.
            if (++m_depth > MaxDepth)
                throw EngineError(QStringLiteral("Statement nested too deeply"));
            ExprPtr inner = orExpr();
            symbol(")");
            // Depth counts the parentheses open at the moment, so groups side by side do not add
            // up. The count of comparisons is never lowered and covers all ON and WHERE conditions
            // of the statement together.
            --m_depth;
            return inner;
        }
        // Long AND / OR chains make deep trees too.
        if (++m_terms > MaxTerms)
            throw EngineError(QStringLiteral("Statement has too many conditions"));
        auto e = std::make_unique<Expr>();
        e->left = operand();
        e->op = compareOp();
        e->right = operand();
        return e;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        if (acceptSymbol("*")) {
            item.kind = SelectItem::Star;
            return item;
        }
        // MAX and MIN are not reserved; they act as functions when an opening parenthesis follows
        // and are ordinary column names otherwise.
        const bool aggregate = (isKeyword(peek(), "MAX") || isKeyword(peek(), "MIN")) &&
                               peek(1).kind == Token::Symbol && peek(1).text == "(";
        if (aggregate) {
            item.kind = isKeyword(peek(), "MAX") ? SelectItem::Max : SelectItem::Min;
            // Skips the function name and the parenthesis, both already checked above.
            m_pos += 2;
            item.column = columnRef();
            symbol(")");
        } else {
            item.column = columnRef();
        }
        if (acceptKeyword("AS"))
            item.alias = name();
        return item;
    }

    Select select()
    {
        Select s;
        s.distinct = acceptKeyword("DISTINCT");
        do
            s.items.push_back(selectItem());
        while (acceptSymbol(","));
        keyword("FROM");
        s.from = tableRef(true);
        for (;;) {
            // INNER commits to a join, so JOIN must follow it; a plain JOIN means the same. Any
            // other token ends the list of joins and is left for WHERE or ORDER.
            if (acceptKeyword("INNER")) {
                keyword("JOIN");
            } else if (!acceptKeyword("JOIN")) {
                break;
            }
            Join j;
            j.table = tableRef(true);
            keyword("ON");
            j.on = orExpr();
            s.joins.push_back(std::move(j));
        }
        if (acceptKeyword("WHERE"))
            s.where = orExpr();
        if (acceptKeyword("ORDER")) {
            keyword("BY");
            do {
                OrderItem o;
                o.column = columnRef();
                if (acceptKeyword("DESC"))
                    o.descending = true;
                else
                    acceptKeyword("ASC");
                s.orderBy.push_back(std::move(o));
            } while (acceptSymbol(","));
        }
        return s;
    }

    Insert insert()
    {
        Insert s;
        keyword("INTO");
        s.table = tableRef(false);
        symbol("(");
        do
            s.columns.push_back(name());
        while (acceptSymbol(","));
        symbol(")");
        keyword("VALUES");
        symbol("(");
        do
            s.values.push_back(literal());
        while (acceptSymbol(","));
        symbol(")");
        // Values belong to columns by position, so the two lists must be equally long.
        if (s.values.size() != s.columns.size())
            throw EngineError(QStringLiteral("INSERT names %1 columns but gives %2 values")
                                  .arg(s.columns.size())
                                  .arg(s.values.size()));
        return s;
    }

    Update update()
    {
        Update s;
        s.table = tableRef(false);
        keyword("SET");
        do {
            Assignment a;
            a.column = name();
            symbol("=");
            a.value = literal();
            s.assignments.push_back(std::move(a));
        } while (acceptSymbol(","));
        // Without a WHERE clause the condition stays unset.
        if (acceptKeyword("WHERE"))
            s.where = orExpr();
        return s;
    }

    Delete remove()
    {
        Delete s;
        keyword("FROM");
        s.table = tableRef(false);
        if (acceptKeyword("WHERE"))
            s.where = orExpr();
        return s;
    }

    // Reads a whole number without a sign. 5.0 and numbers too large for an int fail the
    // conversion and are reported as syntax errors.
    int size()
    {
        const Token &t = peek();
        bool ok = false;
        const int v = t.kind == Token::Number ? t.text.toInt(&ok) : 0;
        if (!ok)
            fail();
        ++m_pos;
        return v;
    }

    FieldDef fieldDef()
    {
        FieldDef f;
        f.name = name();
        if (f.name.size() > MaxNameLength)
            throw EngineError(QStringLiteral("Column name longer than %1 characters: %2")
                                  .arg(MaxNameLength)
                                  .arg(QString::fromLatin1(f.name)));
        // Kept so that a bad size is reported at the type word; by the time the ranges are
        // checked, the position is already past the closing parenthesis.
        const Token &typeToken = peek();
        if (acceptKeyword("DECIMAL") || acceptKeyword("NUMERIC")) {
            f.type = FieldType::Numeric;
            symbol("(");
            f.width = size();
            if (acceptSymbol(","))
                f.decimals = size();
            symbol(")");
            // Decimals must leave two characters of the width free, so DECIMAL(10,8) passes and
            // DECIMAL(10,9) does not. The test for decimals above zero lets DECIMAL(1) through,
            // where width - 2 is negative.
            if (f.width < 1 || f.width > 20 || f.decimals < 0 ||
                (f.decimals > 0 && f.decimals > f.width - 2))
                throw syntaxError(typeToken.line, typeToken.column, typeToken.text.toByteArray());
        } else if (acceptKeyword("CHAR") || acceptKeyword("VARCHAR")) {
            f.type = FieldType::Character;
            symbol("(");
            f.width = size();
            symbol(")");
            if (f.width < 1 || f.width > 254)
                throw syntaxError(typeToken.line, typeToken.column, typeToken.text.toByteArray());
        } else if (acceptKeyword("DATE")) {
            // DATE takes no size in the statement; its width is fixed.
            f.type = FieldType::Date;
            f.width = 8;
        } else {
            fail();
        }
        return f;
    }

    CreateTable create()
    {
        CreateTable s;
        keyword("TABLE");
        s.table = tableRef(false);
        symbol("(");
        do {
            const FieldDef f = fieldDef();
            // Both names are already in upper case, so columns differing only in case count as
            // duplicates.
            for (const FieldDef &other : s.fields) {
                if (other.name == f.name)
                    throw EngineError(
                        QStringLiteral("Column named twice: %1").arg(QString::fromLatin1(f.name)));
            }
            s.fields.append(f);
        } while (acceptSymbol(","));
        symbol(")");
        return s;
    }

    // Both limits are inclusive: 200 open parentheses and 5000 comparisons pass, one more throws.
    static constexpr int MaxDepth = 200;
    static constexpr int MaxTerms = 5000;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    int m_terms = 0;
};

} // namespace

// The parser and its tokens are gone when this returns; the tree keeps its own copies of names and
// texts.
Statement parse(const QByteArray &statement)
{
    return Parser(statement).statement();
}

} // namespace engine::sql
