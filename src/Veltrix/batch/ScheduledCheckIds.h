#pragma once
// Resource ids of the scheduled checks views: their forms and controls.
#include "UiDefs.h"

enum : UINT {
    IDD_SCHEDULED_RULE_CHECKS = 454,
    IDD_SCHEDULED_CHECKS = 455,

    IDC_CHECK_LIST = 2399,
    IDC_CHECK_NAME_PATTERN = 2403,
    IDC_CHECK_NOTE_PATTERN = 2467,
    // the scheduled checks view's boxes
    IDC_CHECK_OBJ_TYPE = 2362,
    IDC_CHECK_THRESHOLD_TYPE = 2361,
    IDC_CHECK_FAIL_ALERT_STATE = 2360,
    IDC_CHECK_FAIL_PRIORITY = 2367,
    IDC_CHECK_LAST_RUN_STATUS = 2356,
    // the rule checks view's boxes
    IDC_RULE_THRESHOLD_TYPE = 2361,
    IDC_RULE_PASS_ACTION = 2358,
    IDC_RULE_PASS_ALERT_STATE = 2360,
    IDC_RULE_PASS_PRIORITY = 2367,
    IDC_RULE_FAIL_ACTION = 2363,
    IDC_RULE_FAIL_ALERT_STATE = 2362,
    IDC_RULE_FAIL_PRIORITY = 2368,
    IDC_RULE_ENABLED = 2355,
    IDC_RULE_MODIFIED = 2357,
    IDC_RULE_LAST_RUN_STATUS = 2356,
    IDC_RULE_ELAPSED = 2359,
};

bool ScheduledCheckResourcesLinked();
