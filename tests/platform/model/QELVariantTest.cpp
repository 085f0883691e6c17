/*
 * Exercises a typed value that may be null: its text form, conversions, comparison, assignment,
 * and the transmit structs that carry it alone or as a field with an id. Many tests run a table of
 * cases through one loop, so a failure message names the case. The transmit tests follow one path:
 * fill a struct from a value, read it into a second value that starts out different, compare, then
 * free the struct. The last test is about locking only and passes by finishing: a write to a field
 * and a notice on another thread must not block each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "QELAttributeContainer.h"
#include "QELVariant.h"
#include "QELVField.h"
#include "QELVFieldV.h"

namespace {

class QELVariantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Times are shown in local time: pin the zone.
        setenv("TZ", "UTC", 1);
        // setenv alone only changes the environment; tzset makes the C library take the new zone
        // over. Without it kTime could show as another hour than 13.
        tzset();
    }
};

// Takes the parts in reading order, while the struct has the day of week between month and day.
// The weekday stays 0 unless given; it is not worked out from the date.
tagQELSYSTEMTIME st(int y, int mo, int d, int h, int mi, int s, int ms = 0, int dow = 0)
{
    return tagQELSYSTEMTIME{int16_t(y), int16_t(mo), int16_t(dow), int16_t(d),
                            int16_t(h), int16_t(mi), int16_t(s),   int16_t(ms)};
}

// 14 Dec 2026 13:45:30 UTC
constexpr int32_t kTime = 1797255930;

} // namespace

TEST_F(QELVariantTest, TextFormOfEveryTypeAndOfNulls)
{
    // The cases sit at the edges of their types. 0.1f has to be written with float precision,
    // since widened to double it would read 0.10000000149. A null value has an empty text but
    // still reports its type.
    struct Case {
        QELVariant v;
        tagQELVARIANT_TYPE type;
        const char* text;
    } cases[] = {
        {QELVariant(), QELV_NONE, ""},
        {QELVariant(uint8_t(255)), QELV_BYTE, "255"},
        {QELVariant(int16_t(-32768)), QELV_SHORT, "-32768"},
        {QELVariant(uint16_t(65535)), QELV_USHORT, "65535"},
        {QELVariant(int32_t(-2147483647 - 1)), QELV_LONG, "-2147483648"},
        {QELVariant(uint32_t(4294967295u)), QELV_ULONG, "4294967295"},
        {QELVariant(0.1f), QELV_FLOAT, "0.1"},
        {QELVariant(2.5e-300), QELV_DOUBLE, "2.5e-300"},
        {QELVariant::date(2026, 5, 3), QELV_QELDate, "05/03/2026"},
        {QELVariant("Grüße"), QELV_QELString, "Grüße"},
        {QELVariant::time(kTime), QELV_QELTime, "13:45:30"},
        {QELVariant("LOB-17", QELV_QELLinkAttribute), QELV_QELLinkAttribute, "LOB-17"},
        {QELVariant("LOBL", QELV_QELLinkVAttribute), QELV_QELLinkVAttribute, "LOBL"},
        {QELVariant::systemTime(st(2026, 12, 14, 9, 5, 7, 250)), QELV_QELSystemTime, "12/14/2026 09:05:07"},
        {QELVariant(QELV_QELDate), QELV_QELDate, ""},
        {QELVariant(QELV_LONG), QELV_LONG, ""},
        {QELVariant(static_cast<const char*>(nullptr)), QELV_QELString, ""},
        {QELVariant(""), QELV_QELString, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type) << c.text;
        EXPECT_EQ(c.v.asString(), c.text) << QELVariant::typeName(c.type);
    }
    // A null text and an empty one both print as "", so only isNull and the comparison can tell
    // them apart.
    EXPECT_TRUE(QELVariant(static_cast<const char*>(nullptr)).isNull());
    EXPECT_FALSE(QELVariant("").isNull());
    EXPECT_NE(QELVariant(""), QELVariant(static_cast<const char*>(nullptr)));
}

TEST_F(QELVariantTest, TypeNames)
{
    EXPECT_EQ(QELVariant::typeName(1), "QELV_BYTE");
    EXPECT_EQ(QELVariant::typeName(12), "QELV_QELLinkVAttribute");
    EXPECT_EQ(QELVariant::typeName(13), "QELV_QELSystemTime");
    // Code 0 is QELV_NONE, yet it comes back as digits just like the unknown 99.
    EXPECT_EQ(QELVariant::typeName(0), "0");
    EXPECT_EQ(QELVariant::typeName(99), "99");
}

TEST_F(QELVariantTest, NumberConversionsWithinRange)
{
    struct Case {
        const char* name;
        QELVariant v;
        // Returning double lets one table hold conversions to several target types. Nothing is
        // lost by it, as a double holds each 32-bit integer exactly.
        std::function<double(const QELVariant&)> conv;
        double expected;
    } cases[] = {
        {"ushort->byte", QELVariant(uint16_t(200)), [](auto& v) { return v.asByte(); }, 200},
        {"long->short", QELVariant(int32_t(-300)), [](auto& v) { return v.asShort(); }, -300},
        {"ulong->long", QELVariant(uint32_t(2147483647u)), [](auto& v) { return v.asLong(); }, 2147483647},
        {"double->long truncates", QELVariant(-2.9), [](auto& v) { return v.asLong(); }, -2},
        {"text->ulong", QELVariant(" 4000000000 "), [](auto& v) { return v.asULong(); }, 4000000000.0},
        {"text->double", QELVariant("1.5e3"), [](auto& v) { return v.asDouble(); }, 1500},
        {"text->short with plus", QELVariant("+12"), [](auto& v) { return v.asShort(); }, 12},
        {"byte->float", QELVariant(uint8_t(7)), [](auto& v) { return v.asFloat(); }, 7},
        {"date->long is the day number", QELVariant::date(1970, 1, 1), [](auto& v) { return v.asLong(); },
         2440588},
        {"time->ulong is the seconds", QELVariant::time(kTime), [](auto& v) { return v.asULong(); }, kTime},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.conv(c.v), c.expected) << c.name;
}

TEST_F(QELVariantTest, FailedConversionsThrow)
{
    // The numbers lie outside the target's range, such as 256 for a byte that ends at 255, or
    // 40000 for a short that ends at 32767. Null and empty values must throw too, rather than
    // quietly become 0.
    struct Case {
        const char* name;
        QELVariant v;
        std::function<void(const QELVariant&)> conv;
    } cases[] = {
        {"byte overflow", QELVariant(int32_t(256)), [](auto& v) { v.asByte(); }},
        {"negative to ulong", QELVariant(int32_t(-1)), [](auto& v) { v.asULong(); }},
        {"short overflow", QELVariant(uint16_t(40000)), [](auto& v) { v.asShort(); }},
        {"long overflow from double", QELVariant(3e9), [](auto& v) { v.asLong(); }},
        {"NaN", QELVariant(std::nan("")), [](auto& v) { v.asDouble(); }},
        {"float overflow", QELVariant(1e300), [](auto& v) { v.asFloat(); }},
        {"text not a number", QELVariant("12abc"), [](auto& v) { v.asLong(); }},
        {"empty text", QELVariant(""), [](auto& v) { v.asLong(); }},
        {"null number", QELVariant(QELV_LONG), [](auto& v) { v.asLong(); }},
        {"null date", QELVariant(QELV_QELDate), [](auto& v) { v.asDate(); }},
        {"none", QELVariant(), [](auto& v) { v.asDouble(); }},
        {"system time to number", QELVariant::systemTime(st(2026, 1, 1, 0, 0, 0)), [](auto& v) { v.asLong(); }},
        {"link text to number", QELVariant("x", QELV_QELLinkAttribute), [](auto& v) { v.asLong(); }},
        {"bad date text", QELVariant("13/01/2026"), [](auto& v) { v.asDate(); }},
        {"Feb 30", QELVariant("02/30/2026"), [](auto& v) { v.asDate(); }},
        {"bad time text", QELVariant("25:00:00"), [](auto& v) { v.asSystemTime(); }},
        {"double to date", QELVariant(1.5), [](auto& v) { v.asDate(); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.conv(c.v), QELVariantException) << c.name;
}

TEST_F(QELVariantTest, ExceptionTextNamesValueAndTarget)
{
    // Caught by hand because the text of the exception is checked, not just its type. FAIL covers
    // the case that nothing is thrown: 300 does not fit a byte.
    try {
        QELVariant(int32_t(300)).asByte();
        FAIL();
    } catch (const QELVariantException& e) {
        EXPECT_EQ(e.lastText(), "cannot convert QELV_LONG \"300\" to Byte");
    }
}

TEST_F(QELVariantTest, DatesTimesAndTextsConvertBothWays)
{
    QELVariant d = QELVariant::fromText(QELV_QELDate, "12/14/2026");
    EXPECT_EQ(d.asString(), "12/14/2026");
    tagQELSYSTEMTIME s = d.asSystemTime();
    EXPECT_EQ(s.year, 2026);
    EXPECT_EQ(s.month, 12);
    EXPECT_EQ(s.day, 14);
    // The parsed text holds no weekday, so this one has to be computed from the date.
    EXPECT_EQ(s.dayOfWeek, 1); // a Monday
    EXPECT_EQ(s.hour, 0);

    QELVariant t = QELVariant::fromText(QELV_QELTime, "12/14/2026 13:45:30");
    EXPECT_EQ(t.asTime(), kTime);
    // Taking the date of a time drops the 13:45:30 and leaves the same day that the plain date
    // text gave.
    EXPECT_EQ(t.asDate(), d.asDate());
    EXPECT_EQ(QELVariant::time(kTime).asSystemTime().hour, 13);

    QELVariant sys = QELVariant::fromText(QELV_QELSystemTime, "12/14/2026 13:45:30.125");
    EXPECT_EQ(sys.asSystemTime().milliseconds, 125);
    // A time counts whole seconds, so the 125 milliseconds are dropped and the result equals
    // kTime.
    EXPECT_EQ(sys.asTime(), kTime);

    // A blank text is a null value of the type; texts stay texts, even empty.
    EXPECT_TRUE(QELVariant::fromText(QELV_LONG, "  ").isNull());
    EXPECT_EQ(QELVariant::fromText(QELV_LONG, "  ").type(), QELV_LONG);
    EXPECT_FALSE(QELVariant::fromText(QELV_QELString, "").isNull());
    // 70000 is beyond 65535, the largest unsigned short; reading from text applies the range check
    // of the target type.
    EXPECT_THROW(QELVariant::fromText(QELV_USHORT, "70000"), QELVariantException);
}

TEST_F(QELVariantTest, ChangeTypeKeepsNullnessAndConverts)
{
    // The value goes from text "42" to the byte 42 and on to a link text, which must be "42"
    // again.
    QELVariant v("42");
    v.changeType(QELV_BYTE);
    EXPECT_EQ(v.type(), QELV_BYTE);
    EXPECT_EQ(v.asByte(), 42);
    v.changeType(QELV_QELLinkAttribute);
    EXPECT_EQ(v.text(), "42");
    QELVariant n(QELV_LONG);
    // A null value has nothing to convert, so only its type changes. Asking the same null for its
    // date would throw.
    n.changeType(QELV_QELDate);
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.type(), QELV_QELDate);
    QELVariant bad("x");
    EXPECT_THROW(bad.changeType(QELV_DOUBLE), QELVariantException);
    // The failed change must leave the value whole: still a text, not a double without a valid
    // number.
    EXPECT_EQ(bad.type(), QELV_QELString);
}

// A value holds either a text or a number: assigning, copying and moving
// between the kinds must leave the target with exactly the source's value,
// and the source of a copy untouched.
TEST_F(QELVariantTest, AssignmentBetweenTextsAndNumbersKeepsTheValue)
{
    const std::string longText(100, 'x');  // beyond any in-place text
    // One value of each kind of storage: none, numbers, a system time, short and long texts, a
    // link text and two nulls. The loops below pair each with each, itself included, which makes
    // 81 assignments from nine values.
    const std::vector<QELVariant> values = {
        QELVariant(),
        QELVariant(int32_t(-7)),
        QELVariant(2.5),
        QELVariant::systemTime(st(2026, 12, 14, 13, 45, 30, 500, 1)),
        QELVariant("short"),
        QELVariant(QELString(longText)),
        QELVariant("GENC/STCR-1", QELV_QELLinkAttribute),
        QELVariant(QELV_QELString),
        QELVariant(QELV_DOUBLE),
    };
    for (size_t from = 0; from < values.size(); ++from)
        for (size_t to = 0; to < values.size(); ++to) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            const QELVariant& source = values[from];
            // The target starts with a value of its own, so the assignment has to replace old
            // content, for example release a long text before a number takes its place.
            QELVariant copied = values[to];
            copied = source;
            EXPECT_EQ(copied, source);
            // text() is compared as well as the value, to catch a leftover text in a target that
            // now holds a number or a null.
            EXPECT_EQ(copied.text(), source.text());
            EXPECT_EQ(copied.asString(), source.asString());
            QELVariant moved = values[to];
            // The move is made from a spare copy, because a moved-from value may be changed and
            // the table is still needed for later pairs.
            QELVariant spare = source;
            moved = std::move(spare);
            EXPECT_EQ(moved, source);
            EXPECT_EQ(moved.text(), source.text());
            QELVariant made(source);
            EXPECT_EQ(made, source);
            QELVariant taken{QELVariant(source)};
            EXPECT_EQ(taken, source);
        }
    QELVariant self{QELString(longText)};
    // Assigning through a reference to the same object: code that dropped the old text before
    // copying the new one would lose the 100 characters here.
    const QELVariant& alias = self;
    self = alias;
    EXPECT_EQ(self.text(), longText);
    // A number has no text; a text made null keeps its type and loses its text.
    EXPECT_EQ(QELVariant(int32_t(5)).text(), "");
    QELVariant t("words");
    t.setNull();
    EXPECT_TRUE(t.isNull());
    EXPECT_EQ(t.type(), QELV_QELString);
    EXPECT_EQ(t.text(), "");
    // A null text turned into a number and back.
    QELVariant n(QELV_QELString);
    n.changeType(QELV_LONG);
    EXPECT_EQ(n.type(), QELV_LONG);
    n.changeType(QELV_QELLinkVAttribute);
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.text(), "");
}

TEST_F(QELVariantTest, EqualityAndOrder)
{
    EXPECT_EQ(QELVariant(int32_t(5)), QELVariant(int32_t(5)));
    // Equality asks for the same type as well as the same number, whereas compare goes by the
    // number alone. So a compare result of 0 does not mean that == holds.
    EXPECT_NE(QELVariant(int32_t(5)), QELVariant(uint32_t(5))); // different types
    EXPECT_EQ(QELVariant(QELV_LONG), QELVariant(QELV_LONG));
    EXPECT_NE(QELVariant(QELV_LONG), QELVariant(int32_t(0)));
    EXPECT_EQ(QELVariant(int32_t(5)).compare(QELVariant(5.0)), 0); // across number types
    EXPECT_LT(QELVariant(QELV_LONG).compare(QELVariant(int32_t(-100))), 0); // null first
    // 'B' is 0x42 and 'a' is 0x61, so byte order puts "B" first where a dictionary would not.
    EXPECT_LT(QELVariant("B").compare(QELVariant("a")), 0);                 // bytes
    // Neither 32-bit type can hold both sides. As signed, 4000000000 would wrap to -294967296 and
    // sort below -1; as unsigned, -1 would become 4294967295 and sort above it.
    EXPECT_GT(QELVariant(uint32_t(4000000000u)).compare(QELVariant(int32_t(-1))), 0);
    EXPECT_LT(QELVariant::systemTime(st(2026, 1, 1, 0, 0, 0)).compare(QELVariant::systemTime(st(2026, 1, 1, 0, 0, 1))), 0);
}

TEST_F(QELVariantTest, TransmitRoundTripOfEveryType)
{
    // Covers the type codes 0 to 13, and for several types a null beside a real value. Empty texts
    // are listed apart from null ones because the difference has to survive the trip.
    const QELVariant values[] = {
        QELVariant(),
        QELVariant(uint8_t(200)),
        QELVariant(int16_t(-2)),
        QELVariant(uint16_t(40000)),
        QELVariant(int32_t(-7)),
        QELVariant(uint32_t(4000000000u)),
        QELVariant(1.25f),
        QELVariant(-1e100),
        QELVariant::date(2026, 2, 28),
        QELVariant("text with ümlaut"),
        QELVariant(""),
        QELVariant::time(kTime),
        QELVariant("ref", QELV_QELLinkAttribute),
        QELVariant("", QELV_QELLinkVAttribute),
        QELVariant::systemTime(st(1999, 12, 31, 23, 59, 59, 999, 5)),
        QELVariant(QELV_QELDate),
        QELVariant(QELV_QELString),
        QELVariant(QELV_QELTime),
        QELVariant(QELV_QELLinkAttribute),
        QELVariant(QELV_QELSystemTime),
    };
    for (const auto& v : values) {
        // Left uninitialised on purpose of the check: fromTargetToXmit has to set what the reader
        // uses, even for a null value.
        tagQELVARIANT x;
        ASSERT_TRUE(v.fromTargetToXmit(&x));
        EXPECT_EQ(x.type, v.type());
        // Starts as 99 so that a read which reports success but stores nothing fails the
        // comparison.
        QELVariant back(int32_t(99));
        ASSERT_TRUE(back.fromXmitToTarget(&x)) << v.asString();
        EXPECT_EQ(back, v) << QELVariant::typeName(v.type()) << " " << v.asString();
        QELVariant::freeXmit(&x);
        // freeXmit also resets the type, so the struct reads as holding no value afterwards.
        EXPECT_EQ(x.type, QELV_NONE);
    }
}

TEST_F(QELVariantTest, TransmitFormOfTextsCountsTheTerminatingZero)
{
    // This struct is filled by the value and so ends with freeXmit. The one further down points at
    // local arrays and must not be given to it.
    tagQELVARIANT x;
    QELVariant("abc").fromTargetToXmit(&x);
    ASSERT_NE(x.u.string, nullptr);
    EXPECT_EQ(x.u.string->count, 4u);
    EXPECT_STREQ(x.u.string->text, "abc");
    QELVariant::freeXmit(&x);

    // Null pointer and count 0 are both null texts; a count that does not
    // include a terminating zero is read up to the count only.
    char raw[] = {'x', 'y', 'z'};
    tagQELSTRING counted{0, raw};
    tagQELVARIANT in{};
    in.type = QELV_QELString;
    in.u.string = &counted;
    QELVariant v;
    ASSERT_TRUE(v.fromXmitToTarget(&in));
    EXPECT_TRUE(v.isNull());
    // raw has no terminating zero. With a count of 2 the reader must stop after "xy" and not go
    // looking for the end of the text.
    counted.count = 2;
    ASSERT_TRUE(v.fromXmitToTarget(&in));
    EXPECT_EQ(v.text(), "xy");
    in.u.string = nullptr;
    ASSERT_TRUE(v.fromXmitToTarget(&in));
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.type(), QELV_QELString);
}

TEST_F(QELVariantTest, TransmitRefusesUnknownTypeAndKeepsValue)
{
    tagQELVARIANT x{};
    // 14 is the first code after QELV_QELSystemTime, which is 13.
    x.type = static_cast<tagQELVARIANT_TYPE>(14);
    QELVariant v(int32_t(3));
    EXPECT_FALSE(v.fromXmitToTarget(&x));
    EXPECT_EQ(v, QELVariant(int32_t(3)));
    EXPECT_FALSE(v.fromXmitToTarget(nullptr));
}

TEST_F(QELVariantTest, FieldsRoundTripWithIdsAndNullValues)
{
    QELVFieldV fields;
    fields.emplace_back(10, QELVariant("name"));
    fields.emplace_back(11, QELVariant(int32_t(-5)));
    fields.emplace_back(12, QELVariant(QELV_QELDate));
    fields.emplace_back(0xFFFFFFFEu, QELVariant(""));

    tagQELVFIELDV x{};
    ASSERT_TRUE(fields.fromTargetToXmit(&x));
    ASSERT_EQ(x.count, 4u);
    // The transmitted id is signed: 0xFFFFFFFE is 4294967294, which comes out as -2. The
    // comparison of ids below shows that it turns back into the same unsigned number.
    EXPECT_EQ(x.fields[3].attrID, -2);
    QELVFieldV back;
    ASSERT_TRUE(back.fromXmitToTarget(&x));
    ASSERT_EQ(back.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(back[i].id(), fields[i].id());
        EXPECT_EQ(back[i].value(), fields[i].value());
    }
    // find gives a pointer to the field with that id, or null if there is none, so callers have to
    // test it before use.
    EXPECT_EQ(back.find(11)->asLong(), -5);
    EXPECT_EQ(back.find(99), nullptr);
    QELVFieldV::freeXmit(&x);
    EXPECT_EQ(x.count, 0u);

    // A field without a value pointer is a field with no value.
    tagQELVFIELD bare{7, nullptr};
    // Starts with another id and a real value, to show that reading replaces the id and clears the
    // value.
    QELVField f(1, QELVariant(int32_t(1)));
    ASSERT_TRUE(f.fromXmitToTarget(&bare));
    EXPECT_EQ(f.id(), 7u);
    EXPECT_TRUE(f.isNull());

    // An empty vector and an inconsistent one.
    tagQELVFIELDV empty{0, nullptr};
    ASSERT_TRUE(back.fromXmitToTarget(&empty));
    EXPECT_TRUE(back.empty());
    tagQELVFIELDV broken{3, nullptr};
    // The empty vector has just cleared back, so it is filled again. Its four fields must still be
    // there after the refusal of a struct that claims three fields but points to none.
    back = fields;
    EXPECT_FALSE(back.fromXmitToTarget(&broken));
    EXPECT_EQ(back.size(), 4u);
}

TEST_F(QELVariantTest, LogTextOfTransmittedValues)
{
    // Sends a value through its transmit form and takes the log text from there. The text is built
    // before the struct is freed, since it reads the struct's contents.
    auto text = [](const QELVariant& v) {
        tagQELVARIANT x;
        v.fromTargetToXmit(&x);
        QELString s = QELVariant::logText(&x);
        QELVariant::freeXmit(&x);
        return s;
    };
    EXPECT_EQ(QELVariant::logText(nullptr), "(null)");
    EXPECT_EQ(text(QELVariant(int16_t(-7))), "-7");
    EXPECT_EQ(text(QELVariant(uint32_t(4000000000u))), "4000000000");
    EXPECT_EQ(text(QELVariant::date(2026, 12, 14)), "12/14/2026");
    EXPECT_EQ(text(QELVariant::time(kTime)), "13:45:30");
    // The number in front is the transmitted count, which includes the terminating zero: three
    // letters give 4.
    EXPECT_EQ(text(QELVariant("abc")), "[4,\"abc\"]");
    EXPECT_EQ(text(QELVariant("x", QELV_QELLinkAttribute)), "[2,\"x\"]");
    EXPECT_EQ(text(QELVariant(QELV_QELDate)), "(null)");
    EXPECT_EQ(text(QELVariant(QELV_QELString)), "(null)");
    // A string struct that is present but has count 0 and no characters is logged with its count,
    // unlike a null value, which is logged as plain "(null)".
    tagQELSTRING empty{0, nullptr};
    tagQELVARIANT x{};
    x.type = QELV_QELString;
    x.u.string = &empty;
    EXPECT_EQ(QELVariant::logText(&x), "[0,(null)]");
    x.type = QELV_NONE;
    EXPECT_EQ(QELVariant::logText(&x), "<Invalid Type: 0>");
    x.type = static_cast<tagQELVARIANT_TYPE>(20);
    EXPECT_EQ(QELVariant::logText(&x), "<Invalid Type: 20>");
}

TEST_F(QELVariantTest, UtilityDatesAndTimesConvertBothWays)
{
    QELVariant d{QELDate(2026, 12, 14)};
    EXPECT_EQ(d.type(), QELV_QELDate);
    EXPECT_EQ(d.asString(), QELDate(2026, 12, 14).asString());
    EXPECT_EQ(d.asQELDate().julian(), QELDate(2026, 12, 14).julian());
    // The braces matter: with round brackets this line would declare a function named t instead of
    // a variable.
    QELVariant t{QELTime(int64_t(kTime))};
    EXPECT_EQ(t.asQELTime().seconds(), kTime);
    EXPECT_EQ(t.asString(), QELTime(int64_t(kTime)).asFormattedString("%H:%M:%S"));
    QELVariant s{QELSystemTime(2026, 12, 14, 13, 45, 30, 125)};
    EXPECT_EQ(s.asQELSystemTime().milliseconds(), 125);
    // The right side is built without the 125 milliseconds, so this also shows that the text form
    // leaves them out.
    EXPECT_EQ(s.asString(), QELSystemTime(2026, 12, 14, 13, 45, 30).asString());
    // A default-made QELSystemTime stands for no time, and so becomes a null value.
    EXPECT_TRUE(QELVariant{QELSystemTime()}.isNull());
}

namespace {
// A container whose fields are guarded by an application's lock, as a
// client object's are; its fields' writes are sent on by a callback that
// takes that lock.
class AppLockedContainer : public QELAttributeContainer {
public:
    std::recursive_mutex* fieldsMutex() const override { return &m_app; }
    // Recursive, because the notice thread already holds it when it changes the field, and work on
    // the field may lock it again. Mutable, because the const fieldsMutex hands it out for
    // locking.
    mutable std::recursive_mutex m_app;
};

// The callback is a plain function and cannot capture the container, so it finds the lock here. It
// must be set before the callback is added.
std::recursive_mutex* g_appLock = nullptr;
// Sends nothing; taking the lock is the part of a real callback that matters here.
void SendsTheWrite(unsigned long, void*, QELCallbackObj*) { std::lock_guard<std::recursive_mutex> lock(*g_appLock); }
} // namespace

TEST(QELVFieldLocks, AWriteAndANoticeOnTheSameFieldDoNotWaitOnEachOther)
{
    // The operator's thread writes the field while a notice, holding the
    // application's lock, puts the server's value in without the write
    // callback (taking it off and back). Each order of the two locks must be
    // the same on both threads.
    AppLockedContainer c;
    auto* field = new QELVField(7, QELVariant(int32_t(0)));
    c.insertAttribute(field);
    g_appLock = &c.m_app;
    field->addCallback(QELVariant::updateCallback, &SendsTheWrite, 0);
    constexpr int kRounds = 20000;
    // The two threads are run from a future because join has no time limit, while waiting on a
    // future has one.
    auto both = std::async(std::launch::async, [&] {
        std::thread writer([&] {
            for (int i = 0; i < kRounds; ++i)
                *field = QELVariant(int32_t(i));
        });
        std::thread notice([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Held over all three steps, so the callback is back in place before another
                // holder of this lock can go on.
                std::lock_guard<std::recursive_mutex> lock(c.m_app);
                // With the callback still on, assigning the server's value would be reported as if
                // it were the operator's write.
                field->removeCallback(QELVariant::updateCallback, &SendsTheWrite, 0);
                *field = QELVariant(int32_t(-i));
                field->addCallback(QELVariant::updateCallback, &SendsTheWrite, 0);
            }
        });
        writer.join();
        notice.join();
    });
    if (both.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        // The threads cannot be got back: report and end the run.
        std::fprintf(stderr, "a field's write and a notice wait on each other\n");
        // Returning from the test would hang as well: the destructor of a future made by
        // std::async waits for its task, which is stuck in join. _Exit ends the process without
        // running destructors.
        std::_Exit(1);
    }
}
