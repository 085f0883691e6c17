#pragma once
// One message received from an event-enablement host: a private copy of its
// bytes (header already in host order), the value of every tagged item it
// carries and its classification.
#include <cstddef>
#include <cstdint>
#include <memory>

class QXPRecord {
public:
    static constexpr int kMaxTag = 65;
    static constexpr uint16_t kSlotListTag = 65000;
    static constexpr uint32_t kNoHostOS = 0xFFFFFFFF;

    QXPRecord(const uint8_t* message, size_t length);
    QXPRecord(const QXPRecord&) = delete;
    QXPRecord& operator=(const QXPRecord&) = delete;

    // Reads the items of an event (type 3849 or 3852) and classifies it.
    // False when an item is malformed: a length below 4 or past the end of
    // the message, a text without its terminator, a number item shorter than
    // its number. The walk stops at such an item; the values bound before it
    // stay.
    bool SaveIt();

    // The text of a tag (tags 6 and 23 share one value), or null when absent.
    const char* Value(unsigned tag) const;
    uint32_t HostOS() const { return m_hostOS; }        // tag 43
    uint32_t EventTime() const { return m_eventTime; }  // tag 63, 0 when absent
    const char* Class() const { return Value(5); }

    bool IsHeartbeat() const { return m_heartbeat; }
    bool IsThreshold() const { return m_threshold; }
    bool IsType3852() const { return m_type3852; }
    bool IsConnectionMonitor() const { return m_connectionMonitor; }
    const char* IntervalText() const { return m_interval; }

    uint16_t Type() const;
    const uint8_t* Message() const { return m_copy.get(); }
    size_t Length() const { return m_length; }

private:
    std::unique_ptr<uint8_t[]> m_copy;
    size_t m_length = 0;
    const char* m_text[kMaxTag + 1] = {};
    const char* m_slotList = nullptr;
    uint32_t m_hostOS = kNoHostOS;
    uint32_t m_eventTime = 0;
    bool m_heartbeat = false;
    bool m_threshold = false;
    bool m_type3852 = false;
    bool m_connectionMonitor = false;
    char m_interval[16] = {};
};
