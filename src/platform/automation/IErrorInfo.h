#pragma once
// Error information of a failed call: a description, the interface that
// failed (GUID), a source and help references. The failing object fills an
// ICreateErrorInfo (CreateErrorInfo) and installs it as the calling
// thread's error information (SetErrorInfo); the caller, after checking
// ISupportErrorInfo, takes it with GetErrorInfo, which hands it over and
// leaves the thread without one.
#include "IUnknown.h"

struct IErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("1cf2b120-547d-101b-8e65-08002b2bd119");
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("22f03340-547d-101b-8e65-08002b2bd119");
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPCOLESTR source) = 0;
    virtual HRESULT SetDescription(LPCOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPCOLESTR helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("df0b3d60-548f-101b-8e65-08002b2bd119");
    // S_OK when failures of the interface riid come with error information.
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// A new, empty error information object (one reference for the caller).
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Replaces the thread's error information (null clears it); reserved must be 0.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands the thread's error information to the caller and clears it: S_FALSE
// with null when there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
