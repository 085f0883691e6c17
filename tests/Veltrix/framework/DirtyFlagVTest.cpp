/*
 * Checks that a set of flags keeps a count of those set and reports changes to its owner through a
 * callback. The tests register ids, then change flags through the whole set or through single
 * entries, and compare the count with the list of values the owner received. Each value says
 * whether any flag is still set after the change. A call that changes nothing must leave that list
 * as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DirtyFlagV.h"

namespace {

// The owner: what it was told, in order.
struct DirtyOwner {
    std::vector<BOOL> told;
    static void Callback(BOOL anySet, void* owner) { static_cast<DirtyOwner*>(owner)->told.push_back(anySet); }
};

TEST(DirtyFlagVTest, RegisterAndClearAllTellTheOwnerOfEveryChange) {
    DirtyOwner owner;
    DirtyFlagV flags;
    // The -1 ends the list of ids and is not an id itself, so three flags are registered. They
    // start out set, which gives the owner one TRUE for each.
    EXPECT_TRUE(flags.Register(&DirtyOwner::Callback, &owner, 0, 1, 2, -1));
    EXPECT_EQ(flags.Count(), 3);
    EXPECT_TRUE(flags.IsDirty());
    EXPECT_EQ(owner.told, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
    owner.told.clear();
    flags.ClearAll();
    EXPECT_EQ(flags.Count(), 0);
    EXPECT_FALSE(flags.IsDirty());
    // Clearing goes flag by flag: the counts 2, 1 and 0 are reported as TRUE, TRUE, FALSE.
    EXPECT_EQ(owner.told, (std::vector<BOOL>{TRUE, TRUE, FALSE}));
    owner.told.clear();
    flags.ClearAll();  // nothing was set: nobody is told
    EXPECT_TRUE(owner.told.empty());
    flags.SetAll();
    EXPECT_EQ(flags.Count(), 3);
    EXPECT_EQ(owner.told, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
}

TEST(DirtyFlagVTest, EntryTransitions) {
    DirtyOwner owner;
    DirtyFlagV flags;
    flags.Register(&DirtyOwner::Callback, &owner, 5, -1);
    DirtyFlagEntry* e = flags.GetFlag(5);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 5);
    EXPECT_EQ(e->set, &flags);
    owner.told.clear();

    struct Step {
        bool set;          // Set or Clear
        BOOL returns;      // the previous flag
        int count;         // count afterwards
        bool tellsOwner;
    };
    const Step steps[] = {
        {true, TRUE, 1, false},    // already set: nothing changes
        {false, TRUE, 0, true},
        {false, FALSE, 0, false},  // already clear
        {true, FALSE, 1, true},
    };
    for (const Step& s : steps) {
        // The owner's list grows across the steps, so each step is judged by the growth since this
        // point.
        size_t before = owner.told.size();
        EXPECT_EQ(s.set ? e->Set() : e->Clear(), s.returns);
        EXPECT_EQ(flags.Count(), s.count);
        EXPECT_EQ(e->IsSet(), s.set ? TRUE : FALSE);
        EXPECT_EQ(owner.told.size(), before + (s.tellsOwner ? 1 : 0));
    }
    EXPECT_EQ(owner.told, (std::vector<BOOL>{FALSE, TRUE}));

    // An id never registered is made on first use, set, and marks the owner modified.
    e->Clear();
    owner.told.clear();
    DirtyFlagEntry* fresh = flags.GetFlag(42);
    EXPECT_TRUE(fresh->IsSet());
    EXPECT_EQ(flags.Count(), 1);
    EXPECT_EQ(owner.told, (std::vector<BOOL>{TRUE}));
    // The second lookup finds the entry made by the first, so the owner hears nothing more.
    EXPECT_EQ(flags.GetFlag(42), fresh);
    EXPECT_EQ(owner.told.size(), 1u);
}

TEST(DirtyFlagVTest, WithoutCallbackCountsOnly) {
    DirtyFlagV flags;
    // A null callback is allowed: counting works the same with nobody to tell.
    flags.Register(nullptr, nullptr, 1, 2, -1);
    EXPECT_EQ(flags.Count(), 2);
    flags.GetFlag(1)->Clear();
    EXPECT_EQ(flags.Count(), 1);
    flags.GetFlag(2)->Clear();
    EXPECT_FALSE(flags.IsDirty());
}

}  // namespace
