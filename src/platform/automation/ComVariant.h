#pragma once
// An owned VARIANT: initialised when made, cleared when it goes; copies are
// deep (VariantCopy). Constructors make the common kinds.
#include <string_view>

#include "Bstr.h"
#include "IDispatch.h"
#include "Variant.h"

// A VT_DISPATCH VARIANT that takes over a reference the caller owns.
inline VARIANT DispatchVariant(IDispatch* object)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
}

class ComVariant : public VARIANT {
public:
    ComVariant() { VariantInit(this); }
    ComVariant(const VARIANT& v)
    {
        VariantInit(this);
        VariantCopy(this, &v);
    }
    ComVariant(const ComVariant& v) : ComVariant(static_cast<const VARIANT&>(v)) {}
    ComVariant(ComVariant&& v) noexcept : VARIANT(v) { VariantInit(&v); }
    ComVariant& operator=(const ComVariant& v)
    {
        VariantCopy(this, &v);
        return *this;
    }
    ~ComVariant() { VariantClear(this); }

    static ComVariant Long(LONG v) { return Make(VT_I4, [&](VARIANT& x) { x.lVal = v; }); }
    static ComVariant Short(SHORT v) { return Make(VT_I2, [&](VARIANT& x) { x.iVal = v; }); }
    static ComVariant Double(double v) { return Make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }); }
    static ComVariant Bool(bool v) { return Make(VT_BOOL, [&](VARIANT& x) { x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; }); }
    static ComVariant Date(DATE v) { return Make(VT_DATE, [&](VARIANT& x) { x.date = v; }); }
    static ComVariant Text(std::u16string_view v)
    {
        return Make(VT_BSTR, [&](VARIANT& x) { x.bstrVal = SysAllocStringLen(v.data(), static_cast<UINT>(v.size())); });
    }
    static ComVariant Ansi(std::string_view v) { return Make(VT_BSTR, [&](VARIANT& x) { x.bstrVal = AnsiToBstr(v); }); }
    // Adds a reference to the object.
    static ComVariant Dispatch(IDispatch* d)
    {
        if (d)
            d->AddRef();
        return Make(VT_DISPATCH, [&](VARIANT& x) { x.pdispVal = d; });
    }
    // A reference to another VARIANT (VT_BYREF | VT_VARIANT).
    static ComVariant RefTo(VARIANT* target) { return Make(VT_BYREF | VT_VARIANT, [&](VARIANT& x) { x.pvarVal = target; }); }

    void clear() { VariantClear(this); }
    // Hands the contents to the caller (this becomes VT_EMPTY).
    VARIANT detach()
    {
        VARIANT v = *this;
        VariantInit(this);
        return v;
    }

private:
    template <class F> static ComVariant Make(VARTYPE vt, F fill)
    {
        ComVariant v;
        v.vt = vt;
        fill(v);
        return v;
    }
};
