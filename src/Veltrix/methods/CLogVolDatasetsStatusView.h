#pragma once
// The datasets of the logical volume chosen in the logical volume status
// view above it.
#include "CDatasetStatusView.h"

class CLogVolDatasetsStatusView : public CDatasetStatusView {
    DECLARE_DYNCREATE(CLogVolDatasetsStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\LogVolDatasetsStatusView";

    CLogVolDatasetsStatusView();
};
