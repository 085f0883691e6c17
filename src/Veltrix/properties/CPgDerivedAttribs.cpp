#include "CPgDerivedAttribs.h"

#include "QELMetaRows.h"

IMPLEMENT_DYNCREATE(CPgDerivedAttribs, CPgGenericAttribs)

BOOL CPgDerivedAttribs::AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index)
{
    // Declaring class and object class compared as class codes.
    const ObjClassRow* cls = AttributeListing::ClassOf(obj);
    return cls && row.cid == cls->cid ? CPgGenericAttribs::AddAttributeRow(obj, row, index) : FALSE;
}
