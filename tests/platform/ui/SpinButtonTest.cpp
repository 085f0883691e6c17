/*
 * Checks how a spin control rewrites its buddy's text: the text is read as a number, brought into
 * range, stepped, then clamped or wrapped at the ends.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "CSpinButtonCtrl.h"
#include "support/UiTestSupport.h"

namespace {

TEST(SpinButtonTest, StepsTheBuddyWithinTheRange)
{
    uitest::EnsureApplication();
    QLineEdit buddy;
    SpinButtonWidget spin;
    spin.setBuddy(&buddy);
    spin.setRange(10, 1);  // either order
    struct Case {
        const char* text;
        int steps;
        const char* after;
    };
    // Clamping comes before the step: "42" becomes 10, then 9. Text without a number counts as the
    // minimum, so "abc" gives 2, and zero steps still write "1".
    for (const Case& c : {Case{"5", 1, "6"}, Case{"10", 1, "10"}, Case{"1", -1, "1"}, Case{"abc", 1, "2"},
                          Case{"42", -1, "9"}, Case{"", 0, "1"}}) {
        SCOPED_TRACE(c.text);
        buddy.setText(c.text);
        spin.step(c.steps);
        EXPECT_EQ(buddy.text().toStdString(), c.after);
    }
}

TEST(SpinButtonTest, AWrappingControlGoesOnFromTheOtherEnd)
{
    uitest::EnsureApplication();
    QLineEdit buddy;
    SpinButtonWidget spin;
    spin.setBuddy(&buddy);
    spin.setRange(0, 60);
    spin.setWrap(true);
    struct Case {
        const char* text;
        int steps;
        const char* after;
    };
    // "75" is first cut to 60, then wraps to 0; reaching 60 from "59" does not wrap.
    for (const Case& c : {Case{"60", 1, "0"}, Case{"0", -1, "60"}, Case{"59", 1, "60"}, Case{"1", -1, "0"},
                          Case{"75", 1, "0"}, Case{"", -1, "60"}}) {
        SCOPED_TRACE(c.text);
        buddy.setText(c.text);
        spin.step(c.steps);
        EXPECT_EQ(buddy.text().toStdString(), c.after);
    }
}

}  // namespace
