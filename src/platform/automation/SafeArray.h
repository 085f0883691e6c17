#pragma once
// SAFEARRAY: an array of automation values with one or more dimensions,
// each with its own lower bound, that knows its element type. The first
// index varies fastest in memory. Element types: the scalar VARIANT types,
// VT_BSTR (the array owns its texts), VT_VARIANT (it owns its VARIANTs),
// VT_UNKNOWN and VT_DISPATCH (it holds a reference on each).
//
//   SAFEARRAY* a = SafeArrayCreateVector(VT_UI1, 0, n);
//   void* data; SafeArrayAccessData(a, &data); ...; SafeArrayUnaccessData(a);
//   LONG i = 2; SafeArrayPutElement(v, &i, &variant);   // copies the VARIANT
//   SafeArrayDestroy(a);
//
// Get and Put copy: a VARIANT element with VariantCopy (the destination of
// Get must be initialised), a BSTR as a new BSTR (Put takes the BSTR itself,
// Get writes a new one through a BSTR*), an interface with a reference
// added (Put takes the pointer itself). A locked array (SafeArrayLock,
// SafeArrayAccessData) cannot be destroyed.
#include "Variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    // cDims bounds, the last dimension first.
    SAFEARRAYBOUND rgsabound[1];
};

inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// Null for an element type that arrays cannot hold, no dimensions, or no memory.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// dim counts from 1. DISP_E_BADINDEX for a dimension the array lacks.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// indices: one per dimension, the first dimension first. DISP_E_BADINDEX
// for an index out of its bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, void* value);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// Number of elements over all dimensions.
size_t SafeArrayElementCount(SAFEARRAY* array);
