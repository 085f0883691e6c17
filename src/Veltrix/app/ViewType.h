#pragma once
// The kinds of view the console opens, by number: the key of the
// application's document templates and the argument of every operation
// that opens a view. A workspace names a view's kind by its template's
// type identifier, not by this number.
#include <cstdint>

using ViewType = int32_t;

enum : ViewType {
    kViewLOBTree = 0,
    kViewFileStatus = 1,
    kViewCICSStatus = 2,
    kViewBatchCycle = 3,
    kViewBatchCycleSet = 4,
    kViewBatchCycleHistory = 5,
    kViewBatchJobHistory = 6,
    kViewEventHistory = 7,
    kViewDatasetStatus = 8,
    kViewTransactionStatus = 9,
    kViewLogVolDatasets = 10,
    kViewCICSFileStatus = 11,
    kViewCICSTranStatus = 12,
    kViewCatalogDatasets = 13,
    kViewDatasetDependencies = 14,
    kViewScheduledRuleChecks = 15,
    kViewScheduledChecks = 16,
    kViewActiveX = 17,
    kViewWeb = 18,
    kViewMethodResultsForm = 19,
    kViewHyper = 20,
    kViewGraph = 21,
    kViewMVSAddressSpaces = 22,
    kViewAutomationResourceTypeMap = 23,
    kViewMethodResultsText = 24,
    kViewTypeCount = 25,
};
