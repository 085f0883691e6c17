#pragma once
// VARIANT: a value of one of the automation types (VT_...), by value or by
// reference (VT_BYREF: the union holds a pointer to the value), or an array
// (VT_ARRAY: a SAFEARRAY of the element type).
//
// Ownership: a VARIANT owns its BSTR, its interface reference and its
// array; VariantClear releases them, VariantCopy makes deep copies (a new
// BSTR, an added reference, a copied array). A by-reference VARIANT owns
// nothing. Every VARIANT must be initialised (VariantInit) before use.
//
// VariantChangeType converts between the scalar types the way automation
// does: numbers with range checks (DISP_E_OVERFLOW) and rounding half to
// even from floating values; texts read as numbers in the C locale
// (DISP_E_TYPEMISMATCH when they are none); VT_BOOL true is -1; texts of
// VT_BOOL are "-1"/"0", or "True"/"False" with VARIANT_ALPHABOOL; dates as
// texts are "MM/DD/YYYY HH:MM:SS" (the date or the time alone when the
// other part is zero) and are read back in that form or as ISO 8601; an
// object (VT_DISPATCH) is first read through its default property
// (DISPID_VALUE); VT_EMPTY becomes 0 or "", VT_NULL converts to nothing but
// VT_NULL. By-reference sources are read through.
#include <cstddef>

#include "AutomationTypes.h"

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// Currency: a 64-bit integer of ten-thousandths.
struct CY {
    int64_t int64;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        uint64_t ullVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        BYTE bVal;
        char cVal;
        SHORT iVal;
        USHORT uiVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        char* pcVal;
        SHORT* piVal;
        USHORT* puiVal;
        LONG* plVal;
        ULONG* pulVal;
        INT* pintVal;
        UINT* puintVal;
        int64_t* pllVal;
        uint64_t* pullVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 16, "a VARIANT is 16 bytes");

// Flags of VariantChangeType.
inline constexpr WORD VARIANT_NOVALUEPROP = 0x1;
inline constexpr WORD VARIANT_ALPHABOOL = 0x2;

void VariantInit(VARIANT* v);
// Releases what the VARIANT owns and makes it VT_EMPTY. DISP_E_BADVARTYPE
// (the VARIANT unchanged) for a type that is no automation type.
HRESULT VariantClear(VARIANT* v);
// Clears `dest`, then makes it a deep copy of `src` (a by-reference VARIANT
// is copied as the reference). On failure dest is VT_EMPTY.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// As VariantCopy, but a by-reference source gives a copy of the value.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts src into dest (which may be src itself) as the type vt (without
// VT_BYREF). dest is cleared first when it is not src; on failure dest is
// left as it was when it is src, else VT_EMPTY.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID lcid, WORD flags, VARTYPE vt);

// The size of the value of a scalar type (0 for types that hold none).
size_t VariantValueSize(VARTYPE vt);
