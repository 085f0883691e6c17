/*
 * Holds one value of a run-time type and converts it between types, to and from text, and to and
 * from the transmit record. Text types keep a string in m_text; the others use the plain storage
 * m_u in its place, so a change of type may have to build or drop that string. Conversions share a
 * few helpers: numeric and integral for numbers, asSystemTime for calendar values, parseDateTime
 * for date texts. One that cannot be done ends in fail, which throws QELVariantException. A null
 * value keeps its type; reading it as another type throws, except through asString.
 */
#include "QELVariant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>


namespace {
struct CivilDate {
    int year, month, day;
};
CivilDate civilOf(int32_t julianDay)
{
    CivilDate d{};
    QELDate::civil(julianDay, d.year, d.month, d.day);
    return d;
}
// 0 Sunday to 6 Saturday (Julian day 0 was a Monday).
int weekdayOf(int32_t julianDay) { return static_cast<int>(((int64_t(julianDay) + 1) % 7 + 7) % 7); }
} // namespace

const char* const QELVariant::updateCallback = "QELVariant::updateCallback";
const char* const QELVariant::preCastCallback = "QELVariant::preCastCallback";

// For a text type the string is built in place, because m_text does not exist until placement new
// has run. Other types go through fromText, which throws on text it cannot read and gives a null
// value for a blank one.
QELVariant::QELVariant(const QELString& text, tagQELVARIANT_TYPE type) : m_type(type), m_null(false)
{
    if (isText()) {
        new (&m_text) QELString(text);
        return;
    }
    m_u.d = 0;
    *this = fromText(type, text);
}

// A null pointer makes a null value of the given type, and nothing is parsed.
QELVariant::QELVariant(const char* text, tagQELVARIANT_TYPE type) : m_type(type), m_null(text == nullptr)
{
    if (isText()) {
        new (&m_text) QELString(text);
        return;
    }
    m_u.d = 0;
    if (text)
        *this = fromText(type, text);
}

QELVariant::QELVariant(const QELVariant& other) : m_type(other.m_type), m_null(other.m_null)
{
    if (isText())
        new (&m_text) QELString(other.m_text);
    else
        m_u = other.m_u;
}

QELVariant::QELVariant(QELVariant&& other) noexcept : m_type(other.m_type), m_null(other.m_null)
{
    if (isText())
        new (&m_text) QELString(std::move(other.m_text));
    else
        m_u = other.m_u;
}

QELVariant& QELVariant::operator=(const QELVariant& other)
{
    if (this == &other)
        return *this;
    // Two texts can assign string to string. In the other cases the old storage must go before the
    // new is set up, as only one of m_text and m_u is live at a time.
    if (isText() && other.isText()) {
        m_text = other.m_text;
    } else {
        dropStorage();
        if (other.isText())
            new (&m_text) QELString(other.m_text);
        else
            m_u = other.m_u;
    }
    // The type changes last: until here it still says which storage the object holds.
    m_type = other.m_type;
    m_null = other.m_null;
    return *this;
}

QELVariant& QELVariant::operator=(QELVariant&& other) noexcept
{
    if (this == &other)
        return *this;
    if (isText() && other.isText()) {
        m_text = std::move(other.m_text);
    } else {
        dropStorage();
        if (other.isText())
            new (&m_text) QELString(std::move(other.m_text));
        else
            m_u = other.m_u;
    }
    m_type = other.m_type;
    m_null = other.m_null;
    return *this;
}

const QELString& QELVariant::noText()
{
    static const QELString none;
    return none;
}

QELVariant QELVariant::date(int32_t julianDay)
{
    QELVariant v(QELV_QELDate);
    v.m_null = false;
    v.m_u.date = julianDay;
    return v;
}

QELVariant QELVariant::date(int year, int month, int day)
{
    return date(QELDate::julianDay(year, month, day));
}

QELVariant QELVariant::time(int32_t seconds)
{
    QELVariant v(QELV_QELTime);
    v.m_null = false;
    v.m_u.time = seconds;
    return v;
}

QELVariant QELVariant::systemTime(const tagQELSYSTEMTIME& st)
{
    QELVariant v(QELV_QELSystemTime);
    v.m_null = false;
    v.m_u.st = st;
    return v;
}

QELVariant::QELVariant(const QELDate& d) : QELVariant(date(d.julian())) {}

QELVariant::QELVariant(const QELTime& t) : QELVariant(time(static_cast<int32_t>(t.seconds()))) {}

QELVariant::QELVariant(const QELSystemTime& st) : QELVariant(QELV_QELSystemTime)
{
    if (st.isNull())
        return;
    const auto& f = st.data();
    *this = systemTime(tagQELSYSTEMTIME{f.year, f.month, f.dayOfWeek, f.day, f.hour, f.minute, f.second, f.milliseconds});
}

QELSystemTime QELVariant::asQELSystemTime() const
{
    tagQELSYSTEMTIME t = asSystemTime();
    QELSystemTime::Fields f;
    f.year = t.year;
    f.month = t.month;
    f.dayOfWeek = t.dayOfWeek;
    f.day = t.day;
    f.hour = t.hour;
    f.minute = t.minute;
    f.second = t.second;
    f.milliseconds = t.milliseconds;
    return QELSystemTime(f);
}

QELString QELVariant::logText(const tagQELVARIANT* x)
{
    if (!x)
        return "(null)";
    if (x->type == QELV_NONE || x->type > QELV_LAST)
        return "<Invalid Type: " + typeName(x->type) + ">";
    if (x->type == QELV_QELString || x->type == QELV_QELLinkAttribute || x->type == QELV_QELLinkVAttribute) {
        const tagQELSTRING* t = x->u.string;
        if (!t)
            return "(null)";
        QELString s;
        s << '[' << t->count << ',';
        // The declared count is printed apart from the text, which ends at its first NUL or at
        // count: a count of 5 over "abc" with a NUL after it gives [5,"abc"].
        if (t->count > 0 && t->text)
            s << '"' << std::string_view(t->text, ::strnlen(t->text, t->count)) << '"';
        else
            s << "(null)";
        s << ']';
        return s;
    }
    QELVariant v;
    v.fromXmitToTarget(x);
    return v.isNull() ? QELString("(null)") : v.asString();
}

void QELVariant::setNull()
{
    m_null = true;
    if (isText())
        m_text.clear();
    else
        m_u.d = 0;
}

QELString QELVariant::typeName(int type)
{
    // The position is the type code, so the order must follow the enumeration, and a new last type
    // needs an entry here. Codes outside the table come out as digits.
    static const char* const names[] = {
        nullptr,         "QELV_BYTE",    "QELV_SHORT",          "QELV_USHORT",           "QELV_LONG",
        "QELV_ULONG",    "QELV_FLOAT",   "QELV_DOUBLE",         "QELV_QELDate",          "QELV_QELString",
        "QELV_QELTime",  "QELV_QELLinkAttribute", "QELV_QELLinkVAttribute", "QELV_QELSystemTime"};
    if (type >= 1 && type <= QELV_LAST)
        return names[type];
    return QELString(std::to_string(type));
}

void QELVariant::fail(const char* fn, const char* to) const
{
    // The message reads, for example, cannot convert QELV_QELString "abc" to Long. asString can be
    // used for it because it does not call fail itself. This method does not return, so callers
    // need no return or break after it.
    QELString text;
    text << "cannot convert " << (m_null ? "null " : "") << typeName(m_type);
    if (!m_null && m_type != QELV_NONE)
        text << " \"" << asString() << "\"";
    text << " to " << to;
    throw QELVariantException(__FILE__, __LINE__, fn, text);
}

// ---- reading texts -------------------------------------------------------

static std::string_view trimmed(std::string_view s)
{
    // Only spaces and tabs are stripped; a line break stays and makes the parsers refuse the text.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

static bool parseInt(std::string_view s, int64_t& out)
{
    s = trimmed(s);
    // std::from_chars takes a minus sign but no plus, so the plus is removed here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: 12abc is refused, and so is 12.7, which numeric then tries
    // as a floating value. Numbers beyond 64 bits are refused too.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

static bool parseDouble(std::string_view s, double& out)
{
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Texts such as 1e3 pass, and so do inf and nan, which from_chars knows; numeric turns nan
    // away afterwards.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads up to `max` digits as a number; advances s.
static bool digits(std::string_view& s, int min, int max, int& out)
{
    int n = 0;
    out = 0;
    while (n < max && !s.empty() && s.front() >= '0' && s.front() <= '9') {
        out = out * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++n;
    }
    return n >= min;
}

static bool expect(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

// "%m/%d/%Y", then optionally " %H:%M:%S" and ".mmm". A text made of a time
// alone is accepted when timeAlone is set (the date fields stay 0).
static bool parseDateTime(std::string_view s, tagQELSYSTEMTIME& st, bool& hasDate, bool& hasTime, bool timeAlone)
{
    st = tagQELSYSTEMTIME{};
    hasDate = hasTime = false;
    s = trimmed(s);
    int a = 0, b = 0, c = 0;
    // The test for a leading time runs on a copy. For 12/31/2024 it reads 12, finds no colon, and
    // s still has its full text for the date branch.
    std::string_view probe = s;
    if (timeAlone && digits(probe, 1, 2, a) && expect(probe, ':')) {
        // time only
    } else {
        if (!digits(s, 1, 2, a) || !expect(s, '/') || !digits(s, 1, 2, b) || !expect(s, '/') ||
            !digits(s, 4, 4, c))
            return false;
        if (!QELDate::exists(c, a, b))
            return false;
        st.month = int16_t(a);
        st.day = int16_t(b);
        st.year = int16_t(c);
        // 01/01/2000 is Julian day 2451545, and (2451545 + 1) % 7 is 6, a Saturday.
        st.dayOfWeek = int16_t(weekdayOf(QELDate::julianDay(c, a, b)));
        hasDate = true;
        if (s.empty())
            return true;
        if (!expect(s, ' '))
            return false;
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
    }
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!digits(s, 1, 2, h) || !expect(s, ':') || !digits(s, 2, 2, m) || !expect(s, ':') || !digits(s, 2, 2, sec))
        return false;
    if (!s.empty()) {
        if (!expect(s, '.') || !digits(s, 1, 3, ms) || !s.empty())
            return false;
    }
    // digits limits only the number of digits, so 24:00:00 gets this far and is refused here, as
    // is a leap second 60.
    if (h > 23 || m > 59 || sec > 59)
        return false;
    st.hour = int16_t(h);
    st.minute = int16_t(m);
    st.second = int16_t(sec);
    st.milliseconds = int16_t(ms);
    hasTime = true;
    return true;
}

static bool localFields(int32_t seconds, std::tm& tm)
{
    time_t t = seconds;
    return localtime_r(&t, &tm) != nullptr;
}

static bool secondsFromLocal(const tagQELSYSTEMTIME& st, int32_t& out)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: June 2024 becomes 124 and 5. Milliseconds
    // have no place in it and are dropped.
    tm.tm_year = st.year - 1900;
    tm.tm_mon = st.month - 1;
    tm.tm_mday = st.day;
    tm.tm_hour = st.hour;
    tm.tm_min = st.minute;
    tm.tm_sec = st.second;
    // A negative flag leaves it to mktime to find out whether daylight saving time applies at that
    // moment.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    if (t == time_t(-1) && !(st.year == 1969 && st.month == 12 && st.day == 31))
        return false;
    // Times are held in 32 bits, which end in January 2038; later ones fail instead of wrapping
    // round.
    if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(t);
    return true;
}

QELVariant QELVariant::fromText(tagQELVARIANT_TYPE type, std::string_view text)
{
    QELVariant v(type);
    if (type == QELV_QELString || type == QELV_QELLinkAttribute || type == QELV_QELLinkVAttribute) {
        v.m_null = false;
        v.m_text = QELString(text);
        return v;
    }
    if (type == QELV_NONE || trimmed(text).empty())
        return v; // a blank text is a null value
    // The text is wrapped as a string value so that the conversion methods below do the reading,
    // by their own rules: 12.7 read as QELV_LONG gives 12, and abc throws. Being of a text type,
    // the wrapper does not come back to fromText.
    QELVariant src(QELString(text), QELV_QELString);
    switch (type) {
    case QELV_BYTE: return QELVariant(src.asByte());
    case QELV_SHORT: return QELVariant(src.asShort());
    case QELV_USHORT: return QELVariant(src.asUShort());
    case QELV_LONG: return QELVariant(src.asLong());
    case QELV_ULONG: return QELVariant(src.asULong());
    case QELV_FLOAT: return QELVariant(src.asFloat());
    case QELV_DOUBLE: return QELVariant(src.asDouble());
    case QELV_QELDate: return date(src.asDate());
    case QELV_QELTime: return time(src.asTime());
    case QELV_QELSystemTime: return systemTime(src.asSystemTime());
    default: break;
    }
    throw QELVariantException(__FILE__, __LINE__, "fromText", "unknown value type " + typeName(type));
}

// ---- conversions ---------------------------------------------------------

bool QELVariant::numeric(long double& out, bool& isIntegral) const
{
    // Common base of integral, asDouble and compare. Dates count as their day number and times as
    // their seconds; link texts and system times have no number and give false.
    if (m_null)
        return false;
    isIntegral = true;
    switch (m_type) {
    case QELV_BYTE: out = m_u.b; return true;
    case QELV_SHORT: out = m_u.s; return true;
    case QELV_USHORT: out = m_u.us; return true;
    case QELV_LONG: out = m_u.l; return true;
    case QELV_ULONG: out = m_u.ul; return true;
    // NaN is refused as not being a number; infinity passes, and the range check in integral
    // refuses it later.
    case QELV_FLOAT: out = m_u.f; isIntegral = false; return !std::isnan(m_u.f);
    case QELV_DOUBLE: out = m_u.d; isIntegral = false; return !std::isnan(m_u.d);
    case QELV_QELDate: out = m_u.date; return true;
    case QELV_QELTime: out = m_u.time; return true;
    case QELV_QELString: {
        int64_t i;
        // Tried as a whole number first, so that long digit strings do not go through a double.
        if (parseInt(m_text, i)) {
            out = static_cast<long double>(i);
            return true;
        }
        double d;
        if (parseDouble(m_text, d) && !std::isnan(d)) {
            out = d;
            isIntegral = false;
            return true;
        }
        return false;
    }
    default: return false;
    }
}

int64_t QELVariant::integral(const char* fn, int64_t lo, int64_t hi) const
{
    long double v;
    bool isIntegral;
    // fn + 2 skips the first two letters of the method name, so asLong is reported as a conversion
    // to Long. Callers must pass a name that begins with "as".
    if (!numeric(v, isIntegral))
        fail(fn, fn + 2);
    // The fraction is cut off before the range check, so asByte turns 255.9 into 255 and -0.5 into
    // 0, while 256 throws.
    v = std::trunc(v);
    if (v < static_cast<long double>(lo) || v > static_cast<long double>(hi))
        fail(fn, fn + 2);
    return static_cast<int64_t>(v);
}

uint8_t QELVariant::asByte() const { return static_cast<uint8_t>(integral("asByte", 0, UINT8_MAX)); }
int16_t QELVariant::asShort() const { return static_cast<int16_t>(integral("asShort", INT16_MIN, INT16_MAX)); }
uint16_t QELVariant::asUShort() const { return static_cast<uint16_t>(integral("asUShort", 0, UINT16_MAX)); }
int32_t QELVariant::asLong() const { return static_cast<int32_t>(integral("asLong", INT32_MIN, INT32_MAX)); }
uint32_t QELVariant::asULong() const { return static_cast<uint32_t>(integral("asULong", 0, UINT32_MAX)); }

double QELVariant::asDouble() const
{
    long double v;
    bool isIntegral;
    if (!numeric(v, isIntegral))
        fail("asDouble", "Double");
    return static_cast<double>(v);
}

float QELVariant::asFloat() const
{
    double d = asDouble();
    // A finite value too large for float, such as 1e39, throws; infinity is passed on as it is.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        fail("asFloat", "Float");
    return static_cast<float>(d);
}

int32_t QELVariant::asDate() const
{
    if (m_null)
        fail("asDate", "Date");
    switch (m_type) {
    case QELV_QELDate: return m_u.date;
    // The seconds become a calendar day in local time, so the same value can give another date in
    // another time zone.
    case QELV_QELTime: {
        std::tm tm;
        if (!localFields(m_u.time, tm))
            fail("asDate", "Date");
        return QELDate::julianDay(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    }
    case QELV_QELSystemTime:
        if (!QELDate::exists(m_u.st.year, m_u.st.month, m_u.st.day))
            fail("asDate", "Date");
        return QELDate::julianDay(m_u.st.year, m_u.st.month, m_u.st.day);
    case QELV_QELString: {
        tagQELSYSTEMTIME st;
        bool hasDate, hasTime;
        // A text with a time of day after the date is accepted and the time ignored; a time alone
        // is not accepted.
        if (parseDateTime(m_text, st, hasDate, hasTime, false) && hasDate)
            return QELDate::julianDay(st.year, st.month, st.day);
        fail("asDate", "Date");
    }
    // Floating values would get through integral, so they are refused by name before the default
    // case, which takes whole numbers as day numbers.
    case QELV_FLOAT:
    case QELV_DOUBLE: fail("asDate", "Date");
    default: return static_cast<int32_t>(integral("asDate", INT32_MIN, INT32_MAX));
    }
}

int32_t QELVariant::asTime() const
{
    if (m_null)
        fail("asTime", "Time");
    switch (m_type) {
    case QELV_QELTime: return m_u.time;
    case QELV_QELDate:
    case QELV_QELSystemTime:
    case QELV_QELString: {
        // All three go through calendar fields and then local time: a date becomes the second of
        // its local midnight, and a text with a time alone means that time today.
        tagQELSYSTEMTIME st = asSystemTime();
        int32_t t;
        if (!secondsFromLocal(st, t))
            fail("asTime", "Time");
        return t;
    }
    case QELV_FLOAT:
    case QELV_DOUBLE: fail("asTime", "Time");
    default: return static_cast<int32_t>(integral("asTime", INT32_MIN, INT32_MAX));
    }
}

static void setDate(tagQELSYSTEMTIME& st, const std::tm& tm)
{
    st.year = int16_t(tm.tm_year + 1900);
    st.month = int16_t(tm.tm_mon + 1);
    st.day = int16_t(tm.tm_mday);
    st.dayOfWeek = int16_t(tm.tm_wday);
}

tagQELSYSTEMTIME QELVariant::asSystemTime() const
{
    if (m_null)
        fail("asSystemTime", "SystemTime");
    tagQELSYSTEMTIME st{};
    switch (m_type) {
    case QELV_QELSystemTime: return m_u.st;
    case QELV_QELDate: {
        auto d = civilOf(m_u.date);
        // Day numbers reach years that a 16-bit field cannot hold.
        if (d.year < INT16_MIN || d.year > INT16_MAX)
            fail("asSystemTime", "SystemTime");
        st.year = int16_t(d.year);
        st.month = int16_t(d.month);
        st.day = int16_t(d.day);
        st.dayOfWeek = int16_t(weekdayOf(m_u.date));
        return st;
    }
    case QELV_QELTime: {
        std::tm tm;
        if (!localFields(m_u.time, tm))
            fail("asSystemTime", "SystemTime");
        setDate(st, tm);
        st.hour = int16_t(tm.tm_hour);
        st.minute = int16_t(tm.tm_min);
        st.second = int16_t(tm.tm_sec);
        return st;
    }
    case QELV_QELString: {
        bool hasDate, hasTime;
        if (!parseDateTime(m_text, st, hasDate, hasTime, true))
            fail("asSystemTime", "SystemTime");
        if (!hasDate) {
            // A time of day alone: today's date, local time.
            std::tm tm;
            time_t now = ::time(nullptr);
            localtime_r(&now, &tm);
            // setDate touches the date fields only, so the hour, minute and second just parsed
            // remain.
            setDate(st, tm);
        }
        return st;
    }
    // A plain number is refused here, though asDate takes a whole one as days and asTime as
    // seconds.
    default: fail("asSystemTime", "SystemTime");
    }
}

static void appendShortest(QELString& out, double v, bool single)
{
    char buf[64];
    // Without a precision std::to_chars writes the shortest text that reads back as the same
    // value. The float case needs its own call: 0.1f widened to a double would print
    // 0.10000000149011612.
    std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                    : std::to_chars(buf, buf + sizeof buf, v);
    out.append(std::string_view(buf, size_t(r.ptr - buf)));
}

QELString QELVariant::asString() const
{
    if (m_null)
        return QELString();
    char buf[64];
    switch (m_type) {
    case QELV_BYTE: return QELString(std::to_string(m_u.b));
    case QELV_SHORT: return QELString(std::to_string(m_u.s));
    case QELV_USHORT: return QELString(std::to_string(m_u.us));
    case QELV_LONG: return QELString(std::to_string(m_u.l));
    case QELV_ULONG: return QELString(std::to_string(m_u.ul));
    case QELV_FLOAT: {
        QELString s;
        appendShortest(s, m_u.f, true);
        return s;
    }
    case QELV_DOUBLE: {
        QELString s;
        appendShortest(s, m_u.d, false);
        return s;
    }
    case QELV_QELDate: {
        auto d = civilOf(m_u.date);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
        return QELString(buf);
    }
    case QELV_QELTime: {
        std::tm tm;
        // Only the local time of day is written, so the date is lost: asTime on this text would
        // put the time on today's date.
        if (!localFields(m_u.time, tm))
            return QELString();
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        return QELString(buf);
    }
    case QELV_QELSystemTime:
        // Milliseconds are not written, so a system time that goes through text comes back with 0
        // there.
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m_u.st.month, m_u.st.day, m_u.st.year,
                      m_u.st.hour, m_u.st.minute, m_u.st.second);
        return QELString(buf);
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: return m_text;
    default: return QELString();
    }
}

void QELVariant::changeType(tagQELVARIANT_TYPE type)
{
    if (type == m_type)
        return;
    // A null value has nothing to convert, so it takes the new type and stays null. Changing to
    // QELV_NONE discards the value.
    if (m_null || type == QELV_NONE) {
        retype(type);
        setNull();
        return;
    }
    // Each conversion is finished before the assignment, so when one throws, the old value and
    // type are still there. A blank text throws here for a number or date, unlike in fromText,
    // where it gives a null value.
    switch (type) {
    case QELV_BYTE: *this = QELVariant(asByte()); break;
    case QELV_SHORT: *this = QELVariant(asShort()); break;
    case QELV_USHORT: *this = QELVariant(asUShort()); break;
    case QELV_LONG: *this = QELVariant(asLong()); break;
    case QELV_ULONG: *this = QELVariant(asULong()); break;
    case QELV_FLOAT: *this = QELVariant(asFloat()); break;
    case QELV_DOUBLE: *this = QELVariant(asDouble()); break;
    case QELV_QELDate: *this = date(asDate()); break;
    case QELV_QELTime: *this = time(asTime()); break;
    case QELV_QELSystemTime: *this = systemTime(asSystemTime()); break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: *this = QELVariant(asString(), type); break;
    default:
        throw QELVariantException(__FILE__, __LINE__, "changeType", "unknown value type " + typeName(type));
    }
}

int QELVariant::compare(const QELVariant& o) const
{
    if (m_null || o.m_null) {
        if (m_null && o.m_null)
            return m_type == o.m_type ? 0 : (m_type < o.m_type ? -1 : 1);
        return m_null ? -1 : 1;
    }
    // The numeric codes run on up to the date; the time needs a test of its own because the string
    // code lies between them.
    bool na = m_type >= QELV_BYTE && m_type <= QELV_QELDate;
    na = na || m_type == QELV_QELTime;
    bool nb = o.m_type >= QELV_BYTE && o.m_type <= QELV_QELDate;
    nb = nb || o.m_type == QELV_QELTime;
    if (na && nb) {
        long double a, b;
        bool ia, ib;
        numeric(a, ia);
        o.numeric(b, ib);
        // The types do not matter here: a QELV_SHORT 5 and a QELV_DOUBLE 5.0 give 0, though
        // operator== calls them different.
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    if (isText() && o.isText()) {
        int c = m_text.compare(o.m_text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (m_type == QELV_QELSystemTime && o.m_type == QELV_QELSystemTime)
        return QELXmit::compare(m_u.st, o.m_u.st);
    // Unlike kinds are not converted to each other: the QELV_LONG 20 sorts before the text 3
    // because its type code is lower.
    return m_type < o.m_type ? -1 : (m_type > o.m_type ? 1 : 0);
}

bool operator==(const QELVariant& a, const QELVariant& b)
{
    // Stricter than compare, since the types must match; two nulls of one type are equal.
    if (a.m_type != b.m_type || a.m_null != b.m_null)
        return false;
    if (a.m_null)
        return true;
    switch (a.m_type) {
    case QELV_BYTE: return a.m_u.b == b.m_u.b;
    case QELV_SHORT: return a.m_u.s == b.m_u.s;
    case QELV_USHORT: return a.m_u.us == b.m_u.us;
    case QELV_LONG: return a.m_u.l == b.m_u.l;
    case QELV_ULONG: return a.m_u.ul == b.m_u.ul;
    case QELV_FLOAT: return a.m_u.f == b.m_u.f;
    case QELV_DOUBLE: return a.m_u.d == b.m_u.d;
    case QELV_QELDate: return a.m_u.date == b.m_u.date;
    case QELV_QELTime: return a.m_u.time == b.m_u.time;
    case QELV_QELSystemTime:
        // The weekday is a stored field, so two times that differ in it alone are unequal.
        return QELXmit::compare(a.m_u.st, b.m_u.st) == 0 && a.m_u.st.dayOfWeek == b.m_u.st.dayOfWeek;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: return a.m_text == b.m_text;
    default: return true;
    }
}

// ---- transmit form -------------------------------------------------------

bool QELVariant::fromXmitToTarget(const tagQELVARIANT* x)
{
    // An unknown type code answers false before anything is changed. The rest is read into a local
    // value and moved in at the end, so this one is not left half filled.
    if (!x || x->type > QELV_LAST)
        return false;
    QELVariant v(x->type);
    v.m_null = false;
    switch (x->type) {
    case QELV_NONE: v.m_null = true; break;
    case QELV_BYTE: v.m_u.b = x->u.byteVal; break;
    case QELV_SHORT: v.m_u.s = x->u.shortVal; break;
    case QELV_USHORT: v.m_u.us = x->u.ushortVal; break;
    case QELV_LONG: v.m_u.l = x->u.longVal; break;
    case QELV_ULONG: v.m_u.ul = x->u.ulongVal; break;
    case QELV_FLOAT: v.m_u.f = x->u.floatVal; break;
    case QELV_DOUBLE: v.m_u.d = x->u.doubleVal; break;
    case QELV_QELDate:
    case QELV_QELTime:
        // Dates and times share the int32_t pointer of the record; a missing pointer is how the
        // record says null.
        if (x->u.date)
            v.m_u.date = *x->u.date;
        else
            v.m_null = true;
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: {
        const tagQELSTRING* s = x->u.string;
        // An empty text arrives as a null value, not as an empty one. Otherwise strnlen stops at
        // the first NUL and does not read beyond count.
        if (!s || s->count == 0 || !s->text)
            v.m_null = true;
        else
            v.m_text.assign(s->text, ::strnlen(s->text, s->count));
        break;
    }
    case QELV_QELSystemTime:
        if (x->u.systemTime)
            v.m_u.st = *x->u.systemTime;
        else
            v.m_null = true;
        break;
    }
    *this = std::move(v);
    return true;
}

bool QELVariant::fromTargetToXmit(tagQELVARIANT* x) const
{
    if (!x)
        return false;
    // Pointers left in the record are overwritten, not freed, so it must not own any on entry. The
    // zeroed pointers mark null for dates, times, texts and system times; a null number is sent as
    // 0 and is read back as 0.
    std::memset(x, 0, sizeof *x);
    x->type = m_type;
    if (m_null)
        return true;
    switch (m_type) {
    case QELV_BYTE: x->u.byteVal = m_u.b; break;
    case QELV_SHORT: x->u.shortVal = m_u.s; break;
    case QELV_USHORT: x->u.ushortVal = m_u.us; break;
    case QELV_LONG: x->u.longVal = m_u.l; break;
    case QELV_ULONG: x->u.ulongVal = m_u.ul; break;
    case QELV_FLOAT: x->u.floatVal = m_u.f; break;
    case QELV_DOUBLE: x->u.doubleVal = m_u.d; break;
    case QELV_QELDate:
    case QELV_QELTime:
        // The allocation belongs to the record from here on, and the record's holder gives it back
        // through freeXmit.
        x->u.date = QELXmit::alloc<int32_t>();
        *x->u.date = m_u.date;
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: x->u.string = QELXmit::newString(m_text.c_str(), m_text.size()); break;
    case QELV_QELSystemTime:
        x->u.systemTime = QELXmit::alloc<tagQELSYSTEMTIME>();
        *x->u.systemTime = m_u.st;
        break;
    default: break;
    }
    return true;
}

void QELVariant::freeXmit(tagQELVARIANT* x)
{
    if (x)
        QELXmit::clear(*x);
}
