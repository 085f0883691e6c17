/*
 * Checks number and text appending, comparison without case and blank stripping of QELString, and
 * the order in which QELException keeps and prints its messages.
 */
#include <gtest/gtest.h>

#include "QELException.h"
#include "QELString.h"

TEST(QELString, AppendsTextAndNumbers)
{
    QELString s("n=");
    s << 42 << ", u=" << 7u << ", t=" << "x";
    EXPECT_EQ(s, "n=42, u=7, t=x");
}

TEST(QELString, CaseInsensitiveEqualityAndStrip)
{
    struct Case { const char* a; const char* b; bool eq; } cases[] = {
        {"Workstation", "WORKSTATION", true},
        {"abc", "abd", false},
        {"", "", true},
        {"a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QELString::equalsNoCase(c.a, c.b), c.eq) << c.a << " vs " << c.b;
    EXPECT_EQ(QELString("  ab c  ").strip(), "ab c");
    // Only the end is trimmed here: the two leading blanks stay.
    EXPECT_EQ(QELString("  ab c  ").stripTrailing(), "  ab c");
    EXPECT_EQ(QELString("   ").strip(), "");
}

TEST(QELException, KeepsMessagesInOrder)
{
    QELException e("f.cpp", 10, "QELClientApp", "login", "inner");
    // The added message becomes the newest one, which lastText() and what() give, while fullText()
    // starts with the oldest, one line for each.
    e.addMessage("g.cpp", 20, "CVeltrixApp", "InitInstance", "outer");
    ASSERT_EQ(e.entries(), 2u);
    EXPECT_EQ(e.lastText(), "outer");
    EXPECT_STREQ(e.what(), "outer");
    EXPECT_EQ(e.fullText(), "f.cpp(10): QELClientApp::login: inner\ng.cpp(20): CVeltrixApp::InitInstance: outer");
}
