#pragma once
// One folder as the site database stores it.
#include <cstdint>
#include <optional>
#include <string>

struct SmsFolderRow {
    int64_t key = 0;
    uint32_t type = 0;
    std::string id;
    std::string typeName;
    bool rootSite = false;
    std::optional<std::string> architecture;
};
