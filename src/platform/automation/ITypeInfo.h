#pragma once
// Type information: what a type library says about one interface or class
// (ITypeInfo) and the library as a whole (ITypeLib). This is the part of
// the notion that automation objects and clients use: member names to
// dispatch ids and back, the late-bound call of a dual interface's member
// through its description (Invoke), the interfaces of a class, and the
// library's identity.
#include "IDispatch.h"

struct ITypeLib;

enum TYPEKIND : int {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
};

// Flags of a class's interfaces.
inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;

inline constexpr MEMBERID MEMBERID_NIL = -1;

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

struct ITypeInfo : IUnknown {
    static constexpr IID iid = MakeGuid("00020401-0000-0000-c000-000000000046");
    virtual HRESULT GetTypeKind(TYPEKIND* kind) = 0;
    // The IID of the interface or the CLSID of the class.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // The first name is a member, the others its parameters (ids 0, 1, ...).
    // Names compare without regard to case; an unknown one gets
    // DISPID_UNKNOWN and the answer DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Calls the member of the interface on `instance` (a pointer to that
    // interface): DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT,
    // DISP_E_PARAMNOTFOUND, DISP_E_PARAMNOTOPTIONAL, DISP_E_TYPEMISMATCH
    // (argErr names the argument) as the call is wrong; a failure of the
    // member itself is answered as DISP_E_EXCEPTION with excepInfo filled
    // (its code, and the thread's error information when there is some)
    // when excepInfo is given, else as it came.
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr) = 0;
    // MEMBERID_NIL: the type itself. Out-parameters may be null.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) = 0;
    // The member's name followed by its parameters' names.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) = 0;
    // A class's interfaces: their number, and each one's type information with its IMPLTYPEFLAGs.
    virtual HRESULT GetImplTypeCount(UINT* count) = 0;
    virtual HRESULT GetImplTypeInfo(UINT index, ITypeInfo** info, INT* flags) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;

protected:
    ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
    static constexpr IID iid = MakeGuid("00020402-0000-0000-c000-000000000046");
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    // TYPE_E_ELEMENTNOTFOUND when the library does not describe that GUID.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR* attr) = 0;
    // index -1: the library itself.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) = 0;

protected:
    ~ITypeLib() = default;
};
