/*
 * Converts between calendar fields, day-count DATE values and text. SystemTimeToVariantTime and
 * VariantTimeFromText both hand their fields to makeDate, which checks them before daysFromCivil
 * counts the days. VariantTimeToSystemTime goes the other way through civilFromDays, and
 * VariantTimeToText formats its result.
 */
#include "VariantTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1 March of year 0 to a proleptic Gregorian date, shifted so
// that 30 December 1899 is day 0.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 31 for April, 61
    // for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 693899;  // 693899: 1899-12-30 from 0000-03-01
}

// Inverse of daysFromCivil, working in the same eras of 400 years or 146097 days.
void civilFromDays(int64_t z, int& y, unsigned& m, unsigned& d)
{
    z += 693899;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. On the era's last day, 146096 -
    // 100 + 4 - 1 = 145999 gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthDays(int y, int m)
{
    // The month must be 1 to 12; makeDate tests it before calling.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

bool makeDate(int y, int mo, int d, int h, int mi, int s, DATE& out)
{
    // The order matters: the month is checked before monthDays indexes with it, and everything
    // before the casts to unsigned. A failure leaves out untouched.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > monthDays(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        return false;
    const double day = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
    const double fraction = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    // Before day 0 the fraction is subtracted, so 28 December 1899 18:00 is -2 - 0.75 = -2.75.
    out = day >= 0 ? day + fraction : day - fraction;
    return true;
}

}  // namespace

bool SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date)
{
    if (!st || !date)
        return false;
    // wDayOfWeek is not consulted, so a wrong weekday does no harm.
    return makeDate(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond, *date);
}

bool VariantTimeToSystemTime(DATE date, SYSTEMTIME* st)
{
    // Rejecting NaN, infinities and far values first keeps the cast to int64_t defined.
    if (!st || !std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return false;
    double whole = std::trunc(date);
    auto day = static_cast<int64_t>(whole);
    // Rounds because a binary fraction seldom hits a whole second exactly; fabs makes the time
    // count forward on negative dates too.
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400.0));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at
    // 00:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        day += 1;
    }
    int y;
    unsigned m, d;
    civilFromDays(day, y, m, d);
    // The carry above can push the last moment of 9999 into year 10000. st is still unwritten
    // here.
    if (y < 100 || y > 9999)
        return false;
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    // 30 December 1899 was a Saturday.
    st->wDayOfWeek = static_cast<WORD>(((day % 7) + 7 + 6) % 7);
    st->wHour = static_cast<WORD>(seconds / 3600);
    st->wMinute = static_cast<WORD>(seconds / 60 % 60);
    st->wSecond = static_cast<WORD>(seconds % 60);
    st->wMilliseconds = 0;
    return true;
}

void GetLocalTime(SYSTEMTIME* st)
{
    if (!st)
        return;
    timespec ts{};
    // One clock reading supplies both the seconds and the milliseconds, so they belong together.
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    st->wYear = static_cast<WORD>(local.tm_year + 1900);
    st->wMonth = static_cast<WORD>(local.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    st->wDay = static_cast<WORD>(local.tm_mday);
    st->wHour = static_cast<WORD>(local.tm_hour);
    st->wMinute = static_cast<WORD>(local.tm_min);
    st->wSecond = static_cast<WORD>(local.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

std::string VariantTimeToText(DATE date)
{
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(date, &st))
        return std::string();
    char text[64];
    const bool noTime = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
    const bool noDate = st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30;
    // Midnight on 30 December 1899 meets both conditions and is written as a date, so DATE 0 gives
    // "12/30/1899".
    if (noDate && !noTime)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
    else if (noTime)
        std::snprintf(text, sizeof text, "%02u/%02u/%04u", st.wMonth, st.wDay, st.wYear);
    else
        std::snprintf(text, sizeof text, "%02u/%02u/%04u %02u:%02u:%02u", st.wMonth, st.wDay, st.wYear, st.wHour,
                      st.wMinute, st.wSecond);
    return text;
}

bool VariantTimeFromText(std::string_view text, DATE& date)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string t(text);
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0, n = 0;
    char sep = 0;
    auto whole = [&] { return n == static_cast<int>(t.size()); };
    // sscanf does not count %n in its answer. k is set after the minutes and again after the
    // seconds, so "6:30" gives m = 2, k = 4, and trailing characters fail the end test.
    auto timeOnly = [&](const char* at) {
        int k = 0;
        int m = std::sscanf(at, "%d:%d%n:%d%n", &h, &mi, &k, &s, &k);
        return m >= 2 && at + k == t.c_str() + t.size();
    };
    // For "3/1/2020 6:30" n is 8, the blank is at t[8] and timeOnly reads the rest; s stays 0.
    if (std::sscanf(t.c_str(), "%d/%d/%d%n", &mo, &d, &y, &n) == 3) {
        if (!whole() && !(t[n] == ' ' && timeOnly(t.c_str() + n + 1)))
            return false;
    } else if (std::sscanf(t.c_str(), "%d-%d-%d%n", &y, &mo, &d, &n) == 3) {
        if (!whole()) {
            sep = t[n];
            if ((sep != ' ' && sep != 'T') || !timeOnly(t.c_str() + n + 1))
                return false;
        }
    } else if (!timeOnly(t.c_str())) {
        return false;
    }
    // The scans check only the form; a date such as 2/30/2021 is refused here.
    return makeDate(y, mo, d, h, mi, s, date);
}
