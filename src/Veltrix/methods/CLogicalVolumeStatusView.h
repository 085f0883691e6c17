#pragma once
// The logical volume status view: the logical volumes of its object
// ("GetLogicalVolumes") by alert, current and desired state; the upper view
// of the logical volume / dataset frame.
#include "CStateStatusView.h"

class CLogicalVolumeStatusView : public CStateStatusView {
    DECLARE_DYNCREATE(CLogicalVolumeStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\LogicalVolumeStatusView";

    CLogicalVolumeStatusView();
    // Opens a view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

protected:
    void InitColumns() override;
};
