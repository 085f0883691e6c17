/*
 * Joins object ids into a comma-separated text and parses it back, refusing the whole list at the
 * first bad entry.
 */
#include "ObjIDVText.h"

#include <string>

namespace ObjIDVText {

QELString encode(const std::vector<ObjID>& ids)
{
    QELString text;
    for (const ObjID& id : ids) {
        if (!text.empty()) text += ",";
        text += id.asString();
    }
    return text;
}

std::optional<std::vector<ObjID>> decode(std::string_view text, size_t maxIds)
{
    // An id text is at most twelve digits: a longer entry is refused before it is copied.
    constexpr size_t kMaxEntry = 12;
    // Twelve digits and a comma per id bound the text before any parsing: two ids allow 26
    // characters.
    if (text.empty() || text.size() > maxIds * (kMaxEntry + 1)) return std::nullopt;
    std::vector<ObjID> ids;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string_view entry = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
        ObjID id;
        if (entry.empty() || entry.size() > kMaxEntry || ids.size() >= maxIds || !id.set(std::string(entry).c_str()) ||
            id.isNull())
            return std::nullopt;
        ids.push_back(id);
        if (comma == std::string_view::npos) break;
        // After a trailing comma the next entry is empty, so "0000030029," is refused.
        at = comma + 1;
    }
    return ids;
}

}  // namespace ObjIDVText
