#pragma once
// The links to create with a new object.
#include <vector>

#include "QELLinkArg.h"

class QELLinkArgV : public std::vector<QELLinkArg> {
public:
    void insert(const QELLinkArg& a) { push_back(a); }

    // False (contents unchanged) for a null or inconsistent record or a
    // side other than 1 and 2.
    bool fromXmitToTarget(const tagLINKARGV* x);
    bool fromTargetToXmit(tagLINKARGV* x) const;
    static void freeXmit(tagLINKARGV* x);
};
