#pragma once
// A folder of an open site database as the provider keeps it: its row, and
// its sub-folders and scalars once a walk or count first needs them. Every
// handle on the folder shares the node.
#include <memory>
#include <vector>

#include "SmsFolderRow.h"
#include "SmsScalarRow.h"

struct SmsFolderNode {
    SmsFolderRow row;
    bool childrenRead = false;
    std::vector<std::shared_ptr<SmsFolderNode>> children;  // those that pass the filters
    bool scalarsRead = false;
    std::vector<SmsScalarRow> scalars;
};
