#pragma once
// The methods of the batch history views.
//
// "GetBatchCycleHist" lists the recorded state changes of a cycle, and
// "GetBatchCycleJobHist" those of a job (a key job's batch job, or a
// cycle's own entry) or of every job of a cycle, newest first. Both filter
// by desired, current and alert state ("=n", read by the strict filter
// parser) and by a time range whose bounds travel as "YYYY-MM-DD hh:mm:ss",
// the server's naive time; any other form is refused, never guessed at.
// The job history also takes "keyJobIDExpr" and "nonkeyJobIDExpr" ("=n",
// the number of a batch job or of a cycle's entry) and "jobTypeMask" (1
// non-key, 2 key jobs).
#include "MethodRegistry.h"

namespace BatchHistoryMethods {
constexpr size_t kMaxEvents = 5000;
MethodRegistry withBatchHistoryMethods(MethodRegistry registry);
}  // namespace BatchHistoryMethods
