// Error information, enumerators and connection points.
#include <thread>

#include "AutomationTestSupport.h"
#include "ConnectionSinks.h"
#include "EnumVariant.h"
#include "IErrorInfo.h"

using namespace automation_test;

namespace {

// Checks who owns what when objects pass through the automation interfaces. An error object is
// built through its creation interface, set on the thread and taken back once; an enumerator is
// stepped, cloned and reset over copies of its items; and sinks are added to and removed from a
// connection list while their reference counts are watched. Variants and connection records
// fetched from an enumerator belong to the test, which clears or releases them.
ComPtr<IErrorInfo> makeError(const char16_t* description, const GUID& guid)
{
    ComPtr<ICreateErrorInfo> create;
    EXPECT_EQ(CreateErrorInfo(create.put()), S_OK);
    create->SetDescription(description);
    create->SetGUID(guid);
    ComPtr<IErrorInfo> info;
    EXPECT_EQ(create.As(info), S_OK);
    return info;
}

TEST(ErrorInfo, BelongsToTheThreadAndIsHandedOverOnce)
{
    constexpr GUID where = MakeGuid("41f72141-ff96-11d0-87f1-00aa003db8b6");
    ASSERT_EQ(SetErrorInfo(0, makeError(u"first", where).get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, makeError(u"second", where).get()), S_OK);  // replaces

    HRESULT elsewhere = S_OK;
    // The error was set on the test's thread, so a new thread finds none. The join comes before
    // elsewhere is read.
    std::thread([&] {
        ComPtr<IErrorInfo> none;
        elsewhere = GetErrorInfo(0, none.put());
    }).join();
    EXPECT_EQ(elsewhere, S_FALSE);

    ComPtr<IErrorInfo> got;
    ASSERT_EQ(GetErrorInfo(0, got.put()), S_OK);
    ComBSTR text;
    got->GetDescription(text.put());
    EXPECT_EQ(text.ansi(), "second");
    GUID g{};
    got->GetGUID(&g);
    EXPECT_EQ(g, where);
    ComBSTR source;
    got->GetSource(source.put());
    // makeError sets no source, and an unset one comes back as a null string.
    EXPECT_EQ(source.get(), nullptr);
    ComPtr<IErrorInfo> again;
    EXPECT_EQ(GetErrorInfo(0, again.put()), S_FALSE);
    EXPECT_FALSE(again);
    EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

TEST(EnumVariant, IteratesItsOwnCopies)
{
    std::vector<ComVariant> items{ComVariant::Long(1), ComVariant::Ansi("two"), ComVariant::Long(3)};
    auto* e = new EnumVariant;
    ASSERT_EQ(e->InitCopy(items.data(), items.size()), S_OK);
    ComPtr<IEnumVARIANT> it;
    ASSERT_EQ(e->QueryInterface(IEnumVARIANT::iid, it.putVoid()), S_OK);
    items[1] = ComVariant::Ansi("changed");  // the enumerator holds copies

    VARIANT got[2];
    ULONG fetched = 0;
    ASSERT_EQ(it->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].lVal, 1);
    EXPECT_EQ(BstrToAnsi(got[1].bstrVal), "two");
    // The array is used again for the next fetch, so the string it owns must be freed first.
    VariantClear(&got[0]);
    VariantClear(&got[1]);

    ComPtr<IEnumVARIANT> clone;
    // Taken at position 2 of 3, so the original and the clone each still have the value 3 to give.
    ASSERT_EQ(it->Clone(clone.put()), S_OK);
    ASSERT_EQ(it->Next(2, got, &fetched), S_FALSE);  // one was left
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].lVal, 3);
    VariantClear(&got[0]);
    ASSERT_EQ(clone->Next(1, got, nullptr), S_OK);  // the clone kept the position
    EXPECT_EQ(got[0].lVal, 3);
    VariantClear(&got[0]);

    EXPECT_EQ(it->Reset(), S_OK);
    EXPECT_EQ(it->Skip(2), S_OK);
    // From position 2 one item is left, so a skip of 5 runs short and stops at the end, where the
    // next fetch finds nothing.
    EXPECT_EQ(it->Skip(5), S_FALSE);
    EXPECT_EQ(it->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

TEST(ConnectionSinks, KeepSinksThatHaveTheEventInterfaceUnderFreshCookies)
{
    constexpr IID events = MakeGuid("41f72143-ff96-11d0-87f1-00aa003db8b6");
    CountedObject a, b, plain;
    // QueryInterface now accepts the event interface for a and b. The plain object refuses it, so
    // its Advise fails and resets the cookie from 7 to 0.
    a.extra = events;
    b.extra = events;
    {
        ConnectionSinks sinks(events);
        DWORD ca = 0, cb = 0, cp = 7;
        ASSERT_EQ(sinks.Advise(&a, &ca), S_OK);
        ASSERT_EQ(sinks.Advise(&b, &cb), S_OK);
        EXPECT_EQ(sinks.Advise(&plain, &cp), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(cp, 0u);
        EXPECT_NE(ca, cb);
        // One reference is the object's initial count and the other is held by the sink list.
        EXPECT_EQ(a.refs, 2u);

        ComPtr<IEnumConnections> list;
        ASSERT_EQ(sinks.EnumConnections(list.put()), S_OK);
        CONNECTDATA data[3];
        ULONG n = 0;
        // Three are asked for and two exist, so the answer is S_FALSE with both delivered.
        EXPECT_EQ(list->Next(3, data, &n), S_FALSE);
        ASSERT_EQ(n, 2u);
        EXPECT_EQ(data[0].dwCookie, ca);
        EXPECT_EQ(data[1].pUnk, static_cast<IUnknown*>(static_cast<IDispatch*>(&b)));
        // Each record came with its own reference, which the caller has to release for the counts
        // below to come out.
        data[0].pUnk->Release();
        data[1].pUnk->Release();
        list.reset();  // the enumerator held the sinks too

        EXPECT_EQ(sinks.Unadvise(ca), S_OK);
        EXPECT_EQ(sinks.Unadvise(ca), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(a.refs, 1u);
        DWORD again = 0;
        ASSERT_EQ(sinks.Advise(&a, &again), S_OK);
        EXPECT_NE(again, ca);  // cookies are not reused
        ASSERT_EQ(sinks.connections().size(), 2u);
        // Removing the first sink moved b to the front, and the sink added again went to the end.
        EXPECT_EQ(sinks.connections()[0].dwCookie, cb);
    }
    // The list went out of scope with two sinks still connected, and its destruction released
    // them.
    EXPECT_EQ(a.refs, 1u);
    EXPECT_EQ(b.refs, 1u);
}

}  // namespace
