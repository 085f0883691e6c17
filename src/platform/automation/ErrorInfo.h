#pragma once
// The error information object that CreateErrorInfo makes: one object
// answering ICreateErrorInfo and IErrorInfo, with an interlocked count.
#include <atomic>

#include "ComBSTR.h"
#include "IErrorInfo.h"

// Setters and getters reach the same fields through two interface bases, so whoever fills the
// object and whoever reads it need only their own interface. Each base carries its own IUnknown,
// and the single AddRef, Release and QueryInterface here override both, which keeps one count for
// the whole object.
class ErrorInfo : public ICreateErrorInfo, public IErrorInfo {
public:
    ErrorInfo() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetGUID(REFGUID guid) override;
    HRESULT SetSource(LPCOLESTR source) override;
    HRESULT SetDescription(LPCOLESTR description) override;
    HRESULT SetHelpFile(LPCOLESTR helpFile) override;
    HRESULT SetHelpContext(DWORD helpContext) override;

    HRESULT GetGUID(GUID* guid) override;
    HRESULT GetSource(BSTR* source) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetHelpFile(BSTR* helpFile) override;
    HRESULT GetHelpContext(DWORD* helpContext) override;

private:
    // Private, so code outside the class can neither delete the object nor put it on the stack; it
    // ends through Release.
    virtual ~ErrorInfo() = default;

    // Starts at 0: the creator must take the first reference through QueryInterface.
    std::atomic<ULONG> m_refs{0};
    GUID m_guid{};
    ComBSTR m_source;
    ComBSTR m_description;
    ComBSTR m_helpFile;
    DWORD m_helpContext = 0;
};
