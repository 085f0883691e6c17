// The tree item dictionary as a table of operations: each step runs one
// operation, checks its answer, and then the whole state of the dictionary
// (the items of every object, the object of every item).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GUITreeItemDictionary.h"
#include "QELLog.h"

namespace {

// Makes a handle out of a plain number. No tree control stands behind it, so a handle made here
// serves as a key and must not be used to reach a real tree item.
HTREEITEM H(std::uintptr_t n) { return reinterpret_cast<HTREEITEM>(n); }

// A and B share the class number 7 and differ in the object number alone, so a look-up that
// compared classes only would mix them up.
const ObjID kA(1, 7), kB(2, 7), kC(3, 9);

// One row of the table. For Remove the id is unused and for RemoveObjID the item is unused, so the
// rows hold ObjID() and 0 there. The three lists give the whole expected content after the step,
// not the change it makes.
struct Step {
    const char* what;
    enum Op { Insert, Remove, RemoveObjID } op;
    ObjID id;
    std::uintptr_t item;
    BOOL answer;
    // After the step: the items of kA, kB and kC.
    std::vector<std::uintptr_t> a, b, c;
};

std::vector<std::uintptr_t> Numbers(const std::vector<HTREEITEM>& items)
{
    std::vector<std::uintptr_t> n;
    for (HTREEITEM i : items) n.push_back(reinterpret_cast<std::uintptr_t>(i));
    return n;
}

TEST(GUITreeItemDictionaryTest, OperationsKeepBothDirectionsInStep)
{
    const Step steps[] = {
        {"first item of A", Step::Insert, kA, 10, TRUE, {10}, {}, {}},
        {"A under a second parent", Step::Insert, kA, 11, TRUE, {10, 11}, {}, {}},
        {"B", Step::Insert, kB, 20, TRUE, {10, 11}, {20}, {}},
        {"an item is in one entry only", Step::Insert, kB, 10, FALSE, {10, 11}, {20}, {}},
        {"one of A's two items", Step::Remove, ObjID(), 10, TRUE, {11}, {20}, {}},
        {"an item never inserted", Step::Remove, ObjID(), 99, FALSE, {11}, {20}, {}},
        {"the same item again", Step::Remove, ObjID(), 10, FALSE, {11}, {20}, {}},
        {"A's last item ends its entry", Step::Remove, ObjID(), 11, TRUE, {}, {20}, {}},
        {"C without an entry", Step::RemoveObjID, kC, 0, FALSE, {}, {20}, {}},
        {"C twice", Step::Insert, kC, 30, TRUE, {}, {20}, {30}},
        {"", Step::Insert, kC, 31, TRUE, {}, {20}, {30, 31}},
        {"all of C", Step::RemoveObjID, kC, 0, TRUE, {}, {20}, {}},
        {"a removed object's item", Step::Remove, ObjID(), 31, FALSE, {}, {20}, {}},
        {"A again after its entry went", Step::Insert, kA, 12, TRUE, {12}, {20}, {}},
    };
    GUITreeItemDictionary dict;
    // The test's own model of the reverse direction, item to object, kept beside the dictionary
    // and compared with it after each step.
    std::map<std::uintptr_t, ObjID> owners;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        BOOL answer = FALSE;
        switch (s.op) {
        case Step::Insert:
            answer = dict.insert(s.id, H(s.item));
            // A refused insert must leave the earlier owner in place: when item 10 is offered to B
            // the answer is FALSE and the model still says A.
            if (answer) owners[s.item] = s.id;
            break;
        case Step::Remove:
            answer = dict.remove(H(s.item));
            if (answer) owners.erase(s.item);
            break;
        case Step::RemoveObjID:
            answer = dict.removeObjID(s.id);
            // Erases by owner whatever the answer was; for C without an entry nothing matches and
            // the model stays as it is.
            std::erase_if(owners, [&](const auto& kv) { return kv.second == s.id; });
            break;
        }
        EXPECT_EQ(answer, s.answer);
        EXPECT_EQ(Numbers(dict.items(kA)), s.a);
        EXPECT_EQ(Numbers(dict.items(kB)), s.b);
        EXPECT_EQ(Numbers(dict.items(kC)), s.c);
        EXPECT_EQ(dict.contains(kA), !s.a.empty());
        EXPECT_EQ(dict.contains(kC), !s.c.empty());
        // The probes include 99, which is never inserted, and items already removed; for these the
        // dictionary has to answer a null ObjID.
        for (std::uintptr_t item : {10, 11, 12, 20, 30, 31, 99}) {
            auto owner = owners.find(item);
            EXPECT_EQ(dict.findObjID(H(item)), owner == owners.end() ? ObjID() : owner->second) << item;
        }
        // The size counts items, not objects: after the second step A alone gives a size of 2.
        EXPECT_EQ(dict.size(), owners.size());
    }
}

TEST(GUITreeItemDictionaryTest, LookingUpAnObjectNotShownMakesNoEntry)
{
    GUITreeItemDictionary dict;
    GUITreeItemIterator it;
    // Asking for the items of an absent object must not create an empty entry for it as a side
    // effect, which the checks of contains and objectCount would show.
    dict.findItems(kA, it);
    EXPECT_EQ(it(), nullptr);
    EXPECT_EQ(dict.firstItem(kA), nullptr);
    EXPECT_FALSE(dict.contains(kA));
    EXPECT_EQ(dict.objectCount(), 0u);
    // Nothing was made that removeObjID could find.
    EXPECT_FALSE(dict.removeObjID(kA));
}

TEST(GUITreeItemDictionaryTest, AWalkSurvivesRemovalsOfItsOwnEntry)
{
    GUITreeItemDictionary dict;
    for (std::uintptr_t i : {1, 2, 3}) dict.insert(kA, H(i));
    GUITreeItemIterator it;
    dict.findItems(kA, it);
    std::vector<std::uintptr_t> walked;
    while (HTREEITEM item = it()) {
        walked.push_back(reinterpret_cast<std::uintptr_t>(item));
        // The first pass takes out item 1 and then A's whole entry, so the dictionary is already
        // empty while 2 and 3 are still to come. The iterator therefore cannot lean on the live
        // entry; in the later passes both removals find nothing.
        dict.remove(item);
        dict.removeObjID(kA);
    }
    EXPECT_EQ(walked, (std::vector<std::uintptr_t>{1, 2, 3}));
    EXPECT_EQ(dict.size(), 0u);
    it.reset();
    // After a reset the iterator starts over on the items it was given, though the dictionary no
    // longer holds them.
    EXPECT_EQ(it(), H(1));
}

TEST(GUITreeItemDictionaryTest, RemovingOneOfSeveralItemsLogsHowManyAreLeft)
{
    QELLogCapture log;
    QELLog::SetStream(&log);
    QELLog::SetLevel(0);
    GUITreeItemDictionary dict;
    dict.insert(kA, H(0x10));
    dict.insert(kA, H(0x11));
    // Two items are in the entry: this removal leaves 1, which the first message reports, and the
    // next one empties the entry and logs the second message.
    dict.remove(H(0x10));
    dict.remove(H(0x11));
    // The stream is a local object, so the log is detached from it before the test ends.
    QELLog::SetStream(nullptr);
    const std::string text = log.str();
    EXPECT_NE(text.find("not removing ObjID->GUITreeItem mapping since it has 1 entrie(s)"), std::string::npos);
    EXPECT_NE(text.find("removing ObjID->GUITreeItem mapping since it is empty"), std::string::npos);
    EXPECT_NE(text.find("Found mapping to object id " + kA.asString()), std::string::npos);
}

TEST(GUITreeItemDictionaryTest, TheDataOfAnItemIsReleasedWhenTheItemLeaves)
{
    // No owner tree: as when the tree control went before the view.
    GUITreeItemDictionary dict;
    std::vector<HTREEITEM_DATA*> data;
    for (int i = 0; i < 4; ++i) {
        // A new data object has one reference, which insert takes over; with the test's own the
        // count is 2 while the item is in the dictionary.
        data.push_back(new HTREEITEM_DATA(kA));
        data.back()->AddRef();  // the test's own reference
    }
    auto counts = [&] {
        std::vector<unsigned long> n;
        for (HTREEITEM_DATA* d : data) n.push_back(d->refCount());
        return n;
    };
    EXPECT_TRUE(dict.insert(kA, H(10), data[0]));
    EXPECT_TRUE(dict.insert(kA, H(11), data[1]));
    EXPECT_TRUE(dict.insert(kB, H(20), data[2]));
    // A refused insert takes over the reference too and drops it at once, so the fourth count goes
    // from 2 to 1 and the caller has nothing to release.
    EXPECT_FALSE(dict.insert(kB, H(10), data[3]));
    EXPECT_EQ(counts(), (std::vector<unsigned long>{2, 2, 2, 1})) << "a refused item's data";
    dict.remove(H(10));
    EXPECT_EQ(counts(), (std::vector<unsigned long>{1, 2, 2, 1})) << "remove";
    dict.removeObjID(kA);
    EXPECT_EQ(counts(), (std::vector<unsigned long>{1, 1, 2, 1})) << "removeObjID";
    dict.clear();
    EXPECT_EQ(counts(), (std::vector<unsigned long>{1, 1, 1, 1})) << "clear";
    // Drops the last references; until here they kept the objects alive so that their counts could
    // be read.
    for (HTREEITEM_DATA* d : data) d->Release();
}

}  // namespace
