/*
 * Resolves VARIANT keys to one enumeration value row, or collects the rows of one enumeration.
 * Both entry points first turn the enumeration key into an id. Lookup then passes the value key to
 * lookupValue, which unwraps references and objects by calling itself until it reaches a VT_I4 or
 * VT_BSTR.
 */
#include "EnumValueTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "EnumValueRowX.h"
#include "MetaTableKey.h"

HRESULT EnumValueTableX::Lookup(VARIANT enumeration, VARIANT value, IDispatch** row)
{
    if (!row)
        return E_POINTER;
    *row = nullptr;
    ComVariant key(enumeration);
    const LONG id = CvtVariantToEnumerationID(this, &key);
    QELLOBApp* app = AutomationApp();
    // Both cases return S_OK with the row left null, so a client must test the row as well as the
    // result.
    if (id == -1 || !app)
        return S_OK;
    return lookupValue(app->metaDatabase(), id, value, row, 0);
}

HRESULT EnumValueTableX::lookupValue(const QELMetaDatabase& meta, LONG id, const VARIANT& value, IDispatch** row,
                                     int depth)
{
    // Bounds the recursion: depths 0 to 8 are worked on. A VARIANT that refers to itself would
    // otherwise recurse without end.
    if (depth > 8)
        return S_FALSE;
    VARIANT v = value;
    // A reference to a VT_I2 of 3 becomes a plain VT_I2 at depth 0, a VT_I4 at depth 1, and is
    // looked up as 3 at depth 2.
    if ((value.vt & VT_BYREF) && value.vt != (VT_BYREF | VT_VARIANT)) {
        ComVariant plain;
        if (FAILED(VariantChangeType(&plain, &value, 0, value.vt & ~VT_BYREF)))
            return S_FALSE;
        return lookupValue(meta, id, plain, row, depth + 1);
    }
    switch (v.vt) {
    case VT_I2:
    case VT_I1: {
        ComVariant number;
        if (FAILED(VariantChangeType(&number, &v, 0, VT_I4)))
            return S_FALSE;
        return lookupValue(meta, id, number, row, depth + 1);
    }
    case VT_I4: return RowOut<EnumValueRowX>(meta.enumValue(id, v.lVal), row);
    case VT_BSTR: {
        const std::string name = BstrToAnsi(v.bstrVal);
        auto values = meta.enumValueTableIterator(id);
        while (const EnumValueRow* r = values())
            if (r->name == name)
                return RowOut<EnumValueRowX>(r, row);
        return S_FALSE;
    }
    case VT_DISPATCH: {
        ComVariant read;
        HRESULT hr = v.pdispVal ? GetDefaultProperty(v.pdispVal, &read) : E_INVALIDARG;
        return FAILED(hr) ? hr : lookupValue(meta, id, read, row, depth + 1);
    }
    case VT_BYREF | VT_VARIANT: return v.pvarVal ? lookupValue(meta, id, *v.pvarVal, row, depth + 1) : S_FALSE;
    case VT_UNKNOWN: {
        IDispatch* disp = nullptr;
        if (!v.punkVal || FAILED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
            return E_INVALIDARG;
        ComVariant holder;
        holder.vt = VT_DISPATCH;
        // The holder takes over the reference from QueryInterface, so there is no separate Release
        // here.
        holder.pdispVal = disp;
        return lookupValue(meta, id, holder, row, depth + 1);
    }
    default: return S_FALSE;
    }
}

HRESULT EnumValueTableX::Select(VARIANT enumeration, IDispatch** rows)
{
    ComVariant key(enumeration);
    const LONG id = CvtVariantToEnumerationID(this, &key);
    QELLOBApp* app = AutomationApp();
    if (id == 0 || !app)
        return SelfOut(rows);
    return RowsOut<EnumValueRowX>(app->metaDatabase().enumValueTableIterator(id), rows);
}
