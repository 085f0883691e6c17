// Collections of VARIANTs, the attribute cache of a model object's wrapper
// and named values.
#include "AutomationFixture.h"
#include "CAttrCollectionX.h"
#include "CCollectionX.h"
#include "CLOBAttrX.h"
#include "CLOBObjX.h"
#include "CNamedValueX.h"
#include "IEnumVARIANT.h"
#include "ILOBObjX.h"
#include "IRowX.h"

using namespace automation_test;

namespace {

// Adds two static helpers to the common fixture, one for each end of a collection: collectionOf
// fills one and enumerate reads an enumerator back as texts, so that a test can compare the whole
// contents, in order, with a single vector.
class CollectionsTest : public AutomationFixture {
protected:
    static ComPtr<CCollectionX> collectionOf(std::vector<ComVariant> items)
    {
        ComPtr<CCollectionX> c(new CCollectionX);
        for (ComVariant& item : items) {
            // Add takes the content of the VARIANT over, so the item is detached first. The
            // ComVariant then owns nothing, and its destructor cannot free what the collection now
            // holds.
            VARIANT v = item.detach();
            c->Add(&v);
        }
        return c;
    }
    static std::vector<std::string> enumerate(IUnknown* enumerator)
    {
        ComPtr<IEnumVARIANT> e;
        EXPECT_EQ(enumerator->QueryInterface(IEnumVARIANT::iid, e.putVoid()), S_OK);
        std::vector<std::string> out;
        ComVariant item;
        // Anything but S_OK ends the walk. The item is cleared before the next round because Next
        // writes over its out parameter without freeing what was there.
        while (e->Next(1, &item, nullptr) == S_OK) {
            out.push_back(asText(item));
            item.clear();
        }
        return out;
    }
};

TEST_F(CollectionsTest, ItemsByPositionAndAnEnumeratorOverACopy)
{
    ComPtr<CCollectionX> c = collectionOf({ComVariant::Ansi("first"), ComVariant::Ansi("second"), ComVariant::Ansi("third")});
    // The last column is what the out VARIANT holds afterwards; "untouched" shows that a refused
    // index leaves it alone. A double is cut to its whole part, so 2.7 gives position 2, the third
    // item. Position 3 is one past the end, and the text "1" is not read as a number.
    const struct Case {
        ComVariant index;
        HRESULT hr;
        std::string item;
    } cases[] = {
        {ComVariant::Long(0), S_OK, "first"},
        {ComVariant::Double(2.7), S_OK, "third"},
        {ComVariant::Long(3), E_INVALIDARG, "untouched"},
        {ComVariant::Long(-1), E_INVALIDARG, "untouched"},
        {ComVariant::Ansi("1"), E_INVALIDARG, "untouched"},
    };
    for (const Case& k : cases) {
        ComVariant item = ComVariant::Ansi("untouched");
        EXPECT_EQ(c->get_Item(k.index, &item), k.hr) << asText(k.index);
        EXPECT_EQ(asText(item), k.item) << asText(k.index);
    }
    // Late bound: Count, and iteration through the enumerator member.
    ComVariant count, enumerator;
    ASSERT_EQ(get(c.get(), "Count", &count), S_OK);
    EXPECT_EQ(count.lVal, 3);
    ASSERT_EQ(call(c.get(), DISPID_NEWENUM, DISPATCH_PROPERTYGET, {}, &enumerator), S_OK);
    // punkVal may only be read when the type says so, hence an ASSERT that stops the test.
    ASSERT_EQ(enumerator.vt, VT_UNKNOWN);
    VARIANT late = ComVariant::Ansi("late").detach();
    c->Add(&late);  // not in an enumerator made before
    EXPECT_EQ(enumerate(enumerator.punkVal), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(c->get__NewEnum(nullptr), E_POINTER);
    ComPtr<IRowX> notARow;
    EXPECT_EQ(c->QueryInterface(IRowX::iid, notARow.putVoid()), E_NOINTERFACE);
}

TEST_F(CollectionsTest, ACollectionGrowsBySixtyFourKeepingItsItemsInOrder)
{
    ComPtr<CCollectionX> c(new CCollectionX);
    EXPECT_EQ(c->capacity(), 64u);
    // Sixty-five items are one more than the first capacity of 64, so the last Add forces the
    // growth to 128. The second loop then finds items 0 to 64 at their old positions.
    for (LONG i = 0; i < 65; ++i) {
        VARIANT v = ComVariant::Long(i).detach();
        c->Add(&v);
        EXPECT_EQ(v.vt, VT_EMPTY) << "the collection took the item over";
    }
    EXPECT_EQ(c->capacity(), 128u);
    for (LONG i = 0; i < 65; ++i) {
        ComVariant item;
        ASSERT_EQ(c->get_Item(ComVariant::Long(i), &item), S_OK);
        EXPECT_EQ(item.lVal, i);
    }
}

TEST_F(CollectionsTest, TheAttributeCacheHandsOutOneObjectPerAttribute)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS), {number(kState, 3), text(kDesc, "Production")});
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBObjX> x;
    d->QueryInterface(ILOBObjX::iid, x.putVoid());
    ComVariant first, second, byName, refused;
    ASSERT_EQ(x->get_Attribute(ComVariant::Long(kState), &first), S_OK);
    auto* wrapper = dynamic_cast<CLOBObjX*>(x.get());
    // AddRef returns the new count, so one less is the count before the call, and the Release that
    // follows restores it. The same pair of calls reads the count further down.
    const ULONG held = first.pdispVal->AddRef() - 1;
    first.pdispVal->Release();
    ASSERT_EQ(x->get_Attribute(ComVariant::Long(kState), &second), S_OK);
    EXPECT_EQ(first.pdispVal, second.pdispVal);
    second.clear();
    EXPECT_EQ(first.pdispVal->AddRef() - 1, held) << "clearing a copy gives its reference back";
    first.pdispVal->Release();

    // Through the cache: by name as by id; a short integer is no key.
    CAttrCollectionX* attributes = wrapper->AttributeCache();
    ASSERT_EQ(attributes->size(), 1u);
    ASSERT_EQ(attributes->get_Item(ComVariant::Ansi("State"), &byName), S_OK);
    EXPECT_EQ(byName.pdispVal, first.pdispVal);
    EXPECT_EQ(attributes->get_Item(ComVariant::Short(kState), &refused), E_INVALIDARG);
    // An id not filed yet is fetched through the owner and filed.
    ComVariant desc;
    ASSERT_EQ(attributes->get_Item(ComVariant::Long(kDesc), &desc), S_OK);
    EXPECT_EQ(desc.vt, VT_DISPATCH);
    EXPECT_EQ(attributes->size(), 2u);

    // A second object under an id replaces the first, which is given back once.
    auto* replacement = new CLOBAttrX(wrapper, kState, ComVariant::Long(4));
    // This reference is the test's own, given back by the Release further down, so the replacement
    // can be compared whatever the cache does with it.
    replacement->AddRef();
    const ULONG before = first.pdispVal->AddRef() - 1;
    first.pdispVal->Release();
    attributes->Add(replacement);
    EXPECT_EQ(first.pdispVal->AddRef() - 1, before - 1);
    first.pdispVal->Release();
    ComVariant now;
    ASSERT_EQ(attributes->get_Item(ComVariant::Long(kState), &now), S_OK);
    EXPECT_EQ(now.pdispVal, static_cast<IDispatch*>(replacement));
    EXPECT_TRUE(CAttrCollectionX::Less(first.pdispVal, desc.pdispVal));  // 20 before 50
    // Equality goes by attribute id: these are two different objects, both filed under kState.
    EXPECT_TRUE(CAttrCollectionX::Equal(first.pdispVal, replacement));
    replacement->Release();
    ComPtr<IUnknown> e;
    ASSERT_EQ(attributes->get__NewEnum(e.put()), S_OK);
    EXPECT_EQ(enumerate(e.get()).size(), 2u);
}

TEST_F(CollectionsTest, NamedValuesKeepTheirNameWordAndValue)
{
    ComVariant value = ComVariant::Long(5);
    // A null name reads back as an allocated empty text and not as a null BSTR, so pointer and
    // length are checked separately.
    ComPtr<CNamedValueX> nameless(new CNamedValueX(nullptr, &value));
    ComBSTR name;
    ASSERT_EQ(nameless->get_Name(name.put()), S_OK);
    ASSERT_NE(name.get(), nullptr);
    EXPECT_EQ(name.length(), 0u);

    const char16_t withZero[] = {u'a', 0, u'b'};
    // The length of 3 has to be given: measured up to its zero, the text would lose the zero and
    // the letter after it before the constructor saw them.
    ComBSTR inner(std::u16string_view(withZero, 3));
    ComPtr<CNamedValueX> named(new CNamedValueX(inner, &value));
    named->get_Name(name.put());
    EXPECT_EQ(name.ansi(), "a");  // up to the first zero
    EXPECT_EQ(named->put_UserWord(42), S_OK);
    LONG word = 0;
    named->get_UserWord(&word);
    EXPECT_EQ(word, 42);

    ComVariant bad;
    bad.vt = 0x0FFF;  // no automation type: cannot be copied
    // The failed copy is not reported by the write, which answers S_OK. It shows in the value read
    // back, an error VARIANT carrying the reason.
    EXPECT_EQ(named->put_Value(bad), S_OK);
    ComVariant read;
    named->get_Value(&read);
    EXPECT_EQ(read.vt, VT_ERROR);
    EXPECT_EQ(read.scode, DISP_E_BADVARTYPE);
    // The made-up type is taken off again so that the destructor of the ComVariant meets a VARIANT
    // it can clear.
    bad.vt = VT_EMPTY;
    ASSERT_EQ(put(named.get(), "Value", ComVariant::Ansi("late bound")), S_OK);
    ASSERT_EQ(call(named.get(), DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &read), S_OK);
    EXPECT_EQ(asText(read), "late bound");
}

}  // namespace
