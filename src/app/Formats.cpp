/*
 * Makes the C locale the default without digit grouping, so 1234567 gets no separators.
 */
#include "app/Formats.h"

#include <QLocale>

namespace app {

void fixFormats()
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

} // namespace app
