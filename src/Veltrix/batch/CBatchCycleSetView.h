#pragma once
// The batch cycle set view: the cycle sets that "GetBatchCycleSets" lists
// for a system, by a name pattern sent as typed. The top view of the batch
// schedules frame, above the cycle and job views. The pattern is kept in the
// workspace stream "CBatchCycleSetView" (a 32-bit count and the text with
// its zero).
//
// A cycle set whose alert state turns yellow or red plays the application's
// "QELVeltrix_YellowAlert" or "QELVeltrix_RedAlert" sound once, at the run
// that finds the change (red before yellow); repainting the list plays
// nothing.
#include <map>

#include "CStateStatusView.h"

class CBatchCycleSetView : public CStateStatusView {
    DECLARE_DYNCREATE(CBatchCycleSetView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\BatchCycleSetView";

    CBatchCycleSetView();
    int GetPrintWidth() override { return 131; }
    void SetMethodResult(long methodId, tagMETHOD_PARAMS* result) override;

protected:
    void InitColumns() override;

private:
    std::map<ObjID, long> m_alerts;  // each set's alert state at the last run
};
