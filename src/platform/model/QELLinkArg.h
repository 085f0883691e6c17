#pragma once
// A link to create together with a new object: its type, the object at the
// other end, the side the new object takes and the flags.
#include "ObjID.h"
#include "QELString.h"
#include "QELXmitRecords.h"

class QELLinkArg {
public:
    enum Side : int32_t { SRC = 1, DST = 2 };

    QELLinkArg() = default;
    QELLinkArg(const QELString& linkType, Side side, const ObjID& other, int32_t flags = 0)
        : m_type(linkType), m_side(side), m_other(other), m_flags(flags)
    {
    }

    const QELString& linkType() const { return m_type; }
    Side side() const { return m_side; }
    const ObjID& other() const { return m_other; }
    int32_t flags() const { return m_flags; }

    bool fromXmitToTarget(const tagLINKARG* x);
    bool fromTargetToXmit(tagLINKARG* x) const;

private:
    QELString m_type;
    Side m_side = SRC;
    ObjID m_other;
    int32_t m_flags = 0;
};
