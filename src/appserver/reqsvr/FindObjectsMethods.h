#pragma once
// "FindObjects": the objects of a class whose names match a LIKE pattern,
// for the console's destination and query dialogs. The pattern is a bound
// value of the statement; the result holds at most kMaxRows rows.
#include <cstddef>

#include "MethodRegistry.h"

namespace FindObjectsMethods {
constexpr const char* kMethodName = "FindObjects";
enum Param : int { SearchCID = 1, SearchString = 2 };
constexpr size_t kMaxRows = 500;

// Adds "FindObjects" to the registry.
MethodRegistry withFindObjects(MethodRegistry registry);
}  // namespace FindObjectsMethods
