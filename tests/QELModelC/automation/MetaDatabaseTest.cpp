// The application object, the meta-database object, the seventeen meta
// tables with their lookups, their row objects and the value-lookup
// constraint of attribute rows.
#include "AutomationFixture.h"
#include "CLOBAppX.h"
#include "IEnumVARIANT.h"
#include "ILOBAppX.h"
#include "IMetaDatabaseX.h"
#include "IRowX.h"
#include "ITableX.h"
#include "ObjAttrRowX.h"

using namespace automation_test;

namespace {

// Drives the automation objects the way a client would, partly through typed interfaces and partly
// late bound by member name. Each test starts from the meta-database that SetUp fetches from the
// application. From there table() gets a table by name, lookup() runs one of its members, and
// column(), count() and nameOf() read the answers back as plain values. Return codes are checked
// as closely as the data, because S_OK, S_FALSE and the error codes mean different things here,
// and so does an out parameter that was left alone.
class MetaDatabaseTest : public AutomationFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the application is asked for anything, so whatever it
        // prepares is in place for the first call.
        AutomationFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use meta
        // without checking it.
        ASSERT_EQ(CLOBAppX::Instance().get_MetaDatabase(meta.put()), S_OK);
    }

    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value. A
    // name that is not found is therefore reported, but the caller still goes on with whatever
    // pointer the variant holds.
    ComPtr<IDispatch> table(const char* name)
    {
        ComVariant t;
        EXPECT_EQ(meta->get_Item(ComVariant::Ansi(name), &t), S_OK) << name;
        return ComPtr<IDispatch>(t.pdispVal);
    }
    // A table's lookup member by name, late bound, with its answer's code.
    HRESULT lookup(const char* tableName, const char* member, std::vector<VARIANT> args, ComVariant& answer)
    {
        ComPtr<IDispatch> t = table(tableName);
        // Emptied before the call, so that an answer left from an earlier lookup cannot pass for
        // this one when the call writes nothing.
        answer.clear();
        // The arguments are plain VARIANT copies that own nothing. Their strings and objects
        // belong to the caller's ComVariants, which must live until this call returns.
        return call(t.get(), idOf(t.get(), member), DISPATCH_METHOD, std::move(args), &answer);
    }
    static std::string column(const VARIANT& row, const char* name)
    {
        ComVariant v;
        if (row.vt != VT_DISPATCH || !row.pdispVal || FAILED(get(row.pdispVal, name, &v)))
            return "<none>";
        return asText(v);
    }
    // The variant is used unchecked, so it must hold an object; callers check the code of the call
    // that produced it first.
    static LONG count(const VARIANT& collection)
    {
        ComVariant n;
        get(collection.pdispVal, "Count", &n);
        return n.lVal;
    }
    static std::string nameOf(IDispatch* t)
    {
        ComVariant n;
        get(t, "Name", &n);
        return asText(n);
    }

    ComPtr<IMetaDatabaseX> meta;
};

TEST_F(MetaDatabaseTest, TheApplicationObject)
{
    CLOBAppX& app = CLOBAppX::Instance();
    // The counts are answered as 0 whatever is called. The second Release has no matching AddRef,
    // and the application is still used below, so its life does not depend on these calls.
    EXPECT_EQ(app.AddRef(), 0u);
    EXPECT_EQ(app.Release(), 0u);
    EXPECT_EQ(app.Release(), 0u);
    ComPtr<IMetaDatabaseX> again;
    ASSERT_EQ(app.get_MetaDatabase(again.put()), S_OK);
    EXPECT_EQ(again.get(), meta.get());
    // The count is 4: one held by the application, one by the fixture's meta, one by again, and
    // the one this AddRef has just added. The Release below gives that last one back by hand.
    EXPECT_EQ(meta->AddRef(), 4u) << "the application's reference and one per get_MetaDatabase";
    meta->Release();

    LONG id = 0;
    EXPECT_EQ(app.StringToID(ComBSTR::FromAnsi("State"), 0, nullptr), E_INVALIDARG);
    ASSERT_EQ(app.StringToID(ComBSTR::FromAnsi("State"), 0, &id), S_OK);
    EXPECT_EQ(id, static_cast<LONG>(kState));
    // An unknown name is not an error: the code is S_OK and the answer -1, so callers must look at
    // the id.
    ASSERT_EQ(app.StringToID(ComBSTR::FromAnsi("Unheard"), 0, &id), S_OK);
    EXPECT_EQ(id, -1);
    // An impossible pointer serves as a marker: if it is still there after a call, the call did
    // not write its out parameter. It must never be read or freed.
    BSTR text = reinterpret_cast<BSTR>(0x1);
    // An unknown id also answers S_OK but leaves the pointer as it was, so a caller has to set it
    // to null beforehand to tell whether a string came back.
    EXPECT_EQ(app.IDToString(12345, &text), S_OK);
    EXPECT_EQ(text, reinterpret_cast<BSTR>(0x1));
    EXPECT_EQ(app.IDToString(kState, nullptr), E_INVALIDARG);
    ASSERT_EQ(app.IDToString(kState, &text), S_OK);
    EXPECT_EQ(BstrToAnsi(text), "State");
    // The string from a successful IDToString belongs to the caller.
    SysFreeString(text);
    text = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(app.get_Password(&text), E_NOTIMPL);
    EXPECT_EQ(text, reinterpret_cast<BSTR>(0x1));
    for (HRESULT hr : {app.NotImplemented1(0, 0, 0, 0), app.NotImplemented3(0), app.NotImplemented12(0, 0, 0),
                       app.NotImplemented13(0, 0), app.NotImplemented17(), app.NotImplemented20(0)})
        EXPECT_EQ(hr, E_NOTIMPL);

    // Late bound, before any login.
    ComVariant v;
    ASSERT_EQ(get(&app, "LoggedIn", &v), S_OK);
    EXPECT_EQ(v.lVal, 0);
    ASSERT_EQ(get(&app, "Username", &v), S_OK);
    EXPECT_EQ(asText(v), "");
    ASSERT_EQ(call(&app, idOf(&app, "StringToID"), DISPATCH_METHOD, {ComVariant::Ansi("Desc")}, &v), S_OK);
    EXPECT_EQ(v.lVal, static_cast<LONG>(kDesc));
    ComPtr<ITableX> notHere;
    // The application refuses the table interface, although the tables and the meta-database pass
    // some requests on to their owners.
    EXPECT_EQ(app.QueryInterface(ITableX::iid, notHere.putVoid()), E_NOINTERFACE);
}

TEST_F(MetaDatabaseTest, TablesByPositionOrExactName)
{
    LONG n = 0;
    meta->get_Count(&n);
    EXPECT_EQ(n, 17);
    // The by-reference variant only points at this variable, so the string has to stay allocated
    // through the loop and is freed by hand after it.
    BSTR byRefName = AnsiToBstr("ObjClassTableX");
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_BSTR;
    byRef.pbstrVal = &byRefName;
    ComVariant nullName;
    nullName.vt = VT_BSTR;
    // Numbers are positions from 0 to 16 and fractions are cut off: 16.9 gives 16, where rounding
    // would give 17 and fail. Text is a name compared exactly, so "6" is no position and another
    // case does not match. A position out of range or an unsupported type is E_INVALIDARG, while a
    // name without a match, the null string included, is only S_FALSE.
    const struct Case {
        ComVariant index;
        HRESULT hr;
        std::string table;
    } cases[] = {
        {ComVariant::Long(0), S_OK, "AttrTypeTableX"},
        {ComVariant::Long(16), S_OK, "IsAChainTableX"},
        {ComVariant::Double(16.9), S_OK, "IsAChainTableX"},
        {ComVariant::Ansi("ObjClassTableX"), S_OK, "ObjClassTableX"},
        {byRef, S_OK, "ObjClassTableX"},
        {ComVariant::Long(17), E_INVALIDARG, ""},
        {ComVariant::Long(-1), E_INVALIDARG, ""},
        {ComVariant::Ansi("objclasstablex"), S_FALSE, ""},
        {ComVariant::Ansi("6"), S_FALSE, ""},
        {nullName, S_FALSE, ""},
        {ComVariant::Bool(true), E_INVALIDARG, ""},
        {ComVariant(), E_INVALIDARG, ""},
    };
    for (const Case& c : cases) {
        // The preset text shows that a lookup without a result leaves the caller's variant alone.
        ComVariant item = ComVariant::Ansi("untouched");
        EXPECT_EQ(meta->get_Item(c.index, &item), c.hr) << asText(c.index);
        if (c.hr == S_OK) {
            EXPECT_EQ(nameOf(item.pdispVal), c.table);
        } else {
            EXPECT_EQ(asText(item), "untouched");
        }
    }
    SysFreeString(byRefName);

    // Without a place for the answer no table is made (none is left behind).
    const LONG locks = QELModelCModule().GetLockCount();
    EXPECT_EQ(meta->get_Item(ComVariant::Long(6), nullptr), E_POINTER);
    EXPECT_EQ(meta->get_Item(ComVariant::Ansi("ObjClassTableX"), nullptr), E_POINTER);
    // A table object made and then dropped without a release would show up here as a higher lock
    // count.
    EXPECT_EQ(QELModelCModule().GetLockCount(), locks);

    // Both objects are held at once, so different addresses really mean different objects and not
    // one address used twice.
    ComVariant a, b;
    meta->get_Item(ComVariant::Long(6), &a);
    meta->get_Item(ComVariant::Long(6), &b);
    EXPECT_NE(a.pdispVal, b.pdispVal) << "a new object each time";

    ComPtr<IUnknown> e;
    ASSERT_EQ(meta->get__NewEnum(e.put()), S_OK);
    ComPtr<IEnumVARIANT> tables;
    e.As(tables);
    std::vector<std::string> names;
    ComVariant t;
    while (tables->Next(1, &t, nullptr) == S_OK) {
        names.push_back(nameOf(t.pdispVal));
        // Next fills the variant without releasing what it held, so each table has to be let go
        // before the next round.
        t.clear();
    }
    // Fatal on purpose: the indexes 3 and 12 below would run past the end of a shorter list.
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[3], "MethodParamTableX");
    EXPECT_EQ(names[12], "MethodParamRangeTableX");

    ComPtr<ILOBAppX> app;
    // The meta-database answers a request for the application's interface with the application
    // itself, so the pointer that comes back is a different object from the one asked.
    ASSERT_EQ(meta->QueryInterface(ILOBAppX::iid, app.putVoid()), S_OK);
    EXPECT_EQ(app.get(), static_cast<ILOBAppX*>(&CLOBAppX::Instance()));
    ILOBAppX* parent = nullptr;
    ASSERT_EQ(meta->get_Application(&parent), S_OK);
    EXPECT_EQ(parent, app.get());
}

TEST_F(MetaDatabaseTest, TableObjectsHoldNoRowsAndAnswerTheirFamilysInterfaces)
{
    for (LONG position = 0; position < 17; ++position) {
        ComVariant item;
        ASSERT_EQ(meta->get_Item(ComVariant::Long(position), &item), S_OK);
        IDispatch* t = item.pdispVal;
        SCOPED_TRACE(nameOf(t));
        ComVariant v, untouched = ComVariant::Ansi("untouched");
        ASSERT_EQ(get(t, "Count", &v), S_OK);
        EXPECT_EQ(v.lVal, 0);
        EXPECT_EQ(get(t, "Item", &v, {ComVariant::Long(0)}), E_INVALIDARG);
        // Unlike the meta-database, a table turns text into a position: "0" becomes 0 and fails
        // only because there are no rows, whereas "zero" cannot be converted and gives a type
        // mismatch.
        EXPECT_EQ(get(t, "Item", &v, {ComVariant::Ansi("0")}), E_INVALIDARG);
        EXPECT_EQ(get(t, "Item", &untouched, {ComVariant::Ansi("zero")}), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(asText(untouched), "untouched");
        ASSERT_EQ(get(t, "Columns", &v), S_OK);
        EXPECT_EQ(count(v), 0);

        // Positions 0 to 14 answer the shared table interface; the last two, 15 and 16, do not and
        // are reached here by late binding only.
        const bool family = position <= 14;
        ComPtr<ITableX> shared;
        EXPECT_EQ(t->QueryInterface(ITableX::iid, shared.putVoid()), family ? S_OK : E_NOINTERFACE);
        if (shared) {
            ComVariant item = ComVariant::Ansi("x");
            EXPECT_EQ(shared->get_Item(ComVariant::Double(0.0), &item), E_INVALIDARG);
            // Called directly, a failing Item empties the variant, in contrast to the late-bound
            // mismatch above, which left it untouched.
            EXPECT_EQ(item.vt, VT_EMPTY);
            ComPtr<IUnknown> e;
            ASSERT_EQ(shared->get__NewEnum(e.put()), S_OK);
            ComPtr<IEnumVARIANT> rows;
            e.As(rows);
            // Enumerating an empty table ends at once with S_FALSE and is not an error.
            EXPECT_EQ(rows->Next(1, &item, nullptr), S_FALSE);
        }
        ComPtr<IMetaDatabaseX> owner;
        ASSERT_EQ(t->QueryInterface(IMetaDatabaseX::iid, owner.putVoid()), S_OK);
        EXPECT_EQ(owner.get(), meta.get());
        ASSERT_EQ(get(t, "Parent", &v), S_OK);
        EXPECT_EQ(v.pdispVal, static_cast<IDispatch*>(meta.get()));

        ComPtr<ISupportErrorInfo> support;
        // This split is separate from the one above: tables 10 to 14 have both the shared
        // interface and error information, 15 and 16 only the latter. Even where ITableX is
        // answered, it is not reported as giving error information.
        const bool errorInfo = position >= 10;
        ASSERT_EQ(t->QueryInterface(ISupportErrorInfo::iid, support.putVoid()), errorInfo ? S_OK : E_NOINTERFACE);
        if (errorInfo) {
            EXPECT_EQ(support->InterfaceSupportsErrorInfo(ITableX::iid), S_FALSE);
            ComPtr<IConnectionPointContainer> container;
            ASSERT_EQ(t->QueryInterface(IConnectionPointContainer::iid, container.putVoid()), S_OK);
            ComPtr<IConnectionPoint> point;
            EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, point.put()), CONNECT_E_NOCONNECTION);
        }
    }
    // A name belongs to one object only.
    ComPtr<IDispatch> renamed = table("EnumerationTableX");
    ASSERT_EQ(put(renamed.get(), "Name", ComVariant::Ansi("Mine")), S_OK);
    EXPECT_EQ(nameOf(renamed.get()), "Mine");
    // The second table() call makes a new object, which starts with its own name again; the change
    // stayed with the renamed one.
    EXPECT_EQ(nameOf(table("EnumerationTableX").get()), "EnumerationTableX");
}

TEST_F(MetaDatabaseTest, LookupsFindSingleRowsByTheirKeys)
{
    SHORT small = 1;
    // Some numeric keys are cut to their low 16 bits: 65537 is 65536 + 1 and finds the type with
    // ID 1, and 65536 + 101 finds Restart, whose ID is 101. Text keys are compared exactly, so
    // "blob" is found as a class name but "Blob" is not.
    const struct Case {
        const char* table;
        const char* member;
        // The accepted variant types differ from table to table. A Short finds nothing in
        // AttrTypeTableX or EnumerationTableX, yet works as a key in EnumValueTableX and for the
        // attribute in ObjAttrRangeTableX.
        std::vector<ComVariant> args;
        // S_OK does not promise a row: looking up a value of the enumeration "Unknown" succeeds
        // without one. S_FALSE stands for a key that was not found, E_INVALIDARG for arguments the
        // table does not take, and in ObjAttrRangeTableX also for an unknown attribute name.
        HRESULT hr;
        // Null when no row is expected; otherwise one telling column is read back to prove that
        // the right row was found.
        const char* column;
        std::string value;
    } cases[] = {
        {"AttrTypeTableX", "Lookup", {ComVariant::Ansi("text")}, S_OK, "ID", "2"},
        {"AttrTypeTableX", "Lookup", {ComVariant::Long(65537)}, S_OK, "Name", "int"},  // the low 16 bits
        {"AttrTypeTableX", "Lookup", {ComVariant::Short(small)}, S_FALSE, nullptr, ""},
        {"LinkTypeTableX", "Lookup", {ComVariant::Ansi("CONT")}, S_OK, "Priority", "10"},
        {"MethodTableX", "Lookup", {ComVariant::Long(65536 + kRestart)}, S_OK, "Name", "Restart"},
        {"MethodTableX", "Lookup", {ComVariant::Ansi("Nope")}, S_FALSE, nullptr, ""},
        {"MethodParamTableX", "Lookup", {ComVariant::Long(kRestart), ComVariant::Ansi("Delay")}, S_OK, "Position", "2"},
        {"MethodParamTableX", "Lookup", {ComVariant::Long(kRestart), ComVariant::Long(3)}, S_OK, "Name", "Reply"},
        {"MethodParamTableX", "Lookup", {ComVariant::Long(kRestart), ComVariant::Short(3)}, S_FALSE, nullptr, ""},
        {"MethodParamTypeTableX", "Lookup", {ComVariant::Ansi("int")}, S_OK, "Type", "56"},
        {"ObjAttrTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("State")}, S_OK, "ID", "20"},
        {"ObjAttrTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Long(20)}, E_INVALIDARG, nullptr, ""},
        {"ObjStaticTableX", "Lookup", {ComVariant::Ansi("CICS"), ComVariant::Ansi("State")}, S_OK, "ClassCode", "MVSS"},
        {"ObjClassTableX", "Lookup", {ComVariant::Long(65536 + kCICS)}, S_OK, "ClassCode", "CICS"},
        {"ObjClassTableX", "Lookup", {ComVariant::Ansi("BLOB")}, S_OK, "ClassNumber", "9"},
        {"ObjClassTableX", "LookupByName", {ComVariant::Ansi("blob")}, S_OK, "ClassCode", "BLOB"},
        {"ObjClassTableX", "LookupByName", {ComVariant::Ansi("Blob")}, S_FALSE, nullptr, ""},
        {"ObjLinkTableX", "Lookup", {ComVariant::Ansi("CONT"), ComVariant::Ansi("MVSS"), ComVariant::Ansi("CICS")}, S_OK,
         "Flags", "3"},
        {"ObjMethodTableX", "Lookup", {ComVariant::Ansi("CICS"), ComVariant::Long(kDrain)}, S_OK, "MethodID", "102"},
        {"EnumerationTableX", "Lookup", {ComVariant::Long(kSeverity)}, S_OK, "Name", "Severity"},
        {"EnumerationTableX", "Lookup", {ComVariant::Short(kSeverity)}, S_FALSE, nullptr, ""},
        {"EnumValueTableX", "Lookup", {ComVariant::Ansi("Severity"), ComVariant::Ansi("High")}, S_OK, "Value", "2"},
        {"EnumValueTableX", "Lookup", {ComVariant::Long(kSeverity), ComVariant::Ansi("Low")}, S_OK, "Value", "1"},
        {"EnumValueTableX", "Lookup", {ComVariant::Short(kSeverity), ComVariant::Short(2)}, S_OK, "Name", "High"},
        {"EnumValueTableX", "Lookup", {ComVariant::Long(kSeverity), ComVariant::Ansi("low")}, S_FALSE, nullptr, ""},
        {"EnumValueTableX", "Lookup", {ComVariant::Ansi("Unknown"), ComVariant::Long(1)}, S_OK, nullptr, ""},
        {"MethodParamRangeTableX", "Lookup", {ComVariant::Ansi("Restart"), ComVariant::Ansi("Delay"), ComVariant()}, S_OK,
         "EnumID", "7"},
        {"MethodParamRangeTableX", "Lookup", {ComVariant::Ansi("Restart"), ComVariant::Ansi("Mode"), ComVariant()},
         S_FALSE, nullptr, ""},
        {"MethodParamRangeTableX", "Lookup", {ComVariant::Ansi("Nope"), ComVariant::Ansi("Mode"), ComVariant()}, S_FALSE,
         nullptr, ""},
        {"ObjAttrRangeTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("State"), ComVariant()}, S_OK,
         "EnumID", "7"},
        {"ObjAttrRangeTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Short(kState), ComVariant()}, S_OK,
         "AttrID", "20"},
        {"ObjAttrRangeTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("Nope"), ComVariant()},
         E_INVALIDARG, nullptr, ""},
        {"ObjStaticRangeTableX", "Lookup", {ComVariant::Long(kMVSS), ComVariant::Long(kLargeIcon)}, S_OK, "EnumID", "7"},
        // A static named by text is looked up among the class's attributes, where statics are not.
        {"ObjStaticRangeTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("LargeIconName")}, S_FALSE,
         nullptr, ""},
        {"ObjStaticRangeTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Double(1)}, E_INVALIDARG, nullptr, ""},
        {"IsATableX", "Lookup", {ComVariant::Ansi("CICS"), ComVariant::Ansi("MVSS")}, S_OK, "IsAClassCode", "MVSS"},
        {"IsAChainTableX", "Lookup", {ComVariant::Ansi("CICS"), ComVariant::Ansi("MVSS"), ComVariant::Ansi("ROOT")}, S_OK,
         "Level", "1"},
    };
    for (const Case& c : cases) {
        ComVariant row;
        std::vector<VARIANT> args(c.args.begin(), c.args.end());
        EXPECT_EQ(lookup(c.table, c.member, args, row), c.hr) << c.table << "." << c.member << " " << asText(c.args[0]);
        if (c.column) {
            EXPECT_EQ(column(row, c.column), c.value) << c.table << " " << asText(c.args[0]);
        } else {
            // No row may come back as an empty variant or as an object variant with a null
            // pointer, so callers must test for both.
            EXPECT_TRUE(row.vt == VT_EMPTY || (row.vt == VT_DISPATCH && !row.pdispVal))
                << c.table << " " << asText(c.args[0]);
        }
    }
}

TEST_F(MetaDatabaseTest, SelectionsGiveCollectionsOrTheTableItself)
{
    ComBSTR nullText;
    const struct Case {
        // A key that is zero, empty text or an empty variant does not filter, and with no filter
        // left the table itself is the answer. With several keys the empty ones are skipped: CICS
        // with an empty second key still gives its single is-a row. A key that matches nothing
        // gives an empty collection instead.
        const char* table;
        std::vector<ComVariant> args;
        LONG rows;  // -1: the table itself
    } cases[] = {
        {"MethodParamTableX", {ComVariant::Long(kRestart)}, 3},
        {"MethodParamTableX", {ComVariant::Long(0)}, -1},
        {"ObjAttrTableX", {ComVariant::Ansi("CICS")}, 7},  // its own and those of the class it is a kind of
        {"ObjStaticTableX", {ComVariant::Ansi("MVSS")}, 6},  // from the attribute definitions
        {"ObjLinkTableX", {ComVariant::Ansi(""), ComVariant::Ansi(""), ComVariant::Ansi("")}, -1},
        {"ObjLinkTableX", {ComVariant::Ansi("CONT"), ComVariant::Ansi(""), ComVariant::Ansi("")}, 4},
        {"ObjMethodTableX", {ComVariant()}, -1},
        {"ObjMethodTableX", {ComVariant::Short(kRestart)}, 1},
        {"ObjMethodTableX", {ComVariant::Ansi("MVSS")}, 4},
        {"EnumerationTableX", {ComVariant::Long(1)}, -1},
        {"EnumValueTableX", {ComVariant::Ansi("Severity")}, 3},
        {"EnumValueTableX", {ComVariant::Long(0)}, -1},
        {"EnumValueTableX", {ComVariant::Ansi("Unknown")}, 0},  // enumeration -1: none of its values
        {"IsATableX", {ComVariant::Ansi("CICS"), ComVariant::Ansi("")}, 1},
    };
    for (const Case& c : cases) {
        ComVariant rows;
        std::vector<VARIANT> args(c.args.begin(), c.args.end());
        ASSERT_EQ(lookup(c.table, "Select", args, rows), S_OK) << c.table << " " << asText(c.args[0]);
        if (c.rows < 0) {
            // The table is recognised by its name here, since lookup() has already let go of the
            // object it called.
            EXPECT_EQ(nameOf(rows.pdispVal), c.table);
        } else {
            EXPECT_EQ(count(rows), c.rows) << c.table << " " << asText(c.args[0]);
        }
    }
    ComVariant rows;
    EXPECT_EQ(lookup("ObjMethodTableX", "Select", {ComVariant::Bool(true)}, rows), E_INVALIDARG);
    ComPtr<IDispatch> isA = table("IsATableX");
    ComPtr<IIsATableX> typed;
    ASSERT_EQ(isA->QueryInterface(IIsATableX::iid, typed.putVoid()), S_OK);
    ComPtr<IDispatch> self;
    // Null strings count as empty keys. The pointers can be compared here because the table called
    // is still held.
    ASSERT_EQ(typed->Select(nullptr, nullptr, self.put()), S_OK);
    EXPECT_EQ(self.get(), isA.get());

    // The value ranges of an attribute row's class, or of an enumeration row.
    ComVariant attrRow, enumRow, ranges;
    lookup("ObjAttrTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("State")}, attrRow);
    lookup("EnumerationTableX", "Lookup", {ComVariant::Ansi("Severity")}, enumRow);
    ASSERT_EQ(lookup("ObjAttrRangeTableX", "Select", {attrRow}, ranges), S_OK);
    EXPECT_EQ(count(ranges), 1);
    ASSERT_EQ(lookup("ObjAttrRangeTableX", "Select", {enumRow}, ranges), S_OK);
    EXPECT_EQ(count(ranges), 1);
    // The argument is a row object, and its kind decides how the ranges are chosen. An object that
    // is neither kind of row gives S_FALSE, not an error.
    EXPECT_EQ(lookup("ObjAttrRangeTableX", "Select", {ComVariant::Dispatch(meta.get())}, ranges), S_FALSE);
}

TEST_F(MetaDatabaseTest, RowObjectsShowTheirMetaRowsColumnsReadOnly)
{
    ComVariant link, param, cls, isA;
    lookup("LinkTypeTableX", "Lookup", {ComVariant::Ansi("LOBL")}, link);
    EXPECT_EQ(column(link, "LinkType"), "LOBL");
    EXPECT_EQ(column(link, "Priority"), "5");  // the meta row's fourth field, shown third
    EXPECT_EQ(column(link, "Flags"), "0");
    lookup("MethodParamTableX", "Lookup", {ComVariant::Long(kRestart), ComVariant::Ansi("Mode")}, param);
    EXPECT_EQ(column(param, "MethodID"), "101");
    EXPECT_EQ(column(param, "ParamType"), "int");

    IDispatch* row = link.pdispVal;
    ComVariant v;
    ASSERT_EQ(get(row, "Count", &v), S_OK);
    EXPECT_EQ(v.lVal, 0);
    EXPECT_EQ(get(row, "Item", &v, {ComVariant::Long(0)}), E_INVALIDARG);
    // A row has Count and Item like a collection but holds no items, so a column's name is no key
    // either; columns are read as properties.
    EXPECT_EQ(get(row, "Item", &v, {ComVariant::Ansi("LinkType")}), E_INVALIDARG);
    // The property can be named in a put, but the put is refused, and the value is read again to
    // show that nothing changed.
    EXPECT_EQ(put(row, "LinkType", ComVariant::Ansi("X")), E_NOTIMPL);
    EXPECT_EQ(column(link, "LinkType"), "LOBL");
    // A row answers its table's interfaces through its table, which it keeps.
    ComPtr<ILinkTypeTableX> owner;
    ASSERT_EQ(row->QueryInterface(ILinkTypeTableX::iid, owner.putVoid()), S_OK);
    ComPtr<IRowX> generic;
    ASSERT_EQ(row->QueryInterface(IRowX::iid, generic.putVoid()), S_OK);
    ComPtr<IDispatch> parent;
    ASSERT_EQ(generic->get_Parent(parent.put()), S_OK);
    // The parent is the very object that answered the table interface. The cast is needed because
    // the comparison is between IDispatch pointers.
    EXPECT_EQ(parent.get(), static_cast<IDispatch*>(owner.get()));

    // Is-a rows do not answer the generic row interfaces but do answer error information.
    lookup("IsATableX", "Lookup", {ComVariant::Ansi("CICS"), ComVariant::Ansi("MVSS")}, isA);
    ComPtr<IRowX> notGeneric;
    EXPECT_EQ(isA.pdispVal->QueryInterface(IRowX::iid, notGeneric.putVoid()), E_NOINTERFACE);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(isA.pdispVal->QueryInterface(ISupportErrorInfo::iid, support.putVoid()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IIsARowX::iid), S_OK);

    // A row without a meta row answers E_FAIL for its columns, but not for the lookup fields.
    ComPtr<ObjAttrRowX> empty(new ObjAttrRowX(nullptr));
    ComBSTR text;
    SHORT kind = -1;
    LONG allows = -1;
    EXPECT_EQ(empty->get_Name(text.put()), E_FAIL);
    EXPECT_EQ(empty->get_LookupKind(&kind), S_OK);
    EXPECT_EQ(empty->get_AllowsEmpty(&allows), S_OK);
    ComPtr<IDispatch> none;
    // The row was made without a table, so it has no parent to give.
    EXPECT_EQ(empty->get_Parent(none.put()), E_FAIL);

    // The large-icon columns of a class need a usable icon name.
    lookup("ObjClassTableX", "Lookup", {ComVariant::Ansi("MVSS")}, cls);
    ComPtr<IObjClassRowX> c;
    ASSERT_EQ(cls.pdispVal->QueryInterface(IObjClassRowX::iid, c.putVoid()), S_OK);
    ComVariant picture;
    for (const char* name : {"#0", "0", "abc"}) {
        // The cast writes into the class definition that type() hands out, so the change outlasts
        // the statement. The row c was fetched before the loop and is asked again for each name.
        const_cast<ObjType&>(type("MVSS")).insertAttribute(new QELVField(kLargeIcon, QELVariant(name)));
        EXPECT_EQ(c->get_LargeIcon(1, 0, -1, &picture), E_FAIL) << name;
        EXPECT_EQ(picture.vt, VT_EMPTY);
    }
}

TEST_F(MetaDatabaseTest, TheLookupPathOfAnAttributesCheckConstraint)
{
    // The path reads source/container/target/side/attribute, with T giving side 1. Kind 1 needs a
    // named source, STCR-1, side T and an attribute; without the attribute it is 2, and other
    // paths give 0 although their parts are still reported. The word "like" must be in lower case
    // with a space before the quote. Side 0 stands for S as well as for a missing side.
    const struct Case {
        int32_t type;
        const char* constraint;
        const char* source;
        const char* container;
        const char* target;
        SHORT side;
        const char* attribute;
        SHORT kind;
        // Worked out apart from the path: the leading test for '' sets it even for type 2, whose
        // path is not read, and so does having no constraint at all.
        LONG allowsEmpty;
    } cases[] = {
        {11, "_x like 'GENC/STCR-1/OPRI/T/Priority'", "GENC", "STCR-1", "OPRI", 1, "Priority", 1, 0},
        {12, "_x like \"GENC/STCR-1/OPRI/T/Priority\"", "GENC", "STCR-1", "OPRI", 1, "Priority", 1, 0},
        {11, "_x like '%/STCR-1/OPRI/T/Priority'", "%", "STCR-1", "OPRI", 1, "Priority", 0, 0},
        {11, "_x like 'GENC/STCR-2/OPRI/T/Priority'", "GENC", "STCR-2", "OPRI", 1, "Priority", 0, 0},
        {11, "_x like 'GENC/STCR-1/OPRI/S/Priority'", "GENC", "STCR-1", "OPRI", 0, "Priority", 0, 0},
        {11, "_x like 'GENC/STCR-1/OPRI/T'", "GENC", "STCR-1", "OPRI", 1, "", 2, 0},
        {11, "_x like 'GENC/STCR-1/OPRI'", "GENC", "STCR-1", "OPRI", 0, "", 0, 0},
        {11, "_x LIKE 'GENC/STCR-1/OPRI/T/Priority'", "", "", "", 0, "", 0, 0},
        {11, "_x like'GENC/STCR-1/OPRI/T/Priority'", "", "", "", 0, "", 0, 0},
        {11, "_x='' or _x like 'GENC/STCR-1/OPRI/T/Priority'", "GENC", "STCR-1", "OPRI", 1, "Priority", 1, 1},
        {2, "_x='' or _x like 'GENC/STCR-1/OPRI/T/Priority'", "", "", "", 0, "", 0, 1},  // not a link type
        {2, "", "", "", "", 0, "", 0, 1},
    };
    for (const Case& c : cases) {
        // This local hides the fixture's meta. It is filled by hand, so the parsing is tested
        // without a table or a lookup.
        ObjAttrRow meta;
        meta.cid = "MVSS";
        meta.type = c.type;
        meta.expression = c.constraint;
        ComPtr<ObjAttrRowX> row(new ObjAttrRowX(nullptr));
        row->parseConstraint(&meta);
        ComBSTR source, container, target, attribute;
        // Starting from -1, which no case expects, proves that each getter writes its answer,
        // zeros included.
        SHORT side = -1, kind = -1;
        LONG allows = -1;
        row->get_LookupSourceClass(source.put());
        row->get_LookupContainer(container.put());
        row->get_LookupTargetClass(target.put());
        row->get_LookupSide(&side);
        row->get_LookupAttribute(attribute.put());
        row->get_LookupKind(&kind);
        row->get_AllowsEmpty(&allows);
        SCOPED_TRACE(c.constraint);
        EXPECT_EQ(source.ansi(), c.source);
        EXPECT_EQ(container.ansi(), c.container);
        EXPECT_EQ(target.ansi(), c.target);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(attribute.ansi(), c.attribute);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(allows, c.allowsEmpty);
    }
    // Through a lookup the attribute row comes parsed.
    ComVariant route;
    lookup("ObjAttrTableX", "Lookup", {ComVariant::Ansi("MVSS"), ComVariant::Ansi("Route")}, route);
    // The test never calls parseConstraint for this row, so these values show that the lookup did
    // the parsing before handing the row out.
    EXPECT_EQ(column(route, "LookupKind"), "1");
    EXPECT_EQ(column(route, "AllowsEmpty"), "1");
    EXPECT_EQ(column(route, "LookupTargetClass"), "OPRI");
}

}  // namespace
