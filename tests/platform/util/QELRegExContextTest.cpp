/*
 * Checks how many sub-matches QELRegExContext counts after a match and what it answers when
 * matching or compiling fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QELRegExContext.h"

namespace {

TEST(QELRegExContext, CountsUpToTheLastSubExpressionThatTookPart)
{
    QELRegExContext re;
    ASSERT_EQ(re.compile("\\([A-Z]*\\)\\(-\\([0-9]*\\)\\)*\\(!\\)*", 0), 0);
    // The count includes the whole match as number 0: "AB" sets only group 1, giving 2, while the
    // "!" in "AB-1-2!" sets group 4, giving 5.
    struct Case {
        const char* text;
        int count;
        const char* third;  // sub-match 3, or null past the count
    } cases[] = {{"AB-12", 4, "12"}, {"AB", 2, nullptr}, {"AB-1-2!", 5, "2"}, {"", 2, nullptr}};
    for (const Case& c : cases) {
        ASSERT_EQ(re.exec(c.text, 0), 0) << c.text;
        EXPECT_EQ(re.count(), c.count) << c.text;
        // The operator hands over an array that the caller has to free.
        std::unique_ptr<char[]> third(re[3]);
        EXPECT_EQ(third ? std::string(third.get()) : std::string("(none)"), c.third ? c.third : "(none)") << c.text;
    }
    ASSERT_EQ(re.exec("AB-12", 0), 0);
    size_t n = 0;
    const char* at = re(1, n);
    EXPECT_EQ(std::string(at, n), "AB");

    ASSERT_EQ(re.compile("x\\(y\\)", 0), 0);
    EXPECT_NE(re.exec("abc", 0), 0);
    EXPECT_EQ(re.count(), 0);
    EXPECT_EQ(re[0], nullptr);
    EXPECT_NE(re.exec(nullptr, 0), 0);
    EXPECT_NE(re.compile("\\(", 0), 0);
    EXPECT_NE(re.exec("(", 0), 0);
}

}  // namespace
