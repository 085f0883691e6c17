/*
 * Configures the general state view for catalogues: the constructor names the methods and
 * resources, InitColumns the columns, and the base class does the rest.
 */
#include "CCatalogueStatusView.h"

#include "StatusViewIds.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CCatalogueStatusView, CStateStatusView)

CCatalogueStatusView::CCatalogueStatusView()
    : CStateStatusView(IDD_CATALOGUE_STATUS, kRegKey, IDR_CATALOGUE_ROW, IDR_STATE_BACKGROUND,
                       {"GetMVSCatalogs", "CCatalogueStatusView", nullptr, true, "GetCatalogDatasets"})
{
    StateStatusResourcesLinked();
}

BOOL CCatalogueStatusView::OpenFor(const RPQELLOBObj& obj) { return OpenOn(kViewCatalogDatasets, obj); }

void CCatalogueStatusView::InitColumns()
{
    // The numbers at the end are positions in this list. The name stands at 2, so priority is 3; a
    // column inserted before the states shifts them.
    DefineColumns({kAlertColumn,
                   kOwnershipColumn,
                   {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
                   kPriorityColumn,
                   kCurrentStateColumn,
                   kDesiredStateColumn,
                   kCidColumn,
                   kIdColumn},
                  {.alert = 0, .ownership = 1, .priority = 3, .currentState = 4, .desiredState = 5});
}
