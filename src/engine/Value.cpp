#include "Value.h"

#include <cmath>

namespace engine {

QByteArray formatNumber(double v)
{
    if (v == 0.0 || !std::isfinite(v))
        return "0";
    // 15 significant digits are what a double holds exactly; then drop trailing zeros.
    QByteArray text =
        QByteArray::number(v, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(v))))));
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        return "0";
    return text;
}

} // namespace engine
