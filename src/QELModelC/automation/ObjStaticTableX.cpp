/*
 * Passes both calls, with the table itself, to the lookups that ObjAttrTableX uses too.
 */
#include "ObjStaticTableX.h"

#include "ClassAttributeLookups.h"

HRESULT ObjStaticTableX::Select(BSTR classCode, IDispatch** rows) { return SelectClassAttributes(*this, classCode, rows); }

HRESULT ObjStaticTableX::Lookup(BSTR classCode, VARIANT key, IDispatch** row)
{
    return LookupClassAttribute(*this, classCode, key, row);
}
