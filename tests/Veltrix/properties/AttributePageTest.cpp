// The general attribute page and the machine page on a sheet of an object
// held in memory: what loads, which attributes a save writes, refusals,
// rights and the name field's hold on OK.
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <sstream>
#include <vector>

#include "CActiveXCtl.h"
#include "CPgDerivedAttribs.h"
#include "ControlHost.h"
#include "EventsControl.h"
#include "KeyState.h"
#include "ListCellText.h"
#include "QELSystemTime.h"
#include "QELRegKey.h"
#include "CPgDerivedMNO2Attribs.h"
#include "CPgEnterprise.h"
#include "CPgGenericAttribs.h"
#include "CPgLineOfBusiness.h"
#include "CPgTNMODerivedAttribs.h"
#include "QELLog.h"
#include "CPgMachine.h"
#include "CQELAttributePage.h"
#include "CQELPropertySheet.h"
#include "ComModule.h"
#include "QELAuthorization.h"
#include "QELCallResult.h"
#include "QELModelCTypeLib.h"
#include "RPQELLOBObj.h"
#include "../ViewTestSupport.h"

namespace {

using MD = QELMetaDatabase;

enum : uint32_t {
    kName = 1, kDesc = 2, kPriority = 3, kCurrentState = 4, kDesiredState = 5, kCpuModel = 6,
    kOwner = 20, kUuid = 21, kAdminPassword = 22, kStatus = 23, kSite = 24, kRack = 25,
    kDeletedCID = 30, kDeletedID = 31, kDeletedName = 32, kDeletedTime = 33
};
enum : uint16_t { kMACH = 1, kOPRI = 2, kSTAT = 3, kMNO2 = 5, kTNMO = 6, kNODE = 7, kLOB = 8 };

// An attribute row with its length, label and flags.
std::vector<QELVariant> AttrRowEx(const char* cid, int32_t id, const char* name, int32_t type, int32_t length,
                                  const char* label, int32_t flags, const char* descr = "")
{
    return {QELVariant(cid),    QELVariant(id),    QELVariant(name), QELVariant(type), QELVariant(length),
            QELVariant(descr),  QELVariant(label), QELVariant(""),   QELVariant(""),   QELVariant(flags)};
}

// A sheet on one object (or, with none, a new object of type under parent).
class TestSheet : public CQELPropertySheet {
public:
    TestSheet(QELLOBObj* obj, QELLOBObj* parent = nullptr, ObjType* type = nullptr)
        : CQELPropertySheet("Machine Properties", nullptr), m_obj(obj), m_parent(parent), m_type(type)
    {
        if (!!m_obj) m_obj->AddRef();
        if (!!m_parent) m_parent->AddRef();
        AddMessageHandler(RegisterWindowMessage("WM_QEL_SETNEWOBJECT"), [this](WPARAM w, LPARAM) -> LRESULT {
            std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(w));
            if (id) newObjects.push_back(*id);
            return 0;
        });
    }
    QELLOBObj* GetObj() override { return m_obj.get(); }
    ObjType* GetObjType() override { return m_type; }
    QELLOBObj* GetParentObj() override { return m_parent.get(); }
    std::vector<ObjID> newObjects;

private:
    RPQELLOBObj m_obj, m_parent;
    ObjType* m_type;
};

// Records every attribute assignment; a refused attribute gets its old
// value back and the refusal is recorded, as the model does when the
// server refuses a write.
struct WriteLog {
    std::vector<uint32_t> ids;
    std::map<uint32_t, QELString> values;
    std::vector<uint32_t> refused;
    static void OnUpdate(unsigned long word, void*, QELCallbackObj* source)
    {
        auto* log = reinterpret_cast<WriteLog*>(word);
        auto* field = dynamic_cast<QELVField*>(source);
        if (!field) return;
        log->ids.push_back(field->id());
        log->values[field->id()] = field->asString();
        if (std::find(log->refused.begin(), log->refused.end(), field->id()) != log->refused.end()) {
            field->setValueSilently(QELVariant(log->before[field->id()]));
            QELCallResult::Record(QELCallResult(4, "Not allowed here.", "change"));
        }
    }
    std::map<uint32_t, QELString> before;
};

class AttributePageTest : public viewtest::ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        QELLOBApp& model = *app->GetModel();
        using namespace metatables;
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::LinkType] = {{QELVariant("CONT"), QELVariant("containment"), QELVariant(uint16_t(1)), QELVariant(int32_t(10))}};
        t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"), ClassRow("MACH", kMACH, "Machine"),
                           ClassRow("OPRI", kOPRI, "Priority"), ClassRow("STAT", kSTAT, "State"),
                           ClassRow("MNO2", kMNO2, "Managed object"), ClassRow("TNMO", kTNMO, "Managed node"),
                           ClassRow("NODE", kNODE, "Node"), ClassRow("LOB", kLOB, "Line of Business")};
        // NODE is a TNMO, a TNMO an MNO2, an MNO2 a ROOT.
        t[MD::IsA] = {{QELVariant("NODE"), QELVariant("TNMO"), QELVariant(int32_t(0))},
                      {QELVariant("TNMO"), QELVariant("MNO2"), QELVariant(int32_t(0))},
                      {QELVariant("MNO2"), QELVariant("ROOT"), QELVariant(int32_t(0))},
                      {QELVariant("MACH"), QELVariant("ROOT"), QELVariant(int32_t(0))}};
        for (auto [level, isa] : {std::pair{1, "TNMO"}, {2, "MNO2"}, {3, "ROOT"}})
            t[MD::IsAChain].push_back({QELVariant("NODE"), QELVariant(int16_t(level)), QELVariant(isa), QELVariant("ROOT")});
        t[MD::Enumeration] = {{QELVariant(int32_t(1)), QELVariant("NodeStatus"), QELVariant(""), QELVariant("Status"),
                               QELVariant(""), QELVariant(int32_t(0))}};
        t[MD::EnumValue] = {{QELVariant(int32_t(1)), QELVariant("ACTIVE"), QELVariant(int32_t(2)), QELVariant(""),
                             QELVariant(int32_t(1)), QELVariant("Active"), QELVariant(""), QELVariant(""), QELVariant(int32_t(0))}};
        t[MD::ObjAttrRange] = {{QELVariant("NODE"), QELVariant(int32_t(kStatus)), QELVariant(int32_t(1)), QELVariant(int32_t(0))},
                               {QELVariant("NODE"), QELVariant(int32_t(kRack)), QELVariant(int32_t(1)), QELVariant(int32_t(0))}};
        t[MD::ObjLink] = {LinkRow("CONT", "ROOT", "MACH", 3)};
        // No "SERNO": the machine page's serial number has no attribute.
        t[MD::ObjAttr] = {AttrRow("ROOT", kName, "name", 2),           AttrRow("ROOT", kDesc, "Desc", 2),
                          AttrRow("ROOT", kPriority, "Priority", 2),   AttrRow("ROOT", kCurrentState, "CurrentState", 2),
                          AttrRow("ROOT", kDesiredState, "DesiredState", 2), AttrRow("MACH", kCpuModel, "CPU_MODEL", 2),
                          AttrRowEx("MNO2", kOwner, "Owner", 2, 0, "", 0),
                          AttrRowEx("TNMO", kUuid, "uuid", 2, 16, "UUID", 0),
                          AttrRowEx("TNMO", kAdminPassword, "AdminPassword", 2, 0, "Password", 0),
                          AttrRowEx("NODE", kStatus, "Status", 1, 0, "Node status", 0x40, "What the node does"),
                          AttrRowEx("NODE", kRack, "Rack", 1, 0, "Rack", 0x40),
                          AttrRowEx("NODE", kSite, "Site", 2, 0, "Site name", 0),
                          AttrRow("LOB", kDeletedCID, "DeletedCID", 2), AttrRow("LOB", kDeletedID, "DeletedID", 1),
                          AttrRow("LOB", kDeletedName, "DeletedName", 2), AttrRow("LOB", kDeletedTime, "DeletedTime", 2)};
        ASSERT_TRUE(Load(model.clientApp()->metaDatabase(), t));
        model.clientApp()->initializeObjTypes();
        for (uint32_t n : {3u, 7u}) prios.push_back(Make("OPRI", kOPRI, n, ("P" + std::to_string(n)).c_str(), {}));
        machine = Make("MACH", kMACH, 11, "SYSA",
                       {{kDesc, "Production"}, {kPriority, "GENC/STCR-1/OPRI-3/T/Priority"}, {kCpuModel, "z16"}});
        for (uint32_t id : {kDesc, kPriority, kCpuModel}) {
            QELVField* f = machine->findAttribute(id);
            ASSERT_NE(f, nullptr);
            writes.before[id] = f->asString();
            f->addCallback(QELVariant::updateCallback, &WriteLog::OnUpdate, reinterpret_cast<unsigned long>(&writes));
        }
        // Two bytes where the meta data says sixteen; an enumeration code
        // with a value row and one without; no "Site".
        QELVFieldV fields;
        fields.push_back(QELVField(kOwner, QELVariant("ops")));
        fields.push_back(QELVField(kAdminPassword, QELVariant("s3cret")));
        fields.push_back(QELVField(kDesc, QELVariant("Edge node")));
        fields.push_back(QELVField(kUuid, QELVariant(QELString("\x0a\xff", 2))));
        fields.push_back(QELVField(kStatus, QELVariant(int32_t(2))));
        fields.push_back(QELVField(kRack, QELVariant(int32_t(9))));
        node = app->GetModel()->createObjInMemory("node1", *app->GetModel()->findObjType("NODE"), fields, QELLinkArgV(),
                                                  ObjID(21, kNODE));
        ASSERT_NE(node, nullptr);
        app->GetModel()->authorization()->authorize(2);
    }

    QELLOBObj* Make(const char* cid, uint16_t cno, uint32_t number, const char* name,
                    std::vector<std::pair<uint32_t, const char*>> values)
    {
        QELVFieldV fields;
        for (auto [id, text] : values) fields.push_back(QELVField(id, QELVariant(text)));
        return app->GetModel()->createObjInMemory(name, *app->GetModel()->findObjType(cid), fields, QELLinkArgV(),
                                                  ObjID(number, cno));
    }

    // A shown sheet with the page loaded.
    TestSheet* Open(CQELPropertyPage& page, QELLOBObj* obj)
    {
        auto* sheet = new TestSheet(obj);
        sheet->AddPage(&page);
        EXPECT_TRUE(sheet->Create(nullptr));
        uitest::ProcessUntil([&] { return page.IsLoaded(); });
        return sheet;
    }
    static QLineEdit* Edit(CWnd& w, int id) { return w.GetDlgItemAs<QLineEdit>(id); }
    static QPushButton* Button(CWnd& w, int id) { return w.GetDlgItemAs<QPushButton>(id); }
    static void Type(CWnd& w, int id, const char* text)
    {
        Edit(w, id)->clear();
        QTest::keyClicks(Edit(w, id), text);
    }

    // The listing's rows: name column and data column.
    static std::vector<std::pair<QELString, QELString>> Rows(CQELListCtrl& list)
    {
        std::vector<std::pair<QELString, QELString>> rows;
        for (int i = 0; i < list.GetItemCount(); ++i) rows.emplace_back(list.GetItemText(i, 0), list.GetItemText(i, 1));
        return rows;
    }

    std::vector<QELLOBObj*> prios;
    QELLOBObj* machine = nullptr;
    QELLOBObj* node = nullptr;
    WriteLog writes;
};

TEST_F(AttributePageTest, LoadsTheGeneralFieldsAndIsUnchangedAfterTheLoad)
{
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    EXPECT_EQ(Edit(page, CQELAttributePage::IDC_NAME)->text(), "SYSA");
    EXPECT_EQ(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->text(), "Production");
    EXPECT_EQ(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->maxLength(), CQELAttributePage::kMaxDescription);
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(Button(*sheet, CPropertySheet::ID_APPLY_NOW)->isEnabled());
    EXPECT_TRUE(Button(*sheet, IDOK)->isEnabled());
    EXPECT_TRUE(writes.ids.empty());
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ChangingOnlyTheDescriptionWritesOnlyDesc)
{
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    Type(page, CQELAttributePage::IDC_DESCRIPTION, "Payments host");
    EXPECT_TRUE(Button(*sheet, CPropertySheet::ID_APPLY_NOW)->isEnabled());
    QTest::mouseClick(Button(*sheet, CPropertySheet::ID_APPLY_NOW), Qt::LeftButton);
    EXPECT_EQ(writes.ids, std::vector<uint32_t>{kDesc});
    EXPECT_EQ(writes.values[kDesc], "Payments host");
    EXPECT_EQ(machine->name(), "SYSA");
    EXPECT_FALSE(Button(*sheet, CPropertySheet::ID_APPLY_NOW)->isEnabled());
    // A second Apply has nothing to write.
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(writes.ids.size(), 1u);
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ChoosingAPriorityWritesItsPath)
{
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    for (QELLOBObj* p : prios) page.PriorityBox().AddItem(*p);
    page.PriorityBox().SelectItem(*prios[1]);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CQELAttributePage::IDC_PRIORITY, CBN_SELCHANGE), 0);
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(writes.ids, std::vector<uint32_t>{kPriority});
    EXPECT_EQ(writes.values[kPriority], "GENC/STCR-1/OPRI-7/T/Priority");
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ARefusedWriteKeepsTheSheetOpenWithTheEdit)
{
    writes.refused = {kDesc};
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    Type(page, CQELAttributePage::IDC_DESCRIPTION, "Not allowed");
    QTest::mouseClick(Button(*sheet, IDOK), Qt::LeftButton);
    uitest::ProcessEvents();
    ASSERT_NE(sheet->GetWidget(), nullptr);  // still open
    EXPECT_EQ(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->text(), "Not allowed");
    EXPECT_TRUE(page.IsModified());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].type & MB_ICONERROR, UINT(MB_ICONERROR));
    EXPECT_EQ(machine->findAttribute(kDesc)->asString(), "Production");
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, EmptyingTheNameTakesOkAwayAndIsNeverSaved)
{
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    Edit(page, CQELAttributePage::IDC_NAME)->clear();
    EXPECT_FALSE(Button(*sheet, IDOK)->isEnabled());
    EXPECT_FALSE(sheet->ApplyChanges());
    EXPECT_EQ(machine->name(), "SYSA");
    Type(page, CQELAttributePage::IDC_NAME, "SYSB");
    EXPECT_TRUE(Button(*sheet, IDOK)->isEnabled());
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, CloseOnlyLeavesCloseAndHelp)
{
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    sheet->SetCloseOnly(TRUE);
    EXPECT_FALSE(Button(*sheet, IDOK)->isVisibleTo(sheet->GetWidget()));
    EXPECT_FALSE(Button(*sheet, CPropertySheet::ID_APPLY_NOW)->isVisibleTo(sheet->GetWidget()));
    EXPECT_TRUE(Button(*sheet, IDCANCEL)->isVisibleTo(sheet->GetWidget()));
    EXPECT_TRUE(Button(*sheet, IDHELP)->isVisibleTo(sheet->GetWidget()));
    EXPECT_EQ(Button(*sheet, IDCANCEL)->text(), "&Close");
    EXPECT_EQ(sheet->GetDefID(), UINT(IDCANCEL));
    // Editing the name does not bring OK back.
    Type(page, CQELAttributePage::IDC_NAME, "X");
    EXPECT_FALSE(Button(*sheet, IDOK)->isEnabled());
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, MachinePageWritesOnlyWhatChangedAndLeavesAnUnknownAttributeAlone)
{
    CPgMachine page;
    TestSheet* sheet = Open(page, machine);
    EXPECT_EQ(Edit(page, CPgMachine::IDC_CPU_MODEL)->text(), "z16");
    // "SERNO" is not in the meta data: its field is off and nothing is written for it.
    EXPECT_FALSE(Edit(page, CPgMachine::IDC_SERIAL_NUMBER)->isEnabled());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(writes.ids.empty());
    Type(page, CPgMachine::IDC_CPU_MODEL, "z17");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(writes.ids, std::vector<uint32_t>{kCpuModel});
    EXPECT_EQ(machine->findAttribute(uint32_t(0)), nullptr);
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ANewObjectNeedsANameAndAFailedCreationIsReported)
{
    QELLOBObj* root = Make("ROOT", 0, 1, "Root", {});
    ASSERT_NE(root, nullptr);
    CPgEnterprise page;
    auto* sheet = new TestSheet(nullptr, root, app->GetModel()->findObjType("MACH"));
    sheet->AddPage(&page);
    ASSERT_TRUE(sheet->Create(nullptr));
    uitest::ProcessEvents();
    EXPECT_TRUE(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->isReadOnly());
    // No name: refused with a message, nothing made.
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(sheet->newObjects.empty());

    // Without a server the model cannot create: each try is reported and
    // the sheet is not turned to anything.
    Type(page, CQELAttributePage::IDC_NAME, "SYSN");
    EXPECT_FALSE(sheet->ApplyChanges());
    uitest::ProcessEvents();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Operation Failed: Cannot create the object <SYSN>.");
    EXPECT_TRUE(sheet->newObjects.empty());
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ExpertModeShowsTheFullNameAndTheIdOnceInTheCaption)
{
    KeyState::SetOverride([](KeyState::Key) { return true; });  // Shift and Ctrl held
    CPgEnterprise page;
    KeyState::SetOverride(nullptr);
    TestSheet* sheet = Open(page, machine);
    const QELString caption = "Machine Properties (" + machine->objID().asString() + " )";
    EXPECT_EQ(sheet->GetWindowText(), caption);
    EXPECT_TRUE(Edit(page, CQELAttributePage::IDC_NAME)->isReadOnly());
    EXPECT_NE(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->maxLength(), CQELAttributePage::kMaxDescription);
    // Reloads do not add to the caption.
    EXPECT_TRUE(sheet->ResetPages());
    EXPECT_TRUE(sheet->ResetPages());
    EXPECT_EQ(sheet->GetWindowText(), caption);
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, TheGeneralPageHostsTheEventsControl)
{
    // Each automation object made for the control holds the model
    // library's module until it goes.
    const LONG locks = QELModelCModule().GetLockCount();
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    auto* events = dynamic_cast<EventsControl*>(page.EventsCtl().GetWidget());
    ASSERT_NE(events, nullptr);
    // The object itself reaches the control where the automation layer
    // runs (see the tests against the request server).
    EXPECT_TRUE(events->HideAll());
    sheet->DestroyWindow();
    uitest::ProcessEvents();
    EXPECT_EQ(QELModelCModule().GetLockCount(), locks) << "the object handed to the control was not freed";

    // A page of a new object: the control is made without an object.
    CPgEnterprise fresh;
    auto* newSheet = new TestSheet(nullptr, machine, app->GetModel()->findObjType("MACH"));
    newSheet->AddPage(&fresh);
    ASSERT_TRUE(newSheet->Create(nullptr));
    auto* none = dynamic_cast<EventsControl*>(fresh.EventsCtl().GetWidget());
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->ObjectName().isEmpty());
    newSheet->DestroyWindow();
}

TEST_F(AttributePageTest, OnlyBuiltInControlsAndTheHivesListAreHosted)
{
    static const ControlHost::Registrar s_other("Test.Unlisted", [](QWidget* p) { return new QWidget(p); });
    CPgEnterprise page;
    TestSheet* sheet = Open(page, machine);
    {
        CActiveXCtl ctl;
        EXPECT_FALSE(ctl.CreateControl("Test.Unlisted", &page, 0));  // registered, not allowed
        EXPECT_EQ(ctl.GetWidget(), nullptr);
    }
    QELRegKey list(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kProductKey) + "\\" + CActiveXCtl::kAllowListKey, 1);
    list.SetValue("test.unlisted", 1UL);  // names compare without case
    list.SetValue("Test.NoSuchControl", 1UL);
    list.SetValue("Test.Off", 0UL);
    struct Case {
        const char* id;
        bool made;
    };
    for (const Case& c : {Case{"Test.Unlisted", true}, Case{"Test.NoSuchControl", false}, Case{"Test.Off", false},
                          Case{EventsControl::ProgId(), true}, Case{"", false}}) {
        SCOPED_TRACE(c.id);
        CActiveXCtl ctl;
        EXPECT_EQ(ctl.CreateControl(c.id, &page, 0) != FALSE, c.made);
    }
    list.DeleteValue("test.unlisted");
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, ObjectTextsOfHostedControls)
{
    struct Case {
        const char* text;
        ObjID id;
    };
    for (const Case& c : {Case{"MACH, 11", ObjID(11, kMACH)}, Case{"MACH,1234", ObjID(1234, kMACH)},
                          Case{"NODE, 21", ObjID(21, kNODE)}, Case{"MACH", ObjID()}, Case{"MACH,", ObjID()},
                          Case{"MACH, ", ObjID()}, Case{"MACH, 12a", ObjID()}, Case{"MACH, -3", ObjID()},
                          Case{"MACH, 4294967296", ObjID()}, Case{"XXXX, 5", ObjID()}, Case{", 5", ObjID()},
                          Case{"ROOT, 0", ObjID()}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CActiveXCtl::ParseObjectText(c.text), c.id);
    }
}

TEST_F(AttributePageTest, LineOfBusinessPageShowsWhatADeletedEntryStoodFor)
{
    const QELSystemTime deletedAt(2026, 12, 1, 10, 0, 0);
    // The time in the user's forms of date and time, not the stored stamp.
    const QELString shownAt = ListCellText::ShortDate(deletedAt) + " " + ListCellText::TimeOfDay(deletedAt);
    auto entry = [&](uint32_t number, const char* cid, int32_t id) {
        QELVFieldV fields;
        fields.push_back(QELVField(kDeletedCID, QELVariant(cid)));
        fields.push_back(QELVField(kDeletedID, QELVariant(id)));
        fields.push_back(QELVField(kDeletedName, QELVariant("OLDSYS")));
        fields.push_back(QELVField(kDeletedTime, QELVariant(deletedAt)));
        return app->GetModel()->createObjInMemory("Old entry", *app->GetModel()->findObjType("LOB"), fields,
                                                  QELLinkArgV(), ObjID(number, kLOB));
    };
    struct Case {
        const char* what;
        QELLOBObj* obj;
        bool shown;
        QELString id;
    };
    for (const Case& c : {Case{"live object", machine, false, ""},
                          Case{"deleted machine", entry(40, "MACH", 11), true, ObjID(11, kMACH).asString()},
                          Case{"deleted of unknown class", entry(41, "ZZZZ", 77), true, "77"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.obj, nullptr);
        CPgLineOfBusiness page;
        TestSheet* sheet = Open(page, c.obj);
        QWidget* group = page.GetDlgItem(CPgLineOfBusiness::IDC_DELETED_GROUP);
        EXPECT_EQ(group->isVisibleTo(page.GetWidget()), c.shown);
        EXPECT_EQ(page.GetDlgItem(CQELAttributePage::IDC_EVENTS_LABEL)->isVisibleTo(page.GetWidget()), !c.shown);
        EXPECT_EQ(page.GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_ID), c.id);
        EXPECT_EQ(page.GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_NAME), c.shown ? "OLDSYS" : "");
        EXPECT_EQ(page.GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_AT), c.shown ? shownAt : "");
        sheet->DestroyWindow();
    }
}

using RowList = std::vector<std::pair<QELString, QELString>>;

TEST_F(AttributePageTest, GenericListingShowsEveryAttributeMasksSecretsAndGoesOnPastMissingOnes)
{
    CPgGenericAttribs page;
    TestSheet* sheet = Open(page, node);
    const RowList rows = Rows(page.List());
    auto find = [&](const char* name) -> QELString {
        for (const auto& [n, v] : rows)
            if (n == name) return v;
        return "(no row)";
    };
    EXPECT_EQ(find("Password"), AttributeListing::kMasked);
    EXPECT_EQ(find("Site name"), AttributeListing::kMissing);     // the object has no value
    EXPECT_EQ(find("Node status"), "Active");                       // enumeration text
    EXPECT_EQ(find("Rack"), "9");                                   // no value row: the code
    EXPECT_EQ(find("Owner"), "ops");                                // no label: the name
    EXPECT_EQ(find("Desc"), "Edge node");
    EXPECT_EQ(find("name"), "node1");  // the object's own, not a value it holds
    EXPECT_EQ(find("UUID"), "0aff");    // bytes that are no text, in hexadecimal
    EXPECT_EQ(page.List().GetItemText(0, 0), "Node status");         // the class's own rows first
    EXPECT_EQ(page.List().GetItemText(0, 2), "What the node does");  // the hidden description
    EXPECT_EQ(Edit(page, CQELAttributePage::IDC_DESCRIPTION)->text(), "Edge node");
    uitest::ProcessEvents();
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-listing");

    // The description is not a column one sees; hovering a row shows it.
    QTableView* view = page.List().GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->columnWidth(2), 0);
    auto hover = [&](QPoint at) {
        QHelpEvent request(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
        return QToolTip::text();
    };
    EXPECT_EQ(hover(view->visualRect(view->model()->index(0, 0)).center()), "What the node does");
    // A row without a description, and the empty space below the rows, show none.
    int owner = -1;
    for (int i = 0; i < page.List().GetItemCount(); ++i)
        if (page.List().GetItemText(i, 0) == "Owner") owner = i;
    ASSERT_GE(owner, 0);
    for (QPoint none : {view->visualRect(view->model()->index(owner, 1)).center(), QPoint(5, view->viewport()->height() - 2)}) {
        hover(none);
        EXPECT_TRUE(uitest::ProcessUntil([] { return !QToolTip::isVisible(); }, 2000));
    }
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, SecretValuesNeverReachTheLog)
{
    QELLogCapture log;
    QELLog::SetLevel(0);
    QELLog::SetStream(&log);
    CPgGenericAttribs page;
    TestSheet* sheet = Open(page, node);
    QELLog::SetStream(nullptr);
    EXPECT_EQ(log.str().find("s3cret"), std::string::npos);
    EXPECT_NE(log.str().find("AdminPassword: ********"), std::string::npos);
    sheet->DestroyWindow();
}

TEST_F(AttributePageTest, DerivedListingsNarrowByDeclaringClass)
{
    struct Case {
        const char* what;
        std::function<CPgGenericAttribs*()> make;
        std::vector<QELString> names;
    };
    const std::vector<Case> cases{
        {"own class", [] { return new CPgDerivedAttribs; }, {"Node status", "Rack", "Site name"}},
        // Chain TNMO, MNO2, ROOT: stops before MNO2, so only TNMO's.
        {"below MNO2", [] { return new CPgDerivedMNO2Attribs; }, {"UUID", "Password"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CPgGenericAttribs> page(c.make());
        TestSheet* sheet = Open(*page, node);
        std::vector<QELString> names;
        for (const auto& r : Rows(page->List())) names.push_back(r.first);
        EXPECT_EQ(names, c.names);
        sheet->DestroyWindow();
    }
}

TEST_F(AttributePageTest, TnmoListingPutsTnmoFirstAndReadsNoMoreThanTheValueHolds)
{
    CPgTNMODerivedAttribs page;
    TestSheet* sheet = Open(page, node);
    EXPECT_EQ(Rows(page.List()), (RowList{{"UUID", "0aff"},
                                          {"Password", AttributeListing::kMasked},
                                          {"Node status", "Active"},
                                          {"Rack", "9"},
                                          {"Site name", AttributeListing::kMissing}}));
    sheet->DestroyWindow();
    struct Case {
        std::string bytes;
        int32_t length;
        const char* text;
    };
    const std::string sixteen = std::string("\x0a\xff", 2) + std::string(14, '\0');
    for (const Case& c : {Case{sixteen, 16, "0aff0000000000000000000000000000"}, Case{sixteen, 4, "0aff0000"},
                          Case{"\x01", 16, "01"}, Case{"", 16, ""}, Case{sixteen, 0, ""}})
        EXPECT_EQ(CPgTNMODerivedAttribs::UuidText(c.bytes, c.length), c.text);
}

}  // namespace
