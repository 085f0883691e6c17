// Hive files are edited by hand: any text must parse without harm, and what
// the store writes back must read again to the same contents and the same
// problems.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QELRegDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    QELRegDocument doc("HKEY_LOCAL_MACHINE", "HKLM");
    doc.parse(text);

    // A change on top, as a write would make it.
    QELRegValue v;
    v.name = "Fuzz";
    v.kind = QELRegValue::Text;
    v.text = QELString(text.substr(0, 16));
    doc.setValue("SOFTWARE\\Fuzz", v);
    for (const auto& key : doc.subKeyNames(""))
        (void)doc.valueNames(key);

    const QELString written = doc.toText();
    QELRegDocument again("HKEY_LOCAL_MACHINE", "HKLM");
    again.parse(written);
    if (again.toText() != written)
        std::abort();
    const QELRegValue* back = again.findValue("SOFTWARE\\Fuzz", "Fuzz");
    if (!back || !(*back == v))
        std::abort();
    return 0;
}
