// The automation object of a model object, driven as a client drives it:
// names to dispatch ids, fixed members, attributes by name, rename and key,
// parent and children, class information and the event connection point,
// and the attribute objects it hands out.
#include <algorithm>

#include "AutomationFixture.h"
#include "CNamedValueX.h"
#include "CLOBAttrX.h"
#include "CLOBObjX.h"
#include "ICollectionX.h"
#include "IEnumVARIANT.h"
#include "ILOBAppX.h"
#include "ILOBAttrX.h"
#include "ILOBObjX.h"
#include "IProvideClassInfo.h"
#include "QELCallResult.h"
#include "ReportAutomationError.h"
#include "ValueBeforeAssignment.h"

using namespace automation_test;

namespace {

// The model's answer to a write the server refused: the reason recorded for
// the writer, the field holding the value it held before.
void RefuseWrite(unsigned long, void*, QELCallbackObj* source)
{
    // The callback receives the general source type; one that is not a value field is left alone.
    auto* field = dynamic_cast<QELVField*>(source);
    if (!field) return;
    // Recorded for the code that made the assignment: put_Value finds it afterwards, turns it into
    // kHrValueRefused and takes it away.
    QELCallResult::Record(QELCallResult(4, "The server keeps this value.", "change AlertStateID"));
    // The old value goes back through the silent setter because an ordinary assignment would run
    // the update callbacks again, this one among them. Without a recorded earlier value the field
    // is left as it is.
    if (const QELVariant* before = ValueBeforeAssignment(*field)) field->setValueSilently(*before);
}

// Gives the tests one system object with known values and shortcuts from a dispatch pointer to the
// typed interfaces of objects and attributes. Many checks rest on the values set in system(): the
// name PRODSYS, AlertStateID 2 and Desc "Production".
class LOBObjXTest : public AutomationFixture {
protected:
    // MVSS 1 with every attribute of its class.
    QELLOBObj* system()
    {
        // All six attributes have to be present: get_Attributes walks the class and fails at one
        // the object lacks, and the tests of the attribute collection count six.
        return make(nullptr, "MVSS", ObjID(1, kMVSS),
                    {number(kState, 3), text(kDesc, "Production"), number(kAlertState, 2), number(kOwnershipNote, 0),
                     text(kTarget, "MVSS-2"), text(kRoute, "")},
                    "PRODSYS");
    }
    ComPtr<ILOBObjX> lob(IDispatch* d)
    {
        ComPtr<ILOBObjX> x;
        // The reference that QueryInterface takes goes to the ComPtr, so the result stays valid on
        // its own. A refusal leaves it null.
        EXPECT_EQ(d->QueryInterface(ILOBObjX::iid, x.putVoid()), S_OK);
        return x;
    }
    // The attribute wrapper a wrapper gives for the attribute's name; null
    // (the test failed) when it gives none.
    ComPtr<ILOBAttrX> attribute(IDispatch* d, const char* name)
    {
        ComVariant attr;
        ComPtr<ILOBAttrX> a;
        // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
        // here. The condition below then keeps a VARIANT without an object from being followed.
        EXPECT_EQ(get(d, name, &attr), S_OK);
        if (attr.vt == VT_DISPATCH && attr.pdispVal) {
            EXPECT_EQ(attr.pdispVal->QueryInterface(ILOBAttrX::iid, a.putVoid()), S_OK);
        }
        return a;
    }
};

TEST_F(LOBObjXTest, WrappersAreIndependentAndHoldTheirModelObject)
{
    QELLOBObj* sys = system();
    // Taken before there is a wrapper. A wrapper holds one reference of its model object, so two
    // of them give before + 2, and the end of the inner block has to bring the count back.
    const unsigned long before = sys->refCount();
    {
        ComPtr<IDispatch> a = wrap(sys);
        ComPtr<IDispatch> b = wrap(sys);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(sys->refCount(), before + 2);
        ComVariant v;
        ASSERT_EQ(get(a.get(), "Name", &v), S_OK);
        EXPECT_EQ(asText(v), "PRODSYS");
        ASSERT_EQ(get(a.get(), "Key", &v), S_OK);
        EXPECT_EQ(asText(v), ObjID(1, kMVSS).asString());
        ASSERT_EQ(get(a.get(), "ClassName", &v), S_OK);
        EXPECT_EQ(asText(v), "MVSS");
        ASSERT_EQ(get(a.get(), "Number", &v), S_OK);
        EXPECT_EQ(v.lVal, 1);
        // The default member is the name.
        ASSERT_EQ(call(a.get(), DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &v), S_OK);
        EXPECT_EQ(asText(v), "PRODSYS");
        ComPtr<ILOBObjX> x = lob(a.get());
        EXPECT_EQ(x->NotImplemented15(), E_NOTIMPL);
        EXPECT_EQ(x->NotImplemented28(ComVariant(), ComVariant(), 0, 0), E_NOTIMPL);
    }
    EXPECT_EQ(sys->refCount(), before);
}

TEST_F(LOBObjXTest, NamesResolveToMethodsBeforeAttributesOfTheObjectsClass)
{
    ComPtr<IDispatch> d = wrap(system());
    // The kind of member is part of the dispatch id: kMethodBit or kAttributeBit is combined with
    // the id from the meta tables, while fixed members have plain ids such as 6 for InvokeMethod.
    // Invoke can thus tell from the id alone what is meant.
    const struct Case {
        const char* name;
        DISPID id;
    } cases[] = {
        {"Restart", CLOBObjX::kMethodBit | kRestart},
        {"restart", DISPID_UNKNOWN},  // the meta tables find names as they are written
        {"State", CLOBObjX::kMethodBit | kStateMethod},  // a method wins over the attribute
        {"AlertStateID", static_cast<DISPID>(CLOBObjX::kAttributeBit | kAlertState)},
        {"Drain", DISPID_UNKNOWN},   // a method of another class
        {"applid", DISPID_UNKNOWN},  // an attribute of another class
        {"name", DISPID_VALUE},      // a fixed member, found without regard to case
        {"InvokeMethod", 6},
        {"Nonsense", DISPID_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idOf(d.get(), c.name), c.id) << c.name;

    // GetIDsOfNames takes pointers to writable characters, so the names live in strings and not in
    // literals.
    std::u16string restart = u"Restart", mode = u"Mode", alert = u"AlertStateID";
    LPOLESTR names[] = {restart.data(), mode.data(), alert.data()};
    DISPID ids[3];
    // By the rules of IDispatch the first name is the member and the others are its parameters.
    // One unknown name makes the whole call answer DISP_E_UNKNOWNNAME, yet all the ids are filled
    // in, so the names after it are still resolved.
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], CLOBObjX::kMethodBit | kRestart);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);  // parameter names are not members
    EXPECT_EQ(ids[2], static_cast<DISPID>(CLOBObjX::kAttributeBit | kAlertState));
}

TEST_F(LOBObjXTest, AttributesAreObjectsThatReadAndWriteTheirFields)
{
    QELLOBObj* sys = system();
    ComPtr<IDispatch> d = wrap(sys);
    const DISPID alert = idOf(d.get(), "AlertStateID");

    // A property read gives the attribute object, the same one each time.
    ComVariant first, second;
    ASSERT_EQ(call(d.get(), alert, DISPATCH_PROPERTYGET, {}, &first), S_OK);
    ASSERT_EQ(first.vt, VT_DISPATCH);
    // Script engines often set both flags, since they cannot tell a property read from a call
    // without arguments. The pair counts as a read.
    ASSERT_EQ(call(d.get(), alert, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &second), S_OK);
    EXPECT_EQ(first.pdispVal, second.pdispVal);
    ComVariant value;
    ASSERT_EQ(get(first.pdispVal, "Value", &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 2);
    ASSERT_EQ(get(first.pdispVal, "Name", &value), S_OK);
    EXPECT_EQ(asText(value), "AlertStateID");
    ASSERT_EQ(get(first.pdispVal, "ID", &value), S_OK);
    EXPECT_EQ(value.lVal, static_cast<LONG>(kAlertState));

    // A method-style call fills its one by-reference argument with the value
    // (what a by-reference text held before is given back).
    BSTR filled = AnsiToBstr("before");
    VARIANT out;
    VariantInit(&out);
    // The value is converted to the type the reference names, so the number 2 arrives as the text
    // "2". The VARIANT itself owns nothing; the text stays the test's and is freed through filled.
    out.vt = VT_BYREF | VT_BSTR;
    out.pbstrVal = &filled;
    ASSERT_EQ(call(d.get(), alert, DISPATCH_METHOD, {out}, nullptr), S_OK);
    EXPECT_EQ(BstrToAnsi(filled), "2");
    SysFreeString(filled);
    // A script variable (a VARIANT by reference) takes the value as it is.
    ComVariant variable;
    ASSERT_EQ(call(d.get(), alert, DISPATCH_METHOD, {ComVariant::RefTo(&variable)}, nullptr), S_OK);
    EXPECT_EQ(variable.vt, VT_I4);
    EXPECT_EQ(variable.lVal, 2);
    // An argument passed by value offers no place to store the result and is refused. So is a call
    // that claims to be a write and a method at once.
    EXPECT_EQ(call(d.get(), alert, DISPATCH_METHOD, {ComVariant::Long(1)}, nullptr), E_INVALIDARG);
    EXPECT_EQ(call(d.get(), alert, DISPATCH_PROPERTYPUT | DISPATCH_METHOD, {ComVariant::Long(1)}, nullptr), E_FAIL);

    // A property write goes through the attribute object into the field.
    ASSERT_EQ(put(d.get(), "AlertStateID", ComVariant::Ansi("3")), S_OK);
    EXPECT_EQ(sys->findAttribute(kAlertState)->asLong(), 3);
    // This object was handed out before the write and still shows the new value, so a client may
    // keep an attribute object across writes.
    ASSERT_EQ(get(first.pdispVal, "Value", &value), S_OK);
    EXPECT_EQ(value.lVal, 3);

    // Keys by name, id or object; other kinds refused; unknown attributes explained.
    ComPtr<ILOBObjX> x = lob(d.get());
    ComVariant byName, byId, byObject;
    ASSERT_EQ(x->get_Attribute(ComVariant::Ansi("AlertStateID"), &byName), S_OK);
    ASSERT_EQ(x->get_Attribute(ComVariant::Long(kAlertState), &byId), S_OK);
    EXPECT_EQ(byName.pdispVal, first.pdispVal);
    EXPECT_EQ(byId.pdispVal, first.pdispVal);
    const ComVariant key = ComVariant::Long(kAlertState);
    // The default property of a named value is its value, so this object stands for the id
    // kAlertState. The name plays no part and may be null.
    ComVariant holder = ComVariant::Dispatch(new CNamedValueX(nullptr, &key));
    ASSERT_EQ(x->get_Attribute(holder, &byObject), S_OK);  // an object's default property is the key
    EXPECT_EQ(byObject.pdispVal, first.pdispVal);
    // A double is not taken as an id even when it holds a whole number; ids have to come as VT_I4.
    EXPECT_EQ(x->get_Attribute(ComVariant::Double(51), &byObject), E_INVALIDARG);
    EXPECT_EQ(x->get_Attribute(ComVariant::Ansi("applid"), &byObject), MakeHResult(0x800A0802u));
    GUID where{};
    EXPECT_EQ(errorText(&where), "No such attribute 'applid'");  // a region's attribute
    EXPECT_EQ(where, ILOBObjX::iid);
    EXPECT_EQ(x->get_Attribute(ComVariant::Ansi("Nonsense"), &byObject), MakeHResult(0x800A0802u));
    EXPECT_EQ(errorText(), "No such attribute ''");  // a name without an id

    // Another wrapper of the object has attribute objects of its own.
    ComPtr<IDispatch> other = wrap(sys);
    ComVariant elsewhere;
    ASSERT_EQ(call(other.get(), alert, DISPATCH_PROPERTYGET, {}, &elsewhere), S_OK);
    EXPECT_NE(elsewhere.pdispVal, first.pdispVal);
}

TEST_F(LOBObjXTest, KeysThatLeadBackToThemselvesAreRefused)
{
    // Objects whose default properties lead on: to themselves, to each other,
    // or through a short chain to an attribute id.
    TestDispatch self, there, back, first, second;
    // The handler captures next by value because it runs long after this parameter is gone.
    const auto leadsTo = [](IDispatch* next) {
        return [next](DISPID id, LCID, WORD, DISPPARAMS&, VARIANT* result) {
            if (id != DISPID_VALUE)
                return DISP_E_MEMBERNOTFOUND;
            // The result carries a reference of its own, which whoever asked has to release. The
            // count of references at the end of the test rests on this.
            next->AddRef();
            result->vt = VT_DISPATCH;
            result->pdispVal = next;
            return S_OK;
        };
    };
    self.onInvoke = leadsTo(&self);
    there.onInvoke = leadsTo(&back);
    back.onInvoke = leadsTo(&there);
    first.onInvoke = leadsTo(&second);
    // The chain that does end: first leads to second, and second gives kAlertState, so the id is
    // found after two steps.
    second.onInvoke = TestDispatch::DefaultValue(ComVariant::Long(kAlertState));

    QELLOBObj* sys = system();
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBObjX> x = lob(d.get());
    ComPtr<ICollectionX> all;
    // Taken from the same wrapper as x, so that a key can be tried on the wrapper and on the
    // collection side by side.
    ASSERT_EQ(x->get_Attributes(all.put()), S_OK);
    // The order matters: the refused keys come first and expect the field to hold its initial 2,
    // while the last case writes 4. Placed earlier, that case would make the others fail.
    const struct Case {
        const char* what;
        IDispatch* key;
        HRESULT hr;
    } cases[] = {
        {"its own default property", &self, E_INVALIDARG},
        {"two that name each other", &there, E_INVALIDARG},
        {"a chain ending in an id", &first, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComVariant key = ComVariant::Dispatch(c.key);
        ComVariant read, item;
        EXPECT_EQ(x->get_Attribute(key, &read), c.hr);
        EXPECT_EQ(x->put_Attribute(key, ComVariant::Long(4)), c.hr);
        EXPECT_EQ(all->get_Item(key, &item), c.hr);
        EXPECT_EQ(sys->findAttribute(kAlertState)->asLong(), c.hr == S_OK ? 4 : 2);
        if (c.hr == S_OK) {
            EXPECT_EQ(read.vt, VT_DISPATCH);
            EXPECT_EQ(item.vt, VT_DISPATCH);
            // The wrapper and its collection hand out the same attribute object, however long the
            // way to the id was.
            EXPECT_EQ(read.pdispVal, item.pdispVal);
        }
    }
    // Every reference the calls took is given back.
    for (const TestDispatch* object : {&self, &there, &back, &first, &second})
        EXPECT_EQ(object->refs, 1u);
}

TEST_F(LOBObjXTest, AttributeValueWritesFollowTheFieldsType)
{
    QELLOBObj* sys = system();
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBAttrX> a = attribute(d.get(), "AlertStateID");
    ASSERT_TRUE(a);

    // No handler is set, so asking this object for its default property fails, and the write
    // passes that error on.
    TestDispatch noDefault;
    // The last column is what the field holds after the write. The refused writes expect the 7
    // that the case before them stored, so the cases depend on their order.
    struct Case {
        ComVariant written;
        HRESULT hr;
        LONG stored;
    } cases[] = {
        {ComVariant::Ansi("42"), S_OK, 42},              // text into a number field: a number
        {ComVariant::Double(7.0), S_OK, 7},
        {ComVariant::Ansi("many"), DISP_E_TYPEMISMATCH, 7},  // the field cannot read it
        {ComVariant::Dispatch(&noDefault), DISP_E_MEMBERNOTFOUND, 7},  // cannot become text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a->put_Value(c.written), c.hr) << asText(c.written);
        ComVariant value;
        ASSERT_EQ(a->get_Value(&value), S_OK);
        EXPECT_EQ(value.vt, VT_I4);
        EXPECT_EQ(value.lVal, c.stored);
        EXPECT_EQ(sys->findAttribute(kAlertState)->asLong(), c.stored);
    }
    // A value pushed by the wrapper is what reading gives; the field stays.
    dynamic_cast<CLOBAttrX*>(a.get())->SetValue(ComVariant::Ansi("pushed"));
    ComVariant value;
    a->get_Value(&value);
    EXPECT_EQ(asText(value), "pushed");
    EXPECT_EQ(sys->findAttribute(kAlertState)->asLong(), 7);

    // An address that is only compared and not followed. get_AttachedObject answers S_OK without
    // writing its out parameter, so a caller has to set the pointer beforehand to notice that
    // nothing came.
    IUnknown* untouched = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(a->get_AttachedObject(&untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IUnknown*>(0x1));
    ComPtr<IDispatch> owner;
    ASSERT_EQ(a->get_Object(owner.put()), S_OK);
    // The attribute object gives back the very wrapper it came from and not a new one for the same
    // model object.
    EXPECT_EQ(owner.get(), d.get());

    // The object lost the attribute: writing fails and changes nothing.
    ASSERT_TRUE(sys->instance()->removeAttribute(kAlertState));
    EXPECT_EQ(a->put_Value(ComVariant::Long(1)), E_FAIL);
}

// A write the server refuses is an error with the server's reason, also
// when it was of the value the attribute holds already (the field then
// reads the same as if it had held).
TEST_F(LOBObjXTest, AWriteTheServerRefusesIsAnErrorAlsoForTheValueHeld)
{
    QELLOBObj* sys = system();
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBAttrX> a = attribute(d.get(), "AlertStateID");
    ASSERT_TRUE(a);
    QELVField* field = sys->findAttribute(kAlertState);
    ASSERT_NE(field, nullptr);
    field->addCallback(QELVariant::updateCallback, &RefuseWrite, 0);
    for (LONG written : {2L, 5L}) {  // the value held, another
        SCOPED_TRACE(written);
        EXPECT_EQ(a->put_Value(ComVariant::Long(written)), kHrValueRefused);
        EXPECT_NE(errorText().find("The server keeps this value."), std::string::npos) << errorText();
        // The callback has put the old value back, so the second round starts from the same 2 as
        // the first.
        EXPECT_EQ(field->asLong(), 2);
        // A reason left behind could be taken for the answer to a later write that went through.
        EXPECT_FALSE(QELCallResult::Last().refused()) << "the reason was taken";
    }
    // The callback is removed with the same function and argument it was added with. The same
    // write of 2 then succeeds, which shows that the error came from the refusal and not from
    // writing an unchanged value.
    field->removeCallback(QELVariant::updateCallback, &RefuseWrite, 0);
    EXPECT_EQ(a->put_Value(ComVariant::Long(2)), S_OK);
}

TEST_F(LOBObjXTest, ALinkAttributeToAnotherObjectsAttributeShowsThatValue)
{
    // The target of the link has to exist in the model for the value to be found; the 9 tells it
    // apart from the 2 of the linking system.
    make(nullptr, "MVSS", ObjID(2, kMVSS), {number(kAlertState, 9)}, "OTHER");
    QELLOBObj* sys = system();
    // Puts a field of the link type under kTarget, where system() had a plain text.
    // "MVSS-2.AlertStateID" names an object and one of its attributes, so Value gives that
    // attribute's number in its own type instead of the text of the link.
    sys->instance()->insertAttribute(new QELVField(kTarget, QELVariant("MVSS-2.AlertStateID", QELV_QELLinkAttribute)));
    ComPtr<IDispatch> d = wrap(sys);
    ComVariant attr, value;
    ASSERT_EQ(get(d.get(), "Target", &attr), S_OK);
    ASSERT_EQ(get(attr.pdispVal, "Value", &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 9);
}

TEST_F(LOBObjXTest, AnAttributeWithoutAKnownNameAsksAgainAtEachRead)
{
    QELLOBObj* sys = system();
    sys->instance()->insertAttribute(new QELVField(900, QELVariant(int32_t(5))));
    ComPtr<IDispatch> d = wrap(sys);
    ComVariant attr;
    // An id is not checked against the meta tables on the way in, so the field can be reached by
    // number although no name leads to it.
    ASSERT_EQ(lob(d.get())->get_Attribute(ComVariant::Long(900), &attr), S_OK);
    ComPtr<ILOBAttrX> a;
    ASSERT_EQ(attr.pdispVal->QueryInterface(ILOBAttrX::iid, a.putVoid()), S_OK);
    ComBSTR name;
    EXPECT_EQ(a->get_Name(name.put()), S_OK);
    // The missing name is a null BSTR together with S_OK, so a caller cannot learn from the result
    // code that there is none.
    EXPECT_EQ(name.get(), nullptr);
    // A null out pointer is accepted here too, where get__NewEnum of a collection answers
    // E_POINTER.
    EXPECT_EQ(a->get_Name(nullptr), S_OK);
}

TEST_F(LOBObjXTest, RenameSendsOnlyAChangedNameAndExplainsARefusal)
{
    ScriptedObj* obj = nullptr;
    // Sets obj to the scripted object behind sys. Through it the test chooses how the next rename
    // is answered and counts those that were sent.
    QELLOBObj* sys = scriptedSystem(obj);
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBObjX> x = lob(d.get());
    const std::string key = ObjID(500, kMVSS).asString();

    // The name it already has is a success without a request to the model, so the count stays 0.
    EXPECT_EQ(x->put_Name(ComBSTR::FromAnsi("SCRIPTED")), S_OK);
    EXPECT_EQ(obj->renames, 0);
    EXPECT_EQ(x->put_Name(ComBSTR::FromAnsi("Scripted")), S_OK);  // case counts
    EXPECT_EQ(obj->renames, 1);
    EXPECT_EQ(sys->name(), "Scripted");

    // From here on the model answers no. The name stays "Scripted", which is why the messages
    // below still give it as the old one.
    obj->renameAnswer = false;
    EXPECT_EQ(x->put_Name(ComBSTR::FromAnsi("NEW")), MakeHResult(0x800A0600u));
    EXPECT_EQ(errorText(), "Rename of object " + key + " from 'Scripted' to 'NEW' failed");
    // An exception from the model gets a code of its own, one above that of a plain refusal, and
    // its text is added after the colon.
    obj->renameThrows = true;
    EXPECT_EQ(x->put_Name(ComBSTR::FromAnsi("NEW")), MakeHResult(0x800A0601u));
    EXPECT_EQ(errorText(), "Rename of object " + key + " from 'Scripted' to 'NEW' failed: the server is away");

    // Through IDispatch the failure comes back explained.
    EXCEPINFO info{};
    // In a property write the new value has to be passed as a named argument with this id. The
    // four members of DISPPARAMS are the arguments, the ids of the named ones, and the two counts.
    DISPID named = DISPID_PROPERTYPUT;
    ComVariant name = ComVariant::Ansi("NEW");
    DISPPARAMS p{&name, &named, 1, 1};
    // The direct call returns the error code itself; Invoke returns DISP_E_EXCEPTION and puts the
    // code and the text into the EXCEPINFO.
    EXPECT_EQ(d->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, &info, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, MakeHResult(0x800A0601u));
    EXPECT_EQ(BstrToAnsi(info.bstrDescription), "Rename of object " + key + " from 'Scripted' to 'NEW' failed: the server is away");
    // The texts in an EXCEPINFO belong to the caller and have to be freed.
    ClearExcepInfo(&info);
}

TEST_F(LOBObjXTest, TheKeyCannotBeWritten)
{
    ComPtr<IDispatch> d = wrap(system());
    EXPECT_EQ(put(d.get(), "Key", ComVariant::Ansi("x")), MakeHResult(0x800A0401u));
    // Even a null text gets the same answer: the write is refused whatever is passed.
    EXPECT_EQ(lob(d.get())->put_Key(nullptr), MakeHResult(0x800A0401u));
    GUID where{};
    EXPECT_EQ(errorText(&where), "Cannot set Key property once connected");
    EXPECT_EQ(where, ILOBObjX::iid);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(d->QueryInterface(ISupportErrorInfo::iid, support.putVoid()), S_OK);
    // A client asks this before it trusts the error information of a failed call. S_OK is yes for
    // the object's own interface, S_FALSE is no for plain IDispatch.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(ILOBObjX::iid), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(LOBObjXTest, DescriptionParentAndChildren)
{
    QELLOBObj* sys = system();
    QELLOBObj* region = make(sys, "CICS", ObjID(1, kCICS), {text(kApplid, "APPL1")}, "REGION1");
    make(sys, "CICS", ObjID(2, kCICS), {}, "REGION2");
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ILOBObjX> x = lob(d.get());

    ComBSTR desc;
    ASSERT_EQ(x->get_Desc(desc.put()), S_OK);
    EXPECT_EQ(desc.ansi(), "Production");
    ComPtr<IDispatch> r = wrap(region);
    // S_FALSE passes the SUCCEEDED test, and the out parameter is not written. A caller that looks
    // only for failure would go on with whatever the pointer held before.
    BSTR untouched = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(lob(r.get())->get_Desc(&untouched), S_FALSE);  // regions have no "Desc"
    EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
    ASSERT_EQ(x->put_Desc(ComBSTR::FromAnsi("Test")), S_OK);
    EXPECT_EQ(sys->findAttribute(kDesc)->asString(), "Test");

    ComPtr<ILOBObjX> parent;
    ASSERT_EQ(lob(r.get())->get_Parent(parent.put()), S_OK);
    ASSERT_TRUE(parent);
    ComBSTR name;
    // The parent is recognised by its name and not by its pointer, since a model object can have
    // several wrappers.
    parent->get_Name(name.put());
    EXPECT_EQ(name.ansi(), "PRODSYS");
    ComPtr<ILOBObjX> none;
    // Having no parent is no error: the answer is S_OK with a null pointer, which a caller has to
    // check before using it.
    ASSERT_EQ(x->get_Parent(none.put()), S_OK);  // no parent
    EXPECT_FALSE(none);

    // Children as the model lists them; a list that cannot be had fails.
    ScriptedObj* obj = nullptr;
    QELLOBObj* scriptedParent = scriptedSystem(obj);
    // These two are made without a parent and put straight into the scripted list, so they can
    // only reach the collection through that list.
    for (uint32_t n : {11u, 12u})
        obj->children.push_back(make(nullptr, "CICS", ObjID(n, kCICS), {}, ("REGION" + std::to_string(n)).c_str())->instance());
    ComPtr<IDispatch> p = wrap(scriptedParent);
    obj->listable = false;
    ComPtr<IDispatch> refused;
    EXPECT_EQ(lob(p.get())->get_Children(refused.put()), E_FAIL);
    obj->listable = true;
    ComVariant children;
    ASSERT_EQ(get(p.get(), "Children", &children), S_OK);
    ComVariant count;
    ASSERT_EQ(get(children.pdispVal, "Count", &count), S_OK);
    ASSERT_EQ(count.lVal, 2);
    std::vector<std::string> names;
    for (LONG i = 0; i < 2; ++i) {
        ComVariant child;
        // Items of the children are counted from 0, so positions 0 and 1 cover both.
        ASSERT_EQ(get(children.pdispVal, "Item", &child, {ComVariant::Long(i)}), S_OK);
        ComVariant n;
        get(child.pdispVal, "Name", &n);
        names.push_back(asText(n));
    }
    // The test does not rely on the order in which the children come, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"REGION11", "REGION12"}));

    ComPtr<ILOBAppX> application;
    ASSERT_EQ(x->get_Application(application.put()), S_OK);
    EXPECT_NE(application.get(), nullptr);
}

TEST_F(LOBObjXTest, TheAttributeCollectionIsFilledOnceFromTheClass)
{
    QELLOBObj* sys = system();
    ComPtr<IDispatch> d = wrap(sys);
    ComPtr<ICollectionX> all;
    ASSERT_EQ(lob(d.get())->get_Attributes(all.put()), S_OK);
    LONG count = 0;
    all->get_Count(&count);
    EXPECT_EQ(count, 6);
    // Items by name, by id and by an object whose default value is the id.
    ComVariant byName, byId, byObject;
    ASSERT_EQ(all->get_Item(ComVariant::Ansi("Desc"), &byName), S_OK);
    // A number is an attribute id here and not a position as in the plain collection.
    ASSERT_EQ(all->get_Item(ComVariant::Long(kDesc), &byId), S_OK);
    EXPECT_EQ(byName.pdispVal, byId.pdispVal);
    EXPECT_EQ(all->get_Item(ComVariant::Short(kDesc), &byObject), E_INVALIDARG);

    // Filled: the class is not walked again (the object may lack an attribute by now).
    sys->instance()->removeAttribute(kRoute);
    ComPtr<ICollectionX> again;
    EXPECT_EQ(lob(d.get())->get_Attributes(again.put()), S_OK);
    // Both calls go to one wrapper, which gives the same collection each time. That is why the
    // missing attribute goes unnoticed here.
    EXPECT_EQ(again.get(), all.get());
    // A new wrapper walks it and fails at the missing attribute.
    ComPtr<IDispatch> fresh = wrap(sys);
    ComPtr<ICollectionX> failed;
    // One missing attribute fails the whole call instead of giving a shorter collection.
    EXPECT_EQ(lob(fresh.get())->get_Attributes(failed.put()), MakeHResult(0x800A0802u));
}

TEST_F(LOBObjXTest, ClassInformationAndTheEventConnectionPoint)
{
    ComPtr<IDispatch> d = wrap(system());
    ComPtr<IProvideClassInfo2> info;
    ASSERT_EQ(d->QueryInterface(IProvideClassInfo2::iid, info.putVoid()), S_OK);
    GUID guid{};
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), S_OK);
    EXPECT_EQ(guid, IID_ILOBObjXEvents);
    // A kind other than the default event interface fails, and the GUID is cleared instead of
    // keeping the answer of the call before.
    EXPECT_EQ(info->GetGUID(2, &guid), E_FAIL);
    EXPECT_EQ(guid, GUID_NULL);
    EXPECT_EQ(info->GetGUID(1, nullptr), E_POINTER);
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(info->GetClassInfo(coclass.put()), S_OK);
    coclass->GetGuid(&guid);
    EXPECT_EQ(guid, CLSID_LOBObjX);

    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(d->QueryInterface(IConnectionPointContainer::iid, container.putVoid()), S_OK);
    ComPtr<IConnectionPoint> point;
    // A connection point is found by the exact id of its event interface. IDispatch does not
    // count, although the events are delivered through it.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.put()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(IID_ILOBObjXEvents, point.put()), S_OK);
    ComPtr<IConnectionPoint> direct;
    // The connection point is an object apart from the wrapper and is reached through the
    // container only.
    EXPECT_EQ(d->QueryInterface(IConnectionPoint::iid, direct.putVoid()), E_NOINTERFACE);

    struct Heard {
        DISPID id;
        LCID lcid;
        WORD flags;
        LONG attr;
        VARTYPE valueType;
        std::string value;
    };
    std::vector<Heard> heard;
    TestDispatch sink, deaf;
    // Lets the sink answer QueryInterface for the event interface. The other object lacks it, so
    // Advise turns it away.
    sink.extra = IID_ILOBObjXEvents;
    sink.onInvoke = [&](DISPID id, LCID lcid, WORD flags, DISPPARAMS& p, VARIANT*) {
        // Automation passes arguments in reverse order: rgvarg[1] is the first, the attribute id,
        // and rgvarg[0] the second, the value. The value is a reference into the raiser's VARIANT
        // and is turned into text at once, as it need not outlive the call.
        heard.push_back({id, lcid, flags, p.rgvarg[1].lVal, p.rgvarg[0].vt, asText(*p.rgvarg[0].pvarVal)});
        return S_OK;
    };
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(&deaf, &cookie), CONNECT_E_CANNOTCONNECT);
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    ComVariant value = ComVariant::Ansi("Degraded");
    // The temporary ComPtr gives its reference back at the end of this line; the plain pointer
    // stays valid because d still holds the wrapper.
    auto* wrapper = dynamic_cast<CLOBObjX*>(lob(d.get()).get());
    wrapper->RaiseOnAttributeChanged(kState, &value);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].id, DISPID_OnAttributeChanged);
    EXPECT_EQ(heard[0].lcid, LOCALE_USER_DEFAULT);
    EXPECT_EQ(heard[0].flags, DISPATCH_METHOD);
    EXPECT_EQ(heard[0].attr, static_cast<LONG>(kState));
    EXPECT_EQ(heard[0].valueType, VT_BYREF | VT_VARIANT);
    EXPECT_EQ(heard[0].value, "Degraded");
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    wrapper->RaiseOnAttributeChanged(kState, &value);
    EXPECT_EQ(heard.size(), 1u);
    // The reference taken by Advise is given back as well, leaving the one the sink started with.
    EXPECT_EQ(sink.refs, 1u);
}

TEST_F(LOBObjXTest, WithoutTheTypeLibraryOnlyTheClassMembersAreReached)
{
    ComPtr<IDispatch> d = wrap(system());
    TempDir unregistered;
    setenv("VELTRIX_REGISTRY_DIR", unregistered.file("").c_str(), 1);
    // The variable now points to an empty directory, but type information loaded earlier would
    // still answer. It has to be forgotten after the variable is set, so that the next use looks
    // there.
    TypeInfoHolder::ForgetLoaded();
    std::u16string alert = u"AlertStateID";
    LPOLESTR names[] = {alert.data()};
    DISPID id = 0;
    // Resolving a name asks the type library for the fixed members, so without the library even
    // the name of an attribute fails.
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), TYPE_E_LIBNOTREGISTERED);
    ComVariant attr;
    // An id put together by hand needs no library: its bit says that it is an attribute, and the
    // rest is the attribute id. The fixed member further down has no such bit and fails.
    EXPECT_EQ(call(d.get(), static_cast<DISPID>(CLOBObjX::kAttributeBit | kAlertState), DISPATCH_PROPERTYGET, {}, &attr),
              S_OK);
    EXPECT_EQ(attr.vt, VT_DISPATCH);
    ComVariant name;
    EXPECT_EQ(call(d.get(), DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &name), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(LOBObjXTest, AWrapperGoesWhenNoClientHoldsItOrItsAttributes)
{
    QELLOBObj* sys = system();
    const unsigned long before = sys->refCount();
    // toDispatch returns a pointer without a reference for the caller. The AddRef below makes the
    // one that the single Release gives back, so the moment the client lets go is plain to see.
    IDispatch* d = sys->toDispatch();
    d->AddRef();
    ComVariant attr;
    ASSERT_EQ(get(d, "AlertStateID", &attr), S_OK);
    // An attribute object held only by the cache must not hold its wrapper in turn. With counted
    // references in both directions neither would go away, and the count at the end would stay one
    // too high.
    ComVariant desc;
    ASSERT_EQ(get(d, "Desc", &desc), S_OK);
    desc.clear();  // cached, held by no client
    d->Release();
    EXPECT_EQ(sys->refCount(), before + 1) << "the attribute object keeps its wrapper";
    // The last client reference to the wrapper is gone, yet the way back from the attribute object
    // still leads to a working one.
    ComVariant owner;
    ASSERT_EQ(get(attr.pdispVal, "Object", &owner), S_OK);
    ComVariant name;
    ASSERT_EQ(get(owner.pdispVal, "Name", &name), S_OK);
    EXPECT_EQ(asText(name), "PRODSYS");
    owner.clear();
    attr.clear();
    EXPECT_EQ(sys->refCount(), before) << "the wrapper and its attribute objects are gone";
}

// A script keeps obj.Attributes, an enumerator of it or an attribute object
// read through it, and lets obj go: what it kept still answers, walks and
// reaches its object, whatever it lets go first; the wrapper goes with the
// last of them.
TEST_F(LOBObjXTest, TheAttributesAnEnumeratorOrAnItemKeptAfterTheWrapperStillAnswer)
{
    // The values serve as positions in names, so both have to keep the same order.
    enum Part { Attributes, Enumerator, Item };
    const char* const names[] = {"the attributes", "the enumerator", "the item"};
    // Each part is kept alone once; then all three are kept and let go in three different orders.
    // A part that an order does not list is dropped before the checks begin.
    const std::vector<std::vector<Part>> releaseOrders = {
        {Attributes}, {Enumerator}, {Item}, {Attributes, Enumerator, Item}, {Item, Enumerator, Attributes},
        {Enumerator, Attributes, Item},
    };
    QELLOBObj* sys = system();
    const unsigned long before = sys->refCount();
    for (const auto& order : releaseOrders) {
        std::string trace;
        for (Part p : order)
            trace += std::string(names[p]) + "; ";
        SCOPED_TRACE(trace);
        ComPtr<ICollectionX> attributes;
        ComPtr<IEnumVARIANT> enumerator;
        ComVariant item;
        {
            // The client's references to the wrapper end with this block. After it, only the three
            // parts declared above can keep the wrapper.
            ComPtr<IDispatch> d = wrap(sys);
            ComPtr<ILOBObjX> x = lob(d.get());
            ASSERT_EQ(x->get_Attributes(attributes.put()), S_OK);
            ComPtr<IUnknown> e;
            ASSERT_EQ(attributes->get__NewEnum(e.put()), S_OK);
            ASSERT_EQ(e->QueryInterface(IEnumVARIANT::iid, enumerator.putVoid()), S_OK);
            ASSERT_EQ(attributes->get_Item(ComVariant::Ansi("AlertStateID"), &item), S_OK);
            ASSERT_EQ(item.vt, VT_DISPATCH);
        }
        // Tells whether the current order lists a part. With {Item}, for example, the collection
        // and the enumerator are reset right away, and the item has to hold everything by itself.
        auto kept = [&](Part p) { return std::find(order.begin(), order.end(), p) != order.end(); };
        if (!kept(Attributes))
            attributes.reset();
        if (!kept(Enumerator))
            enumerator.reset();
        if (!kept(Item))
            item.clear();

        // Each round checks all that is still held and then lets one part go, so an order of three
        // gives three rounds with three, two and one part left.
        for (Part going : order) {
            // The parts hold the wrapper and the wrapper holds the model object once, so the count
            // is one higher no matter how many parts are left.
            EXPECT_EQ(sys->refCount(), before + 1) << "what is kept keeps the wrapper";
            if (attributes) {
                LONG count = 0;
                ASSERT_EQ(attributes->get_Count(&count), S_OK);
                EXPECT_EQ(count, 6);
                ComVariant desc, walked, unknown;
                ASSERT_EQ(attributes->get_Item(ComVariant::Ansi("Desc"), &desc), S_OK);
                ASSERT_EQ(get(desc.pdispVal, "Value", &desc), S_OK);
                EXPECT_EQ(asText(desc), "Production");
                // An id not filed is asked of the object, which has no such attribute.
                EXPECT_EQ(attributes->get_Item(ComVariant::Long(kData), &unknown), kHrNoSuchAttribute);
                ComPtr<IUnknown> e;
                // This enumerator is made after the client let the wrapper go, unlike the one kept
                // from the start.
                ASSERT_EQ(attributes->get__NewEnum(e.put()), S_OK);
                ComPtr<IEnumVARIANT> walk;
                ASSERT_EQ(e->QueryInterface(IEnumVARIANT::iid, walk.putVoid()), S_OK);
                int n = 0;
                while (walk->Next(1, &walked, nullptr) == S_OK) {
                    ++n;
                    ComVariant id;
                    EXPECT_EQ(get(walked.pdispVal, "ID", &id), S_OK);
                    walked.clear();
                }
                EXPECT_EQ(n, 6);
            }
            if (enumerator) {
                // The round before left the enumerator at its end; without the reset the next walk
                // would count 0 items instead of 6.
                ASSERT_EQ(enumerator->Reset(), S_OK);
                ComVariant walked;
                int n = 0;
                while (enumerator->Next(1, &walked, nullptr) == S_OK) {
                    ++n;
                    ComVariant owner, name;
                    // Goes from each item back to its wrapper, which must still be there when only
                    // the enumerator is left.
                    ASSERT_EQ(get(walked.pdispVal, "Object", &owner), S_OK);
                    ASSERT_EQ(get(owner.pdispVal, "Name", &name), S_OK);
                    EXPECT_EQ(asText(name), "PRODSYS");
                    // Nothing taken in the walk may stay behind, or it would keep the wrapper when
                    // the last part is let go.
                    walked.clear();
                }
                EXPECT_EQ(n, 6);
            }
            // Once cleared the item is no longer VT_DISPATCH, so this block is skipped in the
            // rounds after its release.
            if (item.vt == VT_DISPATCH) {
                ComVariant value, owner, key;
                ASSERT_EQ(get(item.pdispVal, "Value", &value), S_OK);
                EXPECT_EQ(value.lVal, 2);
                ASSERT_EQ(get(item.pdispVal, "Object", &owner), S_OK);
                ASSERT_EQ(get(owner.pdispVal, "Key", &key), S_OK);
                EXPECT_EQ(asText(key), ObjID(1, kMVSS).asString());
            }
            // Lets go the part whose turn it is. The next round, or the check after the loop, sees
            // the effect on the reference count.
            switch (going) {
            case Attributes: attributes.reset(); break;
            case Enumerator: enumerator.reset(); break;
            case Item: item.clear(); break;
            }
        }
        EXPECT_EQ(sys->refCount(), before) << "the wrapper went with the last part kept";
    }
}

}  // namespace
