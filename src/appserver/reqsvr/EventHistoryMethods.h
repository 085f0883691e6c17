#pragma once
// "GetEventHistory": the recorded changes of state of an object and the
// objects below it, newest first, one event per change: its time, the
// object, the state it entered (its state-type id and name), the desired
// state, alert state and priority, and whether the object is owned (an open
// ownership note). Request: (1) "MinDateTime" and (2) "MaxDateTime", each a
// time "YYYY-MM-DD hh:mm:ss" or empty for no bound; a text of another form
// is refused. At most kMaxEvents events are answered.
#include <cstddef>

#include "MethodRegistry.h"

namespace EventHistoryMethods {
constexpr size_t kMaxEvents = 5000;
MethodRegistry withEventHistoryMethods(MethodRegistry registry);
}  // namespace EventHistoryMethods
