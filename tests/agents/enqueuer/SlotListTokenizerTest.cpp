/*
 * Checks how a text of the form HEAD:name=value; is cut into its head and its pairs. A table of
 * texts drives the first test: a fresh tokenizer is built per row, its head is compared, and its
 * pairs are then read until Next stops returning 0. The second test covers a null text, where the
 * output strings must keep what they held.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SlotListTokenizer.h"

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ReadAll(SlotListTokenizer& t)
{
    Pairs out;
    std::string name, value;
    // Next returns 0 when it has filled both strings; the first other result ends the loop and
    // adds nothing.
    while (t.Next(name, value) == 0)
        out.emplace_back(name, value);
    return out;
}
}

TEST(SlotListTokenizer, HeadAndPairs)
{
    struct Case {
        const char* what;
        const char* text;
        std::string head;
        Pairs pairs;
    };
    // In the shifted case the text falls into a, 1, 2, b and 3. Taken two at a time they give (a,
    // 1) and (2, b), and the 3 has no partner, so it appears in no pair.
    const std::vector<Case> cases = {
        {"closed pairs, a quoted value with a semicolon", "CLS:a=1;b=\"x;y\";", "CLS", {{"A", "1"}, {"B", "x;y"}}},
        {"the last pair without its semicolon is not read", "CLS:a=1;b=\"x;y\"", "CLS", {{"A", "1"}}},
        {"empty list", "CLS:", "CLS", {}},
        {"an unquoted '=' shifts the pairing", "CLS:a=1=2;b=3;", "CLS", {{"A", "1"}, {"2", "b"}}},
        {"names are upper-cased, values kept", "K:MixedCase=MixedValue;", "K", {{"MIXEDCASE", "MixedValue"}}},
        {"two quotes in a row switch quoting once", "K:a=\"\"x;y\";", "K", {{"A", "\"x;y"}}},
        {"a doubled quote inside quotes ends the quoting", "K:a=\"x\"\";y\";b=2;", "K", {{"A", "x\""}}},
        {"the head ends at the first colon", "K:a=b:c;", "K", {{"A", "b:c"}}},
        {"no colon: the whole text is the head", "JUSTAHEAD", "JUSTAHEAD", {}},
        {"a leading colon: empty head", ":a=1;", "", {{"A", "1"}}},
        {"empty values", "K:a=;b=;", "K", {{"A", ""}, {"B", ""}}},
        {"one quote is removed at each end only", "K:a=\"\"q\"\";", "K", {{"A", "\"q\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlotListTokenizer t(c.text);
        EXPECT_EQ(t.Head(), c.head);
        EXPECT_EQ(ReadAll(t), c.pairs);
    }
}

TEST(SlotListTokenizer, NextLeavesItsOutputsAloneAtTheEnd)
{
    SlotListTokenizer t(nullptr);
    // Filled beforehand, so that a Next which clears its outputs before it finds the end would be
    // noticed.
    std::string name = "kept", value = "kept";
    EXPECT_EQ(t.Head(), "");
    EXPECT_EQ(t.Next(name, value), -1);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(value, "kept");
}
