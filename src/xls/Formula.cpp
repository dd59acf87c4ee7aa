/*
 * Keeps a formula as its token bytes plus a list of the cell references found in them, so rows can
 * move without the bytes being rewritten. The constructor notes where each row field lies and ties
 * rows of the formula's own sheet to row objects. copiedBy and dropRows change those notes, and
 * tokens() writes the current row numbers into a copy of the bytes. Relative offsets of shared
 * formulas are not picked up by the constructor, so resolveShared has to turn them into plain
 * references first.
 */
#include "xls/Formula.h"

#include "xls/Row.h"

namespace xls {
namespace {

namespace ptg {
constexpr uint8_t Ref = 0x04, Area = 0x05, RefErr = 0x0A, AreaErr = 0x0B, RefN = 0x0C, AreaN = 0x0D,
                  Ref3d = 0x1A, Area3d = 0x1B, RefErr3d = 0x1C, AreaErr3d = 0x1D;
}
// Flags in the top bits of a column field; the row's flag sits there too, not in the row field.
constexpr uint16_t rowRelativeBit = 0x8000, colRelativeBit = 0x4000;

uint16_t get16(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

uint8_t baseId(uint8_t token)
{
    // Drops the class bits 0x60: 0x24, 0x44 and 0x64 all give 0x04, a single-cell reference.
    return token & 0x1F;
}

// Operand tokens of the reference, value and array classes share their low five bits.
int operandSize(uint8_t id)
{
    // Sizes include the token byte itself. 0 stands for an unknown token, which tokenSize reports
    // as false.
    switch (id) {
    case 0x00:
        return 8; // array constant
    case 0x01:
    case 0x09:
        return 3; // function, mem function
    case 0x02:
        return 4; // function with argument count
    case 0x03:
    case ptg::Ref:
    case ptg::RefErr:
    case ptg::RefN:
        return 5;
    case 0x06:
    case 0x07:
    case 0x08:
        return 7; // mem area, mem error, mem no memory
    case ptg::Area:
    case ptg::AreaErr:
    case ptg::AreaN:
        return 9;
    case 0x19:
    case ptg::Ref3d:
    case ptg::RefErr3d:
        return 7;
    case ptg::Area3d:
    case ptg::AreaErr3d:
        return 11;
    default:
        return 0;
    }
}

} // namespace

// Finds the length of the token at the given position, which must lie inside tokens. On false the
// next token cannot be located, and size is not to be used.
bool tokenSize(const QByteArray &tokens, int at, int &size)
{
    const uint8_t token = uint8_t(tokens[at]);
    const int left = int(tokens.size()) - at;
    if (token >= 0x20) {
        size = operandSize(baseId(token));
        return size > 0;
    }
    switch (token) {
    case 0x01:
    case 0x02:
        size = 5;
        return true; // array/shared host, table
    case 0x17:       // string constant
        if (left < 3)
            return false;
        // Three bytes of header, then the characters: 5 narrow ones give 8 bytes, 5 wide ones 13.
        size = 3 + uint8_t(tokens[at + 1]) * ((tokens[at + 2] & 0x01) ? 2 : 1);
        return true;
    case 0x19: // attribute, maybe a jump table
        if (left < 4)
            return false;
        size = 4;
        // The table holds one more entry than its count says: a count of 3 gives 4 + 2 * 4 = 12
        // bytes.
        if (tokens[at + 1] & 0x04)
            size += 2 * (get16(tokens, at + 2) + 1);
        return true;
    case 0x1C:
    case 0x1D:
        size = 2;
        return true; // error, Boolean
    case 0x1E:
        size = 3;
        return true; // integer
    case 0x1F:
        size = 9;
        return true; // number
    default:
        if (token >= 0x03 && token <= 0x16) { // operators, missing argument
            size = 1;
            return true;
        }
        return false;
    }
}

Formula::Formula(QByteArray tokens, QByteArray extra, const RefContext &context)
    : m_tokens(std::move(tokens)), m_extra(std::move(extra))
{
    // A row of the own sheet is held by its row object, so the reference follows when that row's
    // index changes. Rows of other sheets and the sheet's last row stay plain numbers.
    const auto anchor = [&](int row, bool own) {
        RowPos pos;
        if (own && row != lastSheetRow)
            pos.row = context.rowAt(row);
        else
            pos.fixed = row;
        return pos;
    };
    const bool known = walkTokens(m_tokens, [&](int at, uint8_t token) {
        if (token < 0x20)
            return;
        const uint8_t id = baseId(token);
        Reference ref;
        ref.ptg = at;
        bool own = true;
        int rows = at + 1;
        // The 3D forms have a two-byte sheet field before the rows, which moves the row fields
        // from at + 1 to at + 3.
        if (id == ptg::Ref3d || id == ptg::Area3d) {
            own = context.isFirstSheet(get16(m_tokens, at + 1));
            rows += 2;
        }
        if (id == ptg::Ref || id == ptg::Ref3d) {
            ref.rowField[0] = rows;
            ref.relative[0] = get16(m_tokens, rows + 2) & rowRelativeBit;
        } else if (id == ptg::Area || id == ptg::Area3d) {
            // An area stores both rows first and both columns after them, so the flags are at rows
            // + 4 and rows + 6.
            ref.ends = 2;
            ref.rowField[0] = rows;
            ref.rowField[1] = rows + 2;
            ref.relative[0] = get16(m_tokens, rows + 4) & rowRelativeBit;
            ref.relative[1] = get16(m_tokens, rows + 6) & rowRelativeBit;
        } else {
            return;
        }
        ref.own = own;
        // A range from row 0 to the last row means the entire column. Its ends stay fixed, so
        // copying or dropping rows does not shrink or move it.
        ref.wholeColumn = ref.ends == 2 && get16(m_tokens, ref.rowField[0]) == 0 &&
                          get16(m_tokens, ref.rowField[1]) == lastSheetRow;
        for (int e = 0; e < ref.ends; ++e)
            ref.pos[e] = anchor(get16(m_tokens, ref.rowField[e]), own && !ref.wholeColumn);
        m_refs.push_back(ref);
    });
    // After an unknown token the positions cannot be relied on; with no references left, tokens()
    // returns the bytes unchanged.
    if (!known)
        m_refs.clear();
}

// Turns the offsets of a shared formula into references for the cell at row and col. In row 10, a
// relative row field of 0xFFFE is -2 and becomes 8; in column 3, a column byte of 0xFF is -1 and
// becomes 2.
QByteArray Formula::resolveShared(const QByteArray &tokens, int row, int col)
{
    QByteArray out = tokens;
    const auto resolve = [&](int rowAt, int colAt) {
        const uint16_t colField = get16(out, colAt);
        if (colField & rowRelativeBit)
            put16(out, rowAt, (row + int16_t(get16(out, rowAt))) & 0xFFFF);
        if (colField & colRelativeBit)
            put16(out, colAt, (colField & 0xC000) | ((col + int8_t(colField & 0xFF)) & 0xFF));
    };
    // Walks the original while changing the copy; the positions match because a replaced token has
    // the same size as the new one.
    walkTokens(tokens, [&](int at, uint8_t token) {
        if (token < 0x20)
            return;
        if (baseId(token) == ptg::RefN) {
            resolve(at + 1, at + 3);
            out[at] = char((token & 0x60) | ptg::Ref);
        } else if (baseId(token) == ptg::AreaN) {
            resolve(at + 1, at + 5);
            resolve(at + 3, at + 7);
            out[at] = char((token & 0x60) | ptg::Area);
        }
    });
    return out;
}

// Gives the formula as it reads when copied rowDelta rows further down. Relative ends move and
// absolute ones stay. Rows at or after shiftedFrom have already moved by shiftedBy, which is taken
// back first: with 10 and 2, a reference now at row 12 counts as 10, and a rowDelta of 3 makes it
// 13.
Formula Formula::copiedBy(int rowDelta, int shiftedFrom, int shiftedBy,
                          const RefContext &context) const
{
    Formula copy = *this;
    for (Reference &ref : copy.m_refs) {
        if (ref.dead || ref.wholeColumn)
            continue;
        for (int e = 0; e < ref.ends; ++e) {
            if (!ref.relative[e])
                continue;
            int from = ref.pos[e].index();
            if (ref.pos[e].row && from >= shiftedFrom)
                from -= shiftedBy;
            const int moved = from + rowDelta;
            // A row off the sheet kills the whole reference, so the other end no longer matters.
            if (moved < 0 || moved > lastSheetRow) {
                ref.dead = true;
                break;
            }
            ref.pos[e] = RowPos{};
            if (ref.own && moved != lastSheetRow)
                ref.pos[e].row = context.rowAt(moved);
            else
                ref.pos[e].fixed = moved;
        }
    }
    return copy;
}

// Adjusts references to count rows about to go, starting at first. Call it while the rows still
// have their old indexes. With rows 5 to 7 going, a range 6 to 10 starts at row 8 and a range 2 to
// 6 ends at row 4; a range inside 5 to 7 dies.
void Formula::dropRows(int first, int count, const RefContext &context)
{
    const auto gone = [&](const RowPos &pos) {
        return pos.row && pos.row->index >= first && pos.row->index < first + count;
    };
    for (Reference &ref : m_refs) {
        if (ref.dead || !ref.own || ref.wholeColumn)
            continue;
        const bool firstGone = gone(ref.pos[0]);
        const bool lastGone = ref.ends == 2 && gone(ref.pos[1]);
        if (ref.ends == 1 || (firstGone && lastGone)) {
            ref.dead = firstGone;
            continue;
        }
        if (firstGone)
            ref.pos[0] = RowPos{context.rowAt(first + count), 0};
        if (lastGone) {
            // No row lies above row 0 for the end to fall back on.
            if (first == 0) {
                ref.dead = true;
                continue;
            }
            ref.pos[1] = RowPos{context.rowAt(first - 1), 0};
        }
    }
}

QByteArray Formula::tokens() const
{
    QByteArray out = m_tokens;
    for (const Reference &ref : m_refs) {
        bool dead = ref.dead;
        // Rows may have been pushed beyond the sheet's end since the reference was made; such a
        // reference is written as an error.
        for (int e = 0; e < ref.ends && !dead; ++e)
            dead = ref.pos[e].index() > lastSheetRow;
        if (dead) {
            const uint8_t token = uint8_t(out[ref.ptg]);
            const uint8_t id = baseId(token);
            const uint8_t err = id == ptg::Ref     ? ptg::RefErr
                                : id == ptg::Area  ? ptg::AreaErr
                                : id == ptg::Ref3d ? ptg::RefErr3d
                                                   : ptg::AreaErr3d;
            // The error token has the same length and keeps the class bits, so the tokens after it
            // stay in place: 0x44 becomes 0x4A.
            out[ref.ptg] = char((token & 0x60) | err);
            continue;
        }
        for (int e = 0; e < ref.ends; ++e)
            put16(out, ref.rowField[e], ref.pos[e].index());
    }
    return out;
}

} // namespace xls
