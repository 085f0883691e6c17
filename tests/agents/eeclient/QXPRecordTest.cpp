/*
 * Builds records byte by byte and checks how QXPRecord::SaveIt() walks their items, binds tags to
 * values and classifies the record. Make() assembles the message, brings its header to host order
 * and runs SaveIt(); the table then compares the result and looks at the record through a check of
 * its own. Malformed records are inspected too, because values bound before the fault must remain
 * readable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EEMessage.h"
#include "QXPRecord.h"

using namespace EEMessage;

namespace {
// A record as the client hands it over: header in host order.
std::unique_ptr<QXPRecord> Make(uint16_t type, uint32_t word88, const std::vector<Item>& items,
                                const std::string& rawTail, bool& ok)
{
    std::vector<uint8_t> m = Build(type, word88, items);
    // Raw bytes go in behind the built items because they express lengths and endings that are
    // deliberately wrong.
    m.insert(m.end(), rawTail.begin(), rawTail.end());
    // The length must count the tail as well, and it is written before HeaderToHostOrder() because
    // that call expects the header still in wire order.
    Put16(m.data(), uint16_t(m.size()));
    HeaderToHostOrder(m.data());
    auto r = std::make_unique<QXPRecord>(m.data(), m.size());
    ok = r->SaveIt();
    return r;
}

// A std::string may not be made from a null pointer, so an absent value gets a text that a failed
// comparison can print.
std::string Str(const char* s) { return s ? s : "<absent>"; }
}

TEST(QXPRecord, ItemsAndClassification)
{
    using Check = std::function<void(const QXPRecord&)>;
    struct Case {
        const char* what;
        uint16_t type;
        uint32_t word88;
        std::vector<Item> items;
        std::string rawTail;  // raw item bytes behind the built items
        bool ok;
        Check check;
    };
    // A raw item is a two-byte length that counts its own four-byte head, a two-byte tag, then the
    // data: 00 08 00 41 "xyz\0" is length 8, tag 65 and four bytes of text. The strings are given
    // an explicit size because they contain zero bytes, and the literals are split so that letters
    // such as "ab" are not read as part of the hex escape before them.
    const std::vector<Case> cases = {
        {"heartbeat takes its interval from the word at 88", kTypeEvent, 300,
         {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(7, "NETA")}, "", true,
         [](const QXPRecord& r) {
             EXPECT_TRUE(r.IsHeartbeat());
             EXPECT_FALSE(r.IsThreshold());
             // Tag 13 was not sent; its text is made from the word at 88 when the class is
             // recognised. That is why order matters in the cases below: whichever of the class
             // and tag 13 comes later sets the value.
             EXPECT_EQ(Str(r.Value(13)), "300");
             EXPECT_EQ(Str(r.Value(7)), "NETA");
         }},
        {"negative interval is signed", kTypeEvent, 0xFFFFFFFF, {Item::Text(5, "QXP_HEARTBEAT")}, "", true,
         [](const QXPRecord& r) { EXPECT_EQ(Str(r.IntervalText()), "-1"); }},
        {"tag 13 behind the class overrides the interval", kTypeEvent, 300,
         {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(13, "60")}, "", true,
         [](const QXPRecord& r) { EXPECT_EQ(Str(r.Value(13)), "60"); }},
        {"tag 13 before the class is overridden", kTypeEvent, 300,
         {Item::Text(13, "60"), Item::Text(5, "QXP_HEARTBEAT")}, "", true,
         [](const QXPRecord& r) { EXPECT_EQ(Str(r.Value(13)), "300"); }},
        {"heartbeat with tag 17 is a connection monitor", kTypeEvent, 300,
         {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(17, "mon")}, "", true,
         [](const QXPRecord& r) {
             EXPECT_TRUE(r.IsConnectionMonitor());
             EXPECT_FALSE(r.IsHeartbeat());
             // The class text itself is replaced, so it no longer reads as the QXP_HEARTBEAT that
             // was sent.
             EXPECT_EQ(Str(r.Class()), "QXP_CONNECTION_MONITOR");
         }},
        {"class compare is case-sensitive", kTypeEvent, 300, {Item::Text(5, "qxp_heartbeat")}, "", true,
         [](const QXPRecord& r) {
             EXPECT_FALSE(r.IsHeartbeat());
             // The word at 88 holds 300 here too, but it becomes an interval just for a recognised
             // heartbeat.
             EXPECT_EQ(r.Value(13), nullptr);
         }},
        {"threshold", kTypeEvent, 0, {Item::Text(5, "QXP_THRESHOLD")}, "", true,
         [](const QXPRecord& r) { EXPECT_TRUE(r.IsThreshold()); }},
        {"type 3852 is not classed by its class text", kType3852, 300,
         {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(46, "inst")}, "", true,
         [](const QXPRecord& r) {
             EXPECT_TRUE(r.IsType3852());
             EXPECT_FALSE(r.IsHeartbeat());
             EXPECT_EQ(Str(r.Value(46)), "inst");
         }},
        {"other types carry no values", 3853, 0, {Item::Text(7, "NETA"), Item::Number(63, 5)}, "", true,
         [](const QXPRecord& r) {
             EXPECT_EQ(r.Value(7), nullptr);
             // These are the values of a record whose number items were not taken in: all bits set
             // for HostOS(), zero for the time.
             EXPECT_EQ(r.HostOS(), 0xFFFFFFFFu);
             EXPECT_EQ(r.EventTime(), 0u);
         }},
        {"numbers, the later of tags 6 and 23, the slot list", kTypeEvent, 0,
         {Item::Number(43, 7), Item::Number(63, 1234567), Item::Text(23, "first"), Item::Text(6, "second"),
          Item::Text(65000, "slots")},
         "", true,
         [](const QXPRecord& r) {
             EXPECT_EQ(r.HostOS(), 7u);
             EXPECT_EQ(r.EventTime(), 1234567u);
             EXPECT_EQ(Str(r.Value(6)), "second");
             // Tags 6 and 23 share one value, so the item that comes last is read under both.
             EXPECT_EQ(Str(r.Value(23)), "second");
             EXPECT_EQ(Str(r.Value(65000)), "slots");
         }},
        {"an item of length 6 is passed over, the next is read", kTypeEvent, 0, {Item::Text(7, "NX1")},
         std::string("\x00\x06\x00\x41" "ab" "\x00\x08\x00\x41" "xyz\0", 14), true,
         [](const QXPRecord& r) { EXPECT_EQ(Str(r.Value(65)), "xyz"); }},
        {"ignored tags are not bound", kTypeEvent, 0, {Item::Text(4, "four"), Item::Text(64, "sixty-four")}, "",
         true,
         [](const QXPRecord& r) {
             EXPECT_EQ(r.Value(4), nullptr);
             EXPECT_EQ(r.Value(64), nullptr);
         }},
        {"item length below 4 stops the walk", kTypeEvent, 0, {Item::Text(7, "NX1")},
         std::string("\x00\x02\x00\x41\x00\x08\x00\x41" "xyz\0", 12), false,
         [](const QXPRecord& r) {
             // A length of 2 cannot even cover the item's head, so there is no next position to go
             // to. NX1, bound earlier, stays; the well-formed tag 65 behind the fault is not
             // reached.
             EXPECT_EQ(Str(r.Value(7)), "NX1");
             EXPECT_EQ(r.Value(65), nullptr);
         }},
        {"item running past the end", kTypeEvent, 0, {}, std::string("\x00\x20\x00\x41" "abc\0", 8), false,
         [](const QXPRecord& r) { EXPECT_EQ(r.Value(65), nullptr); }},
        {"text without its terminator", kTypeEvent, 0, {}, std::string("\x00\x08\x00\x41" "abcd", 8), false,
         [](const QXPRecord& r) { EXPECT_EQ(r.Value(65), nullptr); }},
        {"number item too short for its number", kTypeEvent, 0, {}, std::string("\x00\x07\x00\x3f" "abc", 7),
         false, [](const QXPRecord& r) { EXPECT_EQ(r.EventTime(), 0u); }},
        {"a stray byte pair behind the last item", kTypeEvent, 0, {Item::Text(7, "NX1")}, std::string("\x00\x01", 2),
         false, [](const QXPRecord& r) { EXPECT_EQ(Str(r.Value(7)), "NX1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        auto r = Make(c.type, c.word88, c.items, c.rawTail, ok);
        EXPECT_EQ(ok, c.ok);
        // The check runs whatever SaveIt() answered, so the failing cases also prove what a partly
        // read record still holds.
        c.check(*r);
    }
}

TEST(QXPRecord, TooShortEventIsMalformed)
{
    std::vector<uint8_t> m = Build(kTypeEvent, 0, {});
    // The 32-bit word at 88 needs bytes up to 92, so 90 cuts it in half. The length field is set
    // to match, leaving the short size as the sole fault.
    m.resize(90);
    Put16(m.data(), 90);
    HeaderToHostOrder(m.data());
    QXPRecord r(m.data(), m.size());
    EXPECT_FALSE(r.SaveIt());
    EXPECT_EQ(r.Type(), kTypeEvent);
}
