/*
 * Only configures CDatasetStatusView with its dialog, registry key and method; behaviour is
 * inherited.
 */
#include "CCatalogueDatasetsStatusView.h"

#include "StatusViewIds.h"

IMPLEMENT_DYNCREATE(CCatalogueDatasetsStatusView, CDatasetStatusView)

CCatalogueDatasetsStatusView::CCatalogueDatasetsStatusView() : CDatasetStatusView(IDD_DATASET_STATUS, kRegKey, ViewOptions("GetCatalogDatasets")) {}
