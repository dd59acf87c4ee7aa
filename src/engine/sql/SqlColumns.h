#pragma once

#include "engine/dbf/TableStore.h"
#include "engine/sql/PackedOrder.h"

#include <QByteArray>

#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::sql {

// What statements derive from one table picture, worked out on first use and kept while the
// picture lives: a picture never changes, so neither does anything read from it.
class PictureData
{
public:
    // The table must outlive this.
    explicit PictureData(const DbfTable &table) : m_table(&table), m_count(table.recordCount()) {}
    // The data of the picture kept describes (what was kept beside its file, which held for
    // it): the live records and each kept order whose columns the table has. table is that
    // picture, or one our writers made from it, to be carried to.
    PictureData(const DbfTable &table, KeptOrders kept);
    // What to keep beside the file of this picture, whose content stamp is: the live records
    // and the orders worked out. Nothing before an order is, as the live records alone cost
    // one pass to work out again.
    std::optional<KeptOrders> keptUnder(FileStamp stamp);
    size_t orderCount() const { return m_ranks.size(); }

    // The data of the picture `to`, made from the data of a picture that differs from it in
    // the records `changed` (ascending) alone, and holds no more records: patched for them
    // rather than worked out again. from's table need no longer exist.
    static PictureData carried(PictureData from, const DbfTable &to,
                               const std::vector<int> &changed);

    const DbfTable &table() const { return *m_table; }
    // Records not marked deleted, ascending.
    const std::vector<int> &live();
    // A numeric or date field as one double per record (dates as day numbers); NaN is Null.
    const std::vector<double> &numbers(int field);
    // The numbers of each of fields not yet worked out, in one pass over the records.
    void decodeNumbers(std::vector<int> fields);
    // A text field, one per record, without padding.
    const std::vector<QByteArray> &texts(int field);
    bool hasTexts(int field) const { return m_texts.contains(field); }

    // The live records whose numeric or date field lies in [low, high] (bounds may be open,
    // or exclusive); ascending by record.
    struct Range
    {
        double low = -HUGE_VAL;
        bool lowInclusive = true;
        double high = HUGE_VAL;
        bool highInclusive = true;
    };
    std::vector<int> recordsIn(int field, const Range &range);
    // How many live records lie in the range, without listing them.
    size_t countIn(int field, const Range &range);

    // The live records whose text field equals text as compareTexts has it, ascending: a run
    // of the field's ascending sort order, which is made here when the picture has none.
    std::pair<const int *, const int *> textEqual(int field, const QByteArray &text);

    using Entry = std::pair<double, int>; // value, record
    // The live records whose field equals v, as a run of entries ascending by record.
    std::pair<const Entry *, const Entry *> equal(int field, double v);

    // Sort keys: a field and whether it sorts descending.
    using Order = std::vector<std::pair<int, bool>>;
    // Every record's place when the live records are sorted by order, ties kept in record
    // order (deleted records get a place too, which nothing uses).
    const std::vector<int> &ranks(const Order &order);
    // The live records sorted by order: ranks() inverted.
    const std::vector<int> &places(const Order &order);
    // Whether the records were sorted by order: its places are at hand, its ranks one pass
    // over them away.
    bool hasOrder(const Order &order) const;
    // The places, among the live records sorted by order, of those whose first key (a number
    // or a date field) equals v: one run of them, found by halving, with no column sorted for
    // it. [0, 0) for a v no record can hold.
    std::pair<int, int> leadingRun(const Order &order, double v);

    // The largest or smallest value of a numeric or date field over the live records;
    // NaN when every one is Null.
    double extreme(int field, bool largest);

private:
    // An order's keys over this picture's columns: records compare as ranks() places them.
    class OrderKeys
    {
    public:
        // For a sort of the whole table (forWholeSort), each record's leading text bytes are
        // taken once, so that most comparisons need not reach the record; placing a few
        // records needs no such pass.
        OrderKeys(PictureData &data, const Order &order, bool forWholeSort = false);
        OrderKeys(const OrderKeys &) = delete; // its keys point into its own heads
        OrderKeys &operator=(const OrderKeys &) = delete;
        // From key `from` on: the keys before it are known alike.
        bool less(int a, int b, size_t from = 0) const;
        bool numericOnly() const;
        size_t numericLead() const;                            // the keys before the first text one
        std::vector<NumberKey> numberKeys(size_t count) const; // the first count, numeric
        // Key i of record r on the number path: Null first ascending, last descending.
        double number(size_t i, int r) const;
        size_t size() const { return m_keys.size(); }
        // Key i's text heads, when the sort took them; null otherwise.
        const auto *heads(size_t i) const { return m_keys[i].heads; }
        bool descending(size_t i) const { return m_keys[i].descending; }

    private:
        // A text's first bytes as two numbers that compare as the bytes do.
        struct TextHead
        {
            quint64 high = 0;
            quint64 low = 0;
            auto operator<=>(const TextHead &) const = default;
        };
        static std::vector<TextHead> headsOf(const DbfTable &table, int field);
        struct Key
        {
            bool descending;
            const double *numbers = nullptr;
            const QByteArray *texts = nullptr;
            const DbfTable *inPlace = nullptr; // a text field read from the records
            int field = -1;
            const TextHead *heads = nullptr; // an inPlace field's first bytes, if taken
        };
        int compareText(const Key &k, int a, int b) const;
        std::vector<Key> m_keys;
        std::vector<std::vector<TextHead>> m_heads;
    };

    // Where a number or date key puts a value: Null first ascending, last descending.
    static double orderedNumber(double value, bool descending)
    {
        const double v = std::isnan(value) ? -HUGE_VAL : value;
        return descending ? -v : v;
    }
    static double numberOf(const DbfTable &table, int record, int field);
    const std::vector<Entry> &sorted(int field);
    static std::vector<Entry> sortedFrom(const std::vector<int> &places,
                                         const std::vector<double> &values);
    std::pair<const Entry *, const Entry *> bounds(int field, const Range &range);
    // Every record's place when the records are in sorted order, -1 for the others.
    std::vector<int> ranksOf(const std::vector<int> &sortedRecords) const;
    // The ranks of the records placed at or past from in places, written from their places.
    static void rankFrom(std::vector<int> &ranks, const std::vector<int> &places, size_t from);
    static void sortByKeys(std::vector<int> &records, const OrderKeys &keys);

    const DbfTable *m_table;
    int m_count; // the picture's records
    std::optional<std::vector<int>> m_live;
    std::unordered_map<int, std::vector<double>> m_numbers;
    std::unordered_map<int, std::vector<QByteArray>> m_texts;
    std::unordered_map<int, std::vector<Entry>> m_sorted; // live, non-null, by (value, record)
    std::unordered_map<int, std::pair<double, double>> m_extremes;
    struct Ranked
    {
        Order order;
        // Worked out from the places when first asked for: a list shown in the order only
        // needs its places.
        std::optional<std::vector<int>> ranks;
        std::vector<int> places; // the live records in that order: ranks inverted
    };
    Ranked &ranked(const Order &order); // worked out on first use
    std::vector<Ranked> m_ranks;
    // The work of carried(), one part for each thing a picture holds.
    class Carry;
};

} // namespace engine::sql
