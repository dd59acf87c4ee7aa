#include "admin/CodeazaStr.h"

#include "engine/dbf/Cp1250.h"

#include <cstdint>

namespace {

// The generator the stored values were made with; changing anything here (constants, the
// width of the arithmetic, the draw order below) makes every existing password unusable.
class Lcg
{
public:
    explicit Lcg(std::uint32_t seed) : m_state(seed) {}

    // A whole number from 0 to range - 1; 0 when range is 0.
    std::uint32_t draw(std::uint32_t range)
    {
        m_state = m_state * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t(m_state) * range) >> 32);
    }

private:
    std::uint32_t m_state;
};

} // namespace

QByteArray CodeazaStr(const QByteArray &text)
{
    QByteArray s = text;
    std::uint32_t seed = 0;
    for (char ch : s)
        seed += static_cast<unsigned char>(ch);
    Lcg rng(seed);

    const std::uint32_t inserts = rng.draw(30) + 6;
    for (std::uint32_t i = 0; i < inserts; ++i) {
        const auto at = rng.draw(static_cast<std::uint32_t>(s.size()));
        const auto code = rng.draw(150) + 32;
        s.insert(static_cast<qsizetype>(at), static_cast<char>(code));
    }
    const std::uint32_t swaps = rng.draw(50) + 50;
    s.prepend(' ');

    // Positions 2..size-1 (from 1) trade places through position 1, which ends up holding
    // a copy of the last one moved; the last byte never moves.
    for (std::uint32_t i = 0; i < swaps; ++i) {
        const auto span = static_cast<std::uint32_t>(s.size()) - 2;
        const qsizetype a = rng.draw(span) + 1; // 0-based index of position draw + 2
        const qsizetype b = rng.draw(span) + 1;
        s[0] = s[a];
        s[a] = s[b];
        s[b] = s[0];
    }
    return s;
}

QString CodeazaStr(const QString &text)
{
    return cp1250::decode(CodeazaStr(cp1250::encode(text)));
}
