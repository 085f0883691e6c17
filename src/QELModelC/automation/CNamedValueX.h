#pragma once
// A name, a word for the client and a value: one output parameter of a
// server method (MethodResults.h). A value that cannot be copied is kept
// as VT_ERROR holding the failure.
#include <atomic>

#include "ComBSTR.h"
#include "ComModule.h"
#include "ComVariant.h"
#include "INamedValueX.h"
#include "QELModelCTypeLib.h"

class CNamedValueX : public QELDispatch<INamedValueX> {
public:
    // The name is copied up to its first zero; the value with VariantCopy.
    CNamedValueX(BSTR name, const VARIANT* value);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_UserWord(LONG* word) override;
    HRESULT put_UserWord(LONG word) override;
    HRESULT get_Value(VARIANT* value) override;
    HRESULT put_Value(VARIANT value) override;

private:
    virtual ~CNamedValueX() = default;
    void store(const VARIANT* value);

    std::atomic<ULONG> m_refs{0};
    ComModuleLock m_lock;
    ComBSTR m_name;
    LONG m_userWord = 0;
    ComVariant m_value;
};
