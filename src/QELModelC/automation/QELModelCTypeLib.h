#pragma once
// The one type library of the library's automation objects,
// {41f7212f-ff96-11d0-87f1-00aa003db8b6} version 1.0: every interface of
// the automation layer, and the class LOBObjX. It must be registered on
// the machine (DllRegisterServer of QELModelC, e.g. `regsvr
// libQELModelC.so`); without it the objects answer late-bound calls of
// their fixed members with TYPE_E_LIBNOTREGISTERED.
#include "DispatchImpl.h"
#include "TypeLibraryPublisher.h"

inline constexpr GUID LIBID_QELModelC = MakeGuid("41f7212f-ff96-11d0-87f1-00aa003db8b6");

// IDispatch of a dual interface of this library, from its type library.
template <class Itf> using QELDispatch = DispatchImpl<Itf, LIBID_QELModelC, 1, 0>;

// The description of the library, published in the process.
TypeLibraryPublisher& QELModelCTypeLibrary();

// Registers the type library on the machine, naming this shared object, or
// takes the registration back (what DllRegisterServer and
// DllUnregisterServer do, for a program that links the library).
HRESULT RegisterQELModelC();
HRESULT UnregisterQELModelC();

// The library's own lock count: every automation object holds it while it lives.
class ComModule;
ComModule& QELModelCModule();
