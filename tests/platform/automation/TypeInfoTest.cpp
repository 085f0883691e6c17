// Late-bound calls through a registered type library: names to ids,
// argument order, property writes, optional and named arguments, argument
// conversion and failures explained through error information.
#include "AutomationTestSupport.h"
#include "DispatchImpl.h"
#include "IErrorInfo.h"
#include "QELRegKey.h"
#include "TypeLibRegistry.h"
#include "TypeLibraryPublisher.h"

using namespace automation_test;

namespace {

// Drives a small calculator object through IDispatch, with its members described in a type library
// instead of being dispatched by hand. Describe lists the members, the publisher holds that
// description, and registerLib writes it to the fixture's registry, which has to happen before
// names or calls resolve. The call helper then turns arguments in source order into the reversed
// array Invoke expects. The tests compare results, HRESULTs, argument positions and reference
// counts with what Automation callers rely on.
constexpr GUID kCalcLib = MakeGuid("5e0c1a10-7d2b-4c61-9a3e-2f4b6c8d0e01");
constexpr CLSID kCalcClass = MakeGuid("5e0c1a12-7d2b-4c61-9a3e-2f4b6c8d0e01");

struct ICalc : IDispatch {
    static constexpr IID iid = MakeGuid("5e0c1a11-7d2b-4c61-9a3e-2f4b6c8d0e01");
    virtual HRESULT get_Total(LONG* total) = 0;
    virtual HRESULT put_Total(LONG total) = 0;
    virtual HRESULT Subtract(LONG a, LONG b, LONG* difference) = 0;
    virtual HRESULT Join(BSTR text, BSTR separator, BSTR* joined) = 0;
    virtual HRESULT TotalOf(ICalc* other, LONG* total) = 0;
    virtual HRESULT Fail(LONG code) = 0;
};

// The ids given here are the ones the tests pass to call: 1 Subtract, 2 Join, 3 TotalOf, 4 Fail.
// Names are listed in the order of the C++ parameters, because a parameter's id is its position.
// Optional applies to the last parameter of the method before it, so Join's Separator becomes "-"
// when left out.
void Describe(TypeLibrary& lib)
{
    lib.AddInterface(ICalc::iid, "ICalc")
        .PropGet("Total", DISPID_VALUE, &ICalc::get_Total)
        .PropPut("Total", DISPID_VALUE, &ICalc::put_Total, {"Total"})
        .Method("Subtract", 1, &ICalc::Subtract, {"A", "B"})
        .Method("Join", 2, &ICalc::Join, {"Text", "Separator"})
        .Optional(ComVariant::Ansi("-"))
        .Method("TotalOf", 3, &ICalc::TotalOf, {"Other"})
        .Method("Fail", 4, &ICalc::Fail, {"Code"});
    lib.AddCoClass(kCalcClass, "Calc").Implements(ICalc::iid, IMPLTYPEFLAG_FDEFAULT);
}

// Constructing this does not register the library; the tests do that themselves. Its address also
// serves to find the module file that registration records.
TypeLibraryPublisher s_calcLib(kCalcLib, 1, 0, "CalcLib", "Calc 1.0 Type Library", &Describe);

class CCalc : public DispatchImpl<ICalc, kCalcLib, 1, 0>, public ISupportErrorInfo {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // IUnknown is inherited twice, through ICalc and through ISupportErrorInfo. Answering it
        // with the ICalc pointer each time gives the object a single identity, as COM requires.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == ICalc::iid)
            *object = static_cast<ICalc*>(this);
        else if (riid == ISupportErrorInfo::iid)
            *object = static_cast<ISupportErrorInfo*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Never deletes, because the objects live in the fixture or on a test's stack. The count is
    // there to be checked.
    ULONG Release() override { return --refs; }
    // Only ICalc is claimed, since its methods are the ones that leave error information behind.
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == ICalc::iid ? S_OK : S_FALSE; }

    HRESULT get_Total(LONG* total) override
    {
        *total = m_total;
        return S_OK;
    }
    HRESULT put_Total(LONG total) override
    {
        m_total = total;
        return S_OK;
    }
    HRESULT Subtract(LONG a, LONG b, LONG* difference) override
    {
        *difference = a - b;
        return S_OK;
    }
    // Puts the text on both sides of the separator, so "ab" and "-" give "ab-ab". The new BSTR
    // belongs to the caller.
    HRESULT Join(BSTR text, BSTR separator, BSTR* joined) override
    {
        *joined = AnsiToBstr(BstrToAnsi(text) + BstrToAnsi(separator) + BstrToAnsi(text));
        return S_OK;
    }
    HRESULT TotalOf(ICalc* other, LONG* total) override { return other ? other->get_Total(total) : E_POINTER; }
    // Leaves a description as the thread's error information and returns the code it was given,
    // unchanged, so a test can follow both separately. The object is filled through
    // ICreateErrorInfo but has to be handed over as IErrorInfo, hence the As step.
    HRESULT Fail(LONG code) override
    {
        ComPtr<ICreateErrorInfo> create;
        CreateErrorInfo(create.put());
        create->SetDescription(u"it failed");
        ComPtr<IErrorInfo> info;
        create.As(info);
        SetErrorInfo(0, info.get());
        return code;
    }

    // Starts at one for the owner, so a test that finds one again after a call knows that every
    // reference taken was given back.
    ULONG refs = 1;

private:
    LONG m_total = 0;
};

class TypeInfoTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void registerLib()
    {
        ASSERT_EQ(RegisterTypeLib(*s_calcLib.describe(), ModuleFileOf(&s_calcLib).c_str()), S_OK);
    }

    DISPID idOf(const char16_t* name)
    {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        // A value no member uses, so an id that was never written cannot pass for a real one.
        DISPID id = 12345;
        EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << WideToAnsi(name);
        return id;
    }

    // A call with the arguments in source order (reversed into rgvarg).
    HRESULT call(DISPID id, WORD flags, std::vector<ComVariant> args, VARIANT* result, UINT* argErr = nullptr,
                 EXCEPINFO* info = nullptr, std::vector<DISPID> named = {})
    {
        // These are plain VARIANT copies that own nothing. The contents stay with args, which
        // lives until Invoke has returned.
        std::vector<VARIANT> rg;
        for (auto it = args.rbegin(); it != args.rend(); ++it)
            rg.push_back(*it);
        // The ids in named belong to the first entries of rgvarg, which are the last arguments in
        // source order.
        DISPPARAMS p{rg.data(), named.data(), static_cast<UINT>(rg.size()), static_cast<UINT>(named.size())};
        return calc.Invoke(id, IID_NULL, 0, flags, &p, result, info, argErr);
    }

    PrivateRegistry registry;
    CCalc calc;
};

TEST_F(TypeInfoTest, WithoutRegistrationNothingIsResolved)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Subtract")};
    DISPID id = 0;
    EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, names, 1, 0, &id), TYPE_E_LIBNOTREGISTERED);
    ComVariant r;
    EXPECT_EQ(call(1, DISPATCH_METHOD, {ComVariant::Long(1), ComVariant::Long(2)}, &r), TYPE_E_LIBNOTREGISTERED);
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(calc.GetTypeInfo(0, 0, info.put()), TYPE_E_LIBNOTREGISTERED);
    UINT count = 0;
    // The count is answered even without the library; only the type information itself needs it.
    EXPECT_EQ(calc.GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    // Registered later, it is found at the next use.
    registerLib();
    TypeInfoHolder::ForgetLoaded();
    EXPECT_EQ(idOf(u"Subtract"), 1);
}

TEST_F(TypeInfoTest, RegistrationIsWrittenAndRemoved)
{
    registerLib();
    // The version key holds the help text as its default value, while the module path sits two
    // levels further down, under the locale 0 and the platform.
    const QELString lib = QELString("TypeLib\\") + GuidToText(kCalcLib) + "\\1.0";
    QELString path, help;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, lib + "\\0\\linux").GetValue("", path));
    EXPECT_EQ(path, ModuleFileOf(&s_calcLib));
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, lib).GetValue("", help));
    EXPECT_EQ(help, "Calc 1.0 Type Library");
    const QELString itf = QELString("Interface\\") + GuidToText(ICalc::iid);
    QELString owner;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, itf + "\\TypeLib").GetValue("", owner));
    EXPECT_EQ(owner, GuidToText(kCalcLib));

    ASSERT_EQ(UnRegisterTypeLib(*s_calcLib.describe()), S_OK);
    // Version 1.0 was the only one, so the library's whole key has to go and not just the version
    // below it.
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, QELString("TypeLib\\") + GuidToText(kCalcLib)).isValid());
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, itf).isValid());
    // The parent key is shared by all registered interfaces and must outlive the removal of one.
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "Interface").isValid());
    ComPtr<ITypeLib> loaded;
    EXPECT_EQ(LoadRegTypeLib(kCalcLib, 1, 0, 0, loaded.put()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeInfoTest, NamesResolveWithoutRegardToCaseAndParametersByPosition)
{
    registerLib();
    // The first name is the member and the others are its parameters. Subtract gives 1, b gives 1
    // as the second parameter, a gives 0, and C does not exist. That one miss fails the call, yet
    // the other ids are still filled in.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"subTRACT"), const_cast<LPOLESTR>(u"b"),
                        const_cast<LPOLESTR>(u"C"), const_cast<LPOLESTR>(u"a")};
    DISPID ids[4];
    EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ((std::vector<DISPID>(ids, ids + 4)), (std::vector<DISPID>{1, 1, DISPID_UNKNOWN, 0}));
    // A is a parameter of Subtract, but with the member itself unknown there is nothing to look it
    // up in, so both ids come back unknown.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Multiply"), const_cast<LPOLESTR>(u"A")};
    EXPECT_EQ(calc.GetIDsOfNames(IID_NULL, unknown, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    // The interface argument is reserved and has to be IID_NULL, even though ICalc is a real
    // interface of the object.
    EXPECT_EQ(calc.GetIDsOfNames(ICalc::iid, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);

    ComPtr<ITypeInfo> info;
    ASSERT_EQ(calc.GetTypeInfo(0, 0, info.put()), S_OK);
    ComBSTR name;
    ASSERT_EQ(info->GetDocumentation(2, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.ansi(), "Join");
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(info->GetContainingTypeLib(lib.put(), nullptr), S_OK);
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(kCalcClass, coclass.put()), S_OK);
    ComPtr<ITypeInfo> first;
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeInfo(0, first.put(), &flags), S_OK);
    // The same pointer is expected: the class's default interface and the object's own type
    // information are one object, not two equal ones.
    EXPECT_EQ(first.get(), info.get());
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
}

TEST_F(TypeInfoTest, ArgumentsArriveInSourceOrderConvertedToTheirTypes)
{
    registerLib();
    auto L = ComVariant::Long;
    ComVariant r;
    // 10 - 3 gives 7; arguments taken in the wrong order would give -7.
    ASSERT_EQ(call(1, DISPATCH_METHOD, {L(10), L(3)}, &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    EXPECT_EQ(r.lVal, 7);
    // Texts and doubles convert; named arguments go where their names say.
    ASSERT_EQ(call(1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {ComVariant::Ansi("10"), ComVariant::Double(2.5)}, &r),
              S_OK);
    EXPECT_EQ(r.lVal, 8);  // 2.5 rounds to 2
    ASSERT_EQ(call(1, DISPATCH_METHOD, {L(3), L(10)}, &r, nullptr, nullptr, {0, 1}), S_OK);
    EXPECT_EQ(r.lVal, 7);  // rgvarg[0] (10) is named A, rgvarg[1] (3) is named B

    // Preset to an index that no call here can report, so the check below proves it was written.
    UINT argErr = 99;
    EXPECT_EQ(call(1, DISPATCH_METHOD, {ComVariant::Ansi("ten"), L(1)}, &r, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);  // the first source argument sits at rgvarg[1]
    EXPECT_EQ(call(1, DISPATCH_METHOD, {L(1)}, &r), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(1, DISPATCH_METHOD, {L(1), L(2), L(3)}, &r), DISP_E_BADPARAMCOUNT);
    // Both values are named A, which leaves B without one, and B has no default.
    EXPECT_EQ(call(1, DISPATCH_METHOD, {L(1), L(2)}, &r, nullptr, nullptr, {0, 0}), DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(call(77, DISPATCH_METHOD, {}, &r), DISP_E_MEMBERNOTFOUND);

    // An optional argument takes its default when absent or passed as missing.
    ASSERT_EQ(call(2, DISPATCH_METHOD, {ComVariant::Ansi("ab")}, &r), S_OK);
    EXPECT_EQ(BstrToAnsi(r.bstrVal), "ab-ab");
    ComVariant missing;
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    ASSERT_EQ(call(2, DISPATCH_METHOD, {ComVariant::Ansi("x"), missing}, &r), S_OK);
    EXPECT_EQ(BstrToAnsi(r.bstrVal), "x-x");
    // Zero is a real argument and becomes the text "0"; only absence or the missing marker brings
    // in the default.
    ASSERT_EQ(call(2, DISPATCH_METHOD, {ComVariant::Ansi("x"), ComVariant::Long(0)}, &r), S_OK);
    EXPECT_EQ(BstrToAnsi(r.bstrVal), "x0x");

    // An interface argument is asked for the declared interface.
    CCalc other;
    other.put_Total(41);
    ASSERT_EQ(call(3, DISPATCH_METHOD, {ComVariant::Dispatch(static_cast<ICalc*>(&other))}, &r), S_OK);
    EXPECT_EQ(r.lVal, 41);
    // Back to one: the references held by the argument and by its conversion to ICalc are gone
    // after the call.
    EXPECT_EQ(other.refs, 1u);
    CountedObject stranger;
    // This object has a dispatch interface but no ICalc, which counts as a type mismatch. The
    // failed conversion must not keep a reference either.
    EXPECT_EQ(call(3, DISPATCH_METHOD, {ComVariant::Dispatch(&stranger)}, &r, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(stranger.refs, 1u);
}

TEST_F(TypeInfoTest, PropertiesReadAndWriteThroughTheNamedValue)
{
    registerLib();
    ComVariant r;
    // In a property write the new value is passed as an argument named DISPID_PROPERTYPUT, so
    // Invoke is called directly with that id.
    DISPID put = DISPID_PROPERTYPUT;
    std::vector<VARIANT> value{ComVariant::Long(5)};
    DISPPARAMS p{value.data(), &put, 1, 1};
    ASSERT_EQ(calc.Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(call(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.lVal, 5);
    // The default property is what converting the object reads.
    ComVariant holder = ComVariant::Dispatch(static_cast<ICalc*>(&calc));
    ComVariant text;
    ASSERT_EQ(VariantChangeType(&text, &holder, 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrToAnsi(text.bstrVal), "5");
    // A property write must name its value.
    DISPPARAMS unnamed{value.data(), nullptr, 1, 0};
    EXPECT_EQ(calc.Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
              DISP_E_PARAMNOTFOUND);
}

TEST_F(TypeInfoTest, FailuresComeBackExplainedWhenAnExceptionRecordIsGiven)
{
    registerLib();
    const HRESULT code = MakeHResult(0x800A0401u);
    EXCEPINFO info{};
    ComVariant r;
    // With a record to fill, the method's own code moves into scode and Invoke returns the general
    // DISP_E_EXCEPTION.
    EXPECT_EQ(call(4, DISPATCH_METHOD, {ComVariant::Long(code)}, &r, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, code);
    EXPECT_EQ(BstrToAnsi(info.bstrDescription), "it failed");
    // The strings in a filled record belong to the caller and have to be freed.
    ClearExcepInfo(&info);
    ComPtr<IErrorInfo> left;
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE) << "the record took the error information";

    // Without a record, the method's own HRESULT comes straight back.
    EXPECT_EQ(call(4, DISPATCH_METHOD, {ComVariant::Long(code)}, &r), code);
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_OK) << "without a record it stays for the caller";
}

}  // namespace
