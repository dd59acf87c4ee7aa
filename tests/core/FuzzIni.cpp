// Settings files come from other workstations and older installations: whatever their bytes,
// reading must not crash, and a value written must read back exactly while other sections
// keep theirs.
#include "core/FixedPoint.h"
#include "core/IniText.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    core::IniText text(bytes);
    const std::optional<QByteArray> other = text.value("CONST", "LOCALIT");
    for (const char *key : {"IDUNIT", "IDLOG", "WIN"}) {
        const qint64 number = core::fixedpoint::parse(text.value("INDEX", key).value_or(""));
        check(core::fixedpoint::parse(core::fixedpoint::format(number)) == number);
    }

    const QByteArray value = " \"=[x]; \xb5 ";
    check(text.setValue("index", "IdLog", value));
    check(text.value("INDEX", "IDLOG") == value);
    check(text.value("CONST", "LOCALIT") == other);
    check(core::IniText(text.bytes()).value("Index", "idlog") == value);
    return 0;
}
