#pragma once
// The attribute listing narrowed to the attributes the object's own class
// declares.
#include "CPgGenericAttribs.h"

class CPgDerivedAttribs : public CPgGenericAttribs {
    DECLARE_DYNCREATE(CPgDerivedAttribs)
public:
    CPgDerivedAttribs() = default;
    BOOL AddAttributeRow(QELLOBObj& obj, const ObjAttrRow& row, int index) override;
};
