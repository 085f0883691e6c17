/*
 * Passes both calls, with the table itself, to the lookups that ObjStaticTableX uses too.
 */
#include "ObjAttrTableX.h"

#include "ClassAttributeLookups.h"

HRESULT ObjAttrTableX::Select(BSTR classCode, IDispatch** rows) { return SelectClassAttributes(*this, classCode, rows); }

HRESULT ObjAttrTableX::Lookup(BSTR classCode, VARIANT key, IDispatch** row)
{
    return LookupClassAttribute(*this, classCode, key, row);
}
