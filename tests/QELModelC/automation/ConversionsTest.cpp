// Values between the model and automation: transmitted values, VARIANTs,
// database columns, indexes, meta-database ids and wide texts.
#include <cmath>
#include <sstream>

#include "AutomationFixture.h"
#include "ClassRegistry.h"
#include "CvtAutomation.h"
#include "ILOBObjX.h"
#include "QELTime.h"
#include "VariantTime.h"

using namespace automation_test;

namespace {

// Adds nothing to the common fixture; TEST_F needs a class, and this one gives the conversion
// tests a suite of their own.
class ConversionsTest : public AutomationFixture {};

// The transmitted value belongs to the caller, who gives it back with QELVariant::freeXmit. It
// starts zeroed, so a field that fromTargetToXmit leaves alone still has a defined value.
tagQELVARIANT xmit(const QELVariant& v)
{
    tagQELVARIANT x{};
    v.fromTargetToXmit(&x);
    return x;
}

TEST_F(ConversionsTest, TransmittedValuesBecomeVariantsOfTheirAutomationTypes)
{
    tagQELSYSTEMTIME noon{2024, 1, 1, 1, 12, 0, 0, 250};
    const QELTime afternoon(QELDate(2024, 5, 6), 14, 30, 15);
    // Unsigned values land in the signed type of the same width: 40000 - 65536 = -25536 and
    // 4000000000 - 4294967296 = -294967296. A null text and a null date part ways here, the first
    // becoming an empty VT_BSTR and the second VT_EMPTY.
    const struct Case {
        QELVariant value;
        VARTYPE vt;
        std::string text;
    } cases[] = {
        {QELVariant(uint8_t(200)), VT_UI1, "200"},
        {QELVariant(uint16_t(40000)), VT_I2, "-25536"},  // unsigned values keep their bits
        {QELVariant(uint32_t(4000000000u)), VT_I4, "-294967296"},
        {QELVariant(int16_t(-3)), VT_I2, "-3"},
        {QELVariant(1.5f), VT_R4, "1.5"},
        {QELVariant(0.25), VT_R8, "0.25"},
        {QELVariant::date(2024, 1, 1), VT_DATE, "01/01/2024"},
        {QELVariant("abc"), VT_BSTR, "abc"},
        {QELVariant(tagQELVARIANT_TYPE(QELV_QELString)), VT_BSTR, ""},  // a null text is the empty text
        {QELVariant("GENC-1", QELV_QELLinkAttribute), VT_BSTR, "GENC-1"},
        {QELVariant(afternoon), VT_DATE, "14:30:15"},  // the time of day alone
        {QELVariant::systemTime(noon), VT_DATE, "01/01/2024 12:00:00"},
        {QELVariant(tagQELVARIANT_TYPE(QELV_QELDate)), VT_EMPTY, ""},  // a null date is no value
        {QELVariant(), VT_EMPTY, ""},
    };
    for (const Case& c : cases) {
        tagQELVARIANT x = xmit(c.value);
        ComVariant v;
        // The conversion returns a plain VARIANT that the caller owns. Assigned to the VARIANT
        // base of an empty ComVariant, it is cleared by the destructor without having been copied.
        static_cast<VARIANT&>(v) = CvtXmitToVariant(&x);
        // Freed before the VARIANT is looked at, so the checks below also show that a text in it
        // does not point into the transmitted value.
        QELVariant::freeXmit(&x);
        EXPECT_EQ(v.vt, c.vt) << c.value.asString();
        if (c.vt != VT_EMPTY) {
            EXPECT_EQ(asText(v), c.text) << c.value.asString();
        }
    }
    // The time of day is the fraction alone.
    tagQELVARIANT t = xmit(QELVariant(afternoon));
    VARIANT v = CvtXmitToVariant(&t);
    QELVariant::freeXmit(&t);
    // A DATE counts days: 14:30:15 is 52215 of 86400 seconds, about 0.60434. The day, 6 May 2024,
    // would have added a whole part.
    EXPECT_DOUBLE_EQ(v.date, (14 * 3600 + 30 * 60 + 15) / 86400.0);
    ComVariant model;
    static_cast<VARIANT&>(model) = CvtQELVariantToVariant(QELVariant(int32_t(17)));
    EXPECT_EQ(model.lVal, 17);
}

TEST_F(ConversionsTest, VariantsBecomeTransmittedValues)
{
    // A by-reference VARIANT owns nothing and only points at this local, which therefore has to
    // outlive the case table.
    LONG referenced = 77;
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &referenced;
    ComVariant inner = ComVariant::Ansi("inner");
    TestDispatch object;
    object.onInvoke = TestDispatch::DefaultValue(ComVariant::Ansi("abc"));
    ComVariant cy, i8, boolOne = ComVariant::Bool(true), ui2, ui4;
    cy.vt = VT_CY;
    i8.vt = VT_I8;
    boolOne.boolVal = 1;  // not VARIANT_TRUE
    ui2.vt = VT_UI2;
    ui2.uiVal = 65535;
    ui4.vt = VT_UI4;
    ui4.ulVal = 4000000000u;
    ComVariant nullObject;
    nullObject.vt = VT_DISPATCH;
    // VARIANT_TRUE is -1, and only that value becomes 1; a Boolean holding 1 becomes 0. References
    // and objects are followed to the value behind them. A DATE of 45292.5 is noon of 1 January
    // 2024, counted in days from 30 December 1899. Currency, 64-bit integers, a null object and an
    // empty VARIANT all end as QELV_NONE.
    const struct Case {
        ComVariant in;
        tagQELVARIANT_TYPE type;
        std::string text;
    } cases[] = {
        {ComVariant::Bool(true), QELV_SHORT, "1"},
        {boolOne, QELV_SHORT, "0"},
        {byRef, QELV_LONG, "77"},
        {ComVariant::RefTo(&inner), QELV_QELString, "inner"},
        {ComVariant::Dispatch(&object), QELV_QELString, "abc"},
        {nullObject, QELV_NONE, ""},
        {ComVariant::Date(45292.5), QELV_QELSystemTime, "01/01/2024 12:00:00"},
        {ComVariant::Short(-2), QELV_SHORT, "-2"},
        {ui2, QELV_USHORT, "65535"},
        {ui4, QELV_ULONG, "4000000000"},
        {ComVariant::Double(2.5), QELV_DOUBLE, "2.5"},
        {cy, QELV_NONE, ""},
        {i8, QELV_NONE, ""},
        {ComVariant(), QELV_NONE, ""},
    };
    for (const Case& c : cases) {
        tagQELVARIANT x = CvtVariantToXmit(&c.in);
        QELVariant v;
        // QELV_NONE carries nothing to read back, so v stays as it was built and its empty text is
        // what the table expects.
        if (x.type != QELV_NONE) {
            ASSERT_TRUE(v.fromXmitToTarget(&x));
        }
        EXPECT_EQ(x.type, c.type) << asText(c.in);
        EXPECT_EQ(v.asString(), c.text) << asText(c.in);
        QELVariant::freeXmit(&x);
    }
    EXPECT_EQ(object.refs, 2u) << "the conversions keep no reference (the case table holds one)";
}

TEST_F(ConversionsTest, IndexesAndMetaDatabaseIds)
{
    SHORT small = 4;
    VARIANT smallRef;
    VariantInit(&smallRef);
    smallRef.vt = VT_BYREF | VT_I2;
    smallRef.piVal = &small;
    // By-reference VARIANTs that lead back to themselves, directly or through another.
    VARIANT self = ComVariant::RefTo(nullptr).detach(), one = self, other = self;
    // The circles are closed on plain VARIANTs; the copies in the table point into them. Following
    // the references would not come to an end, so the conversion has to stop by itself and answer
    // -1.
    self.pvarVal = &self;
    one.pvarVal = &other;
    other.pvarVal = &one;
    VARIANT hugeFloat;
    VariantInit(&hugeFloat);
    hugeFloat.vt = VT_R4;
    // Below the smallest LONG, -2147483648. Converting such a float to an integer is undefined in
    // C++, so the range has to be checked before the cast.
    hugeFloat.fltVal = -3e9f;
    // Fractions are cut towards zero: 2.9 gives 2, -0.5 gives 0, and 2147483647.9 still fits as
    // the largest LONG. Texts and Booleans are no positions and give -1. A negative LONG passes
    // unchanged, so a caller has to refuse all negative results and not just -1.
    const struct Index {
        ComVariant in;
        LONG out;
    } indexes[] = {
        {ComVariant::Double(2.9), 2}, {ComVariant::Double(-0.5), 0}, {ComVariant::Ansi("1"), -1},
        {ComVariant::Bool(true), -1}, {smallRef, 4},                  {ComVariant::Long(-3), -3},
        {self, -1},                   {one, -1},
        // Numbers no position holds.
        {ComVariant::Double(1e12), -1}, {ComVariant::Double(std::nan("")), -1}, {hugeFloat, -1},
        {ComVariant::Double(2147483647.9), 2147483647},
    };
    for (const Index& c : indexes)
        EXPECT_EQ(CvtVariantToIndex(&c.in), c.out) << asText(c.in);

    TestDispatch byName;
    byName.onInvoke = TestDispatch::DefaultValue(ComVariant::Ansi("Severity"));
    ComVariant ui1;
    ui1.vt = VT_UI1;
    ui1.bVal = 7;
    ComVariant unknown;
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &byName;
    // The ComVariant releases punkVal when it is destroyed; this reference is the one it gives
    // back.
    byName.AddRef();
    // Names count as written, upper and lower case included. A short integer is an id here while a
    // byte is not, and an object stands for its default property whether it is held as IDispatch
    // or as IUnknown.
    const struct Enumeration {
        ComVariant key;
        LONG id;
    } enumerations[] = {
        {ComVariant::Ansi("Severity"), kSeverity}, {ComVariant::Ansi("severity"), -1},
        {ComVariant::Short(kSeverity), kSeverity}, {ui1, -1},
        {ComVariant::Dispatch(&byName), kSeverity}, {unknown, kSeverity},
    };
    for (const Enumeration& c : enumerations) {
        ComVariant copy(c.key);
        EXPECT_EQ(CvtVariantToEnumerationID(nullptr, &copy), c.id) << asText(c.key);
    }
    ComBSTR mvss = ComBSTR::FromAnsi("MVSS");
    ComVariant state = ComVariant::Ansi("State"), applid = ComVariant::Ansi("applid"), number = ComVariant::Long(99);
    // A name is looked up within the class passed along: "applid" belongs to another class than
    // MVSS and gives -1.
    EXPECT_EQ(CvtVariantToAttrID(nullptr, mvss, &state), static_cast<LONG>(kState));
    EXPECT_EQ(CvtVariantToAttrID(nullptr, mvss, &applid), -1);
    EXPECT_EQ(CvtVariantToAttrID(nullptr, mvss, &number), 99);  // a number is not checked
}

TEST_F(ConversionsTest, DatabaseColumnsByTheirSqlTypes)
{
    auto column = [](int32_t type) { return QELDBColumn(type, "c", 0, 0); };
    QELDBColumn text = column(39), date = column(61), dateTime = column(111), byte = column(48);
    // The first word carries the day and the second the time of day. With the time zero the text
    // is the date alone, with the day zero it is the time alone.
    std::array<int32_t, 2> words{QELDate(2024, 1, 1).julian(), 0};
    dateTime.set(words);
    words = {0, static_cast<int32_t>(QELTime(QELDate(2024, 1, 1), 6, 0, 0).seconds())};
    date.set(words);
    byte.set<uint8_t>(250);
    const struct Case {
        const QELDBColumn* column;
        VARTYPE vt;
        std::string text;
    } cases[] = {
        {&text, VT_BSTR, ""},  // a null text is the empty text
        {&dateTime, VT_DATE, "01/01/2024"},
        {&date, VT_DATE, "06:00:00"},
        {&byte, VT_I2, "250"},
    };
    for (const Case& c : cases) {
        ComVariant v;
        static_cast<VARIANT&>(v) = CvtQELDBColumnToVariant(c.column);
        EXPECT_EQ(v.vt, c.vt) << c.column->type();
        EXPECT_EQ(asText(v), c.text) << c.column->type();
    }
    // Unlike the null date of a QELVariant, which becomes VT_EMPTY, a null date column stays a
    // VT_DATE, with the value 0.
    QELDBColumn nullDate = column(61);
    VARIANT zero = CvtQELDBColumnToVariant(&nullDate);
    EXPECT_EQ(zero.vt, VT_DATE);
    EXPECT_EQ(zero.date, 0.0);

    // Back into columns: what fits is stored in the column's layout.
    struct Back {
        QELVariant value;
        int32_t type;
        int stored;
        std::string text;
    } back[] = {
        {QELVariant(int32_t(5)), 56, 1, "5"},
        {QELVariant("abc"), 39, 1, "abc"},
        {QELVariant::date(2024, 1, 1), 61, 1, "01/01/2024"},
        {QELVariant("abc"), 56, 0, ""},
        {QELVariant(int32_t(5)), 61, 0, ""},
        {QELVariant(int32_t(5)), 45, 0, ""},
    };
    for (const Back& b : back) {
        // Each case starts from a fresh column, so isNull after a refusal shows that nothing was
        // stored. A text is not converted for a number column, nor a number for a date column.
        QELDBColumn c = column(b.type);
        tagQELVARIANT x = xmit(b.value);
        EXPECT_EQ(CvtXmitToQELDBColumn(&x, &c), b.stored) << b.value.asString() << " into " << b.type;
        QELVariant::freeXmit(&x);
        if (b.stored) {
            ComVariant v;
            static_cast<VARIANT&>(v) = CvtQELDBColumnToVariant(&c);
            EXPECT_EQ(asText(v), b.text);
        } else {
            EXPECT_TRUE(c.isNull());
        }
    }
}

TEST_F(ConversionsTest, WideTextsOrderByTheirBytesInMemory)
{
    // The result is exactly -1, 0 or 1, and a text that is the beginning of another comes before
    // it.
    EXPECT_EQ(WideStrCmp(u"ab", u"abc"), -1);
    EXPECT_EQ(WideStrCmp(u"abc", u"ab"), 1);
    EXPECT_EQ(WideStrCmp(u"abc", u"abc"), 0);
    // By value 0x0100 is the greater, so this is not the order of the code points. A table
    // searched with this comparison has to be sorted by it as well.
    EXPECT_EQ(WideStrCmp(u"\u0100", u"\u00FF"), -1);  // low byte first: 0x00 before 0xFF
    EXPECT_EQ(WideStrICmp(u"ABC", u"abc"), 0);
    EXPECT_EQ(WideStrLen(u"four"), 4u);
    // The result is UTF-8, in which the one character U+00F6 takes the two bytes C3 B6. It comes
    // from the COM task allocator and must go back through CoTaskMemFree.
    char* narrow = CvtBSTRToAnsi(u"K\u00F6ln");
    EXPECT_STREQ(narrow, "K\xC3\xB6ln");
    CoTaskMemFree(narrow);
    // Null stays null in both directions and does not turn into an empty text.
    EXPECT_EQ(CvtBSTRToAnsi(nullptr), nullptr);
    EXPECT_EQ(CvtAnsiToBSTR(nullptr), nullptr);

    std::ostringstream os;
    // The number after the id shows that writing the id in hexadecimal leaves the stream in
    // decimal; otherwise 255 would come out as ff.
    os << ILOBObjX::iid << ' ' << 255;
    EXPECT_EQ(os.str(), "41f72141-ff96-11d0-87f100aa003db8b6 255");
}

}  // namespace
