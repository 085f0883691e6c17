/*
 * Converts GUIDs to and from their 38-character braced text, in narrow and wide form. GuidToText
 * and GuidFromText do the work; the wide functions wrap them and differ in how they report
 * failure.
 */
#include "Guid.h"

#include <cstdio>

#include "Bstr.h"

std::string GuidToText(REFGUID g)
{
    // 38 characters (32 digits, 4 dashes, 2 braces) and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool GuidFromText(std::string_view text, GUID& guid)
{
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return false;
    std::string_view body = text.substr(1, 36);
    for (size_t i = 0; i < body.size(); ++i) {
        // The dashes close the groups of 8, 4, 4 and 4 digits; the last 12 run to the end.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? body[i] != '-' : guid_detail::hex(body[i]) < 0)
            return false;
    }
    char plain[37];
    body.copy(plain, 36);
    plain[36] = 0;
    // MakeGuid throws on a bad character when run outside constant evaluation, so everything was
    // checked above.
    guid = MakeGuid(plain);
    return true;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size)
{
    std::string text = GuidToText(guid);
    // The size counts the terminating zero: 39 is enough, while 38 gives 0 and leaves the buffer
    // untouched.
    if (!buffer || size < static_cast<int>(text.size()) + 1)
        return 0;
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<OLECHAR>(text[i]);
    buffer[text.size()] = 0;
    return static_cast<int>(text.size()) + 1;
}

namespace {
HRESULT fromWide(LPCOLESTR text, GUID* guid, HRESULT failure)
{
    if (!guid)
        return E_POINTER;
    // Parsed into a local, so the caller's GUID changes only on success.
    GUID g{};
    if (!text || !GuidFromText(WideToAnsi(text), g))
        return failure;
    *guid = g;
    return S_OK;
}
}  // namespace

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) { return fromWide(text, clsid, CO_E_CLASSSTRING); }

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return fromWide(text, iid, E_INVALIDARG); }
