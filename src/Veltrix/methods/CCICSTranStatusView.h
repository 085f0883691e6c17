#pragma once
// The CICS transaction summary view: the CICS regions below its object
// ("CICSTranSummary") searched by alert, current and desired state, with
// the counts of their transactions; the "Aggregates" list adds the five
// transaction totals. The upper view of the CICS / transaction frame: a
// row opens, or shows below, the transactions of its region.
#include "CStateStatusView.h"

class CCICSTranStatusView : public CStateStatusView {
    DECLARE_DYNCREATE(CCICSTranStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\CICSTranStatusView";
    // The totals the "Aggregates" list adds, in its order.
    static constexpr const char* kTotals[] = {"NumEnabled", "NumDisabled", "NumAbended", "NumUnknown", "NumTrans"};

    CCICSTranStatusView();
    // Opens a view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

    void UpdateStatusSummary(tagMETHOD_PARAMS* result) override;

protected:
    void InitColumns() override;
};
