#pragma once
// Texts of SMS folder paths: folder ids joined by "|", in UTF-8.
#include <string_view>
#include <vector>

#include "QELString.h"

namespace SMSPathText {
// The longest path that is searched, in bytes; a longer one finds nothing.
constexpr size_t kMaxPath = 1023;

// The ids of a path in order; empty pieces between separators are dropped.
// False (and no ids) for a path longer than kMaxPath.
bool Split(std::string_view path, std::vector<QELString>& ids);

// Whether two ids are the same when case is ignored, for every letter that
// has a case (not only ASCII). Bytes that are not UTF-8 compare as they are.
bool SameID(std::string_view a, std::string_view b);
}
