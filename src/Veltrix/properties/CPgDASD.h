#pragma once
// The general page of a disk or tape volume; its volume serial and pool
// fields are shown empty and never saved.
#include "CQELAttributePage.h"

class CPgDASD : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgDASD)
public:
    enum : UINT { IDD = 152 };
    enum : int { IDC_VOLSER = 2192, IDC_POOL = 1085 };
    CPgDASD();
};
