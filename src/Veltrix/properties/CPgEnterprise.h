#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgEnterprise : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgEnterprise)
public:
    enum : UINT { IDD = 161 };
    CPgEnterprise();
};
