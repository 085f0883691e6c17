#pragma once
// A conformant structure "count, then count items" whose items have a fixed
// wire size: conformance, count, the items' fixed parts as one block, then
// the items' pointees in item order.
//
// The items are 4-byte aligned, `stride` bytes apart; the last one may end
// `tail` bytes early (the padding of a structure is not sent after the last
// item). The fixed parts are written into, or read from, one block whose
// bounds are checked once; the reader allocates the items in one piece.
//
// Pointees: each item names its pointers in order, as `pointee(present,
// body)`. When nothing was pending as the array began (it is a whole
// parameter or a whole pointee, as every record here is), the pointees come
// right after it and are handled in place, each followed by its own
// pointees; otherwise they are queued like any other pointee.
//
//   writeConformant(w, v.count, v.links, 24, 0,
//       [&](uint8_t* p, const tagLINK& l) { NdrWriter::put32(p, l.linkType ? w.referent() : 0); ... },
//       [&](const tagLINK& l, auto&& pointee) { pointee(l.linkType, [&w, s = l.linkType] { w.stringBody(s); }); });
#include "NdrError.h"
#include "NdrReader.h"
#include "NdrWriter.h"
#include "QELXmitArena.h"

namespace NdrConformant {

// Calls `each(i, pointee)` for every item, with a `pointee(present, body)`
// that runs the body in place (then its own pointees) or queues it.
template <class Coder, class Each>
void pointees(Coder& c, bool inPlace, uint32_t count, Each&& each)
{
    if (inPlace) {
        auto now = [&c](bool present, auto&& body) {
            if (!present) return;
            body();
            c.flush();
        };
        for (uint32_t i = 0; i < count; ++i) each(i, now);
    } else {
        auto later = [&c](bool present, auto&& body) {
            if (present) c.queue(body);
        };
        c.expectPointees(count);
        for (uint32_t i = 0; i < count; ++i) each(i, later);
    }
}

}  // namespace NdrConformant

// `fixed(p, item)` stores the item's fields at p (the block is zeroed
// first, so padding needs nothing) and takes a referent id for each pointer
// that is not null; `each(item, pointee)` names the item's pointers.
template <class T, class Fixed, class Each>
void writeConformant(NdrWriter& w, uint32_t count, const T* items, size_t stride, size_t tail, Fixed&& fixed,
                     Each&& each)
{
    if (count && !items) throw NdrError("items missing");
    const bool inPlace = w.nothingPending();
    w.u32(count);
    w.u32(count);
    if (count == 0) return;
    const size_t size = size_t(count) * stride - tail;
    uint8_t* p = w.block(size, 4);
    std::memset(p, 0, size);
    for (uint32_t i = 0; i < count; ++i) fixed(p + size_t(i) * stride, items[i]);
    NdrConformant::pointees(w, inPlace, count, [&](uint32_t i, auto&& pointee) { each(items[i], pointee); });
}

// `fixed(p, item)` reads the item's fields from p; `each(p, item, pointee)`
// names the item's pointers, present when their referent id at p is not 0.
template <class T, class Fixed, class Each>
void readConformant(NdrReader& r, QELXmitArena& a, size_t stride, size_t tail, uint32_t& count, T*& items,
                    Fixed&& fixed, Each&& each)
{
    const bool inPlace = r.nothingPending();
    uint32_t max = r.count(stride - tail);
    count = r.u32();
    if (count != max) throw NdrError("count does not match the conformance");
    items = nullptr;
    if (count == 0) return;
    const uint8_t* p = r.block(size_t(count) * stride - tail, 4);
    items = a.alloc<T>(count);
    for (uint32_t i = 0; i < count; ++i) fixed(p + size_t(i) * stride, items[i]);
    NdrConformant::pointees(r, inPlace, count,
                            [&](uint32_t i, auto&& pointee) { each(p + size_t(i) * stride, items[i], pointee); });
}
