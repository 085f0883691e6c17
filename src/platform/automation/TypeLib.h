#pragma once
// A loaded type library: the ITypeLib of a description, with one TypeInfo
// per interface (first) and per class. Its owner (the publisher of the
// description) keeps it for the life of the library module; reference
// counts are kept but do not free it.
#include <atomic>
#include <memory>
#include <vector>

#include "TypeInfo.h"
#include "TypeLibrary.h"

class TypeLib : public ITypeLib {
public:
    explicit TypeLib(std::unique_ptr<TypeLibrary> description);
    virtual ~TypeLib();
    TypeLib(const TypeLib&) = delete;
    TypeLib& operator=(const TypeLib&) = delete;

    const TypeLibrary& description() const { return *m_description; }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(TLIBATTR* attr) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile) override;

private:
    std::unique_ptr<TypeLibrary> m_description;
    std::vector<std::unique_ptr<TypeInfo>> m_infos;
    std::atomic<ULONG> m_refs{0};
};
