#pragma once
// The key of a meta-table lookup: the VARIANT read through one reference.
// Only VT_BSTR and VT_I4 are keys of the number-or-name lookups; a VT_I2 is
// not a number there.
#include "Variant.h"

inline VARIANT TableKey(const VARIANT& key)
{
    if (key.vt == (VT_BYREF | VT_VARIANT))
        return key.pvarVal ? *key.pvarVal : VARIANT{};
    VARIANT plain = key;
    if (key.vt == (VT_BYREF | VT_BSTR)) {
        plain.vt = VT_BSTR;
        plain.bstrVal = key.pbstrVal ? *key.pbstrVal : nullptr;
    } else if (key.vt == (VT_BYREF | VT_I4)) {
        plain.vt = VT_I4;
        plain.lVal = key.plVal ? *key.plVal : 0;
    }
    return plain;
}
