/*
 * Gives CStateStatusView the method to run, the resources and the column layout for this list.
 * OpenFor asks OpenOn for a view of this kind on the object; the constructor passes the fixed
 * settings up, and InitColumns describes the list.
 */
#include "CDatasetDependenciesView.h"

#include "StatusViewIds.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CDatasetDependenciesView, CStateStatusView)

namespace {
using F = CQELListCtrl::Formatter;
}

CDatasetDependenciesView::CDatasetDependenciesView()
    : CStateStatusView(IDD_DATASET_DEPENDENCIES, kRegKey, IDR_DATASET_ROW, IDR_STATE_BACKGROUND,
                       {"GetDatasetDependencies", nullptr, nullptr, false, nullptr})
{
    StateStatusResourcesLinked();
}

BOOL CDatasetDependenciesView::OpenFor(const RPQELLOBObj& obj) { return OpenOn(kViewDatasetDependencies, obj); }

void CDatasetDependenciesView::InitColumns()
{
    // The numbers are zero-based places in this list: Name is fourth, so classIcons is 3.
    DefineColumns({kAlertColumn,
                   kOwnershipColumn,
                   {"ObjectType", 75, "cid", 0, QELV_QELString, 0, F(&CQELMethodListCtrl::GetDisplayText_CID)},
                   {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                   kPriorityColumn,
                   kCurrentStateColumn,
                   kDesiredStateColumn,
                   kCidColumn,
                   kIdColumn},
                  {.alert = 0, .ownership = 1, .priority = 4, .currentState = 5, .desiredState = 6, .classIcons = 3});
}
