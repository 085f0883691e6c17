#pragma once
// Resource ids of the state-list base (CStateStatusView, CStateStatusListCtrl,
// StatusMethodCall) that the status views of several areas build on: the
// controls of a state form, the pictures of its rows and its texts.
#include "UiDefs.h"

enum : UINT {
    // controls of the state status forms
    IDC_DESIRED_STATE = 2357,
    IDC_CURRENT_STATE = 2358,
    IDC_ALERT_STATE = 2360,
    IDC_AGGREGATES = 2381,
    IDC_STATE_LIST = 2399,
    IDC_NAME_PATTERN = 2403,

    // commands
    ID_VIEW_DATASET_STATUS = 32905,

    // pictures
    IDB_CLASS_CICS = 347,        // 16 x 16 class icons in front of a name
    IDB_CLASS_DB2 = 440,
    IDB_CLASS_BATC = 441,
    IDB_OWNERSHIP_MARK = 364,    // 24 x 16

    // strings
    IDS_CANNOT_OPEN_DATASETS = 61500,
    IDS_METHOD_NOT_DEFINED = 61489,
};

class DialogTemplate;
// True once the pictures and texts of the state lists are registered.
bool StateListResourcesLinked();
// The refresh group of a status form: interval, last refresh and the Refresh button.
void BuildRefreshGroup(DialogTemplate& t);
// The end of a state status form: the "Aggregates" list (of that width), the
// refresh group, closing the search row, then the result list.
void BuildStateFormEnd(DialogTemplate& t, int aggregatesWidth);
