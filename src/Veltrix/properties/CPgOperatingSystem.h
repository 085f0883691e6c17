#pragma once
// The general page of an operating system; it has nothing to load without an
// object.
#include "CQELAttributePage.h"

class CPgOperatingSystem : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgOperatingSystem)
public:
    enum : UINT { IDD = 145 };
    CPgOperatingSystem();
    BOOL LoadPage() override;
};
