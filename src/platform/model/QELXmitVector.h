#pragma once
// Conversions between a vector of value objects and a counted array of
// their transmit records, for the vector classes (QELVFieldV, QELLinkV,
// QELLinkArgV): each element converts itself with fromXmitToTarget and
// fromTargetToXmit.
#include <cstdint>

#include "QELXmitRecords.h"

namespace QELXmitVector {

// Replaces v by the records' values; false (v unchanged) when the array is
// missing for a non-zero count or an element does not convert.
template <class Vec, class Rec> bool fromXmit(Vec& v, uint32_t count, const Rec* items)
{
    if (count && !items)
        return false;
    Vec out;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        if (!out[i].fromXmitToTarget(&items[i]))
            return false;
    v.swap(out);
    return true;
}

// Fills a newly allocated array with the elements' records.
template <class Vec, class Rec> void toXmit(const Vec& v, uint32_t& count, Rec*& items)
{
    count = static_cast<uint32_t>(v.size());
    items = v.empty() ? nullptr : QELXmit::alloc<Rec>(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        v[i].fromTargetToXmit(&items[i]);
}

} // namespace QELXmitVector
