#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgLogicalPartition : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgLogicalPartition)
public:
    enum : UINT { IDD = 144 };
    CPgLogicalPartition();
};
