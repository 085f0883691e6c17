#pragma once
// The wire form of an object id list as a method parameter: the ids' text
// forms (ObjID::asString) joined by commas, in order ("0000030029,0000050029").
// A parameter of the type "ObjIDV" travels as this text.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ObjID.h"
#include "QELString.h"

namespace ObjIDVText {
// The most ids one list carries.
inline constexpr size_t kMaxIds = 4096;

QELString encode(const std::vector<ObjID>& ids);
// The ids of a list text; nullopt for an empty text, an empty entry, an
// entry that is not an id text, the null id, or more than `maxIds` entries.
std::optional<std::vector<ObjID>> decode(std::string_view text, size_t maxIds = kMaxIds);
}  // namespace ObjIDVText
