/*
 * Runs the SELECT held as lines through the session and gives cursor access to its rows. The
 * filter picks result rows into visible, pos points into visible, and reads go from there to the
 * result or to the calculated texts. Opening fills the name tables, drops stale indexes, applies
 * the filter and stands on the first row before it reports to views and callbacks. Calculated
 * texts are worked out on first read, so a read can run the handler, which may itself close or
 * reopen the query. Moves and reads by field name need an open query.
 */
#include "engine/sql/Query.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/sql/KeyedRows.h"
#include "engine/sql/QueryIndex.h"
#include "engine/sql/SqlError.h"
#include "engine/sql/SqlValue.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace engine {

// Text values hold code page 1250 bytes and are decoded here. A value of none of the four kinds, a
// null among them, falls through to an empty text.
QString asText(const Value &v)
{
    if (v.isText())
        return cp1250::decode(v.toText());
    if (v.isNumber())
        return QString::fromLatin1(formatNumber(v.toNumber()));
    if (v.isDate())
        return formatDate(v.toDate());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    return {};
}

namespace {

EngineError notOpen()
{
    return EngineError(QStringLiteral("The query is not open"));
}

} // namespace

// Three numberings meet in this state: result rows count through result->rows, visible rows index
// visible, and a calculated field's place is its column less resultColumns. With visible {2, 5, 9}
// and pos 1, the current result row is 5.
struct Query::Impl
{
    Impl(Query &q, Session &s) : owner(q), session(s) {}

    struct Calculated
    {
        QString name;
        // Longest text kept, in QString units; setCalculated cuts off the rest.
        int size = 0;
    };

    Query &owner;
    Session &session;
    QStringList lines;
    std::vector<Calculated> calculated;
    std::function<void(Query &)> calcHandler;
    std::function<void()> afterOpen;
    std::function<void()> afterScroll;

    std::shared_ptr<const ResultSet> result;
    // The rows whose calculated fields were set, calculated.size() texts each: a list of many
    // thousand rows works out a screenful.
    std::unordered_map<int, std::vector<QString>> calcValues;
    // Running keeps a handler that reads a calculated field of its own row from being started for
    // that row again.
    enum class Calc : char
    {
        Pending,
        Running,
        Done
    };
    std::vector<Calc> calcState; // per result row
    int resultColumns = 0;
    QStringList names;               // result columns, then calculated fields
    // Filled from the last column back to the first, so the lowest index is written last and
    // stays: for columns ID, NAME, ID the name ID gives 0.
    QHash<QString, int> byUpperName; // first column of each name
    // Spellings already looked up, so that a repeated read skips the upper-casing. The numbers
    // belong to one result, so open clears them.
    mutable QHash<QString, int> bySpelling;

    QString filterText;
    bool filtered = false;
    std::vector<int> visible; // result rows, ascending
    // Filter indexes by column, for the result they were built on.
    mutable std::unordered_map<int, QueryIndex> indexes;
    // Weak, so the indexes do not keep a closed result alive.
    std::weak_ptr<const ResultSet> indexedResult;
    // Stays on the last row when next runs past it; only pastEnd tells the two situations apart.
    int pos = -1; // index into visible
    bool pastEnd = true;

    int calcRow = -1;       // result row the calculated-field handler stands on
    quint64 generation = 0; // counts opens and closes
    int frozen = 0;

    bool active() const { return result != nullptr; }

    // The result row behind a visible row; -1 when either is out of range or nothing is open.
    int resultRow(int visibleRow, int column) const;

    // While a handler runs, its row stands in for the current one, so its reads by name see the
    // row being worked out without pos moving or an event firing.
    int currentRow() const
    {
        if (calcRow >= 0)
            return calcRow;
        return pos >= 0 ? visible[size_t(pos)] : -1;
    }

    // Turns a field name into a column of names, trying the exact spelling before the upper-cased
    // one. Throws on a closed query, so a cached spelling from an earlier result is never used.
    int column(const QString &field) const
    {
        if (!active())
            throw notOpen();
        const auto hit = bySpelling.constFind(field);
        if (hit != bySpelling.constEnd())
            return *hit;
        const auto upper = byUpperName.constFind(field.toUpper());
        if (upper == byUpperName.constEnd())
            throw sql::unknownColumn(cp1250::encode(field));
        bySpelling.insert(field, *upper);
        return *upper;
    }

    QString calculatedValue(int row, size_t k) const
    {
        const auto it = calcValues.find(row);
        return it == calcValues.end() ? QString() : it->second[k];
    }

    // The handler runs for a row when one of its calculated fields is first read: a list of
    // many thousand rows shows only a screenful. Reads of the row it is working on see what it
    // has set so far; a handler that throws leaves the row to be worked out on the next read.
    QString calculatedText(int row, int col)
    {
        // With 4 selected columns, column 5 is calculated field 1.
        const size_t at = size_t(col - resultColumns);
        // Done and Running both take what is stored: the finished texts, or what the handler has
        // set up to now. Without a handler the text is empty.
        if (calcState[size_t(row)] != Calc::Pending || !calcHandler)
            return calculatedValue(row, at);
        // The handler may read a calculated field of another row, which comes back in here, so the
        // outer row is remembered and put back on both ways out.
        const int outer = calcRow;
        const quint64 opened = generation;
        calcState[size_t(row)] = Calc::Running;
        calcRow = row;
        try {
            calcHandler(owner);
        } catch (...) {
            calcRow = outer;
            // The row's state and texts are put back only if they still belong to the result the
            // handler started on; after a close or reopen the row number means nothing here.
            if (generation == opened) {
                calcState[size_t(row)] = Calc::Pending;
                calcValues.erase(row);
            }
            throw;
        }
        calcRow = outer;
        if (generation != opened)
            return {}; // the handler closed or reopened the query: this row is gone
        calcState[size_t(row)] = Calc::Done;
        return calculatedValue(row, at);
    }

    Value cell(int row, int col)
    {
        // Must come before any use of col: resultRow gives -1 for a bad column too.
        if (row < 0)
            return {};
        if (col < resultColumns)
            return result->rows.value(row, col);
        // Calculated fields are texts, never Null.
        return Value::text(cp1250::encode(calculatedText(row, col)));
    }

    QString text(int row, int col)
    {
        if (row < 0)
            return {};
        if (col < resultColumns)
            return asText(result->rows.value(row, col));
        return calculatedText(row, col);
    }

    // The result rows the filter lets through; throws for a filter the result cannot take.
    std::vector<int> visibleRows()
    {
        const int n = int(result->rows.size());
        std::vector<int> out;
        // Only the first equals sign splits the filter, so CODE=A=B looks for A=B in column CODE.
        const qsizetype eq = filterText.indexOf(QLatin1Char('='));
        if (!filtered || filterText.trimmed().isEmpty()) {
            out.resize(size_t(n));
            std::iota(out.begin(), out.end(), 0);
            return out;
        }
        if (eq < 0)
            throw EngineError(QStringLiteral("Filter must read COLUMN=value: %1").arg(filterText));
        const int col = column(filterText.left(eq).trimmed());
        QString wanted = filterText.mid(eq + 1).trimmed();
        // One pair of matching quotes is taken off, after the trimming, so blanks inside the
        // quotes stay: NAME=' x' looks for a blank and x. The size test keeps a lone quote from
        // counting as both ends.
        if (wanted.size() >= 2 &&
            (wanted.front() == QLatin1Char('"') || wanted.front() == QLatin1Char('\'')) &&
            wanted.back() == wanted.front())
            wanted = wanted.mid(1, wanted.size() - 2);
        sql::Literal literal;
        literal.kind = sql::Literal::Text;
        literal.text = cp1250::encode(wanted);
        // A calculated field has no definition in the result, so it gets a default one that
        // carries just its name.
        FieldDef def;
        if (col < resultColumns)
            def = result->columns[col];
        def.name = cp1250::encode(names[col]);
        const Value target = sql::literalFor(literal, def);
        // Key lookup comes first, as it needs no index over the column. When it gives no answer
        // the filter goes on to the index below.
        if (result->keyed && col < resultColumns) {
            if (auto rows = result->keyed->rowsEqual(col, target))
                return std::move(*rows);
        }
        // The first filter on a column reads all result rows, which runs the handler for each
        // pending row if the column is calculated. Later filters on it reuse the index, whatever
        // value they ask for.
        auto index = indexes.find(col);
        if (index == indexes.end())
            index = indexes.emplace(col, QueryIndex(n, [&](int r) { return cell(r, col); })).first;
        return index->second.rowsEqual(target);
    }

    // Indexes built for another result, or over calculated values worked out again, go.
    void keepIndexesFor(const std::shared_ptr<const ResultSet> &shown)
    {
        // The session may hand back the same result object on a reopen. An expired pointer locks
        // to null and so differs from the result shown.
        if (indexedResult.lock() != shown) {
            indexes.clear();
            indexedResult = shown;
            return;
        }
        // Same result: indexes over selected columns still hold, but open has just cleared the
        // calculated texts the others were built from.
        std::erase_if(indexes, [this](const auto &entry) { return entry.first >= resultColumns; });
    }

    void standOnFirst()
    {
        pos = visible.empty() ? -1 : 0;
        pastEnd = visible.empty();
    }
};

Query::Query(Session &session, QObject *parent)
    : QObject(parent), d(std::make_unique<Impl>(*this, session))
{
}

Query::~Query() = default;

void Query::setSql(const QStringList &lines)
{
    close();
    d->lines = lines;
}

// The index is checked before closing, so a bad one leaves an open query open.
void Query::setSqlLine(int index, const QString &line)
{
    if (index < 0 || index >= d->lines.size())
        throw EngineError(QStringLiteral("No statement line %1").arg(index));
    close();
    d->lines[index] = line;
}

QStringList Query::sql() const
{
    return d->lines;
}

void Query::addCalculatedField(const QString &name, int size)
{
    d->calculated.push_back({name, size});
}

void Query::setCalcFieldsHandler(std::function<void(Query &)> handler)
{
    d->calcHandler = std::move(handler);
}

void Query::setAfterOpen(std::function<void()> handler)
{
    d->afterOpen = std::move(handler);
}

void Query::setAfterScroll(std::function<void()> handler)
{
    d->afterScroll = std::move(handler);
}

// Works on the row the handler stands on. The lookup finds the first column of a name, so a
// calculated field named like a selected column is refused here.
void Query::setCalculated(const QString &name, const QString &text)
{
    if (d->calcRow < 0)
        throw EngineError(QStringLiteral("Calculated field %1 set outside its handler").arg(name));
    const int col = d->column(name);
    if (col < d->resultColumns)
        throw EngineError(QStringLiteral("%1 is not a calculated field").arg(name));
    const size_t k = size_t(col - d->resultColumns);
    std::vector<QString> &texts = d->calcValues[d->calcRow];
    // The first text set for a row makes room for all its calculated fields; those not set stay
    // empty.
    texts.resize(d->calculated.size());
    // With size 3, ABCDE is kept as ABC.
    texts[k] = text.left(d->calculated[k].size);
}

void Query::open()
{
    if (isActive())
        close();
    // Nothing of the new result is stored until the select returns, so a statement that throws
    // leaves the query closed.
    auto result = d->session.select(cp1250::encode(d->lines.join(QLatin1Char('\n'))));

    d->result = result;
    d->resultColumns = int(result->columns.size());
    d->names.clear();
    d->byUpperName.clear();
    d->bySpelling.clear();
    for (const FieldDef &f : result->columns)
        d->names.append(cp1250::decode(f.name));
    for (const Impl::Calculated &c : d->calculated)
        d->names.append(c.name);
    // A name that appears twice (SELECT * over a join) finds its first column.
    for (int i = int(d->names.size()) - 1; i >= 0; --i)
        d->byUpperName[d->names[i].toUpper()] = i;
    d->calcValues.clear();
    ++d->generation;
    // One state per result row, and none at all when no calculated field is declared.
    d->calcState.assign(d->calculated.empty() ? 0 : size_t(result->rows.size()),
                        Impl::Calc::Pending);
    // Must precede visibleRows, which would otherwise filter through indexes of an earlier result.
    d->keepIndexesFor(result);
    d->visible.clear();
    d->pos = -1;
    d->pastEnd = true;
    // A bad filter, or a handler that throws while the filter reads its column, leaves the query
    // closed; visible and pos were already emptied above.
    try {
        d->visible = d->visibleRows(); // a filter on a calculated field works out every row
    } catch (...) {
        d->result.reset();
        d->calcValues.clear();
        d->calcState.clear();
        throw;
    }
    d->standOnFirst();
    notifyRows();
    if (d->afterOpen)
        d->afterOpen();
    // Visible is looked at after afterOpen has run, so a handler that closes the query gets no
    // afterScroll.
    if (!d->visible.empty() && d->afterScroll)
        d->afterScroll();
}

// Leaves an open result as it is; the rows shown change only on the next open.
int Query::execSql()
{
    return d->session.execute(cp1250::encode(d->lines.join(QLatin1Char('\n'))));
}

void Query::close()
{
    if (!isActive())
        return;
    // Tells a calculatedText call further up the stack that its row is gone.
    ++d->generation;
    d->result.reset();
    d->calcValues.clear();
    d->calcState.clear();
    d->visible.clear();
    d->pos = -1;
    d->pastEnd = true;
    d->resultColumns = 0;
    notifyRows();
}

bool Query::isActive() const
{
    return d->active();
}

// Shared end of every move. Views hear only of a changed position, while afterScroll runs
// regardless, even with controls disabled.
void Query::moved(bool changed)
{
    if (changed)
        notifyCurrent();
    if (d->afterScroll)
        d->afterScroll();
}

void Query::first()
{
    if (!isActive())
        throw notOpen();
    const int before = d->pos;
    d->standOnFirst();
    moved(before != d->pos);
}

void Query::last()
{
    if (!isActive())
        throw notOpen();
    const int before = d->pos;
    // Gives -1 when nothing is visible.
    d->pos = int(d->visible.size()) - 1;
    d->pastEnd = d->visible.empty();
    moved(before != d->pos);
}

void Query::next()
{
    if (!isActive())
        throw notOpen();
    const int before = d->pos;
    // With two rows, the first next goes from 0 to 1 and the second stays on 1 but sets pastEnd,
    // so a loop until eof handles the last row too.
    if (d->pos + 1 < int(d->visible.size()))
        ++d->pos;
    else
        d->pastEnd = true;
    moved(before != d->pos);
}

void Query::prior()
{
    if (!isActive())
        throw notOpen();
    const int before = d->pos;
    if (d->pos > 0)
        --d->pos;
    // Also ends a run past the last row: eof is false again as long as rows are visible.
    d->pastEnd = d->visible.empty();
    moved(before != d->pos);
}

void Query::moveTo(int visibleRow)
{
    if (!isActive())
        throw notOpen();
    const int before = d->pos;
    if (d->visible.empty()) {
        d->pos = -1;
    } else {
        // With 5 visible rows, 9 goes to row 4 and -3 to row 0.
        d->pos = std::clamp(visibleRow, 0, int(d->visible.size()) - 1);
    }
    d->pastEnd = d->visible.empty();
    moved(before != d->pos);
}

bool Query::eof() const
{
    return !isActive() || d->pastEnd;
}

bool Query::isEmpty() const
{
    return d->visible.empty();
}

int Query::recordCount() const
{
    return int(d->visible.size());
}

int Query::recNo() const
{
    return d->pos;
}

// With no current row the text is empty, yet an unknown name still throws. Although const, this
// may run the calculated-field handler.
QString Query::asString(const QString &field) const
{
    return d->text(d->currentRow(), d->column(field));
}

// Numbers round half away from zero, 2.5 to 3 and -2.5 to -3, and a null is 0. Texts must be whole
// numbers once trimmed; an empty text, such as a calculated field not set, throws, as do dates and
// booleans.
qint64 Query::asInteger(const QString &field) const
{
    const Value v = value(field);
    if (v.isNumber())
        return qint64(std::llround(v.toNumber()));
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.isText() ? v.toText().trimmed().toLongLong(&ok) : 0;
    if (!ok)
        throw EngineError(
            QStringLiteral("%1 is not a whole number: %2").arg(field, asString(field)));
    return n;
}

double Query::asFloat(const QString &field) const
{
    const Value v = value(field);
    if (v.isNumber())
        return v.toNumber();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double n = v.isText() ? v.toText().trimmed().toDouble(&ok) : 0;
    if (!ok)
        throw EngineError(QStringLiteral("%1 is not a number: %2").arg(field, asString(field)));
    return n;
}

QDate Query::asDate(const QString &field) const
{
    const Value v = value(field);
    // Calculated fields come this way, as their values are texts.
    if (v.isText())
        return sql::parseDate(v.toText());
    return v.toDate();
}

bool Query::isNull(const QString &field) const
{
    return value(field).isNull();
}

Value Query::value(const QString &field) const
{
    return d->cell(d->currentRow(), d->column(field));
}

// Counts calculated fields as columns, since names holds them too. The -1 is turned into an empty
// text or a null by text and cell.
int Query::Impl::resultRow(int visibleRow, int column) const
{
    if (!active() || visibleRow < 0 || visibleRow >= int(visible.size()) || column < 0 ||
        column >= names.size())
        return -1;
    return visible[size_t(visibleRow)];
}

QString Query::displayText(int visibleRow, int column) const
{
    return d->text(d->resultRow(visibleRow, column), column);
}

Value Query::value(int visibleRow, int column) const
{
    return d->cell(d->resultRow(visibleRow, column), column);
}

QStringList Query::fieldNames() const
{
    // A closed query still knows its declared calculated fields, but no selected columns.
    if (isActive())
        return d->names;
    QStringList names;
    for (const Impl::Calculated &c : d->calculated)
        names.append(c.name);
    return names;
}

int Query::fieldIndex(const QString &field) const
{
    if (!isActive())
        return -1;
    const auto hit = d->byUpperName.constFind(field.toUpper());
    return hit == d->byUpperName.constEnd() ? -1 : *hit;
}

// Walks the visible rows in order and stops at the first match, so a calculated column is worked
// out only that far. An unknown field or a closed query throws rather than giving false.
bool Query::locate(const QString &field, const QString &value)
{
    const int col = d->column(field);
    sql::Literal literal;
    literal.kind = sql::Literal::Text;
    literal.text = cp1250::encode(value);
    Value target;
    // Covers only the conversion of the value; exceptions from a handler run by the search below
    // still reach the caller.
    try {
        FieldDef def = col < d->resultColumns ? d->result->columns[col] : FieldDef();
        target = sql::literalFor(literal, def);
    } catch (const EngineError &) {
        return false; // a value the column cannot hold equals none of its rows
    }
    for (size_t i = 0; i < d->visible.size(); ++i) {
        const Value v = d->cell(d->visible[i], col);
        const std::optional<int> c = sql::compareValues(v, target);
        // Two nulls match here whatever the comparison says of them.
        if ((c && *c == 0) || (v.isNull() && target.isNull())) {
            const int before = d->pos;
            d->pos = int(i);
            d->pastEnd = false;
            moved(before != d->pos);
            return true;
        }
    }
    return false;
}

void Query::setFilter(const QString &expression)
{
    d->filterText = expression;
    if (isActive() && d->filtered)
        refilter();
}

QString Query::filter() const
{
    return d->filterText;
}

void Query::setFiltered(bool on)
{
    if (on == d->filtered)
        return;
    d->filtered = on;
    if (isActive())
        refilter();
}

bool Query::filtered() const
{
    return d->filtered;
}

void Query::refilter()
{
    // The rows are worked out before visible is replaced, so a filter that throws leaves the old
    // rows and position in place.
    d->visible = d->visibleRows();
    d->standOnFirst();
    notifyRows();
    if (d->afterScroll)
        d->afterScroll();
}

// A result row, not a position: with visible {2, 5, 9} and pos 1 it is 5, and once a filter leaves
// {5, 9} gotoBookmark finds it at pos 0. After a reopen the number counts in the new result.
Query::Bookmark Query::bookmark() const
{
    return d->pos >= 0 ? d->visible[size_t(d->pos)] : -1;
}

bool Query::gotoBookmark(Bookmark b)
{
    if (!isActive())
        return false;
    // The binary search relies on visible being ascending. It gives the first row not below b, so
    // a hidden row shows up as a different number.
    const auto it = std::lower_bound(d->visible.begin(), d->visible.end(), b);
    if (b < 0 || it == d->visible.end() || *it != b)
        return false;
    const int before = d->pos;
    d->pos = int(it - d->visible.begin());
    d->pastEnd = false;
    moved(before != d->pos);
    return true;
}

void Query::disableControls()
{
    ++d->frozen;
}

void Query::enableControls()
{
    // A surplus call is ignored, so the count never drops below zero.
    if (d->frozen == 0)
        return;
    if (--d->frozen == 0)
        Q_EMIT rowsChanged();
}

bool Query::controlsDisabled() const
{
    return d->frozen > 0;
}

void Query::notifyRows()
{
    if (d->frozen == 0)
        Q_EMIT rowsChanged();
}

void Query::notifyCurrent()
{
    if (d->frozen == 0)
        Q_EMIT currentChanged(d->pos);
}

} // namespace engine
