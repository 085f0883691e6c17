#pragma once
// A vector of links.
#include <vector>

#include "QELLink.h"

class QELLinkV : public std::vector<QELLink> {
public:
    QELLinkV() = default;
    // An empty vector with room for `capacity` links.
    explicit QELLinkV(size_t capacity) { reserve(capacity); }
    explicit QELLinkV(const tagLINKV& x) { fromXmitToTarget(&x); }

    // Replaces the contents by the record's links; false (contents unchanged)
    // for a null or inconsistent record.
    bool fromXmitToTarget(const tagLINKV* x);
    bool fromTargetToXmit(tagLINKV* x) const;
    static void freeXmit(tagLINKV* x);
};
