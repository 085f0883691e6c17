// Shortening texts to a pixel width with fixed font metrics: every
// character 10 pixels wide, "..." 9 pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CalcStringEllipsis.h"

namespace {

// Looks for three dots before counting a single character, so "ab..." measures 10 + 10 + 9 = 29,
// while a lone dot counts 10 like a letter.
bool fixedWidth(std::string_view s, int& w)
{
    w = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s.substr(i, 3) == "...") {
            w += 9;
            i += 3;
            continue;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and add no width, so a two-byte
        // character counts 10 once.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            w += 10;
        ++i;
    }
    return true;
}

struct Case {
    const char* name;
    const char* text;
    int bufferSize;
    unsigned width;
    int result;
    const char* expected;
};

class Ellipsis : public testing::TestWithParam<Case> {};

TEST_P(Ellipsis, CutsToTheWidth)
{
    const Case& c = GetParam();
    // Large enough for each case's text; the size told to the function is the case's own and may
    // be smaller, as 11 and 5 are.
    char buffer[64];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(CalcStringEllipsis(&fixedWidth, buffer, c.bufferSize, c.width), c.result);
    EXPECT_STREQ(buffer, c.expected);
}

// The room is width - 4: "abcdef" needs 60 pixels, so 64 fits it whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ellipsis,
    testing::Values(Case{"fits", "abcdef", 64, 64, 1, "abcdef"}, Case{"fitsExactly", "abc", 64, 34, 1, "abc"},
                    Case{"cut", "abcdef", 64, 63, 1, "abcde..."},                // 50 + 9 <= 59
                    Case{"cutToOne", "abcdef", 64, 23, 1, "a..."},                // 10 + 9 <= 19
                    Case{"onlyDots", "abcdef", 64, 13, 1, "..."},                 // 9 <= 9
                    Case{"nothingFits", "abcdef", 64, 12, 0, "abcdef"},           // 9 > 8
                    Case{"widthBelowMargin", "abcdef", 64, 3, 1, "abcdef"},       // wraps: fits everything
                    Case{"widthZero", "abcdef", 64, 0, 1, "abcdef"},
                    Case{"emptyText", "", 64, 5, 1, ""},
                    Case{"bufferLimitsTheCut", "abcdefghij", 11, 100, 1, "abcdefg..."}, // 7 + 3 + 1 = 11
                    Case{"noZeroInBuffer", "abcdefghij", 5, 50, 0, "abcdefghij"},
                    Case{"wholeUtf8Characters", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", 64, 33, 1, "\xC3\xA4\xC3\xB6..."}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(EllipsisFailure, AFailingMeasurementLeavesTheText)
{
    char buffer[32] = "abcdef";
    int calls = 0;
    // Succeeds on the first call and fails from the second on. The whole text measures 60 against
    // a room of 30 - 4 = 26, so one measurement cannot settle the result, and the failure must
    // come before the buffer is altered.
    auto failSecond = [&calls](std::string_view s, int& w) {
        w = static_cast<int>(s.size()) * 10;
        return ++calls < 2;
    };
    EXPECT_EQ(CalcStringEllipsis(failSecond, buffer, 32, 30), 0);
    EXPECT_STREQ(buffer, "abcdef");
}

// A buffer size of 0 leaves no room even for the terminating zero, so it is refused like a null
// text.
TEST(EllipsisFailure, NullTextAndBufferAreRefused)
{
    EXPECT_EQ(CalcStringEllipsis(&fixedWidth, nullptr, 10, 50), 0);
    char buffer[8] = "abc";
    EXPECT_EQ(CalcStringEllipsis(&fixedWidth, buffer, 0, 50), 0);
}

} // namespace
