#pragma once
// One link between two objects: its link type, source, destination and
// flags. Links are values; the store keeps them by their three keys.
#include "ObjID.h"
#include "QELString.h"
#include "QELXmitRecords.h"

class QELLink {
public:
    QELLink() = default;
    QELLink(const QELString& type, const ObjID& src, const ObjID& dst, int32_t flags = 0)
        : m_type(type), m_src(src), m_dst(dst), m_flags(flags)
    {
    }
    explicit QELLink(const tagLINK& x) { fromXmitToTarget(&x); }

    const QELString& linkType() const { return m_type; }
    const ObjID& src() const { return m_src; }
    const ObjID& dst() const { return m_dst; }
    int32_t flags() const { return m_flags; }
    void setFlags(int32_t f) { m_flags = f; }
    // The object at a side: 1 the source, 2 the destination.
    const ObjID& side(int s) const { return s == 1 ? m_src : m_dst; }
    // "type src->dst" with the ids in their text form.
    QELString asString() const;

    // Same type and ends (the flags do not count).
    bool sameKey(const QELLink& o) const { return m_src == o.m_src && m_dst == o.m_dst && m_type == o.m_type; }
    friend bool operator==(const QELLink& a, const QELLink& b) { return a.sameKey(b) && a.m_flags == b.m_flags; }

    bool fromXmitToTarget(const tagLINK* x);
    bool fromTargetToXmit(tagLINK* x) const;
    static void freeXmit(tagLINK* x);

private:
    QELString m_type;
    ObjID m_src;
    ObjID m_dst;
    int32_t m_flags = 0;
};
