/*
 * Checks how journal entries become notification calls. Neighbouring entries of one kind share a
 * call up to a limit, a change of kind starts a new one, and an entry that is no notification is
 * left out. Stubs are then read back with the NDR readers to see that names, ids and parent links
 * came through.
 */
#include <gtest/gtest.h>

#include "NotificationCalls.h"
#include "ObjTypeID.h"
#include "QELNotifyRecordsNdr.h"

namespace {

// Fills the fields of all kinds whatever the code is, so one helper serves each kind of entry.
JournalEntry entry(int code, int32_t no, std::string text = "") {
    JournalEntry e;
    e.code = code;
    e.obj = {no, 4};
    e.other = {0, 0};
    e.text = std::move(text);
    e.linkType = "CONT";
    e.typeCode = "PHYC";
    e.flags = 3;
    e.value = StoreValue::ofText("v");
    return e;
}

// Reads a call's stub: the null origin, then the record.
template <class Record, class Read>
Record decode(const NotificationCall& c, QELXmitArena& a, Read read) {
    // The record's pointers lead into the arena that the caller passes, so the arena has to live
    // as long as the record is used.
    NdrReader r(c.stub.data(), c.stub.size());
    Record rec{};
    r.param([&] { EXPECT_EQ(r.u32(), 0u); });
    r.param([&] { read(r, a, rec); });
    // Nothing may be left over, otherwise the stub holds more than the origin and the one record.
    EXPECT_EQ(r.remaining(), 0u);
    return rec;
}

TEST(NotificationCalls, RunsOfOneKindShareABoundedCall) {
    std::vector<JournalEntry> entries;
    for (int i = 0; i < 300; ++i) entries.push_back(entry(JournalEntry::Renamed, i, "n" + std::to_string(i)));
    entries.push_back(entry(JournalEntry::Deleted, 7));
    entries.push_back(entry(JournalEntry::Created, 8, "new one"));
    entries.push_back(entry(JournalEntry::AttrInvalidated, 9));
    entries.push_back(entry(99, 10));  // not a notification
    entries.push_back(entry(JournalEntry::Renamed, 11, "again"));
    auto calls = NotificationCalls::build(entries);
    ASSERT_EQ(calls.size(), 6u);
    // Operation number and item count of each call. The 300 renames split into 256 and 44, entry
    // 99 gives none, and the last rename does not join the earlier run, as other kinds lie
    // between: six calls in all.
    const std::vector<std::pair<uint16_t, size_t>> expected = {{2, 256}, {2, 44}, {1, 1}, {0, 1}, {1, 1}, {2, 1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].opnum, expected[i].first) << i;
        EXPECT_EQ(calls[i].items, expected[i].second) << i;
    }
    // The deletion and the invalidation both have operation number 1; only the target interface
    // tells them apart.
    EXPECT_EQ(calls[4].target, MulticasterClient::Invalidations);

    QELXmitArena a;
    auto renames = decode<tagRENAMEOBJNOTIFYV>(calls[1], a, QELNotifyNdr::readRenameObjNotifyV);
    ASSERT_EQ(renames.count, 44u);
    // Numbering starts at 0, so the second call begins with object 256 and its item 43 is object
    // 299.
    EXPECT_EQ(renames.items[0].id.objNum, 256);
    EXPECT_STREQ(renames.items[43].newName, "n299");
    auto created = decode<tagCREATEOBJNOTIFYV>(calls[3], a, QELNotifyNdr::readCreateObjNotifyV);
    ASSERT_EQ(created.count, 1u);
    EXPECT_STREQ(created.items[0].lob->name, "new one");
    EXPECT_EQ(created.items[0].lob->objTypeID, static_cast<int32_t>(ObjTypeID::codeToID("PHYC")));
    ASSERT_NE(created.items[0].lob->parentLinks, nullptr);
    EXPECT_STREQ(created.items[0].lob->parentLinks->links[0].linkType, "CONT");
    EXPECT_EQ(created.items[0].lob->parentLinks->links[0].dst.objNum, 8);
    EXPECT_TRUE(NotificationCalls::build({}).empty());
}

}  // namespace
