// The time periods' bounds, computed whenever a period is read: calendar
// days in the server's local time, and no bounds for a period of all times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ServiceFixture.h"
#include "TimePeriods.h"

namespace {

// "YYYY-MM-DD hh:mm:ss", or "-" for no time (none, or the zero time a null one is kept as).
std::string text(const StoreValue& v)
{
    if (v.isNone() || v.s == std::string(16, '\0')) return "-";
    return v.asText().substr(0, 19);
}

std::tm day(int y, int m, int d, int hour)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hour;
    t.tm_min = 41;
    return t;
}

TEST(TimePeriods, BoundsRunByCalendarDaysEndingWithToday)
{
    const struct {
        int64_t days;
        std::tm now;
        const char* min;
        const char* max;
    } cases[] = {
        {1, day(2026, 6, 15, 0), "2026-06-15 00:00:00", "2026-06-15 23:59:59"},
        {1, day(2026, 6, 15, 23), "2026-06-15 00:00:00", "2026-06-15 23:59:59"},
        // across the end of a month and 29 February
        {7, day(2028, 3, 2, 9), "2028-02-25 00:00:00", "2028-03-02 23:59:59"},
        {7, day(2027, 3, 2, 9), "2027-02-24 00:00:00", "2027-03-02 23:59:59"},
        // the week of a change of the clocks still starts at a midnight
        {7, day(2026, 3, 31, 1), "2026-03-25 00:00:00", "2026-03-31 23:59:59"},
        {7, day(2026, 1, 3, 12), "2025-12-28 00:00:00", "2026-01-03 23:59:59"},
        {0, day(2026, 6, 15, 12), "-", "-"},
        {-3, day(2026, 6, 15, 12), "-", "-"},
    };
    for (const auto& c : cases) {
        const TimePeriods::Bounds b = TimePeriods::boundsOf(c.days, c.now);
        EXPECT_EQ(text(b.min), c.min) << c.days << " days";
        EXPECT_EQ(text(b.max), c.max) << c.days << " days";
    }
    // the day of the week travels with the bound (2028-02-25 is a Friday)
    const StoreValue min = TimePeriods::boundsOf(7, day(2028, 3, 2, 9)).min;
    ASSERT_EQ(min.s.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(min.s[4]), 5);
}

class TimePeriodsServiceTest : public ServiceFixture {
protected:
    // The period's bounds as FindObjAttrs answers them.
    std::pair<std::string, std::string> bounds(const char* period)
    {
        tagQELVFIELDV* attrs = nullptr;
        const auto id = store->findObjByName("TIMP", period)->id;
        EXPECT_EQ(service->FindObjAttrs(opToken, ReqSvrXmit::id(id), &attrs), RET_OK);
        std::pair<std::string, std::string> out{"-", "-"};
        for (uint32_t i = 0; attrs && i < attrs->count; ++i) {
            const tagQELVFIELD& f = attrs->fields[i];
            auto v = f.value ? ReqSvrXmit::value(*f.value) : std::nullopt;
            if (f.attrID == attrId("MinDateTime") && v) out.first = text(*v);
            if (f.attrID == attrId("MaxDateTime") && v) out.second = text(*v);
        }
        QELXmit::release(attrs);
        return out;
    }
    std::string single(const char* period, const char* attr)
    {
        tagQELVARIANT* v = nullptr;
        const auto id = store->findObjByName("TIMP", period)->id;
        const int r = service->FindObjAttr(opToken, ReqSvrXmit::id(id), attrId(attr), &v);
        if (r != RET_OK) return "-";
        auto value = ReqSvrXmit::value(*v);
        QELXmit::release(v);
        return value ? text(*value) : "?";
    }
};

TEST_F(TimePeriodsServiceTest, APeriodIsReadWithTheBoundsOfTheMomentItIsRead)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto today = TimePeriods::boundsOf(1, local), week = TimePeriods::boundsOf(7, local);
    // A bound kept on a rolling period (from an older store) is not what it answers.
    ASSERT_EQ(setAttr(adminToken, store->findObjByName("TIMP", "Today")->id, attrId("MinDateTime"),
                      TimePeriods::boundsOf(1, day(2020, 1, 1, 0)).min), RET_OK);

    EXPECT_EQ(bounds("Today"), std::make_pair(text(today.min), text(today.max)));
    EXPECT_EQ(bounds("Last 7 days"), std::make_pair(text(week.min), text(week.max)));
    EXPECT_EQ(bounds("All"), std::make_pair(std::string("-"), std::string("-")));
    EXPECT_EQ(single("Today", "MinDateTime"), text(today.min));
    EXPECT_EQ(single("Last 7 days", "MaxDateTime"), text(week.max));
    EXPECT_EQ(single("All", "MinDateTime"), "-");

    // A fixed period answers the bounds it keeps.
    const StoreValue fixed = TimePeriods::boundsOf(1, day(2026, 1, 2, 0)).min;
    ASSERT_EQ(setAttr(adminToken, store->findObjByName("TIMP", "All")->id, attrId("MinDateTime"), fixed), RET_OK);
    EXPECT_EQ(bounds("All"), std::make_pair(std::string("2026-01-02 00:00:00"), std::string("-")));
}

}  // namespace
