#pragma once

#include "xls/RefContext.h"
#include "xls/RowPos.h"

#include <QByteArray>

#include <vector>

namespace xls {

// Parsed formula tokens whose row references are anchored to rows, so that they follow row
// insertions for free and are written with their current row numbers. Tokens the walker does
// not know leave the formula as it came.
class Formula
{
public:
    Formula() = default;
    Formula(QByteArray tokens, QByteArray extra, const RefContext &context);

    // Shared-formula tokens (offsets relative to the cell) turned into ordinary cell tokens.
    static QByteArray resolveShared(const QByteArray &tokens, int row, int col);

    // The same formula copied `rowDelta` rows further: relative references move with it.
    // Rows at or after `shiftedFrom` were just moved down by `shiftedBy` to make room for
    // the copy; relative references count from where those rows stood before.
    Formula copiedBy(int rowDelta, int shiftedFrom, int shiftedBy, const RefContext &context) const;
    // Rows first..first+count-1 are about to go: references into them shrink or become #REF!.
    void dropRows(int first, int count, const RefContext &context);

    QByteArray tokens() const; // with current row numbers
    const QByteArray &extra() const { return m_extra; }

private:
    struct Reference
    {
        int ptg = 0;       // offset of the token
        int rowField[2]{}; // offsets of the row numbers
        bool relative[2]{};
        RowPos pos[2];
        int ends = 1;    // 1 for a cell, 2 for an area
        bool own = true; // a row of the first sheet
        bool wholeColumn = false;
        bool dead = false;
    };

    QByteArray m_tokens;
    QByteArray m_extra;
    std::vector<Reference> m_refs;
};

// Walks a token array, calling visit(offset, ptg) for each token; false when a token is
// unknown or runs past the end.
template <class Visit> bool walkTokens(const QByteArray &tokens, Visit visit);
bool tokenSize(const QByteArray &tokens, int at, int &size);

template <class Visit> bool walkTokens(const QByteArray &tokens, Visit visit)
{
    int at = 0;
    while (at < tokens.size()) {
        int size = 0;
        if (!tokenSize(tokens, at, size) || size > tokens.size() - at)
            return false;
        visit(at, uint8_t(tokens[at]));
        at += size;
    }
    return true;
}

} // namespace xls
