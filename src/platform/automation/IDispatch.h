#pragma once
// Late-bound calls: members found by name (GetIDsOfNames) and called by
// dispatch id (Invoke) with their arguments in DISPPARAMS.
//
// Arguments: rgvarg holds cArgs values in reverse order (the first argument
// of the call is rgvarg[cArgs - 1]); the first cNamedArgs of them are named
// by rgdispidNamedArgs (a property write names its value
// DISPID_PROPERTYPUT). A failure that the object explains comes back as
// DISP_E_EXCEPTION with the EXCEPINFO filled when one is given.
#include "IUnknown.h"
#include "Variant.h"

struct ITypeInfo;

struct DISPPARAMS {
    VARIANTARG* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;

struct IDispatch : IUnknown {
    static constexpr IID iid = MakeGuid("00020400-0000-0000-c000-000000000046");
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr) = 0;

protected:
    ~IDispatch() = default;
};

inline constexpr IID IID_IDispatch = IDispatch::iid;

// Reads an object's default property (DISPID_VALUE, property get, no
// arguments, IID_NULL, locale 0) into `result` (cleared first). E_POINTER
// for a null object.
HRESULT GetDefaultProperty(IDispatch* object, VARIANT* result);
// How many objects a key may pass through by their default properties
// before it is refused: an object whose default property leads back to
// itself never resolves.
inline constexpr int kMaxDefaultPropertyDepth = 8;

// Frees the texts of an EXCEPINFO and zeroes it.
void ClearExcepInfo(EXCEPINFO* info);
