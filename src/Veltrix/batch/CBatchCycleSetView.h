#pragma once
// The batch cycle set view: the cycle sets that "GetBatchCycleSets" lists
// for a system, by a name pattern sent as typed. The top view of the batch
// schedules frame, above the cycle and job views. The pattern is kept in the
// workspace stream "CBatchCycleSetView" (a 32-bit count and the text with
// its zero).
#include "CStateStatusView.h"

class CBatchCycleSetView : public CStateStatusView {
    DECLARE_DYNCREATE(CBatchCycleSetView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleSetView";

    CBatchCycleSetView();
    int GetPrintWidth() override { return 131; }

protected:
    void InitColumns() override;
};
