#pragma once
// The attribute listing narrowed to the attributes declared along the
// object's is-a chain below the class "MNO2", the most distant class first.
#include "CPgGenericAttribs.h"

class CPgDerivedMNO2Attribs : public CPgGenericAttribs {
    DECLARE_DYNCREATE(CPgDerivedMNO2Attribs)
public:
    CPgDerivedMNO2Attribs() = default;
    BOOL LoadAttributeListing() override;
};
