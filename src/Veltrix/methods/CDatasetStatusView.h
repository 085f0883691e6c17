#pragma once
// The dataset status view: the datasets of its object ("GetDatasets"),
// searched by name pattern and by alert, current and desired state. Alone
// in a frame, and the base of the datasets views under a catalogue and a
// logical volume.
#include "CStateStatusView.h"

class CDatasetStatusView : public CStateStatusView {
    DECLARE_DYNCREATE(CDatasetStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\DatasetStatusView";

    CDatasetStatusView();
    // Opens a view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

protected:
    CDatasetStatusView(UINT nIDTemplate, const char* pszRegKey, const Options& options);
    static Options ViewOptions(const char* method);
    void InitColumns() override;
};
