/*
 * Manages the contents of VARIANTs and converts them between types. A conversion first takes an
 * owned copy with the outer reference resolved, replaces an object by its default property, reads
 * the scalar into a neutral Value and writes the target type from that. The result grows in a
 * separate VARIANT and reaches the destination only on success. Clearing and copying rely on the
 * type tag to tell which contents are owned.
 */
#include "Variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Bstr.h"
#include "IDispatch.h"
#include "SafeArray.h"
#include "VariantTime.h"

namespace {

// VT_VARIANT is left out because it cannot stand alone as a value; validType admits it only as the
// element of an array or the target of a reference.
bool scalarType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

bool validType(VARTYPE vt)
{
    // The flags decide what the base type may be: VT_BYREF | VT_VARIANT passes, plain VT_VARIANT
    // and VT_BYREF | VT_EMPTY do not. Without either flag, no bit outside the type mask may be
    // set.
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & VT_ARRAY)
        return (base != VT_EMPTY && base != VT_NULL && scalarType(base)) || base == VT_VARIANT;
    if (vt & VT_BYREF)
        return base == VT_VARIANT || (base != VT_EMPTY && base != VT_NULL && scalarType(base));
    return (vt & ~VT_TYPEMASK) == 0 && scalarType(base);
}

// A scalar value read from a VARIANT on its way to another type.
struct Value {
    // Null and Error are kinds of their own so that numberOf and textOf refuse them instead of
    // reading them as 0 or as empty text.
    enum Kind { Empty, Null, Number, Text, Error } kind = Empty;
    long double number = 0;  // numbers, booleans (-1/0), dates, currency
    // The number alone cannot tell True from -1 or a date from a double, so textOf picks the
    // format by this type.
    VARTYPE from = VT_EMPTY;
    std::u16string text;
    SCODE error = 0;
};

HRESULT readValue(const VARIANT& v, Value& out)
{
    out.from = v.vt;
    switch (v.vt) {
    case VT_EMPTY: out.kind = Value::Empty; return S_OK;
    case VT_NULL: out.kind = Value::Null; return S_OK;
    case VT_ERROR:
        out.kind = Value::Error;
        out.error = v.scode;
        return S_OK;
    case VT_BSTR:
        out.kind = Value::Text;
        // The length comes from the BSTR and not from a terminator, so embedded zero characters
        // survive. The empty literal only gives assign a valid pointer when the BSTR is null.
        out.text.assign(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal));
        return S_OK;
    default: break;
    }
    out.kind = Value::Number;
    switch (v.vt) {
    case VT_I1: out.number = v.cVal; break;
    case VT_UI1: out.number = v.bVal; break;
    case VT_I2: out.number = v.iVal; break;
    case VT_UI2: out.number = v.uiVal; break;
    case VT_I4: out.number = v.lVal; break;
    case VT_UI4: out.number = v.ulVal; break;
    case VT_INT: out.number = v.intVal; break;
    case VT_UINT: out.number = v.uintVal; break;
    case VT_I8: out.number = static_cast<long double>(v.llVal); break;
    case VT_UI8: out.number = static_cast<long double>(v.ullVal); break;
    case VT_R4: out.number = v.fltVal; break;
    case VT_R8: out.number = v.dblVal; break;
    case VT_DATE: out.number = v.date; break;
    // Any nonzero value counts as true, so a stored 1 reads as -1 as well.
    case VT_BOOL: out.number = v.boolVal ? -1 : 0; break;
    // Currency is an integer count of ten-thousandths: 12345 reads as 1.2345.
    case VT_CY: out.number = static_cast<long double>(v.cyVal.int64) / 10000.0L; break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// A text read as a number in the C locale, blanks around allowed.
bool parseNumber(const std::u16string& text, long double& out)
{
    std::string narrow = WideToAnsi(text);
    size_t b = narrow.find_first_not_of(" \t");
    size_t e = narrow.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    std::string body = narrow.substr(b, e - b + 1);
    // std::from_chars does not accept a leading plus sign, so "+5" is parsed as "5".
    if (!body.empty() && body.front() == '+')
        body.erase(0, 1);
    double d = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    // The whole text must be used up, which refuses "12abc". The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

// The value as a number for a numeric target.
HRESULT numberOf(const Value& v, long double& out)
{
    switch (v.kind) {
    // An empty VARIANT counts as zero for each numeric target.
    case Value::Empty: out = 0; return S_OK;
    case Value::Number: out = v.number; return S_OK;
    case Value::Text:
        if (parseNumber(v.text, out))
            return S_OK;
        {
            // "True" and "False" read as the boolean numbers.
            std::string t = WideToAnsi(v.text);
            for (char& c : t)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // This is reached only after the text failed to parse as a number. "TRUE" converted to
            // VT_I4 gives -1, the same number a true VT_BOOL gives.
            if (t == "true" || t == "false") {
                out = t == "true" ? -1 : 0;
                return S_OK;
            }
        }
        return DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT integral(const Value& v, long double lo, long double hi, long double& out)
{
    long double n = 0;
    HRESULT hr = numberOf(v, n);
    if (FAILED(hr))
        return hr;
    // Rounding comes before the range check: for VT_UI1, 255.4 becomes 255 and fits, while 255.5
    // becomes 256 and overflows. In the same way -0.5 rounds to zero and is accepted by unsigned
    // targets.
    n = std::nearbyint(n);  // half to even
    if (n < lo || n > hi)
        return DISP_E_OVERFLOW;
    out = n;
    return S_OK;
}

std::u16string numberText(long double n, VARTYPE from)
{
    char buf[64];
    switch (from) {
    // Seven significant digits hide the noise of a float: 0.1f prints as "0.1" and not with the
    // digits of its wider binary value.
    case VT_R4: std::snprintf(buf, sizeof buf, "%.7G", double(n)); break;
    case VT_R8:
    case VT_DATE: std::snprintf(buf, sizeof buf, "%.15G", double(n)); break;
    case VT_CY: {
        std::snprintf(buf, sizeof buf, "%.4Lf", n);
        std::string s = buf;
        // The decimal point stops the loop, so zeros before it are kept: 1.5 goes from "1.5000" to
        // "1.5", and 100 from "100.0000" over "100." to "100".
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        return AnsiToWide(s);
    }
    // Values above INT64_MAX do not fit the signed format used for the other integers.
    case VT_UI8: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(n)); break;
    default: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n)); break;
    }
    return AnsiToWide(buf);
}

HRESULT textOf(const Value& v, WORD flags, std::u16string& out)
{
    switch (v.kind) {
    case Value::Empty: out.clear(); return S_OK;
    case Value::Text: out = v.text; return S_OK;
    case Value::Number:
        // With VARIANT_ALPHABOOL a boolean becomes "True" or "False", without it "-1" or "0".
        if (v.from == VT_BOOL) {
            out = (flags & VARIANT_ALPHABOOL) ? (v.number ? u"True" : u"False") : (v.number ? u"-1" : u"0");
        } else if (v.from == VT_DATE) {
            std::string t = VariantTimeToText(static_cast<DATE>(v.number));
            // An empty text signals a date that could not be written.
            if (t.empty())
                return DISP_E_OVERFLOW;
            out = AnsiToWide(t);
        } else {
            out = numberText(v.number, v.from);
        }
        return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Converts a plain scalar VARIANT (not by reference, not an object) into
// `out` of type vt; `out` is VT_EMPTY on entry.
HRESULT convertScalar(const VARIANT& src, WORD flags, VARTYPE vt, VARIANT& out)
{
    Value v;
    HRESULT hr = readValue(src, v);
    if (FAILED(hr))
        return hr;
    // Nothing has to be written, as out is empty already. Standing before the Null check, this
    // accepts a Null source too.
    if (vt == VT_EMPTY)
        return S_OK;
    if (v.kind == Value::Null) {
        // Null turns into no other value here, unlike VT_EMPTY, which becomes 0 or an empty text.
        if (vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    }
    long double n = 0;
    // Each case fills only its member of the union, and the type tag is set after the switch. An
    // early return therefore leaves out as VT_EMPTY, and clearing it later frees nothing.
    switch (vt) {
    case VT_NULL: return DISP_E_TYPEMISMATCH;
    case VT_ERROR:
        if (v.kind != Value::Error)
            return DISP_E_TYPEMISMATCH;
        out.scode = v.error;
        break;
    case VT_I1:
        if (FAILED(hr = integral(v, INT8_MIN, INT8_MAX, n))) return hr;
        out.cVal = static_cast<char>(n);
        break;
    case VT_UI1:
        if (FAILED(hr = integral(v, 0, UINT8_MAX, n))) return hr;
        out.bVal = static_cast<BYTE>(n);
        break;
    case VT_I2:
        if (FAILED(hr = integral(v, INT16_MIN, INT16_MAX, n))) return hr;
        out.iVal = static_cast<SHORT>(n);
        break;
    case VT_UI2:
        if (FAILED(hr = integral(v, 0, UINT16_MAX, n))) return hr;
        out.uiVal = static_cast<USHORT>(n);
        break;
    case VT_I4:
    case VT_INT:
        if (FAILED(hr = integral(v, INT32_MIN, INT32_MAX, n))) return hr;
        // VT_INT shares this case because intVal and lVal are 32-bit members at the same place in
        // the union.
        out.lVal = static_cast<LONG>(n);
        break;
    case VT_UI4:
    case VT_UINT:
        if (FAILED(hr = integral(v, 0, UINT32_MAX, n))) return hr;
        out.ulVal = static_cast<ULONG>(n);
        break;
    case VT_I8:
        if (FAILED(hr = integral(v, static_cast<long double>(INT64_MIN), static_cast<long double>(INT64_MAX), n)))
            return hr;
        out.llVal = static_cast<int64_t>(n);
        break;
    case VT_UI8:
        if (FAILED(hr = integral(v, 0, static_cast<long double>(UINT64_MAX), n))) return hr;
        out.ullVal = static_cast<uint64_t>(n);
        break;
    case VT_R4:
        if (FAILED(hr = numberOf(v, n))) return hr;
        // The range is tested before narrowing, so 1e39 and infinity overflow. Values too small
        // for a float are not an error and become 0.
        if (std::fabs(n) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(n);
        break;
    case VT_R8:
        if (FAILED(hr = numberOf(v, n))) return hr;
        out.dblVal = static_cast<double>(n);
        break;
    case VT_CY:
        if (FAILED(hr = numberOf(v, n))) return hr;
        // Scaling comes before rounding, so the fourth decimal is the one rounded: 1.23456 becomes
        // 12345.6, then 12346, which stands for 1.2346.
        n = std::nearbyint(n * 10000.0L);
        if (n < static_cast<long double>(INT64_MIN) || n > static_cast<long double>(INT64_MAX))
            return DISP_E_OVERFLOW;
        out.cyVal.int64 = static_cast<int64_t>(n);
        break;
    case VT_BOOL:
        if (FAILED(hr = numberOf(v, n))) return hr;
        // No rounding takes place, so 0.4 is true.
        out.boolVal = n != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_DATE:
        // Text goes to the date parser and never through numberOf, so this parser alone decides
        // which texts are dates.
        if (v.kind == Value::Text) {
            DATE d = 0;
            if (!VariantTimeFromText(WideToAnsi(v.text), d))
                return DISP_E_TYPEMISMATCH;
            out.date = d;
            break;
        }
        if (FAILED(hr = numberOf(v, n))) return hr;
        // The upper bound itself is excluded so that a time of day on the last day still fits:
        // 2958465.75 passes, 2958466 overflows.
        if (n < -657434.0L || n >= 2958466.0L)
            return DISP_E_OVERFLOW;
        out.date = static_cast<DATE>(n);
        break;
    case VT_BSTR: {
        std::u16string text;
        if (FAILED(hr = textOf(v, flags, text))) return hr;
        // The explicit length keeps embedded zero characters.
        out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!out.bstrVal)
            return E_OUTOFMEMORY;
        break;
    }
    default: return DISP_E_BADVARTYPE;
    }
    out.vt = vt;
    return S_OK;
}

// The owned copy in plain either moves into out or is cleared on every path after it was made. A
// new branch must do one of the two, or a string, array or object reference leaks.
HRESULT convert(const VARIANT& source, WORD flags, VARTYPE vt, VARIANT& out, int depth)
{
    // A default property can return an object that has a default property of its own. The limit
    // ends endless chains: depths 0 to 8 are worked on, and the next one is refused.
    if (depth > 8)
        return DISP_E_TYPEMISMATCH;
    VARIANT plain;
    VariantInit(&plain);
    HRESULT hr = VariantCopyInd(&plain, &source);
    if (FAILED(hr))
        return hr;
    const VARTYPE from = plain.vt;
    // Ownership moves with the bitwise copy. Clearing plain here would free the string or object
    // that out now holds.
    if (from == vt) {
        out = plain;
        return S_OK;
    }
    if ((from & VT_ARRAY) || (vt & VT_ARRAY)) {
        VariantClear(&plain);
        return DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        hr = DISP_E_TYPEMISMATCH;
        if (from == VT_EMPTY) {
            out.vt = vt;
            out.punkVal = nullptr;
            hr = S_OK;
        } else if (from == VT_DISPATCH || from == VT_UNKNOWN) {
            void* obj = nullptr;
            // A null object pointer stays null and succeeds. Otherwise QueryInterface supplies a
            // new reference for out, and the one held by plain is released below.
            hr = plain.punkVal ? plain.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &obj)
                               : S_OK;
            if (SUCCEEDED(hr)) {
                out.vt = vt;
                out.punkVal = static_cast<IUnknown*>(obj);
            }
        }
        VariantClear(&plain);
        return hr;
    }
    if (from == VT_DISPATCH || from == VT_UNKNOWN) {
        // An object converts through its default property.
        IDispatch* disp = nullptr;
        // With VARIANT_NOVALUEPROP, or for a null object, disp stays null and the conversion ends
        // as a type mismatch.
        if (!(flags & VARIANT_NOVALUEPROP) && plain.punkVal)
            plain.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp));
        // The object may be let go here because disp holds its own reference, which is released
        // after the property was read.
        VariantClear(&plain);
        if (!disp)
            return DISP_E_TYPEMISMATCH;
        VARIANT value;
        VariantInit(&value);
        hr = GetDefaultProperty(disp, &value);
        disp->Release();
        // The property value takes the full route again, so it may itself be a reference or
        // another object.
        if (SUCCEEDED(hr))
            hr = convert(value, flags, vt, out, depth + 1);
        VariantClear(&value);
        return hr;
    }
    hr = convertScalar(plain, flags, vt, out);
    VariantClear(&plain);
    return hr;
}

}  // namespace

// Gives the number of bytes a value occupies behind a reference, which VariantCopyInd uses to copy
// exactly that much. Types without data, unknown types and types with flags give 0.
size_t VariantValueSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_I8:
    case VT_UI8: return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

void VariantInit(VARIANT* v)
{
    // All zero bytes make a VT_EMPTY. VariantClear and VariantCopy read the old tag of their
    // target, so a new VARIANT must pass through here first.
    if (v)
        std::memset(v, 0, sizeof *v);
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v)
        return E_INVALIDARG;
    // An unknown tag does not tell which member to free, so the contents are left as they are.
    if (!validType(v->vt))
        return DISP_E_BADVARTYPE;
    if (v->vt & VT_ARRAY) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        if (FAILED(hr))
            return hr;
    } else if (!(v->vt & VT_BYREF)) {
        // A reference to a scalar does not get here: it owns nothing, so what it points to stays
        // alive and only the VARIANT is reset.
        switch (v->vt) {
        case VT_BSTR: SysFreeString(v->bstrVal); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (v->punkVal)
                v->punkVal->Release();
            break;
        default: break;
        }
    }
    // The reset makes a second clear do nothing instead of freeing the same contents again.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    // Copying onto itself would clear the source before it is read.
    if (dest == src)
        return S_OK;
    // The source is checked before dest is cleared, so a bad type costs the caller nothing.
    if (!validType(src->vt))
        return DISP_E_BADVARTYPE;
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr))
        return hr;
    // The bitwise copy is enough for numbers and references; owned contents are duplicated below.
    // It is stored in dest only at the end, so a failed allocation leaves dest as VT_EMPTY and not
    // with a pointer shared with the source.
    VARIANT copy = *src;
    if (src->vt & VT_ARRAY) {
        if (!(src->vt & VT_BYREF)) {
            hr = SafeArrayCopy(src->parray, &copy.parray);
            if (FAILED(hr))
                return hr;
        }
    } else if (!(src->vt & VT_BYREF)) {
        switch (src->vt) {
        case VT_BSTR:
            // A null BSTR is copied as null and must not be taken for a failed allocation.
            if (src->bstrVal && !(copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal))))
                return E_OUTOFMEMORY;
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (src->punkVal)
                src->punkVal->AddRef();
            break;
        default: break;
        }
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (!(src->vt & VT_BYREF))
        return VariantCopy(dest, src);
    if (!validType(src->vt) || !src->byref)
        return DISP_E_BADVARTYPE;
    const VARTYPE base = src->vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        // The referenced VARIANT is copied as it is (a reference in it stays one).
        VARIANT inner = *src->pvarVal;
        // inner only borrows its contents, so it is not cleared here.
        return VariantCopy(dest, &inner);
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = base;
    // A reference to an array points to the array pointer. Other references point to the value
    // itself, whose bytes go to the start of the union that all value members share.
    if (base & VT_ARRAY)
        value.parray = *src->pparray;
    else
        std::memcpy(&value.llVal, src->byref, VariantValueSize(base));
    // value borrows what the reference points to; VariantCopy makes it owned.
    if (dest == src) {
        // When converting in place, the owned copy is finished before the source is overwritten,
        // so a failure leaves the reference intact.
        VARIANT owned;
        VariantInit(&owned);
        HRESULT hr = VariantCopy(&owned, &value);
        if (SUCCEEDED(hr))
            *dest = owned;
        return hr;
    }
    return VariantCopy(dest, &value);
}

HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID, WORD flags, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = DISP_E_BADVARTYPE;
    // A reference or a plain VT_VARIANT cannot be a target. Array types are let through because
    // convert can copy an array to its own type.
    if (validType(src->vt) && (vt & ~(VT_ARRAY | VT_TYPEMASK)) == 0 && vt != VT_VARIANT)
        hr = convert(*src, flags, vt, out, 0);
    if (FAILED(hr)) {
        VariantClear(&out);
        // After a failure a separate dest ends up empty, while a VARIANT converted in place keeps
        // its old value.
        if (dest != src)
            VariantClear(dest);
        return hr;
    }
    VariantClear(dest);  // also when dest is src: its old contents go
    *dest = out;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt)
{
    // VariantChangeTypeEx ignores its locale argument, so 0 has no effect on the result.
    return VariantChangeTypeEx(dest, src, 0, flags, vt);
}
