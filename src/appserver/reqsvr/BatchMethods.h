#pragma once
// The methods of the batch workload views.
//
// "GetBatchCycleSets" lists the cycle sets of a system by a LIKE name
// pattern; "GetBatchCycles" the cycles of a system or a cycle set, and
// "GetBatchCycleJobs" the jobs of a cycle (its own entries, and the key jobs
// linked to it), each with their states ("=n" expressions read by the strict
// filter parser) and run figures. A job row names its key job by "batc_id"
// (0 for a job that is not a key job) and counts its predecessors and
// successors ("PRED" links).
//
// "GetPredecessors" and "GetSuccessors" list the jobs linked to a job;
// "AddPredecessor" (a modify right) links one, refusing a link that would
// close a cycle. "OffsetScheduleTimes" (a modify right) moves the estimated
// start, or lengthens the estimated duration, of the cycles or jobs in its
// id list, all of which must lie below the object it runs on; times are the
// naive times the model carries, moved by calendar arithmetic.
#include <optional>

#include "MethodRegistry.h"
#include "StoreTypes.h"

namespace BatchMethods {
MethodRegistry withBatchMethods(MethodRegistry registry);

// A system time (16 bytes) moved by whole minutes, on the calendar alone;
// nullopt for a value that is not a valid system time.
std::optional<StoreValue> addMinutes(const StoreValue& systemTime, int64_t minutes);
}  // namespace BatchMethods
