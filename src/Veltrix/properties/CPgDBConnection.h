#pragma once
// The general page of its kind of object: the "General" group only.
#include "CQELAttributePage.h"

class CPgDBConnection : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgDBConnection)
public:
    enum : UINT { IDD = 148 };
    CPgDBConnection();
};
