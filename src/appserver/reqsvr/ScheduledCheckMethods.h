#pragma once
// The methods of the scheduled checks views.
//
// "GetScheduledChecksX" lists the scheduled threshold checks ("SCTH") kept
// below an object, each checking whether its target (the object it lies
// under) has or has not started or completed by its time; "GetScheduledChecks"
// lists the scheduled rule checks ("SCCK") the same way. Each takes "=n"
// expressions of enumeration codes (read by the strict filter parser) and a
// LIKE pattern, under the parameter names of its own view:
//
//   GetScheduledChecksX  (1) namePattern, (2) thresholdTypeExpr,
//     (3) failAlertStateExpr, (4) failPriorityExpr, (5) lastRunStatusExpr,
//     (6) objTypeExpr (a code of "XXXXTargetTypes", whose value names the
//     target's class), (7) minTime and (8) maxTime of the next evaluation,
//     each "YYYY-MM-DD hh:mm:ss";
//   GetScheduledChecks   (1) ThresholdTypeExpr, (2) PassActionExpr,
//     (3) PassAlertStateExpr, (4) PassPriorityExpr, (5) FailActionExpr,
//     (6) FailAlertStateExpr, (7) FailPriorityExpr, (8) EnabledExpr,
//     (9) ModifiedExpr, (10) LastRunStatusExpr, (11) ElapsedExpr,
//     (12) NotePattern.
//
// A check's next evaluation is computed at every call, in the server's
// naive local time: from "IntTimeExpr" ("+n" or "-n" minutes from the
// moment of the call) when it has one, else the next time of day
// "TimeExpr" ("hh:mm") comes round.
#include <ctime>
#include <optional>
#include <string>

#include "MethodRegistry.h"

namespace ScheduledCheckMethods {
MethodRegistry withScheduledCheckMethods(MethodRegistry registry);

// The next evaluation of a check at `now`, as a naive system time; nullopt
// for expressions that are neither form.
std::optional<StoreValue> nextEvaluation(const std::string& timeExpr, const std::string& intTimeExpr,
                                         const std::tm& localNow);
}  // namespace ScheduledCheckMethods
