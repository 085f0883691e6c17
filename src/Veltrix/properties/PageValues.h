#pragma once
// Writing one value of the sheet's object from a page: the console's one
// save path (KeptWrite.h).
#include "CWnd.h"
#include "KeptWrite.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "ReportedCall.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "XCMETHOD_PARAMS.h"
#include "QELVariant.h"

// Releases a method's parameter list when the scope ends, on every path.
struct ReleasedOnExit {
    explicit ReleasedOnExit(tagMETHOD_PARAMS*& p) : params(p) {}
    ReleasedOnExit(const ReleasedOnExit&) = delete;
    ReleasedOnExit& operator=(const ReleasedOnExit&) = delete;
    ~ReleasedOnExit() { XCMETHOD_PARAMS::release(params); }
    tagMETHOD_PARAMS*& params;
};
