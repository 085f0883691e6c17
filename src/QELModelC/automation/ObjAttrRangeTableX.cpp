/*
 * Finds the value ranges of object attributes. Lookup turns a class code and an attribute key into
 * an attribute id and fetches one range. Select asks the object it is given for its interfaces: an
 * attribute row leads to ranges by class code, an enumeration row to the ranges that use it.
 */
#include "ObjAttrRangeTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "EnumerationRowX.h"
#include "MetaTableKey.h"
#include "ObjAttrRangeRowX.h"
#include "ObjAttrRowX.h"

HRESULT ObjAttrRangeTableX::Lookup(BSTR classCode, VARIANT attribute, VARIANT, IDispatch** row)
{
    // Cleared first so that the E_INVALIDARG return below leaves no stale pointer with the caller.
    if (row)
        *row = nullptr;
    ComVariant key(attribute);
    // Resolves the key to an attribute id with the help of the class code; -1 means that no id was
    // found.
    const LONG attrID = CvtVariantToAttrID(this, classCode, &key);
    if (attrID == -1)
        return E_INVALIDARG;
    QELLOBApp* app = AutomationApp();
    CoTaskMemString cid(CvtBSTRToAnsi(classCode));
    return RowOut<ObjAttrRangeRowX>(app ? app->metaDatabase().objAttrRange(cid, attrID) : nullptr, row);
}

HRESULT ObjAttrRangeTableX::Select(IUnknown* object, IDispatch** rows)
{
    if (!rows)
        return E_POINTER;
    *rows = nullptr;
    QELLOBApp* app = AutomationApp();
    // Nothing to search with is not an error: the caller gets S_FALSE and a null *rows.
    if (!object || !app)
        return S_FALSE;
    ComPtr<IObjAttrRowX> attr;
    // The attribute row is tried first, so an object offering both interfaces is treated as one.
    // Only its class code is used for the search, not its attribute id.
    if (SUCCEEDED(object->QueryInterface(IObjAttrRowX::iid, attr.putVoid())) && attr) {
        BSTR cid = nullptr;
        if (FAILED(attr->get_ClassCode(&cid)))
            return S_FALSE;
        // The getter's BSTR belongs to the caller, so it is converted to a local string and then
        // freed. That string lives until the return, past the call that reads it.
        const std::string code = BstrToAnsi(cid);
        SysFreeString(cid);
        return RowsOut<ObjAttrRangeRowX>(app->metaDatabase().objAttrRangeIterator(code.c_str()), rows);
    }
    ComPtr<IEnumerationRowX> enumeration;
    if (SUCCEEDED(object->QueryInterface(IEnumerationRowX::iid, enumeration.putVoid())) && enumeration) {
        LONG id = 0;
        if (FAILED(enumeration->get_ID(&id)))
            return S_FALSE;
        // The ranges that use the enumeration.
        auto ranges = app->metaDatabase().objAttrRangeIterator(nullptr);
        // The iterator selects by class code, not by enumeration, so the matches are picked out
        // here. With enumeration id 5, only ranges whose enumID is 5 are kept, in the iterator's
        // order. The vector holds pointers to the meta rows, not copies.
        std::vector<const ObjAttrRangeRow*> matching;
        while (const ObjAttrRangeRow* r = ranges())
            if (r->enumID == id)
                matching.push_back(r);
        return RowsOut<ObjAttrRangeRowX>(QELMetaRowIterator<ObjAttrRangeRow>(matching), rows);
    }
    return S_FALSE;
}
