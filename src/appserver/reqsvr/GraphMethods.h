#pragma once
// The graph view's method. "GetGraphDescendents" answers the objects below
// the called object, the object itself first, breadth first, as two tables:
//   1 objects: class code, object number, level (not read by the console),
//     name, type text, icon name ("#311"), ownership note (0/1), alert
//     state (1 to 3), priority (1 to 6), row value (the level again), and
//     the method of the object's child graph (this method for an object
//     with children, "" for a leaf);
//   2 links: parent class code, parent number, child class code, child
//     number, one row per parent-child link between objects of table 1.
// Parameter 1 is the depth in levels, the called object's included
// (default kDefaultDepth, at most kMaxDepth). A LOB entry's row keeps its
// class code and number but shows the type text, icon and states of the
// object it stands for; its children are its own and those of that object. At most kMaxObjects objects
// are answered, with a message when more were there. An object reached
// twice (under two parents) is listed once, with one link per parent.
#include <cstddef>

#include "MethodRegistry.h"

namespace GraphMethods {
constexpr const char* kGraphDescendents = "GetGraphDescendents";
constexpr int kDefaultDepth = 3;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxObjects = 20000;

MethodRegistry withGraphMethods(MethodRegistry registry);
}  // namespace GraphMethods
