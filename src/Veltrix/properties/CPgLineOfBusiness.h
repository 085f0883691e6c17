#pragma once
// The general page of objects in line-of-business views; for an entry whose
// object was deleted from the system it also shows what that object was:
// its id, its name and when it was deleted.
#include "CQELAttributePage.h"

class CPgLineOfBusiness : public CQELAttributePage {
    DECLARE_DYNCREATE(CPgLineOfBusiness)
public:
    enum : UINT { IDD = 107 };
    enum : int {
        IDC_DELETED_GROUP = 2261, IDC_DELETED_ID = 2262, IDC_DELETED_AT = 2263, IDC_DELETED_NAME = 2313,
        IDC_DELETED_PICTURE = 2267
    };
    CPgLineOfBusiness();
    BOOL OnInitDialog() override;
};
