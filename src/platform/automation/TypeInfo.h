#pragma once
// The type information of one interface or class of a type library, built
// from its description. A part of its TypeLib: it shares the library's
// reference count and lives as long as the library.
#include "ITypeInfo.h"

class TypeLib;
class InterfaceDescription;
class CoClassDescription;

class TypeInfo : public ITypeInfo {
public:
    TypeInfo(TypeLib& lib, UINT index, const InterfaceDescription& itf);
    TypeInfo(TypeLib& lib, UINT index, const CoClassDescription& coclass);
    virtual ~TypeInfo() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeKind(TYPEKIND* kind) override;
    HRESULT GetGuid(GUID* guid) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                   UINT* argErr) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override;
    HRESULT GetImplTypeCount(UINT* count) override;
    HRESULT GetImplTypeInfo(UINT index, ITypeInfo** info, INT* flags) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;

private:
    TypeLib& m_lib;
    UINT m_index;
    const InterfaceDescription* m_interface = nullptr;
    const CoClassDescription* m_coclass = nullptr;
};
