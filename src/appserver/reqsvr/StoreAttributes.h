#pragma once
// An object's or an object type's attribute by name, as the tree and graph
// methods read them: the value, or the text of a text value ("" for none
// or another type).
#include <optional>
#include <string>

#include "StoreTypes.h"

class ReqSvrStore;

namespace StoreAttributes {
std::optional<StoreValue> value(const ReqSvrStore& store, StoreObjId id, const char* name);
std::string text(const ReqSvrStore& store, StoreObjId id, const char* name);
std::string typeText(const ReqSvrStore& store, const std::string& cid, const char* name);
}  // namespace StoreAttributes
