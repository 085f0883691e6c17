/*
 * Copies one event message, walks its length-and-tag items and keeps pointers to their texts, so
 * that callers can look a value up by tag. The constructor takes the copy, SaveIt converts and
 * classifies it, and the accessors answer from what SaveIt bound. Those pointers lead into the
 * record's own memory and live as long as the record. SaveIt writes native numbers over the bytes
 * it read, so it is to run once per record, before the accessors are used.
 */
#include "QXPRecord.h"

#include <cstdio>
#include <cstring>

#include "EEMessage.h"

using namespace EEMessage;

namespace {
// Tags whose items are passed over although they lie in the tag range.
bool Ignored(unsigned tag) { return tag == 4 || tag == 24 || tag == 39 || tag == 40 || tag == 64; }
const char kConnectionMonitor[] = "QXP_CONNECTION_MONITOR";
}

QXPRecord::QXPRecord(const uint8_t* message, size_t length)
{
    if (message && length) {
        m_copy.reset(new uint8_t[length]);
        std::memcpy(m_copy.get(), message, length);
        m_length = length;
    }
}

uint16_t QXPRecord::Type() const
{
    if (m_length < kTypeOffset + 2)
        return 0;
    uint16_t t;
    std::memcpy(&t, m_copy.get() + kTypeOffset, 2);  // already in host order
    return t;
}

const char* QXPRecord::Value(unsigned tag) const
{
    if (tag == 23)
        tag = 6;
    if (tag == kSlotListTag)
        return m_slotList;
    if (tag == 5 && m_connectionMonitor)
        return kConnectionMonitor;
    return tag <= unsigned(kMaxTag) ? m_text[tag] : nullptr;
}

bool QXPRecord::SaveIt()
{
    if (!m_copy)
        return true;
    uint16_t type = Type();
    if (type == kType3852)
        m_type3852 = true;
    else if (type != kTypeEvent)
        return true;
    uint8_t* m = m_copy.get();
    // The last fixed field read is the four bytes at 88, hence 88 + 4 = 92.
    if (m_length < 92)
        return false;  // too short for the numbers the record reads
    uint16_t n82 = Get16(m + 82);
    uint32_t n88 = Get32(m + 88);
    std::memcpy(m + 82, &n82, 2);
    std::memcpy(m + 88, &n88, 4);

    bool ok = true;
    size_t off = kItemsOffset;
    while (off < m_length) {
        if (m_length - off < 4) {
            ok = false;
            break;
        }
        uint16_t len = Get16(m + off);
        uint16_t tag = Get16(m + off + 2);
        std::memcpy(m + off, &len, 2);
        std::memcpy(m + off + 2, &tag, 2);
        // off is below m_length here, so the subtraction cannot wrap; refusing a len below 4 also
        // keeps a zero length from looping forever.
        if (len < 4 || len > m_length - off) {
            ok = false;
            break;
        }
        // Items with at most two value bytes are skipped unchecked: len 6 is passed over, while
        // len 7 with tag 43 has three value bytes and fails.
        if (len > 6) {
            const uint8_t* value = m + off + 4;
            size_t valueLength = len - 4u;
            if (tag == 43 || tag == 63) {
                if (valueLength < 4) {
                    ok = false;
                    break;
                }
                uint32_t v = Get32(value);
                (tag == 43 ? m_hostOS : m_eventTime) = v;
            } else if ((tag <= kMaxTag && !Ignored(tag)) || tag == kSlotListTag) {
                if (!std::memchr(value, 0, valueLength)) {
                    ok = false;
                    break;
                }
                const char* text = reinterpret_cast<const char*>(value);
                if (tag == kSlotListTag) {
                    m_slotList = text;
                } else {
                    m_text[tag == 23 ? 6 : tag] = text;
                    if (tag == 5 && !m_type3852) {
                        if (std::strcmp(text, "QXP_HEARTBEAT") == 0) {
                            m_heartbeat = true;
                            // The number at offset 88 becomes the text of tag 13, unless a tag 13
                            // item later in the message replaces that pointer.
                            std::snprintf(m_interval, sizeof m_interval, "%d", int32_t(n88));
                            m_text[13] = m_interval;
                        } else if (std::strcmp(text, "QXP_THRESHOLD") == 0) {
                            m_threshold = true;
                        }
                    }
                }
            }
        }
        off += len;
    }
    // Tag 17 overrides the class found in the walk, even one that stopped early; Value(5) then
    // answers the connection monitor name.
    if (m_text[17]) {
        m_heartbeat = m_threshold = false;
        m_connectionMonitor = true;
    }
    return ok;
}
