#pragma once
// The "Attributes" page of batch cycle sets: the state-bearing page as it is.
#include "CPgJob.h"

class CPgBatchCycleSet : public CPgJob {
    DECLARE_DYNCREATE(CPgBatchCycleSet)
public:
    enum : UINT { IDD = 456 };
    CPgBatchCycleSet();
};
