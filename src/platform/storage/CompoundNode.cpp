/*
 * Looks up, removes and marks elements of the in-memory tree by recursing through the children. It
 * takes no lock itself.
 */
#include "CompoundNode.h"

#include "ElementName.h"

#include <algorithm>

std::shared_ptr<CompoundNode> CompoundNode::find(std::string_view childName) const {
    for (const auto& c : children)
        if (sameElementName(c->name, childName)) return c;
    return nullptr;
}

bool CompoundNode::remove(std::string_view childName) {
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const auto& c) { return sameElementName(c->name, childName); });
    // Open instances may still share the removed node, so its subtree is marked before the erase;
    // they learn of the removal through that flag.
    if (it == children.end()) return false;
    (*it)->markReverted();
    children.erase(it);
    return true;
}

bool CompoundNode::anyOpen() const {
    if (openCount > 0) return true;
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->anyOpen(); });
}

void CompoundNode::markReverted() {
    reverted = true;
    for (auto& c : children) c->markReverted();
}
