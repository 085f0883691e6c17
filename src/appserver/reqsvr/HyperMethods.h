#pragma once
// The hyper view's tree methods. "GetDescendents" answers the objects below
// the called object, "GetDependencies" the lines of business that depend on
// it, both as one row per object in tree order:
//   key ("00001", "00001.00002", ...), level, class code, object number,
//   type text, name, alert state (1 to 3), icon name ("#311"), ownership
//   note (0/1), priority (1 to 6), child count, and for LOB rows the class
//   code of the object the entry stands for and a deleted flag (1 when that
//   object is gone); then the number of the object a LOB entry stands for
//   (0 for none), by which the console finds the entries of an object.
// The first row is the called object itself. Parameter 1 of either is the
// depth in levels, the called object's included
// (default kDefaultDepth, at most kMaxDepth). Parameter 2, when given, lists
// objects by their ids in text form (ObjID::asString), separated by blanks:
// the answer then holds the tree of each listed object in place of the
// called one's, the i-th keyed i ("00001", "00002", ...); an object that is
// not there leaves its number unused, so that a console expanding a whole
// level of its tree asks once. An answer holds at most kMaxRows rows, with
// a message when more were there.
#include <cstddef>

#include "MethodRegistry.h"

namespace HyperMethods {
constexpr const char* kDescendents = "GetDescendents";
constexpr const char* kDependencies = "GetDependencies";
constexpr int kDefaultDepth = 3;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxRows = 20000;

// Adds both methods to the registry.
MethodRegistry withHyperMethods(MethodRegistry registry);
}  // namespace HyperMethods
