#pragma once
// Demo methods of MVS systems, for the console's method views:
//   "DemoParameterTypes" takes an input of each parameter type and answers
//     the name as received ("Echo"), count times amount ("Total") and a
//     table of the inputs as they arrived (name, value as text, kind);
//   "DemoTwoTables" answers two result tables, the first with a column of
//     each value type and a null cell;
//   "DemoObjectRows" lists the objects below the system with their class
//     and number, alert state, priority and ownership-note flag;
//   "DemoSlow" answers after "Seconds" seconds (at most 30).
#include <cstdint>

#include "MethodRegistry.h"

namespace DemoMethods {
enum : int32_t { ParameterTypes = 2501, TwoTables = 2502, ObjectRows = 2503, Slow = 2504 };

MethodRegistry withDemoMethods(MethodRegistry registry);
// How many calls of "DemoSlow" began in this process.
int slowCalls();
}  // namespace DemoMethods
