#pragma once
// The methods of the console's CICS status lists: "CICSStatusSummary"
// lists the CICS regions below a CICSPlex (or run by a system) with their
// alert, current and desired states as names and the counts of their
// files: registered for monitoring, not registered, and unavailable (not
// open or not enabled).
//
// "CICSTranSummary" lists the same regions with their alert state,
// ownership, priority and states, filtered by "=n" state expressions, and
// the counts of their transactions: enabled, disabled, abended (red),
// unknown and in all.
//
// "GetTransactions" lists the transactions of a region with their states,
// alert state, priority and discovered values, filtered by LIKE patterns
// over their name, program and class, state, registration and alert lists
// and a priority range, each read by the strict parser over its one field.
//
// "GetAutoResTypeMap" lists the automation resource-type mappings below a
// system (the status views' other list of this kind).
#include "MethodRegistry.h"

namespace CICSStatusMethods {
MethodRegistry withCICSStatusMethods(MethodRegistry registry);
}  // namespace CICSStatusMethods
