#pragma once
// The datasets of the catalogue chosen in the catalogue status view above it
// ("GetCatalogDatasets").
#include "CDatasetStatusView.h"

class CCatalogueDatasetsStatusView : public CDatasetStatusView {
    DECLARE_DYNCREATE(CCatalogueDatasetsStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\CatalogueDatasetsStatusView";

    CCatalogueDatasetsStatusView();
};
