#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgDataSet : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgDataSet)
public:
    enum : UINT { IDD = 151 };
    CPgDataSet();
};
