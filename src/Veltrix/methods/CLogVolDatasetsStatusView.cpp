/*
 * Sets up the dataset status view to list datasets through "GetDatasets".
 */
#include "CLogVolDatasetsStatusView.h"

#include "StatusViewIds.h"

IMPLEMENT_DYNCREATE(CLogVolDatasetsStatusView, CDatasetStatusView)

CLogVolDatasetsStatusView::CLogVolDatasetsStatusView() : CDatasetStatusView(IDD_DATASET_STATUS, kRegKey, ViewOptions("GetDatasets")) {}
