#pragma once
// The value names of the four record kinds that the enqueuer hands to the
// reformatter, in order, and where each value comes from: a tag of the
// event record (text), the enabler's host name, the record's HostOS number
// (tag 43, read as signed), or the empty text.
#include <cstddef>

#include "AutomationTypes.h"

struct EnqueuerSlot {
    enum Source { Tag, Host, HostOS, Empty };
    const char* name;
    Source source;
    unsigned tag;
};

struct EnqueuerLayout {
    const EnqueuerSlot* slots;
    size_t count;
};

namespace EnqueuerRecordLayout {
extern const EnqueuerLayout kHeartbeat;  // message id 50000, 25 names
extern const EnqueuerLayout kThreshold;  // message id 50001, 17 names
extern const EnqueuerLayout kGeneric;    // message id 50003, 20 names
// The slot-list kind (message id 50002): its values come from the list.
inline constexpr size_t kAllEventCount = 9;
extern const char* const kAllEventNames[kAllEventCount];
}
