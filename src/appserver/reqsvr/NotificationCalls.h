#pragma once
// Turns journaled changes into calls of the consoles' notification
// interfaces: the interface, the procedure number and the stub data (a null
// origin and the record). Consecutive changes of the same kind go into one
// record of several items, up to a bound, so that a burst of changes costs
// few calls.
#include <cstdint>
#include <vector>

#include "MulticasterClient.h"
#include "StoreTypes.h"

struct NotificationCall {
    MulticasterClient::Target target = MulticasterClient::ModelNotifications;
    uint16_t opnum = 0;
    std::vector<uint8_t> stub;
    size_t items = 0;  // changes carried
};

namespace NotificationCalls {
constexpr size_t kMaxItemsPerCall = 256;

std::vector<NotificationCall> build(const std::vector<JournalEntry>& entries);
}  // namespace NotificationCalls
