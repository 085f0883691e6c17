#pragma once
// One element of a compound file held in memory: a storage with its
// children, or a stream with its bytes.
#include "StorageTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CompoundNode {
    std::string name;
    bool isStorage = false;
    std::vector<uint8_t> data;                            // streams
    std::vector<std::shared_ptr<CompoundNode>> children;  // storages, in creation order
    StorageClassId clsid{};                               // storages
    int openCount = 0;       // open IStorage/IStream instances on this element
    bool reverted = false;   // destroyed or replaced while open

    // The child of that name (compared without regard to case), or null.
    std::shared_ptr<CompoundNode> find(std::string_view childName) const;
    // Removes the child of that name and marks it and everything below it
    // reverted. False when there is none.
    bool remove(std::string_view childName);
    // True when this element or anything below it is open.
    bool anyOpen() const;
    void markReverted();
};
