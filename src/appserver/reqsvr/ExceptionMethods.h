#pragma once
// The methods of exceptions, messages and child events:
//   "FindChildEvents" on a managed object: one row per child event (CHEV)
//   the object holds by ATRC links, in 16 columns: the event object's class
//   code and number, then ChildCID, ChildID, ChildName, EventCID,
//   EventDetail, EventCount, Direction, AlertState, Priority, NumOwned,
//   nCHVH, SumDirection, LinkedCID and LinkedID.
//   "GetMessageDescriptions" (1: a class code): the message descriptions
//   (MSGD) of the class, each row naming its server object by "cid" and
//   "id" (so that the console's row objects are those objects), then MsgID,
//   Desc, SourceID, StateID, PriorityID and AlertStateID.
#include "MethodRegistry.h"

namespace ExceptionMethods {
constexpr const char* kFindChildEvents = "FindChildEvents";
constexpr int kChildEventColumns = 16;
constexpr const char* kGetMessageDescriptions = "GetMessageDescriptions";

// Adds the methods to the registry.
MethodRegistry withExceptionMethods(MethodRegistry registry);
}  // namespace ExceptionMethods
