// The overlay of a state and the "MultipleOverlaysEnabled" setting. The
// setting is fixed once per process, so this program runs one sequence.
#include "QELGUIImage.h"
#include "QELRegKey.h"
#include "TestRegistryDir.h"

#include <gtest/gtest.h>

namespace {

const TestRegistryDir registry;
const char* const kKey = "Software\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation";

TEST(GetOverlayIndex, SettingIsCreatedThenReadOnceForTheProcess) {
    // Missing: created with 1, counted as enabled, not yet fixed.
    EXPECT_EQ(GetOverlayIndex(2, true), 644u);
    QELRegKey key(HKEY_CURRENT_USER, kKey);
    ASSERT_TRUE(key.isValid());
    unsigned long value = 99;
    ASSERT_TRUE(key.GetValue("MultipleOverlaysEnabled", value));
    EXPECT_EQ(value, 1u);

    // The next call reads the value and keeps it.
    ASSERT_TRUE(key.SetValue("MultipleOverlaysEnabled", 0UL));
    struct Case {
        unsigned long state;
        bool owned;
        unsigned int expected;
    } disabled[] = {
        {2, true, 114}, {3, true, 113}, {2, false, 114}, {3, false, 113},
        {1, true, 229}, {1, false, 0},  {0, true, 0},    {4, true, 0},
    };
    for (const auto& c : disabled)
        EXPECT_EQ(GetOverlayIndex(c.state, c.owned), c.expected) << c.state << " owned " << c.owned;

    ASSERT_TRUE(key.SetValue("MultipleOverlaysEnabled", 1UL));
    EXPECT_EQ(GetOverlayIndex(2, true), 114u) << "the setting stays as first read";
}

}  // namespace
