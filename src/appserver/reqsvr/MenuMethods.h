#pragma once
// The object menus ("GetMenuItems") and the demo methods that menu items
// run ("DemoPing", "DemoEcho", "DemoFail").
//
// "GetMenuItems" takes the version of the menu the console holds (in 1) and
// answers the item table (out 1, eleven columns, the rows of the object's
// class and of its bases in the order of their seq; a line-of-business
// entry gets the rows of the object it stands for as well) and the
// object's menu version (out 2, the highest of those classes'). A console whose version is the current one, or newer,
// gets the version and a table without rows. A store without the menu
// tables answers version 0 and no rows.
#include <cstdint>
#include <string>

#include "MethodRegistry.h"

class ReqSvrStore;

namespace MenuMethods {
enum Param : int { MenuVersion = 1, MenuItems = 2, ClientVerNo = 3 };
enum EchoParam : int { EchoText = 1, EchoCount = 2, EchoAmount = 3, EchoRatio = 4, EchoResult = 5 };
// The status and message of "DemoFail".
constexpr uint32_t kFailStatus = 17;

void add(MethodRegistry& registry);
MethodRegistry withMenuMethods(MethodRegistry registry);

// The menu version of a class and of the objects of its kinds goes up by
// one (tests, and operators who change the rows). The new version.
int64_t raiseMenuVersion(ReqSvrStore& store, const std::string& cid);
}  // namespace MenuMethods
