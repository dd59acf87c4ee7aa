#pragma once

// The program writes dates as "dd.MM.yyyy" and numbers with "." as decimal separator
// whatever the desktop's regional settings say. Every date and number is formatted with an
// explicit format; the default locale is the C locale so that QLocale() and
// QString::number agree with that wherever a format is implied.
namespace app {

void fixFormats();

} // namespace app
