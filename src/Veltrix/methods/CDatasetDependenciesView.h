#pragma once
// The dataset dependencies view: the objects that depend on a dataset
// ("GetDatasetDependencies"), CICS regions, DB2 subsystems and batch
// systems with their class icons. No search settings.
#include "CStateStatusView.h"

class CDatasetDependenciesView : public CStateStatusView {
    DECLARE_DYNCREATE(CDatasetDependenciesView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\DatasetDependenciesView";

    CDatasetDependenciesView();
    // Opens a view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

protected:
    void InitColumns() override;
};
