#pragma once
// The frequency form of an on-demand task: no fields of its own.
#include "CQELDlgPage.h"

class CPgFreqOnDemand : public CQELDlgPage {
public:
    enum : UINT { IDD = 463 };
    explicit CPgFreqOnDemand(CWnd* pParent);
};
