/*
 * Lists datasets through CStateStatusView, and lets derived views reuse it with another dialog,
 * registry key and method. The public constructor delegates to the protected one with options from
 * ViewOptions, static because it runs before the object exists.
 */
#include "CDatasetStatusView.h"

#include "StatusViewIds.h"
#include "ViewType.h"

IMPLEMENT_DYNCREATE(CDatasetStatusView, CStateStatusView)

CDatasetStatusView::Options CDatasetStatusView::ViewOptions(const char* method)
{
    return {method, "CDatasetStatusView", "DSN/STCR-1/STTP", true, nullptr};
}

CDatasetStatusView::CDatasetStatusView()
    : CDatasetStatusView(IDD_DATASET_STATUS, kRegKey, ViewOptions("GetDatasets"))
{
}

CDatasetStatusView::CDatasetStatusView(UINT nIDTemplate, const char* pszRegKey, const Options& options)
    : CStateStatusView(nIDTemplate, pszRegKey, IDR_DATASET_ROW, IDR_STATE_BACKGROUND, options)
{
    StateStatusResourcesLinked();
}

BOOL CDatasetStatusView::OpenFor(const RPQELLOBObj& obj) { return OpenOn(kViewDatasetStatus, obj); }

void CDatasetStatusView::InitColumns()
{
    // The named indexes count this list from 0; moving a column means changing them, as priority
    // is 2 here.
    DefineColumns({kAlertColumn,
                   {"Name", 225, "name", 0, QELV_QELString, 0, nullptr},
                   kPriorityColumn,
                   kCurrentStateColumn,
                   kDesiredStateColumn,
                   kCidColumn,
                   kIdColumn},
                  {.alert = 0, .priority = 2, .currentState = 3, .desiredState = 4});
}
