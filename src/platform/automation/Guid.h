#pragma once
// Globally unique identifiers of interfaces (IID), classes (CLSID) and type
// libraries (LIBID), with their registry text form
// "{8EF9E690-0B3B-11D4-A957-0010A4E557A2}".
//
//   inline constexpr IID IID_IMine = MakeGuid("41f72141-ff96-11d0-87f1-00aa003db8b6");
//   CLSID clsid;
//   if (SUCCEEDED(CLSIDFromString(u"{...}", &clsid))) ...
#include <string>
#include <string_view>

#include "AutomationTypes.h"

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

namespace guid_detail {
constexpr int hex(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
constexpr uint64_t field(const char* s, int digits)
{
    uint64_t v = 0;
    for (int i = 0; i < digits; ++i) {
        if (hex(s[i]) < 0)
            throw "not a hexadecimal digit";  // a compile-time error in constant evaluation
        v = v * 16 + static_cast<uint64_t>(hex(s[i]));
    }
    return v;
}
}  // namespace guid_detail

// A GUID from its 36-character text without braces; meant for constants.
constexpr GUID MakeGuid(const char (&t)[37])
{
    using guid_detail::field;
    if (t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-')
        throw "not a GUID text";
    GUID g{static_cast<uint32_t>(field(t, 8)), static_cast<uint16_t>(field(t + 9, 4)),
           static_cast<uint16_t>(field(t + 14, 4)), {}};
    g.Data4[0] = static_cast<uint8_t>(field(t + 19, 2));
    g.Data4[1] = static_cast<uint8_t>(field(t + 21, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<uint8_t>(field(t + 24 + 2 * i, 2));
    return g;
}

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case digits.
std::string GuidToText(REFGUID guid);
// Reads the text form with braces (digits in either case); false, leaving
// `guid` as it was, for anything else.
bool GuidFromText(std::string_view text, GUID& guid);

// The text form as a wide text into `buffer` of `size` characters; the
// number of characters written with the terminating zero, 0 when the
// buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// CO_E_CLASSSTRING (CLSIDFromString) or E_INVALIDARG (IIDFromString) for
// a text that is no GUID in braces.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

template <> struct std::hash<GUID> {
    size_t operator()(const GUID& g) const noexcept
    {
        size_t h = g.Data1 ^ (size_t(g.Data2) << 16) ^ (size_t(g.Data3) << 32);
        for (uint8_t b : g.Data4)
            h = h * 31 + b;
        return h;
    }
};
