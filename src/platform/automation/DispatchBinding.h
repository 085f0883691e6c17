#pragma once
// How a described member of a dual interface is called late-bound: the
// argument VARIANTs are converted to the C++ parameter types
// (VariantChangeType; an interface argument is asked for the declared
// interface), the member is called through its pointer, and its last
// out-parameter, when it has one, becomes the call's result.
//
// Parameter types understood: in - LONG, SHORT, ULONG, double, BSTR,
// VARIANT (passed as it came, by-reference VARIANTs included), SAFEARRAY*
// (an array, also by reference), pointers to interfaces; out (the last
// parameter only) - BSTR*, LONG*, SHORT*, double*, VARIANT*, pointers to
// interface pointers (VT_DISPATCH for dispatch interfaces, else VT_UNKNOWN).
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ComPtr.h"
#include "ComVariant.h"
#include "IDispatch.h"
#include "SafeArray.h"

// Calls one member: `args` holds one VARIANT per in-parameter in parameter
// order (defaults already given for missing optional ones); on a failed
// conversion *badParam is the parameter's position.
using MemberInvoker = std::function<HRESULT(void* instance, const VARIANT* const* args, VARIANT* result, UINT* badParam)>;

namespace dispatch_binding {

template <class A, class = void> struct In;

template <VARTYPE VT, class T, T VARIANT::*Field> struct InScalar {
    ComVariant hold;
    HRESULT from(const VARIANT* v) { return VariantChangeType(&hold, v, 0, VT); }
    T get() { return hold.*Field; }
};
template <> struct In<LONG> : InScalar<VT_I4, LONG, &VARIANT::lVal> {};
template <> struct In<SHORT> : InScalar<VT_I2, SHORT, &VARIANT::iVal> {};
template <> struct In<ULONG> : InScalar<VT_UI4, ULONG, &VARIANT::ulVal> {};
template <> struct In<double> : InScalar<VT_R8, double, &VARIANT::dblVal> {};
template <> struct In<BSTR> : InScalar<VT_BSTR, BSTR, &VARIANT::bstrVal> {};

template <> struct In<VARIANT> {
    VARIANT value{};
    HRESULT from(const VARIANT* v)
    {
        value = *v;
        return S_OK;
    }
    VARIANT get() { return value; }
};

template <> struct In<SAFEARRAY*> {
    SAFEARRAY* array = nullptr;
    HRESULT from(const VARIANT* v)
    {
        if ((v->vt & VT_ARRAY) && (v->vt & VT_BYREF))
            array = v->pparray ? *v->pparray : nullptr;
        else if (v->vt & VT_ARRAY)
            array = v->parray;
        else
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    SAFEARRAY* get() { return array; }
};

template <class T> struct In<T*, std::enable_if_t<std::is_base_of_v<IUnknown, T>>> {
    ComPtr<T> object;
    HRESULT from(const VARIANT* v)
    {
        ComVariant unknown;
        HRESULT hr = VariantChangeType(&unknown, v, 0, VT_UNKNOWN);
        if (FAILED(hr))
            return hr;
        if (!unknown.punkVal)
            return S_OK;
        return SUCCEEDED(unknown.punkVal->QueryInterface(T::iid, object.putVoid())) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    T* get() { return object.get(); }
};

template <class P, class = void> struct Out {
    static constexpr bool isOut = false;
};

template <VARTYPE VT, class T, T VARIANT::*Field> struct OutScalar {
    static constexpr bool isOut = true;
    T value{};
    T* ptr() { return &value; }
    void to(VARIANT* r)
    {
        if (r) {
            VariantClear(r);
            r->vt = VT;
            r->*Field = value;
        }
    }
    void drop() {}
};
template <> struct Out<LONG*> : OutScalar<VT_I4, LONG, &VARIANT::lVal> {};
template <> struct Out<SHORT*> : OutScalar<VT_I2, SHORT, &VARIANT::iVal> {};
template <> struct Out<double*> : OutScalar<VT_R8, double, &VARIANT::dblVal> {};

template <> struct Out<BSTR*> {
    static constexpr bool isOut = true;
    BSTR value = nullptr;
    BSTR* ptr() { return &value; }
    void to(VARIANT* r)
    {
        if (!r) {
            drop();
            return;
        }
        VariantClear(r);
        r->vt = VT_BSTR;
        r->bstrVal = value;
    }
    void drop() { SysFreeString(std::exchange(value, nullptr)); }
};

template <> struct Out<VARIANT*> {
    static constexpr bool isOut = true;
    ComVariant value;
    VARIANT* ptr() { return &value; }
    void to(VARIANT* r)
    {
        if (!r)
            return;
        VariantClear(r);
        *r = value.detach();
    }
    void drop() {}
};

template <class T> struct Out<T**, std::enable_if_t<std::is_base_of_v<IUnknown, T>>> {
    static constexpr bool isOut = true;
    T* value = nullptr;
    T** ptr() { return &value; }
    void to(VARIANT* r)
    {
        if (!r) {
            drop();
            return;
        }
        VariantClear(r);
        if constexpr (std::is_base_of_v<IDispatch, T>) {
            r->vt = VT_DISPATCH;
            r->pdispVal = value;
        } else {
            r->vt = VT_UNKNOWN;
            r->punkVal = value;
        }
        value = nullptr;
    }
    void drop()
    {
        if (value)
            std::exchange(value, nullptr)->Release();
    }
};

template <class... A> struct LastIsOut : std::false_type {};
template <class A0, class... A> struct LastIsOut<A0, A...> {
    static constexpr bool value = Out<std::tuple_element_t<sizeof...(A), std::tuple<A0, A...>>>::isOut;
};

template <class Itf, class... A> struct Binder {
    using Fn = HRESULT (Itf::*)(A...);
    using Args = std::tuple<A...>;
    static constexpr size_t N = sizeof...(A);
    static constexpr bool kRetval = LastIsOut<A...>::value;
    static constexpr size_t kIn = kRetval ? N - 1 : N;

    template <size_t... I>
    static HRESULT call(Fn fn, Itf* self, const VARIANT* const* args, VARIANT* result, UINT* badParam,
                        std::index_sequence<I...>)
    {
        std::tuple<In<std::tuple_element_t<I, Args>>...> ins;
        HRESULT hr = S_OK;
        UINT failed = 0;
        ((SUCCEEDED(hr) ? (hr = std::get<I>(ins).from(args[I]), failed = static_cast<UINT>(I), 0) : 0), ...);
        if (FAILED(hr)) {
            if (badParam)
                *badParam = failed;
            return hr;
        }
        if constexpr (kRetval) {
            Out<std::tuple_element_t<N - 1, Args>> out;
            hr = (self->*fn)(std::get<I>(ins).get()..., out.ptr());
            if (SUCCEEDED(hr))
                out.to(result);
            else
                out.drop();
        } else {
            hr = (self->*fn)(std::get<I>(ins).get()...);
        }
        return hr;
    }

    static MemberInvoker make(Fn fn)
    {
        return [fn](void* instance, const VARIANT* const* args, VARIANT* result, UINT* badParam) {
            return call(fn, static_cast<Itf*>(instance), args, result, badParam, std::make_index_sequence<kIn>());
        };
    }
};

}  // namespace dispatch_binding
