// Texts, VARIANTs and their conversions, dates, arrays and GUIDs.
#include <cmath>

#include "AutomationTestSupport.h"
#include "Guid.h"
#include "SafeArray.h"
#include "VariantTime.h"

using namespace automation_test;

namespace {

// Checks the value types that Automation calls carry: strings, VARIANTs, dates, arrays and GUIDs.
// Each test works with the API functions directly and needs no registry or server. Ownership is
// made visible through the reference count of a CountedObject, which starts at one and must return
// to one when the copies are gone. Conversions and dates run from tables whose rows pair an input
// with its result, and outputs are often preset so that an untouched value can be told from a
// written one.
TEST(Bstr, CarriesUtf16WithItsLengthAndConvertsToAndFromUtf8)
{
    ComBSTR text = ComBSTR::FromAnsi("K\xC3\xB6ln \xF0\x9F\x98\x80");  // "Köln" and an emoji
    EXPECT_EQ(text.length(), 7u);                                      // the emoji is a surrogate pair
    // The byte length counts two bytes for each UTF-16 unit: 7 * 2 = 14.
    EXPECT_EQ(SysStringByteLen(text), 14u);
    // "Köln " fills units 0 to 4, so unit 5 is the first half of the pair.
    EXPECT_EQ(text.view()[5], char16_t(0xD83D));
    EXPECT_EQ(text.ansi(), "K\xC3\xB6ln \xF0\x9F\x98\x80");

    // Zeros inside are kept; null is the empty text.
    const char16_t withZero[] = {u'a', 0, u'b'};
    ComBSTR inner(std::u16string_view(withZero, 3));
    EXPECT_EQ(inner.length(), 3u);
    // The length is given explicitly because a std::string built from the literal alone would end
    // at the zero.
    EXPECT_EQ(inner.ansi(), std::string("a\0b", 3));
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(BstrToAnsi(nullptr), "");
    EXPECT_EQ(AnsiToBstr(static_cast<const char*>(nullptr)), nullptr);

    // Malformed input becomes U+FFFD instead of being read past its end.
    struct Case {
        // Each rejected byte gives one U+FFFD. The rows hold a lead byte with nothing after it, a
        // stray continuation byte, an overlong form, an encoded surrogate and a code point above
        // U+10FFFF. The valid letters around a bad byte survive.
        std::string in;
        std::u16string out;
    } cases[] = {{"\xC3", u"\uFFFD"},          {"a\x80z", u"a\uFFFDz"}, {"\xC0\xAF", u"\uFFFD\uFFFD"},
                 {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}};
    for (const Case& c : cases)
        EXPECT_EQ(AnsiToWide(c.in), c.out) << c.in;
    // A low surrogate without its high half has no UTF-8 form. The three bytes expected after the
    // x are U+FFFD itself.
    const char16_t lone[] = {u'x', 0xDC00, 0};
    EXPECT_EQ(WideToAnsi(lone), "x\xEF\xBF\xBD");
}

TEST(Variant, CopyAndClearOwnTextsReferencesAndArrays)
{
    CountedObject object;
    {
        // The object counts one for itself and one for a; the copy b makes it three.
        ComVariant a = ComVariant::Dispatch(&object);
        EXPECT_EQ(object.refs, 2u);
        ComVariant b(a);
        EXPECT_EQ(object.refs, 3u);
        ComVariant ref = ComVariant::RefTo(&a);
        ComVariant viaRef;
        // Follows the reference and copies what it points to, so a fourth reference is taken.
        ASSERT_EQ(VariantCopyInd(&viaRef, &ref), S_OK);
        EXPECT_EQ(viaRef.vt, VT_DISPATCH);
        EXPECT_EQ(object.refs, 4u);
        ComVariant refCopy;
        ASSERT_EQ(VariantCopy(&refCopy, &ref), S_OK);  // a reference is copied as the reference
        EXPECT_EQ(refCopy.vt, VT_BYREF | VT_VARIANT);
        EXPECT_EQ(object.refs, 4u);
    }
    // Leaving the block destroys the four variants. Only three held a reference, and those are
    // given back.
    EXPECT_EQ(object.refs, 1u);

    ComVariant text = ComVariant::Ansi("abc");
    ComVariant copy(text);
    // Each variant frees its own string, so a copy that shared the pointer would free it twice.
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(BstrToAnsi(copy.bstrVal), "abc");

    ComVariant array;
    array.vt = VT_ARRAY | VT_BSTR;
    array.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    // With lower bound 0 and two elements, index 1 is the last; element 0 stays unset.
    LONG i = 1;
    ComBSTR element = ComBSTR::FromAnsi("second");
    // The array stores its own copy, and element still frees its string.
    ASSERT_EQ(SafeArrayPutElement(array.parray, &i, element.get()), S_OK);
    ComVariant arrayCopy(array);
    EXPECT_NE(arrayCopy.parray, array.parray);
    BSTR read = nullptr;
    ASSERT_EQ(SafeArrayGetElement(arrayCopy.parray, &i, &read), S_OK);
    EXPECT_EQ(BstrToAnsi(read), "second");
    // Reading an element hands out a fresh copy, which the caller has to free.
    SysFreeString(read);

    // A plain VARIANT, so that no destructor runs on the invalid type set below.
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

struct Conversion {
    ComVariant from;
    VARTYPE to;
    HRESULT hr;
    ComVariant expected;  // compared as text through VT_BSTR, when hr is S_OK
};

// Gives both sides of a comparison the same text form. The type is lost on the way, since a VT_UI1
// of 255 and a VT_I4 of 255 both read "255", so callers check vt separately. A value without a
// text form gives a marker instead of the empty text that VT_EMPTY produces.
std::string asText(const VARIANT& v)
{
    ComVariant t;
    if (v.vt == VT_BSTR)
        return BstrToAnsi(v.bstrVal);
    if (FAILED(VariantChangeType(&t, &v, 0, VT_BSTR)))
        return "<no text>";
    return BstrToAnsi(t.bstrVal);
}

TEST(Variant, ChangeTypeConvertsLikeAutomation)
{
    auto L = ComVariant::Long;
    auto D = ComVariant::Double;
    auto T = ComVariant::Ansi;
    ComVariant empty, null;
    // Null is not the same as empty: empty converts to 0 or to the empty text, while null refuses
    // to convert.
    null.vt = VT_NULL;
    ComVariant boolTrue = ComVariant::Bool(true);
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 40000 lies above the
    // 16-bit maximum of 32767, and -1 lies below the range of an unsigned byte. True is -1 as a
    // number because VARIANT_TRUE has all bits set. In a date the fraction is the time of day, so
    // 45292.5 is noon.
    const Conversion cases[] = {
        {D(2.5), VT_I4, S_OK, L(2)},            // half to even
        {D(3.5), VT_I4, S_OK, L(4)},
        {D(-2.5), VT_I2, S_OK, L(-2)},
        {L(40000), VT_I2, DISP_E_OVERFLOW, {}},
        {L(-1), VT_UI1, DISP_E_OVERFLOW, {}},
        {L(255), VT_UI1, S_OK, L(255)},
        {T(" 42 "), VT_I4, S_OK, L(42)},
        {T("1e3"), VT_R8, S_OK, D(1000)},
        {T("abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {T(""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {T("True"), VT_BOOL, S_OK, boolTrue},
        {boolTrue, VT_I4, S_OK, L(-1)},
        {boolTrue, VT_BSTR, S_OK, T("-1")},
        {L(7), VT_BOOL, S_OK, boolTrue},
        {D(0.1), VT_BSTR, S_OK, T("0.1")},
        {L(-12), VT_BSTR, S_OK, T("-12")},
        {empty, VT_I4, S_OK, L(0)},
        {empty, VT_BSTR, S_OK, T("")},
        {null, VT_I4, DISP_E_TYPEMISMATCH, {}},
        {null, VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {L(1), VT_NULL, DISP_E_TYPEMISMATCH, {}},
        {ComVariant::Date(45292.5), VT_BSTR, S_OK, T("01/01/2024 12:00:00")},
        {T("01/01/2024"), VT_DATE, S_OK, ComVariant::Date(45292)},
        {T("2024-01-01T06:00:00"), VT_DATE, S_OK, ComVariant::Date(45292.25)},
        {T("13/40/2024"), VT_DATE, DISP_E_TYPEMISMATCH, {}},
        {L(5), VT_VARIANT, DISP_E_BADVARTYPE, {}},
    };
    for (const Conversion& c : cases) {
        // Holds a value beforehand, so the check for VT_EMPTY after a failure shows that the
        // destination was really cleared.
        ComVariant out = ComVariant::Long(99);
        HRESULT hr = VariantChangeType(&out, &c.from, 0, c.to);
        EXPECT_EQ(hr, c.hr) << asText(c.from) << " to " << c.to;
        if (hr == S_OK && c.hr == S_OK) {
            EXPECT_EQ(out.vt, c.to) << asText(c.from);
            EXPECT_EQ(asText(out), asText(c.expected)) << asText(c.from) << " to " << c.to;
        } else if (FAILED(hr)) {
            EXPECT_EQ(out.vt, VT_EMPTY) << "a failed conversion leaves the destination empty";
        }
    }
    ComVariant alpha;
    // The same value gave "-1" in the table above; the flag alone makes it a word.
    ASSERT_EQ(VariantChangeType(&alpha, &boolTrue, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(asText(alpha), "True");
}

TEST(Variant, ChangeTypeReadsThroughReferencesAndObjectsAndWorksInPlace)
{
    LONG number = 17;
    // Only points at number and owns nothing, so it needs no clearing but must not outlive that
    // variable.
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &number;
    ComVariant text;
    ASSERT_EQ(VariantChangeType(&text, &byRef, 0, VT_BSTR), S_OK);
    EXPECT_EQ(asText(text), "17");

    CountedObject object;
    object.value = ComVariant::Ansi("12");
    ComVariant holder = ComVariant::Dispatch(&object);
    ComVariant n;
    // Two conversions in one: the object's default property yields the text "12", which then
    // becomes the number 12.
    ASSERT_EQ(VariantChangeType(&n, &holder, 0, VT_I4), S_OK);
    EXPECT_EQ(n.lVal, 12);
    ASSERT_EQ(object.calls.size(), 1u);
    EXPECT_EQ(object.calls[0].id, DISPID_VALUE);
    EXPECT_EQ(object.calls[0].flags, DISPATCH_PROPERTYGET);
    // The flag forbids reading the default property, and an object pointer by itself has no
    // numeric value.
    EXPECT_EQ(VariantChangeType(&n, &holder, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
    object.failure = E_ACCESSDENIED;
    // The object's own error is passed on and not replaced by a type mismatch.
    EXPECT_EQ(VariantChangeType(&n, &holder, 0, VT_I4), E_ACCESSDENIED);

    // In place: on success the old contents go; on failure they stay.
    ComVariant v = ComVariant::Ansi("5");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 5);
    ComVariant w = ComVariant::Ansi("five");
    EXPECT_EQ(VariantChangeType(&w, &w, 0, VT_I2), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(asText(w), "five");

    // An unknown interface converts to a dispatch interface when it has one.
    ComVariant unknown;
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &object;
    // Storing the raw pointer takes no reference, yet the variant releases one when it is
    // destroyed, so it is added by hand.
    object.AddRef();
    ComVariant disp;
    ASSERT_EQ(VariantChangeType(&disp, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(disp.pdispVal, static_cast<IDispatch*>(&object));
}

TEST(VariantTime, DatesCountFromTheEndOf1899)
{
    // Day 0 is 30 December 1899, and weekday 0 is Sunday. For negative dates the fraction still
    // counts forward within the day: -1.25 is day -1, 29 December, at 06:00. Days 60 and 61 are 28
    // February and 1 March because 1900 was not a leap year.
    struct Case {
        DATE date;
        WORD y, mo, d, h, mi, s, weekday;
    } cases[] = {
        {0.0, 1899, 12, 30, 0, 0, 0, 6},     {2.0, 1900, 1, 1, 0, 0, 0, 1},
        {-1.25, 1899, 12, 29, 6, 0, 0, 5},   {45292.75, 2024, 1, 1, 18, 0, 0, 1},
        {60.0, 1900, 2, 28, 0, 0, 0, 3},     {61.0, 1900, 3, 1, 0, 0, 0, 4},
        {2958465.0, 9999, 12, 31, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SYSTEMTIME st{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &st)) << c.date;
        EXPECT_EQ((std::vector<WORD>{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wDayOfWeek}),
                  (std::vector<WORD>{c.y, c.mo, c.d, c.h, c.mi, c.s, c.weekday}))
            << c.date;
        DATE back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&st, &back));
        EXPECT_DOUBLE_EQ(back, c.date);
    }
    SYSTEMTIME st{};
    // Beyond 2958465, the last day of 9999 in the table above.
    EXPECT_FALSE(VariantTimeToSystemTime(3e6, &st));
    EXPECT_FALSE(VariantTimeToSystemTime(NAN, &st));
    // The third field is the weekday, so the 30 is the day of the month.
    SYSTEMTIME feb30{2024, 2, 0, 30, 0, 0, 0, 0};
    DATE untouched = 7;
    EXPECT_FALSE(SystemTimeToVariantTime(&feb30, &untouched));
    EXPECT_EQ(untouched, 7);
    // Rounded to the second, carrying into the next day.
    ASSERT_TRUE(VariantTimeToSystemTime(1.0 - 0.1 / 86400, &st));
    // A tenth of a second before day 1 rounds up to midnight on 31 December; cutting the fraction
    // off would leave 30 December at 23:59:59.
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(st.wHour, 0);
    // A value on day 0 is written as a time alone, without its date.
    EXPECT_EQ(VariantTimeToText(0.5), "12:00:00");
}

TEST(SafeArray, IndexesEveryDimensionFromItsOwnLowerBound)
{
    SAFEARRAYBOUND bounds[] = {{3, 1}, {2, -1}};  // first index 1..3, second -1..0
    SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SafeArrayGetDim(a), 2u);
    LONG lb = 0, ub = 0;
    // Dimensions are numbered from 1, so 2 asks for the second and 3 does not exist.
    ASSERT_EQ(SafeArrayGetLBound(a, 2, &lb), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(a, 2, &ub), S_OK);
    EXPECT_EQ(lb, -1);
    EXPECT_EQ(ub, 0);
    EXPECT_EQ(SafeArrayGetLBound(a, 3, &lb), DISP_E_BADINDEX);
    for (LONG j = -1; j <= 0; ++j)
        for (LONG i = 1; i <= 3; ++i) {
            LONG at[] = {i, j};
            // Each cell's value tells its indexes: (1, -1) gives 9 and (3, 0) gives 30, which
            // makes the memory order readable below.
            LONG value = i * 10 + j;
            ASSERT_EQ(SafeArrayPutElement(a, at, &value), S_OK);
        }
    void* data = nullptr;
    // Access locks the array. Destroying it is refused until the matching unaccess.
    ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
    // The first index varies fastest.
    const auto* cells = static_cast<const LONG*>(data);
    EXPECT_EQ((std::vector<LONG>(cells, cells + 6)), (std::vector<LONG>{9, 19, 29, 10, 20, 30}));
    EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(a), S_OK);
    LONG outside[] = {4, 0};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(a, outside, &value), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(a), S_OK);
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
}

TEST(SafeArray, ElementsOfVariantsAndObjectsAreOwned)
{
    CountedObject object;
    // Two elements starting at index 5, so the valid indexes are 5 and 6.
    SAFEARRAY* a = SafeArrayCreateVector(VT_VARIANT, 5, 2);
    ASSERT_NE(a, nullptr);
    LONG i = 6;
    ComVariant held = ComVariant::Dispatch(&object);
    ASSERT_EQ(SafeArrayPutElement(a, &i, &held), S_OK);
    // One reference for the object itself, one in held and one in the array's copy. Reading the
    // element and copying the array add one each below.
    EXPECT_EQ(object.refs, 3u);
    ComVariant read;
    ASSERT_EQ(SafeArrayGetElement(a, &i, &read), S_OK);
    EXPECT_EQ(object.refs, 4u);
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(a, &copy), S_OK);
    EXPECT_EQ(object.refs, 5u);
    VARTYPE vt = 0;
    ASSERT_EQ(SafeArrayGetVartype(copy, &vt), S_OK);
    EXPECT_EQ(vt, VT_VARIANT);
    SafeArrayDestroy(copy);
    SafeArrayDestroy(a);
    read.clear();
    held.clear();
    EXPECT_EQ(object.refs, 1u);

    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    LONG zero = 0;
    // For an array of interfaces the pointer itself is passed, not the address of a variable that
    // holds it, as was done for the other element types.
    ASSERT_EQ(SafeArrayPutElement(objects, &zero, static_cast<IDispatch*>(&object)), S_OK);
    EXPECT_EQ(object.refs, 2u);
    SafeArrayDestroy(objects);
    EXPECT_EQ(object.refs, 1u);
}

TEST(Guid, TextFormsReadAndWrite)
{
    constexpr GUID g = MakeGuid("8ef9e690-0b3b-11d4-a957-0010a4e557a2");
    EXPECT_EQ(GuidToText(g), "{8EF9E690-0B3B-11D4-A957-0010A4E557A2}");
    GUID back{};
    ASSERT_TRUE(GuidFromText("{8ef9e690-0b3b-11d4-A957-0010A4E557A2}", back));
    EXPECT_EQ(back, g);
    // The rows lack the braces, are a digit short, have a plus for a dash, hold a letter that is
    // not hexadecimal, or have no text.
    for (const char* bad : {"8EF9E690-0B3B-11D4-A957-0010A4E557A2", "{8EF9E690-0B3B-11D4-A957-0010A4E557A}",
                            "{8EF9E690+0B3B-11D4-A957-0010A4E557A2}", "{8EF9E690-0B3B-11D4-A957-0010A4E557AZ}", ""}) {
        // Preset to a valid GUID, which a failed read must leave alone.
        GUID same = g;
        EXPECT_FALSE(GuidFromText(bad, same)) << bad;
        EXPECT_EQ(same, g);
    }
    OLECHAR text[39];
    EXPECT_EQ(StringFromGUID2(g, text, 39), 39);
    // The text takes 38 characters plus the terminator, so 38 units are one too few. The buffer
    // keeps the earlier result, which the next conversion reads.
    EXPECT_EQ(StringFromGUID2(g, text, 38), 0);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(text, &clsid), S_OK);
    EXPECT_EQ(clsid, g);
    EXPECT_EQ(CLSIDFromString(u"{nonsense}", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
