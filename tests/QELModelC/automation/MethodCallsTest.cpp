// Server methods run through a model object's automation object, against a
// scripted model object: argument order and positions, empty and
// by-reference arguments, named arguments, output values written back,
// failures explained, and the automation objects made of the outputs.
#include <limits>

#include "AutomationFixture.h"
#include "CLOBObjX.h"
#include "ILOBObjX.h"
#include "INamedValueX.h"
#include "ITableX.h"
#include "IMetaDatabaseX.h"
#include "IRowX.h"
#include "QELDBTableBuilder.h"
#include "ReportAutomationError.h"
#include "SafeArray.h"

using namespace automation_test;

namespace {

// One input parameter as the script saw it. A parameter sent without a value has hasValue false
// and an empty text, which is a different outcome from a parameter that was not sent and so has no
// record at all.
struct Record {
    uint16_t position;
    bool hasValue;
    std::string value;
    // Lets whole vectors be compared, so a test checks the number, order, positions and texts of
    // the parameters in one step.
    bool operator==(const Record&) const = default;
};

// GoogleTest prints the records of a failed comparison through this, as "2=B" or "2 (no value)".
// It has to stay in the namespace of Record to be found.
std::ostream& operator<<(std::ostream& os, const Record& r)
{
    return os << r.position << (r.hasValue ? "=" + r.value : std::string(" (no value)"));
}

// The output records a script hands back.
class Outputs {
public:
    // Adds a plain value for the parameter at position id. Returning the object lets a script
    // chain its outputs, and the order of the chain is the order in which they are sent.
    Outputs& value(uint16_t id, const QELVariant& v)
    {
        tagMETHOD_PARAM p{};
        p.id = id;
        p.type = METHOD_PARAM_VALUE;
        v.fromTargetToXmit(&p.value);
        m_params.push_back(p);
        return *this;
    }
    // Adds a table output. The caller picks the type, since a table can travel as
    // METHOD_PARAM_ROWS or as METHOD_PARAM_DBTABLE; the table itself is taken out of the builder.
    Outputs& table(uint16_t id, tagMETHOD_PARAM_TYPE type, QELDBTableBuilder& rows)
    {
        tagMETHOD_PARAM p{};
        p.id = id;
        p.type = type;
        p.table = rows.take();
        m_params.push_back(p);
        return *this;
    }
    // Packs the collected records into the block that the call returns, which then belongs to the
    // receiver. Without outputs the block still exists, with a count of 0.
    tagMETHOD_PARAMS* take()
    {
        auto* out = new tagMETHOD_PARAMS{};
        out->count = static_cast<uint32_t>(m_params.size());
        out->params = QELXmit::alloc<tagMETHOD_PARAM>(m_params.size());
        for (size_t i = 0; i < m_params.size(); ++i)
            out->params[i] = m_params[i];
        // The records were copied as they are, with any pointers in them, so they must be dropped
        // here or a second take() would hand out the same data again.
        m_params.clear();
        return out;
    }

private:
    std::vector<tagMETHOD_PARAM> m_params;
};

// Runs each test against one scripted object that is reached in two ways: d for late-bound calls
// through IDispatch, x for direct calls of InvokeMethod. A test sets the answer, makes a call,
// then compares calledMethod and records with what it expects.
class MethodCallsTest : public AutomationFixture {
protected:
    void SetUp() override
    {
        AutomationFixture::SetUp();
        facade = scriptedSystem(obj);
        d = wrap(facade);
        ASSERT_EQ(d->QueryInterface(ILOBObjX::iid, x.putVoid()), S_OK);
        // A script without outputs is the default, so a test that looks only at arguments or
        // status need not set one.
        answer([](Outputs&) {});
    }

    // The script: records what came in and answers `status`, `message` and the outputs.
    void answer(std::function<void(Outputs&)> outputs)
    {
        // The outputs function is captured by copy because the parameter is gone when the script
        // runs. The members are reached through this and read at call time, so a test may change
        // status or message later without calling answer() again.
        obj->script = [this, outputs](const MethodRow& m, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                      unsigned long* st, QELString* msg) {
            calledMethod = m.id;
            // Cleared on each call, so records describes the latest call only.
            records.clear();
            for (uint32_t i = 0; in && i < in->count; ++i) {
                QELVariant v;
                // Decoded for parameters without a value too; these give the empty text that the
                // tests expect.
                v.fromXmitToTarget(&in->params[i].value);
                records.push_back({in->params[i].id, in->params[i].type == METHOD_PARAM_VALUE, v.asString()});
            }
            Outputs o;
            outputs(o);
            *out = o.take();
            // The step through uint32_t keeps a negative status to 32 bits: -5 arrives as
            // 0xFFFFFFFB even where unsigned long has 64 bits and would otherwise be
            // sign-extended.
            if (st)
                *st = static_cast<unsigned long>(static_cast<uint32_t>(status));
            if (msg)
                *msg = message;
        };
    }

    // Builds the VARIANT array that InvokeMethod takes. SafeArrayPutElement copies each item, so
    // the array does not depend on the temporaries it was built from.
    static ComVariant array(std::vector<VARIANT> items, LONG lowerBound = 0)
    {
        ComVariant a;
        a.vt = VT_ARRAY | VT_VARIANT;
        a.parray = SafeArrayCreateVector(VT_VARIANT, lowerBound, static_cast<ULONG>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            // Indexes count from the lower bound: three items with lower bound 5 sit at 5, 6 and
            // 7.
            LONG at = lowerBound + static_cast<LONG>(i);
            SafeArrayPutElement(a.parray, &at, &items[i]);
        }
        return a;
    }
    // Takes an index within the array's own bounds, not an offset from zero, and returns a copy
    // that stays valid after the array is cleared.
    static ComVariant element(const VARIANT& a, LONG at)
    {
        ComVariant v;
        SafeArrayGetElement(a.parray, &at, &v);
        return v;
    }

    ScriptedObj* obj = nullptr;
    QELLOBObj* facade = nullptr;
    ComPtr<IDispatch> d;
    ComPtr<ILOBObjX> x;
    // Tests that must tell whether the script ran at all set this to 0 before the call.
    int32_t calledMethod = 0;
    std::vector<Record> records;
    // The script's return status: zero or more comes back as the result of the call, a negative
    // one makes the call fail.
    int32_t status = 0;
    QELString message;
};

TEST_F(MethodCallsTest, ArgumentsOfACallByNameArriveInSourceOrder)
{
    // A status that is not negative is no error; it becomes the return value of the late-bound
    // call, checked below as a VT_I4 of 7.
    status = 7;
    ComVariant result;
    const DISPID restart = idOf(d.get(), "Restart");
    ASSERT_EQ(call(d.get(), restart, DISPATCH_METHOD,
                   {ComVariant::Ansi("warm"), ComVariant::Long(30), ComVariant::Double(1.5)}, &result),
              S_OK);
    EXPECT_EQ(calledMethod, kRestart);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "warm"}, {2, true, "30"}, {3, true, "1.5"}}));
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);

    // A property read of a method identifier runs the method too.
    ASSERT_EQ(call(d.get(), restart, DISPATCH_PROPERTYGET, {ComVariant::Ansi("cold")}, &result), S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "cold"}}));
}

// With n items from lower bound lb, parameter p sits at lb + n - p. Here that puts parameter 1 at
// 5 + 3 - 1 = 7 and parameter 3 at 5.
TEST_F(MethodCallsTest, AParameterArrayHoldsTheParametersLastFirst)
{
    // Parameter 2 gets no output on purpose: its element must come back as the "B" that was passed
    // in.
    answer([](Outputs& o) { o.value(1, QELVariant("one")).value(3, QELVariant(int32_t(3))); });
    ComVariant params = array({ComVariant::Ansi("A"), ComVariant::Ansi("B"), ComVariant::Ansi("C")}, 5);
    ComVariant results;
    ASSERT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), params, &results), S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "C"}, {2, true, "B"}, {3, true, "A"}}));

    // The outputs land in a copy with the same bounds; the caller's array stays.
    ASSERT_EQ(results.vt, VT_ARRAY | VT_VARIANT);
    LONG lb = 0;
    SafeArrayGetLBound(results.parray, 1, &lb);
    EXPECT_EQ(lb, 5);
    ComVariant first = element(results, 7);  // parameter 1
    ASSERT_EQ(first.vt, VT_DISPATCH);
    ComVariant name, value;
    ASSERT_EQ(get(first.pdispVal, "Name", &name), S_OK);
    ASSERT_EQ(get(first.pdispVal, "Value", &value), S_OK);
    EXPECT_EQ(asText(name), "Mode");
    EXPECT_EQ(asText(value), "one");
    ComVariant third = element(results, 5);
    ASSERT_EQ(get(third.pdispVal, "Value", &value), S_OK);
    // The named value keeps the type of the output, so a number does not turn into text.
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(asText(element(results, 6)), "B");
    // Read from the caller's array at the place where results now holds an object, which shows
    // that the two arrays are separate.
    EXPECT_EQ(asText(element(params, 7)), "C");

    // A single value: an empty array comes back; outputs go nowhere.
    results.clear();
    // The script still answers with outputs 1 and 3, so there is something to drop here; the
    // single value itself goes in as parameter 1.
    ASSERT_EQ(x->InvokeMethod(ComVariant::Long(kRestart), ComVariant::Long(9), &results), S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "9"}}));
    ASSERT_EQ(results.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(SafeArrayElementCount(results.parray), 0u);
}

TEST_F(MethodCallsTest, EmptyArgumentsAreLeftOutAndReferencesCarryOutputsBack)
{
    const DISPID restart = idOf(d.get(), "Restart");
    ComVariant result;
    // Leaving out the empty middle argument does not move the later ones: "C" stays parameter 3.
    ASSERT_EQ(call(d.get(), restart, DISPATCH_METHOD, {ComVariant::Ansi("A"), ComVariant(), ComVariant::Ansi("C")},
                   &result),
              S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "A"}, {3, true, "C"}}));

    answer([](Outputs& o) { o.value(2, QELVariant("filled")); });
    ComVariant slot;  // empty, by reference: sent without a value, filled on return
    ASSERT_EQ(call(d.get(), restart, DISPATCH_METHOD, {ComVariant::Ansi("A"), ComVariant::RefTo(&slot)}, &result),
              S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{1, true, "A"}, {2, false, ""}}));
    // The slot receives a named value object rather than the bare text, so the text has to be read
    // through its Value.
    EXPECT_EQ(slot.vt, VT_DISPATCH);
    ComVariant value;
    ASSERT_EQ(get(slot.pdispVal, "Value", &value), S_OK);
    EXPECT_EQ(asText(value), "filled");

    // A typed reference takes the output converted; one that cannot take it stops the write-back.
    answer([](Outputs& o) { o.value(1, QELVariant(int32_t(12))); });
    LONG number = 0;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &number;
    // Copying a by-reference VARIANT copies the pointer, so the element in the array still points
    // at number, and number must outlive the array.
    ComVariant named = array({ref});
    ComVariant results;
    // A named value converts to a number through its default property, its value.
    ASSERT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), named, &results), S_OK);
    EXPECT_EQ(number, 12);
    answer([](Outputs& o) { o.value(1, QELVariant("twelve")); });
    // S_FALSE is a success code, so the exact value has to be compared; SUCCEEDED could not tell
    // this from a full write-back. The text "twelve" has no numeric form, and number keeps the 12
    // of the call before.
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), named, &results), S_FALSE);
    EXPECT_EQ(number, 12);
}

TEST_F(MethodCallsTest, NamedArgumentsGoToTheirParameters)
{
    const DISPID tune = idOf(d.get(), "Tune");
    const DISPID alert = idOf(d.get(), "AlertStateID");  // a parameter name that is an attribute name
    ComVariant result;
    // The only argument is named, so the 5 must arrive as parameter 2 and not at the first
    // position.
    ASSERT_EQ(call(d.get(), tune, DISPATCH_METHOD, {ComVariant::Long(5)}, &result, nullptr, {alert}), S_OK);
    EXPECT_EQ(records, (std::vector<Record>{{2, true, "5"}}));
    // A named argument that is no parameter of the method is refused before the call.
    records.clear();
    // The identifier of an attribute of the object, valid for property access but not the name of
    // a parameter of Tune.
    const DISPID state = static_cast<DISPID>(CLOBObjX::kAttributeBit | kState);
    EXPECT_EQ(call(d.get(), tune, DISPATCH_METHOD, {ComVariant::Long(5)}, &result, nullptr, {state}), E_INVALIDARG);
    EXPECT_TRUE(records.empty());
}

TEST_F(MethodCallsTest, MethodsAreNamedByIdNameOrObject)
{
    ComVariant results;
    // Declared before cases so that it is destroyed after the variants that refer to it.
    TestDispatch designator;
    designator.onInvoke = TestDispatch::DefaultValue(ComVariant::Ansi("Probe"));
    const struct Case {
        ComVariant method;
        HRESULT hr;
        // The method the script must have seen, or 0 when the call has to be refused before it
        // reaches the script. The Double case shows that a number of the wrong type is refused
        // even when its value is a valid method.
        int32_t called;
    } cases[] = {
        {ComVariant::Long(kProbe), S_OK, kProbe},
        {ComVariant::Ansi("Restart"), S_OK, kRestart},
        {ComVariant::Dispatch(&designator), S_OK, kProbe},
        {ComVariant::Long(kDrain), S_OK, kDrain},  // not matched against the class: the server decides
        {ComVariant::Ansi("NoSuchMethod"), E_INVALIDARG, 0},
        {ComVariant::Long(999), E_INVALIDARG, 0},
        {ComVariant::Double(kProbe), E_INVALIDARG, 0},
    };
    for (const Case& c : cases) {
        calledMethod = 0;
        EXPECT_EQ(x->InvokeMethod(c.method, ComVariant(), &results), c.hr) << asText(c.method);
        EXPECT_EQ(calledMethod, c.called) << asText(c.method);
        if (FAILED(c.hr)) {
            EXPECT_EQ(errorText(), "<none>") << "no error information for " << asText(c.method);
        }
    }
}

// Covers each way a call can fail: a negative status, an exception from the server, and an output
// that cannot be placed. A negative status gives 0x800A0B02 minus the status, so -5 gives
// 0x800A0B07 and -1 gives 0x800A0B03.
TEST_F(MethodCallsTest, FailuresOfTheMethodAreExplained)
{
    ComVariant results;
    status = -5;
    message = "disk full";
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), ComVariant(), &results), MakeHResult(0x800A0B07u));
    GUID where{};
    EXPECT_EQ(errorText(&where), "Method Restart returned error -5: disk full");
    EXPECT_EQ(where, ILOBObjX::iid);
    status = -1;
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), ComVariant(), &results), MakeHResult(0x800A0B03u));
    // Far longer than the description may be. The cut counts the whole text, so after the 34
    // characters of "Method Restart returned error -1: " there is room for 989 of the 3000.
    message = QELString(3000, 'x');
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), ComVariant(), &results), MakeHResult(0x800A0B03u));
    const std::string cut = errorText();
    EXPECT_EQ(cut.size(), 1023u);
    EXPECT_EQ(cut.substr(0, 33), "Method Restart returned error -1:");

    // Replaces the whole script, so status and message play no part: a thrown exception has its
    // own code, 0x800A0B01, whatever its type.
    obj->script = [](const MethodRow&, tagMETHOD_PARAMS*, tagMETHOD_PARAMS**, unsigned long*, QELString*) {
        throw QELException(__FILE__, __LINE__, "Server", "call", "connection lost");
    };
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), ComVariant(), &results), MakeHResult(0x800A0B01u));
    EXPECT_EQ(errorText(), "Error calling method Restart: connection lost");
    obj->script = [](const MethodRow&, tagMETHOD_PARAMS*, tagMETHOD_PARAMS**, unsigned long*, QELString*) {
        throw std::runtime_error("anything");
    };
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), ComVariant(), &results), MakeHResult(0x800A0B01u));
    // Only the text of a QELException is passed on; for other exceptions the description ends
    // after the colon.
    EXPECT_EQ(errorText(), "Error calling method Restart: ");

    // An output at a position that is no parameter stops the write-back; earlier outputs stay.
    status = 0;
    // Also replaces the throwing script. The order matters: the stray position 9 stands between
    // two valid outputs, so one is written before the stop and one is not reached.
    answer([](Outputs& o) { o.value(1, QELVariant("kept")).value(9, QELVariant("stray")).value(2, QELVariant("late")); });
    ComVariant params = array({ComVariant(), ComVariant(), ComVariant()});
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), params, &results), E_INVALIDARG);
    // Parameter 1 is at 0 + 3 - 1 = 2 and parameter 2 at 1. The results are filled in even though
    // the call reports a failure.
    EXPECT_EQ(element(results, 2).vt, VT_DISPATCH);
    EXPECT_EQ(element(results, 1).vt, VT_EMPTY);

    // The failure reaches an IDispatch caller explained.
    status = -2;
    message = "busy";
    EXCEPINFO info{};
    ComVariant result;
    // Here InvokeMethod is itself called late bound, so the failure code moves into EXCEPINFO and
    // Invoke returns DISP_E_EXCEPTION. Status -2 gives 0x800A0B04.
    EXPECT_EQ(call(d.get(), idOf(d.get(), "InvokeMethod"), DISPATCH_METHOD, {ComVariant::Ansi("Probe"), ComVariant()},
                   &result, &info),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, MakeHResult(0x800A0B04u));
    EXPECT_EQ(BstrToAnsi(info.bstrDescription), "Method Probe returned error -2: busy");
    ClearExcepInfo(&info);
}

TEST_F(MethodCallsTest, OutputsBecomeNamedValuesObjectListsAndResultTables)
{
    // This test makes only SYS41 itself; REGION42 appears just as a row of the output and must get
    // a wrapper all the same.
    make(nullptr, "MVSS", ObjID(41, kMVSS), {}, "SYS41");
    answer([](Outputs& o) {
        QELDBTableBuilder objects;
        objects.columns({{"cid", 39}, {"id", 56}, {"name", 39}});
        objects.row({QELVariant("MVSS"), QELVariant(int32_t(41)), QELVariant("SYS41")});
        objects.row({QELVariant("NONE"), QELVariant(int32_t(1)), QELVariant("no such class")});
        objects.row({QELVariant("CICS"), QELVariant(int32_t(42)), QELVariant("REGION42")});
        // A table with the columns of an object list but no rows; its named value holds VT_NULL,
        // not an empty list.
        QELDBTableBuilder none;
        none.columns({{"cid", 39}, {"id", 56}});
        QELDBTableBuilder plain;
        plain.columns({{"id", 56}, {"job", 39}, {"odd", 45}});
        plain.row({QELVariant(int32_t(1)), QELVariant("PAYROLL"), QELVariant(int32_t(7))});
        // The second cell has a text type but no value, to see how a null is shown.
        plain.row({QELVariant(int32_t(2)), QELVariant(tagQELVARIANT_TYPE(QELV_QELString)), QELVariant(int32_t(8))});
        // The three empty arguments below make room for these outputs, which land last first:
        // parameter 1 at index 2, parameter 2 at 1 and parameter 3 at 0.
        o.table(1, METHOD_PARAM_ROWS, objects).table(2, METHOD_PARAM_ROWS, none).table(3, METHOD_PARAM_DBTABLE, plain);
    });
    ComVariant results;
    ASSERT_EQ(x->InvokeMethod(ComVariant::Ansi("Restart"), array({ComVariant(), ComVariant(), ComVariant()}), &results),
              S_OK);

    // Rows of model objects: a named value holding their wrappers in row order.
    ComVariant objects = element(results, 2), list, count, name;
    ASSERT_EQ(get(objects.pdispVal, "Name", &name), S_OK);
    EXPECT_EQ(asText(name), "Mode");
    ASSERT_EQ(get(objects.pdispVal, "Value", &list), S_OK);
    ASSERT_EQ(list.vt, VT_DISPATCH);
    ASSERT_EQ(get(list.pdispVal, "Count", &count), S_OK);
    ASSERT_EQ(count.lVal, 2);  // the row of an unknown class has no object
    std::vector<std::string> names;
    for (LONG i = 0; i < 2; ++i) {
        ComVariant item, n;
        get(list.pdispVal, "Item", &item, {ComVariant::Long(i)});
        get(item.pdispVal, "Name", &n);
        names.push_back(asText(n));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SYS41", "REGION42"}));
    ComVariant empty;
    ASSERT_EQ(get(element(results, 1).pdispVal, "Value", &empty), S_OK);
    EXPECT_EQ(empty.vt, VT_NULL);

    // Any other table: a result table named after the parameter.
    ComVariant table = element(results, 0);
    ComPtr<ITableX> t;
    ASSERT_EQ(table.pdispVal->QueryInterface(ITableX::iid, t.putVoid()), S_OK);
    LONG rows = 0;
    t->get_Count(&rows);
    EXPECT_EQ(rows, 2);
    ComBSTR tableName;
    t->get_Name(tableName.put());
    EXPECT_EQ(tableName.ansi(), "Reply");
    ComPtr<ICollectionX> columns;
    ASSERT_EQ(t->get_Columns(columns.put()), S_OK);
    LONG n = 0;
    columns->get_Count(&n);
    ASSERT_EQ(n, 3);
    ComVariant second;
    // Items count from 0, so 1 is the second column.
    columns->get_Item(ComVariant::Long(1), &second);
    EXPECT_EQ(asText(second), "job");
    ComVariant row0, row1, job, byIndex, odd, blank;
    ASSERT_EQ(t->get_Item(ComVariant::Long(0), &row0), S_OK);
    ASSERT_EQ(get(row0.pdispVal, "Item", &job, {ComVariant::Ansi("job")}), S_OK);
    ASSERT_EQ(get(row0.pdispVal, "Item", &byIndex, {ComVariant::Long(1)}), S_OK);
    EXPECT_EQ(asText(job), "PAYROLL");
    EXPECT_EQ(asText(byIndex), "PAYROLL");
    ASSERT_EQ(get(row0.pdispVal, "Item", &odd, {ComVariant::Long(2)}), S_OK);
    EXPECT_EQ(odd.vt, VT_EMPTY);  // an SQL type the conversion does not know
    ASSERT_EQ(t->get_Item(ComVariant::Long(1), &row1), S_OK);
    ASSERT_EQ(get(row1.pdispVal, "Item", &blank, {ComVariant::Long(1)}), S_OK);
    EXPECT_EQ(blank.vt, VT_BSTR);  // a null text cell is the empty text
    EXPECT_EQ(asText(blank), "");
    EXPECT_EQ(get(row0.pdispVal, "Item", &blank, {ComVariant::Ansi("nope")}), E_INVALIDARG);

    // Interfaces: the table answers its own; a row passes other requests to its table.
    ComPtr<IMetaDatabaseX> meta;
    EXPECT_EQ(table.pdispVal->QueryInterface(IMetaDatabaseX::iid, meta.putVoid()), E_NOINTERFACE);
    ComPtr<ITableX> viaRow;
    ASSERT_EQ(row0.pdispVal->QueryInterface(ITableX::iid, viaRow.putVoid()), S_OK);
    // The same pointer, not just an equal table: the row hands the request on to the object that
    // made it available.
    EXPECT_EQ(viaRow.get(), t.get());
    ComPtr<IDispatch> parent;
    ComPtr<IRowX> r;
    ASSERT_EQ(row0.pdispVal->QueryInterface(IRowX::iid, r.putVoid()), S_OK);
    ASSERT_EQ(r->get_Parent(parent.put()), S_OK);
    // Both sides must be IDispatch pointers, since addresses of different interfaces of one object
    // need not be equal.
    EXPECT_EQ(parent.get(), static_cast<IDispatch*>(t.get()));

    // A row outliving its table forgets it.
    viaRow.reset();
    // Every reference to the table has to go, including the one inside the results array, or it
    // would stay alive and the last check would fail. The references to its rows and columns may
    // remain, as they must not keep it alive.
    parent.reset();
    t.reset();
    table.clear();
    results.clear();
    EXPECT_EQ(r->get_Parent(parent.put()), E_FAIL);
}

}  // namespace

// A server's negative result becomes 0x800A0B02 - result, and stays a failure
// for every result, down to the smallest one.
TEST(MethodResultHResultTest, EveryNegativeResultIsAFailure)
{
    struct Case {
        int32_t result;
        uint32_t hr;
    };
    // The sum is taken in 32 bits and the top bit is then set. -100 gives 0x800A0B02 + 0x64 =
    // 0x800A0B66, and -2146825469 just reaches 0xFFFFFFFF. One lower wraps to 0, which would read
    // as success, and becomes 0x80000000. The smallest result wraps to 0x000A0B02 and becomes
    // 0x800A0B02.
    for (const Case& c : {Case{-1, 0x800A0B03u}, Case{-100, 0x800A0B66u}, Case{-2146825469, 0xFFFFFFFFu},
                          Case{-2146825470, 0x80000000u}, Case{-2146825471, 0x80000001u},
                          Case{std::numeric_limits<int32_t>::min(), 0x800A0B02u}}) {
        // Adds the result being tested to a failure message, as all cases share the same two
        // checks.
        SCOPED_TRACE(c.result);
        EXPECT_EQ(static_cast<uint32_t>(MethodResultHResult(c.result)), c.hr);
        EXPECT_TRUE(FAILED(MethodResultHResult(c.result)));
    }
}
