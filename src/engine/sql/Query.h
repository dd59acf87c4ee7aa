#pragma once

#include "engine/sql/Session.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace engine {

// The query object the windows use: a statement held as lines, an open result with a
// current row, a filter over it and the data events the master-detail lists hang on.
//
// Events:
//   afterOpen   after every open, empty or not;
//   afterScroll after every move; after a filter change even when nothing is visible;
//               after an open only when there are rows;
//   calcFields  for a row the first time any of its calculated fields is read (asString,
//               value, displayText, locate; a filter on one reads every row at once), with
//               the query standing on that row meanwhile and no events firing; the handler
//               fills the declared calculated fields, kept for the row until close or open.
//               A handler that throws leaves the row to be worked out on the next read.
// A filter change is setFilter while filtering is on (even to the same text) or switching
// filtering on or off; on a closed query both are only kept. Moves that cannot move (next on
// the last row) still count as moves; a locate or gotoBookmark that fails does not.
// Handlers may throw: the exception leaves through the call that fired the event. Changing
// the statement text closes an open query; open() on an open query runs it again.
// Texts cross this boundary as QString (code page 1250 inside).
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(Session &session, QObject *parent = nullptr);
    ~Query() override;

    // Statement text.
    void setSql(const QStringList &lines);
    void setSqlLine(int index, const QString &line); // replaces one line
    QStringList sql() const;

    // Calculated fields appear as text fields of the result after the selected columns.
    void addCalculatedField(const QString &name, int size);
    void setCalcFieldsHandler(std::function<void(Query &)> handler);

    // Data events are plain callbacks, not signals: their handlers run statements that may
    // throw, and an exception must not unwind through Qt's signal machinery.
    void setAfterOpen(std::function<void()> handler);
    void setAfterScroll(std::function<void()> handler);
    void setCalculated(const QString &name, const QString &text); // only inside the handler

    void open();   // SELECT; stands on the first visible row
    int execSql(); // any other statement; the effect is on disk when it returns
    void close();  // releases the result, keeps the text, the filter and the fields
    bool isActive() const;

    // Navigation over the visible rows.
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int visibleRow);
    bool eof() const; // moved past the last row, or nothing visible
    bool isEmpty() const;
    int recordCount() const; // visible rows
    int recNo() const;       // current visible row from 0; -1 when none

    // The current row, by column name (case-insensitive). Unknown names throw EngineError.
    QString asString(const QString &field) const; // texts without padding; dates dd.MM.yyyy;
                                                  // numbers shortest; nulls empty
    qint64 asInteger(const QString &field) const;
    double asFloat(const QString &field) const;
    QDate asDate(const QString &field) const; // invalid for a null
    bool isNull(const QString &field) const;
    Value value(const QString &field) const;
    // The same, for any visible row and result column, without moving the current row
    // (moving fires the events lists below hang on): what a grid or an export reads. A row or
    // column out of range, or a closed query, gives an empty text / a null.
    QString displayText(int visibleRow, int column) const;
    Value value(int visibleRow, int column) const;
    QStringList fieldNames() const; // result columns, then calculated fields
    // The column of field in fieldNames() (case-insensitive, the first of a repeated name); -1
    // when the query is closed or has no such field.
    int fieldIndex(const QString &field) const;

    // First visible row whose column equals value exactly (case included); stays put when
    // there is none.
    bool locate(const QString &field, const QString &value);

    // "COLUMN=value" over the open result; kept across close and open.
    void setFilter(const QString &expression);
    QString filter() const;
    void setFiltered(bool on);
    bool filtered() const;

    // A remembered row survives refiltering; gotoBookmark returns false when it is hidden.
    using Bookmark = int;
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);

    // Bound views stop repainting while frozen (nested); unfreezing repaints them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

Q_SIGNALS:
    // For bound views: the visible rows changed (open, close, filter; a view then reads
    // recNo() for the current row) or the current row moved. Held while controls are
    // disabled; enabling them again emits rowsChanged once.
    void rowsChanged();
    void currentChanged(int visibleRow);

private:
    void moved(bool changed);
    void refilter();
    void notifyRows();
    void notifyCurrent();

    struct Impl;
    std::unique_ptr<Impl> d;
};

// A value as asString and displayText show it.
QString asText(const Value &v);

} // namespace engine
