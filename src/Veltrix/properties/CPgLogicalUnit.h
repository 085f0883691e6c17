#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgLogicalUnit : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgLogicalUnit)
public:
    enum : UINT { IDD = 147 };
    CPgLogicalUnit();
};
