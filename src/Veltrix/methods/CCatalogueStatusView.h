#pragma once
// The catalogue status view: the MVS catalogues of its object
// ("GetMVSCatalogs") by name pattern; the upper view of the catalogue /
// dataset frame, whose lower view lists the datasets of the catalogue
// clicked here.
#include "CStateStatusView.h"

class CCatalogueStatusView : public CStateStatusView {
    DECLARE_DYNCREATE(CCatalogueStatusView)
public:
    static constexpr const char* kRegKey = "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation\\CatalogueStatusView";

    CCatalogueStatusView();
    // Opens a view of the object.
    static BOOL OpenFor(const RPQELLOBObj& obj);

protected:
    void InitColumns() override;
};
