// The object properties sheet against the stand-in request server: the
// pages a type names through its page objects, what a save writes on the
// server, and the sheet an operator and an administrator get.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>

#include "../../fixtures/SampleModelDb.h"
#include "Bstr.h"
#include "CActiveXDialog.h"
#include "CMainFrame.h"
#include "CQELObjectView.h"
#include "CVeltrixView.h"
#include "ViewType.h"
#include "ControlHost.h"
#include "HostedControlDispatch.h"
#include "HostedControlEvents.h"
#include "PropertyDispatch.h"
#include "CPsObjProperties.h"
#include "QELAuthorization.h"
#include "QELMetaDatabase.h"
#include "CPgActiveXControl.h"
#include "CPgJob.h"
#include "CPgLineOfBusiness.h"
#include "ListCellText.h"
#include "QELSystemTime.h"
#include "CPgSetEPriority.h"
#include "CPsObjTypeProperties.h"
#include "CPsOptions.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CEditObjTypes.h"
#include "DialogTemplate.h"
#include "PropgCountsTable.h"
#include "PropgSettingsRow.h"
#include "CQELAttributePage.h"
#include "DemoControl.h"
#include "EventsControl.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "ConsoleRegistration.h"
#include "QELModelCTypeLib.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "StoreTypes.h"
#include "../app/ConsoleServers.h"
#include "support/UiTestSupport.h"

namespace {

// Makes a plain text value. Values that refer to other objects are built in this file with an
// explicit LinkAttr or LinkVAttr type instead, so this helper is for names, file names and
// descriptions only.
StoreValue T(const std::string& v) { return StoreValue::ofText(v); }

// The attribute ids of data/sample-model.sql.
enum : int32_t {
    // The threshold ids form a chain: kExceptionMatrix on a type or object refers to a matrix,
    // kMax on the matrix to its settings, kRed and kYellow on the settings to one bucket array
    // each, and kHigh is a cell of such an array. The journal checks compare these numbers, so
    // they must agree with the sample data.
    kDesc = 10, kPriority = 12, kDesiredState = 14, kExceptionMatrix = 19, kMax = 50, kRed = 52, kYellow = 53, kHigh = 56, kIgnore = 59,
    kAttributePages = 200, kFnName = 202, kDllName = 213, kExceptionCategories = 214 };

// The sample enterprise, whose MVS systems show the general and the
// exception priority page (PAGE-1 and PAGE-3) and have the category "Batch"
// with two exception types. On top, more page objects for the MVS systems:
// linked in an order other than their ids, one with a name the console does
// not know, a hosted control the console provides and one it may not host,
// and one whose file differs from the console's only in case; a second
// category without exception types; and the business container naming only
// pages that cannot be made.
struct PageModel {
    // Ids are looked up by name when the model is built. A name that is not found leaves its id at
    // the default value, and only SYSA's absence is reported at once.
    StoreObjId sysa, sysb, testlp1, enterprise, jes2, vtam;

    // Writes straight into the database file through a store of its own, which closes when the
    // constructor returns. It must therefore run before the servers start, so that they find the
    // finished model. Checks use EXPECT because fatal assertions cannot be used in a constructor.
    explicit PageModel(const std::string& path)
    {
        SampleModelDb::copyTo(path);
        ReqSvrStore store(path, ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::addUsers(store, SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf"), 1000);
        // Shared by the page objects and the added category: each is created below the root by a
        // GENC link whose destination is the new object.
        const StoreLinkArg underRoot{"GENC", ReqSvrStore::kRootId, StoreLinkArg::NewIsDestination, LinkParent};
        auto page = [&](const char* name, const char* fn, const char* dll) {
            // The page function name and the file name together decide whether the console can
            // make the page. A failed creation is reported but yields a default id, so the
            // remaining set-up still runs.
            auto id = store.createObj(name, "PAGE", {{kFnName, T(fn)}, {kDllName, T(dll)}}, {underRoot});
            EXPECT_TRUE(id);
            return id.value_or(StoreObjId{});
        };
        StoreObjId machine = page("Machine", "CreatePgMachine", "veltrix.exe");
        StoreObjId unknown = page("Unknown", "CreatePgNoSuchPage", "veltrix.exe");
        StoreObjId hosted = page("Hosted", "Demo.Control", "democtl.so");
        StoreObjId otherCase = page("Complex", "CreatePgComplex", "Veltrix.exe");
        StoreObjId demo = page("Demo", "Veltrix.DemoPage", "democtl.so");
        // The link order differs from the creation order on purpose. The machine page is created
        // first and the demo page last, while the demo page is linked first. A sheet that followed
        // the links would put the demo page before the machine page, so the expected positions 6
        // and 7 prove the order by id.
        for (StoreObjId p : {demo, unknown, machine, hosted, otherCase})
            store.addObjTypeAttrLink("MVSS", kAttributePages, {"APGS", ReqSvrStore::kRootId, p, 0});
        // A category that has no exception types at all.
        auto online = store.createObj("Online", "EXCA", {{kDesc, T("Online exceptions")}}, {underRoot});
        EXPECT_TRUE(online);
        if (online) store.addObjTypeAttrLink("MVSS", kExceptionCategories, {"EXCL", ReqSvrStore::kRootId, *online, 0});
        // The type gets the attribute value as well as the links: the value names link class APGS,
        // the root and class PAGE, which is the form of the three links added next. All three
        // pages are ones a sheet skips, so BUSC has page objects and yet no page to show.
        store.setObjTypeAttr("BUSC", {kAttributePages, StoreValue::ofText("APGS:ROOT:PAGE", StoreValue::LinkVAttr)});
        for (StoreObjId p : {unknown, hosted, otherCase})
            store.addObjTypeAttrLink("BUSC", kAttributePages, {"APGS", ReqSvrStore::kRootId, p, 0});
        auto found = store.findObjByName("MVSS", "SYSA");
        EXPECT_TRUE(found);
        if (found) sysa = found->id;
        if (auto b = store.findObjByName("MVSS", "SYSB")) sysb = b->id;
        if (auto l = store.findObjByName("LPAR", "TESTLP1")) testlp1 = l->id;
        if (auto e = store.findObjByName("BUSC", "Enterprise")) enterprise = e->id;
        // Two address spaces; the desired state of the second refers to the root object, which is no state.
        if (auto a = store.findObjByName("ASID", "JES2")) jes2 = a->id;
        if (auto v = store.findObjByName("ASID", "VTAM")) {
            vtam = v->id;
            EXPECT_TRUE(store.setObjAttr(vtam, {kDesiredState, StoreValue::ofText("ROOT-0", StoreValue::LinkAttr)}));
        }
    }
};

// Answers as the recorder does, and runs `meanwhile` while the next box is
// up (as notices applied during a box run).
class PromptsWithMeanwhile : public uitest::PromptRecorder {
public:
    // The callback is taken out before it runs, so it runs for one box only, and a box opened from
    // inside it would not start it again. It runs before the recorder notes the box and answers
    // it, which places its changes between the question and the answer.
    int MessageBox(const QELString& text, const QELString& caption, UINT type) override
    {
        if (auto run = std::exchange(meanwhile, nullptr)) run();
        return PromptRecorder::MessageBox(text, caption, type);
    }
    // Empty means that the next box is answered without anything happening. A callback that
    // captures a test's locals by reference must be used up before those locals go.
    std::function<void()> meanwhile;
};

// Gives each test its own servers, database and console. A test calls Login first, because Find
// and the sheet helpers use the console it creates, then works on sheets as a user would. Results
// are checked on both sides: in the sheet's widgets, and in the database file, which Journal and
// LastEvent read past the console.
class ObjPropertiesIntegrationTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp. The registry has to be in place before the automation
    // objects are registered there, and Qt allows no widget before its application object exists.
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        // The order counts: Prepare comes first, PageModel then fills the file at DatabasePath,
        // and Start comes last so that the servers open a database nobody else is still changing.
        servers.Prepare();
        // The model's automation objects, as the console's installation registers them.
        ASSERT_EQ(ConsoleRegistration::Register(), S_OK);
        model = std::make_unique<PageModel>(servers.DatabasePath());
        servers.Start(false);
    }
    void TearDown() override
    {
        // Also reached when a test stopped at a fatal assertion. There is no console if the test
        // never logged in, and no main frame if the start failed, so both are checked before the
        // frame is closed and the instance ended.
        if (app) {
            if (CMainFrame* frame = app->GetMainFrame()) frame->OnClose();
            app->ExitInstance();
        }
    }
    // The console logged in as the user; false when it did not get there.
    bool Login(const char* user, const char* password)
    {
        // Queued before the console starts, because the login dialog is modal and comes up inside
        // InitInstance. The driver fills in the dialog from there; pushed any later it would find
        // the dialog already waiting.
        prompts.dialogDrivers.push_back([=](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(user);
            d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(password);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        if (!app->InitInstance() || !app->GetMainFrame()) return false;
        CMainFrame* frame = app->GetMainFrame();
        // InitInstance returning true does not yet mean the console is ready. Events are processed
        // until the frame reports its startup complete or the main window is gone, for at most
        // 60000 ms, and IsLoggedIn then tells the two endings apart.
        uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app->GetMainWnd()); }, 60000);
        return app->IsLoggedIn();
    }
    QELLOBObj* Find(StoreObjId id) const
    {
        // Looks in the console's memory and not in the database, so an object deleted only on the
        // server is still found. Gives null for an id the model does not hold and for an object
        // that is not a QELLOBObj. The console must be logged in.
        return dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(ObjID(uint32_t(id.no), uint16_t(id.cls))));
    }
    QELLOBObj* Sysa() const { return Find(model->sysa); }
    // A modeless sheet on SYSA, as Properties opens it.
    CPsObjProperties* OpenSheet() { return OpenSheetOn(Sysa(), "MVSS"); }
    CPsObjProperties* OpenSheetOn(QELLOBObj* obj, const char* cid)
    {
        // Passing null through lets a caller chain Find and OpenSheetOn and check only the sheet.
        // Null therefore means that the object is unknown, that the type has no page to show, or
        // that the window could not be created.
        if (!obj) return nullptr;
        ObjType* type = app->GetModel()->findObjType(cid);
        auto* sheet = new CPsObjProperties(obj, nullptr, type, "Object Properties: " + obj->name(), app->GetMainFrame(), 0);
        // SetupPropertySheet returns the number of pages, so zero counts as failure and Create is
        // not tried. The argument FALSE asks for the sheet of an existing object; the insert tests
        // pass TRUE. A sheet without a window is deleted here, while a created one is ended
        // through its window and never deleted by the tests.
        if (!sheet->SetupPropertySheet(FALSE) || !sheet->Create(app->GetMainFrame())) {
            delete sheet;
            return nullptr;
        }
        uitest::ProcessEvents();
        return sheet;
    }
    std::vector<JournalEntry> Journal(int64_t since)
    {
        // Reads the database file directly, so it shows what the server stored whatever the
        // console believes. Entries up to and including the given number are left out: with
        // LastEvent at 41 before a save, one write becomes 42 and Journal(41) holds just that
        // entry.
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        return store.journalSince(since, 100);
    }
    int64_t LastEvent()
    {
        // Taken immediately before the action under test, so that entries written by the login or
        // by earlier steps do not count.
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        return store.lastEventNo();
    }
    static QStringList Tabs(CPropertySheet& sheet)
    {
        QStringList texts;
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i) texts << sheet.GetTabControl()->tabText(i);
        return texts;
    }

    apptest::ConsoleServers servers;
    std::unique_ptr<PageModel> model;
    PromptsWithMeanwhile prompts;
    apptest::Argv args{"Veltrix", "-n", "S"};
    // Declared last and so destroyed first, while the arguments it was given, the prompts and the
    // servers it talks to still exist. Keep it behind them when members are added.
    std::unique_ptr<CVeltrixApp> app;
};

// Follows one sheet through its whole life: opening, applying, reloading and OK. The eight pages
// are the sample's six plus the five added by PageModel, less the three that are skipped. Later
// steps build on earlier ones, for instance the reload expects the description applied before it.
TEST_F(ObjPropertiesIntegrationTest, PagesComeInPageObjectOrderAndOnlyTheChangedDescriptionIsWritten)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The handle is kept because the sheet object may be gone once OK has ended it; IsWindow can
    // still be asked about the handle then.
    const HWND hSheet = sheet->GetSafeHwnd();
    // The general page (lowest id), the priority page, the sample's rules,
    // console-trap, exceptions and messages pages, the machine page, then
    // the hosted demo control, linked before the machine page but made after
    // it; the unknown name, the control that is not allowed and the file named
    // in other case are skipped.
    ASSERT_EQ(sheet->GetPageCount(), 8);
    // Pages are told apart by class name because the tab text is not enough: both the general page
    // at index 0 and the machine page at index 6 are titled "Attributes".
    EXPECT_STREQ(sheet->GetPage(0)->GetRuntimeClass()->GetName(), "CPgEnterprise");
    EXPECT_STREQ(sheet->GetPage(1)->GetRuntimeClass()->GetName(), "CPgSetEPriority");
    EXPECT_STREQ(sheet->GetPage(6)->GetRuntimeClass()->GetName(), "CPgMachine");
    EXPECT_STREQ(sheet->GetPage(7)->GetRuntimeClass()->GetName(), "CPgActiveXControl");
    EXPECT_EQ(Tabs(*sheet), (QStringList{"Attributes", "Priority", "Rules", "Pavis/390", "Exceptions", "States", "Attributes", "Demo"}));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    auto* demo = dynamic_cast<DemoControl*>(static_cast<CPgActiveXControl*>(sheet->GetPage(7))->Control().GetWidget());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->text(), "SYSA");
    EXPECT_EQ(sheet->GetWindowText(), "Object Properties: SYSA");
    EXPECT_FALSE(sheet->IsCloseOnly());

    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    // A page exists before its values have arrived. Reading or typing into its fields before
    // IsLoaded could meet empty fields or have the edit overwritten by the load.
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    EXPECT_EQ(desc->text(), "Production system A");
    // The events control below the General group was handed the object.
    auto* eventsCtl = dynamic_cast<EventsControl*>(page->EventsCtl().GetWidget());
    ASSERT_NE(eventsCtl, nullptr);
    EXPECT_EQ(eventsCtl->ObjectName(), "SYSA");
    EXPECT_TRUE(eventsCtl->HideAll());
    QStringList shown;
    for (int i = 0; i < eventsCtl->count(); ++i) shown << eventsCtl->item(i)->text();
    // It lists the system's open exception and message, each once.
    for (const char* event : {"Exception: IRA201E  Auxiliary storage 70% full", "Message: IRA201E  Auxiliary storage 70% full"})
        EXPECT_EQ(shown.count(event), 1) << event << "; the control lists: " << shown.join(" | ").toStdString();
    auto* apply = sheet->GetDlgItemAs<QPushButton>(CPropertySheet::ID_APPLY_NOW);
    // Nothing has been edited yet, so loading the fields must not count as a change. OK is offered
    // all the same, since it also serves to end the sheet.
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(sheet->GetDlgItemAs<QPushButton>(IDOK)->isEnabled());

    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-general");

    const int64_t before = LastEvent();
    desc->clear();
    // Typed as key events, so this also proves that the field accepts a user's input; setText
    // would work on a read-only field too.
    QTest::keyClicks(desc, "Payments host");
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(prompts.boxes.empty());
    const auto events = Journal(before);
    // Exactly one entry, although the page holds more fields and the sheet more pages: a save
    // writes the attributes that changed and leaves the others alone.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, JournalEntry::AttrUpdated);
    EXPECT_EQ(events[0].attrId, kDesc);
    EXPECT_EQ(events[0].obj, model->sysa);

    // The demo control shows the name and takes no typing: Apply is not offered.
    ASSERT_TRUE(sheet->SetActivePage(7));
    QTest::keyClicks(demo, "x");
    EXPECT_EQ(demo->text(), "SYSA");
    EXPECT_FALSE(apply->isEnabled());
    // A change the hosted control reports enables Apply, which has the control take it over.
    sheet->GetPage(7)->SendMessage(RegisterWindowMessage("QELM_ATTRSCHANGED"), 0, 1);
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    // One, although Apply was pressed twice in this test. The first press came while only the
    // general page had a change, so the control was not asked to apply then.
    EXPECT_EQ(demo->Applies(), 1);
    EXPECT_FALSE(apply->isEnabled());
    ASSERT_TRUE(sheet->SetActivePage(0));

    // Showing the same object again reloads the pages and keeps them.
    CPropertyPage* first = sheet->GetPage(0);
    // The message carries its own copy of the id, handed over in a unique_ptr. It is posted and
    // not sent, so nothing has happened until the events are processed. The id is the one already
    // shown, which takes the reload path and not the rebuild path.
    PostOwnedMessage(hSheet, WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(Sysa()->objID()));
    uitest::ProcessEvents();
    // The same pointer proves that the page was kept. A turn to a different object makes new pages
    // instead, as the test with SYSB shows.
    EXPECT_EQ(sheet->GetPage(0), first);
    EXPECT_EQ(desc->text(), "Payments host");

    // OK saves each shown page once (nothing changed: nothing written) and ends the sheet.
    const int64_t beforeOk = LastEvent();
    QTest::mouseClick(sheet->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_TRUE(Journal(beforeOk).empty());
}

// Checks the two places that hold an operator back. The console offers no OK, no Apply and no
// typing, and when the field is changed by program regardless, the server refuses the write and
// the page reports it without losing the text.
TEST_F(ObjPropertiesIntegrationTest, AnOperatorGetsACloseOnlySheetAndARefusedWriteIsSeen)
{
    ASSERT_TRUE(Login("operator", "operator-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsCloseOnly());
    QWidget* w = sheet->GetWidget();
    // isVisibleTo asks whether the button would show when the sheet shows, so the answer does not
    // depend on whether the sheet itself is on the screen.
    EXPECT_FALSE(sheet->GetDlgItem(IDOK)->isVisibleTo(w));
    EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isVisibleTo(w));
    EXPECT_EQ(sheet->GetDlgItemText(IDCANCEL), "&Close");
    EXPECT_TRUE(sheet->GetDlgItem(IDHELP)->isVisibleTo(w));

    // The fields take no input: nothing is typed that could not be saved.
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    const QString loaded = desc->text();
    QTest::keyClicks(desc, "Not mine to change");
    EXPECT_EQ(desc->text(), loaded);
    EXPECT_FALSE(page->IsModified());
    EXPECT_FALSE(page->GetDlgItem(CQELAttributePage::IDC_PRIORITY)->isEnabled());
    // The priority page only browses: its categories can still be chosen.
    ASSERT_TRUE(sheet->SetActivePage(1));
    auto* priorities = dynamic_cast<CPgSetEPriority*>(sheet->GetPage(1));
    ASSERT_NE(priorities, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return priorities->IsLoaded(); }));
    // Close-only concerns saving. The category box only selects what is listed, so it stays usable
    // while the priority field on the general page is disabled.
    EXPECT_TRUE(priorities->GetDlgItem(CPgSetEPriority::IDC_CATEGORY)->isEnabled());
    ASSERT_TRUE(sheet->SetActivePage(0));

    // Were the page to save anyway, the server refuses and the page says so.
    const int64_t before = LastEvent();
    // setText works whether or not the field accepts typing, and the page counts it as a
    // modification. That is the way past the console's own barrier to the server's answer.
    desc->setText("Not mine to change");
    EXPECT_TRUE(page->IsModified());
    // False tells the caller that the save failed, and then the sheet must neither drop the edit
    // nor treat the page as saved. The checks below hold it to that: one error box, the text still
    // there, the page still modified and nothing in the journal.
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The server's reason, as an error.
    EXPECT_EQ(prompts.boxes[0].text, "Could not change the description.\n\n"
                                     "The user \"operator\" does not hold the right \"object_modify\".");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(desc->text(), "Not mine to change");
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(Journal(before).empty());
    const HWND hSheet = sheet->GetSafeHwnd();
    // The page is still modified at this point; closing ends the sheet nevertheless.
    QTest::mouseClick(sheet->GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(hSheet));
}

// A sheet whose pages have no general one still offers OK for its object,
// and a page without a caption of its own (the trouble tickets, whose
// control names no tab) shows its page's name on its tab.
TEST_F(ObjPropertiesIntegrationTest, SheetsWithoutAGeneralPageOfferOkAndEveryTabHasATitle)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    // Builds an id from a class code and an object number, taking the class number from the
    // metadata because it is not fixed in the test. For "JBTC" and 1 this is object 1 of that
    // class. An unknown class gives null, which OpenSheetOn passes on and the assertion on the
    // sheet catches.
    auto objOf = [&](const char* cid, int no) {
        const ObjClassRow* cls = app->GetModel()->metaDatabase().objClass(cid);
        return cls ? Find(StoreObjId{no, int16_t(cls->cno)}) : nullptr;
    };
    struct Case {
        const char* cid;
        const char* tab;
    };
    for (const Case& c : {Case{"JBTC", "Jobtrac"}, Case{"UNXH", "Trouble Tickets"}}) {
        SCOPED_TRACE(c.cid);
        CPsObjProperties* sheet = OpenSheetOn(objOf(c.cid, 1), c.cid);
        ASSERT_NE(sheet, nullptr);
        const QStringList tabs = Tabs(*sheet);
        EXPECT_TRUE(tabs.contains(c.tab)) << tabs.join(",").toStdString();
        // A null QString compares equal to an empty one, so this finds a tab left without a title
        // wherever it stands.
        EXPECT_FALSE(tabs.contains(QString())) << tabs.join(",").toStdString();
        EXPECT_FALSE(sheet->IsCloseOnly());
        EXPECT_TRUE(sheet->GetDlgItem(IDOK)->isEnabled());
        const HWND hSheet = sheet->GetSafeHwnd();
        QTest::mouseClick(sheet->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
        uitest::ProcessEvents();
        EXPECT_FALSE(IsWindow(hSheet)) << "OK ends the sheet";
    }
}

// Covers both ways to end up without pages: BUSC has page objects that are all skipped, LOBC has
// none at all. Either way the set-up reports zero, which is the value that makes OpenSheetOn give
// up before it creates a window.
TEST_F(ObjPropertiesIntegrationTest, ATypeWithoutPagesToShowGivesNoSheet)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    struct Case {
        const char* cid;
        const char* name;
    };
    // Every page object skipped; "AttributePages" names no page object.
    for (const Case& c : {Case{"BUSC", "Enterprise"}, Case{"LOBC", "Lines of Business"}}) {
        SCOPED_TRACE(c.cid);
        auto found = store.findObjByName(c.cid, c.name);
        ASSERT_TRUE(found);
        QELLOBObj* obj = Find(found->id);
        ASSERT_NE(obj, nullptr);
        // A local object will do here, because no window is ever created for this sheet.
        CPsObjProperties sheet(obj, nullptr, app->GetModel()->findObjType(c.cid), "Object Properties", app->GetMainFrame(), 0);
        EXPECT_EQ(sheet.SetupPropertySheet(FALSE), 0);
        EXPECT_EQ(sheet.GetPageCount(), 0);
    }
}

// Browsing by category must work, reloading must keep the choice, and neither may lead to a write,
// even for an administrator. The two categories are the sample's "Batch" at index 0 and "Online",
// added by PageModel without exception types, at index 1.
TEST_F(ObjPropertiesIntegrationTest, ThePriorityPageBrowsesExceptionTypesByCategoryAndWritesNothing)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(1));
    auto* page = dynamic_cast<CPgSetEPriority*>(sheet->GetPage(1));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    ASSERT_EQ(page->CategoryBox().GetCount(), 2);
    // Setting the selection by program sends no notification, so the message a user's choice would
    // cause is sent by hand: the control's id in the low word and CBN_SELCHANGE in the high word.
    // Without it the page would not refresh its list.
    auto choose = [&](int index) {
        page->CategoryBox().SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CPgSetEPriority::IDC_CATEGORY, CBN_SELCHANGE), 0);
    };
    auto rows = [&] {
        std::vector<std::vector<QELString>> out;
        for (int r = 0; r < page->TypesList().GetItemCount(); ++r)
            out.push_back({page->TypesList().DisplayText(r, 0), page->TypesList().DisplayText(r, 1),
                           page->TypesList().DisplayText(r, 2)});
        std::sort(out.begin(), out.end());  // the list puts each new row on top
        return out;
    };
    // Written in sorted order, as rows() returns it: "ABEND" before "LATE". The third column is
    // expected empty for both types.
    const std::vector<std::vector<QELString>> batch{{"ABEND", "Abnormal end", ""}, {"LATE", "Job late", ""}};
    // The page opens on its first category with that category's types listed.
    EXPECT_EQ(page->CategoryBox().GetCurSel(), 0);
    EXPECT_EQ(rows(), batch);
    choose(0);
    EXPECT_EQ(rows(), batch);
    choose(1);  // no exception types: the list stays
    EXPECT_EQ(rows(), batch);
    // A reload keeps the category the operator chose.
    ASSERT_TRUE(page->LoadPage());
    EXPECT_EQ(page->CategoryBox().GetCurSel(), 1);
    EXPECT_EQ(rows(), batch);
    // What the page cannot keep is shown but not offered; what it browses is.
    struct Control {
        int id;
        bool offered;
    };
    using P = CPgSetEPriority;
    for (const Control& c : {Control{P::IDC_CATEGORY, true}, Control{P::IDC_PRIORITY, true}, Control{P::IDC_TYPES, true},
                             Control{P::IDC_USE_DEFAULT, false}, Control{P::IDC_LOWER, false},
                             Control{P::IDC_LOWER_SPIN, false}, Control{P::IDC_UPPER, false},
                             Control{P::IDC_UPPER_SPIN, false}, Control{P::IDC_ACTION, false}, Control{P::IDC_ADD, false},
                             Control{P::IDC_DELETE, false}}) {
        QWidget* w = page->GetDlgItem(c.id);
        // Visibility and enabling are checked separately: a control that cannot be used has to
        // stay on the page in its disabled state and may not disappear.
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_TRUE(w->isVisibleTo(page->GetWidget())) << c.id;
        EXPECT_EQ(w->isEnabled(), c.offered) << c.id;
    }
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-priority");

    const int64_t before = LastEvent();
    // Applying succeeds although nothing is written. A false here would keep the user from leaving
    // a sheet on which there is nothing to save.
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(Journal(before).empty());
    sheet->DestroyWindow();
}

// Turns a sheet from SYSA to SYSB, which has the same type, while SYSA is already gone from the
// server. The turn must not depend on the old object still being there, and the user must land on
// the same kind of page as before.
TEST_F(ObjPropertiesIntegrationTest, ATargetOfAnotherObjectKeepsTheShownPageClass)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(6));
    CPropertyPage* before = sheet->GetPage(6);
    QELLOBObj* sysb = Find(model->sysb);
    ASSERT_NE(sysb, nullptr);
    // Copied by value, because the posted message needs the id and not the object.
    const ObjID next = sysb->objID();
    {
        // The shown object goes on the server meanwhile.
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        // Deleted directly in the database, without telling the console, whose memory still holds
        // SYSA when the sheet is asked to turn.
        ASSERT_TRUE(store.deleteObj(model->sysa));
    }
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(next));
    uitest::ProcessEvents();
    ASSERT_EQ(sheet->GetPageCount(), 8);
    // The old pointer is only compared, never used: the page it refers to belongs to the set that
    // was replaced.
    EXPECT_NE(sheet->GetPage(6), before);  // rebuilt
    EXPECT_EQ(sheet->GetActiveIndex(), 6);
    EXPECT_STREQ(sheet->GetActivePage()->GetRuntimeClass()->GetName(), "CPgMachine");
    EXPECT_EQ(sheet->GetObj(), sysb);
    // The caption given when the sheet was opened is replaced by one made from the type's name and
    // the new object's name, so the text before the colon changes as well.
    EXPECT_EQ(sheet->GetWindowText(), "MVS System Properties: SYSB");
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetActivePage());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    EXPECT_EQ(page->GetDlgItemText(CQELAttributePage::IDC_NAME), "SYSB");
    sheet->DestroyWindow();
}

// A sheet with edits asked to show another object asks first; Yes saves
// the edits and turns the sheet, or, when the object went while the
// question was up, saves them and stays.
TEST_F(ObjPropertiesIntegrationTest, YesBeforeTurningSavesTheEditsAndTurnsUnlessTheObjectWentMeanwhile)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    struct Case {
        const char* typed;
        bool goesMeanwhile;
    };
    // The order of the cases matters: the second one deletes SYSB for good, so the case that
    // really turns to SYSB has to come first. Each case opens a sheet of its own.
    for (const Case& c : {Case{"Saved before turning", false}, Case{"Saved, object gone", true}}) {
        SCOPED_TRACE(c.typed);
        CPsObjProperties* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
        auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
        desc->clear();
        QTest::keyClicks(desc, c.typed);
        QELLOBObj* sysa = Sysa();
        QELLOBObj* sysb = Find(model->sysb);
        ASSERT_NE(sysb, nullptr);
        // The id is copied before the question comes up. In the second case SYSB is removed from
        // memory while the box is open, and its pointer must not be used after that.
        const ObjID next = sysb->objID();
        // Runs from within the question's MessageBox call, after the sheet has accepted the
        // request and before the answer Yes is returned. The sheet therefore has to look for its
        // target again after the question and may not rely on what it found before.
        if (c.goesMeanwhile)
            prompts.meanwhile = [&] {
                // The server deletes SYSB and its notice is applied.
                ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
                EXPECT_TRUE(store.deleteObj(model->sysb));
                // The model is changed in memory only while this lock is held; it is released when
                // the callback returns and the question is answered.
                QELLOBAppLock lock;
                EXPECT_TRUE(app->GetModel()->deleteObjInMemory(sysb));
            };
        // The recorder is shared by both cases, so the boxes of the first are dropped before the
        // second is counted.
        prompts.boxes.clear();
        prompts.answers = {IDYES};
        PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(next));
        uitest::ProcessEvents();
        // Fatal, because the next lines read the first and the last box. The exact count is
        // checked separately, so that a surplus box is reported with its text.
        ASSERT_GE(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
        EXPECT_EQ(prompts.boxes.size(), 1u) << prompts.boxes.back().text;
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        // Read from the database and expected in both cases: whether the target still exists
        // decides about the turn, not about the save the user agreed to.
        EXPECT_EQ(store.objAttr(model->sysa, kDesc).value_or(StoreValue{}).asText(), c.typed);
        if (c.goesMeanwhile) {
            // Its pages stay, saved.
            EXPECT_EQ(sheet->GetObj(), sysa);
            EXPECT_EQ(sheet->GetWindowText(), "Object Properties: SYSA");
            // The same page object, so the sheet did not start to rebuild its pages before it
            // noticed that the target was gone.
            EXPECT_EQ(sheet->GetPage(0), page);
            EXPECT_EQ(desc->text().toStdString(), c.typed);
            EXPECT_FALSE(page->IsModified());
        } else {
            ASSERT_NE(sheet->GetObj(), nullptr);
            EXPECT_EQ(sheet->GetObj()->objID(), next);
            EXPECT_EQ(sheet->GetWindowText(), "MVS System Properties: SYSB");
        }
        sheet->DestroyWindow();
        uitest::ProcessEvents();
    }
}

// Yes to the question, and the server refuses the save: the sheet stays on
// its object with the edits, and the server's reason is shown.
TEST_F(ObjPropertiesIntegrationTest, YesBeforeTurningWithASaveRefusedKeepsTheSheetOnItsObjectWithTheEdits)
{
    ASSERT_TRUE(Login("operator", "operator-demo"));
    // The console offers the operator everything; the server knows better.
    app->GetModel()->authorization()->authorize(2);
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->IsCloseOnly());
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    desc->clear();
    QTest::keyClicks(desc, "Not saved");
    const int64_t before = LastEvent();
    prompts.answers = {IDYES};
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(Find(model->sysb)->objID()));
    uitest::ProcessEvents();
    // The order of the boxes tells the story: first the question, answered with Yes, then the
    // server's refusal. A failed save must cancel the turn, since building the pages for SYSB
    // would throw away the text the user typed.
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
    EXPECT_EQ(prompts.boxes[1].text, "Could not change the description.\n\n"
                                     "The user \"operator\" does not hold the right \"object_modify\".");
    EXPECT_EQ(prompts.boxes[1].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(Journal(before).empty());
    EXPECT_EQ(sheet->GetObj(), Sysa());
    EXPECT_EQ(sheet->GetWindowText(), "Object Properties: SYSA");
    EXPECT_EQ(desc->text(), "Not saved");
    EXPECT_TRUE(page->IsModified());
    sheet->DestroyWindow();
}

// A turn that cannot be completed has to leave everything as it was: the object, the page objects
// and the caption. The dangerous outcome would be a sheet that still shows SYSA's fields but saves
// to the other object, so the test ends with an edit and looks where it went.
TEST_F(ObjPropertiesIntegrationTest, ASheetTurnedToAnObjectWithoutPagesStaysOnItsObject)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    const QString caption = QString::fromStdString(sheet->GetWindowText());
    // The business container names only pages that cannot be made.
    QELLOBObj* enterprise = Find(model->enterprise);
    ASSERT_NE(enterprise, nullptr);
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(enterprise->objID()));
    uitest::ProcessEvents();
    EXPECT_EQ(sheet->GetObj(), Sysa());
    EXPECT_EQ(sheet->GetPageCount(), 8) << "SYSA's pages";
    EXPECT_EQ(sheet->GetPage(0), page);
    EXPECT_EQ(QString::fromStdString(sheet->GetWindowText()), caption);
    // The user is told by one beep that the request was not followed.
    EXPECT_EQ(prompts.beeps.size(), 1u);
    // An edit typed now goes to SYSA, never to the business container.
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    desc->clear();
    QTest::keyClicks(desc, "Typed on SYSA");
    ASSERT_TRUE(sheet->ApplyChanges());
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    // A missing description reads as an empty text, so the comparison for the business container
    // also works if it has none.
    auto value = [&](StoreObjId id) {
        auto v = store.objAttr(id, kDesc);
        return v ? v->asText() : std::string();
    };
    EXPECT_EQ(value(model->sysa), "Typed on SYSA");
    EXPECT_NE(value(model->enterprise), "Typed on SYSA");
    sheet->DestroyWindow();
}

// Uses the real tree view in place of posted messages. The view opens the sheet through
// OnProperties, remembers it, passes on each change of its current object and takes the sheet down
// with its window.
TEST_F(ObjPropertiesIntegrationTest, ASheetOpenedFromTheTreeFollowsAGoTo)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    QELLOBObj* enterprise = Find(model->enterprise);
    QELLOBObj* sysb = Find(model->sysb);
    ASSERT_NE(enterprise, nullptr);
    ASSERT_NE(sysb, nullptr);
    ASSERT_TRUE(app->OpenLOBView(enterprise));
    uitest::ProcessEvents();
    CVeltrixView* view = nullptr;
    // The view is not returned by OpenLOBView, so it is searched for among all documents of the
    // tree's template. Only this test's window is open there, and finding none is caught below.
    for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
        for (CView* v : d->GetViews())
            if (auto* tree = dynamic_cast<CVeltrixView*>(v)) view = tree;
    ASSERT_NE(view, nullptr);
    // The change of object takes effect only after events have been processed, which is why every
    // request is followed by ProcessEvents before the current object is read.
    view->RequestObjChange(Sysa()->objID());
    uitest::ProcessEvents();
    ASSERT_EQ(view->GetCurObj(nullptr, 0), Sysa());
    view->OnProperties();
    uitest::ProcessEvents();
    auto* sheet = dynamic_cast<CPsObjProperties*>(view->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetObj(), Sysa());
    // Going to another object in the tree takes the open sheet along.
    view->RequestObjChange(sysb->objID());
    uitest::ProcessEvents();
    EXPECT_EQ(view->GetCurObj(nullptr, 0), sysb);
    EXPECT_EQ(sheet->GetObj(), sysb);
    // Closing the tree's window closes its sheet first.
    const HWND hSheet = sheet->GetSafeHwnd();
    // Destroying the frame takes the view along, so neither view nor sheet is used after this
    // line; only the saved handle is.
    view->GetParentFrame()->DestroyWindow();
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(hSheet));
}

// Inserts an object through a modal sheet that starts without one. The first press of the button
// creates the object, the sheet then turns into an ordinary sheet on it with all eight pages, and
// the last press ends it.
TEST_F(ObjPropertiesIntegrationTest, InsertCreatesTheObjectOnceAndTurnsToIt)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    QELLOBObj* parent = Find(model->enterprise);
    ASSERT_NE(parent, nullptr);
    ObjType* type = app->GetModel()->findObjType("MVSS");
    // No object but a parent: the sheet is to create a new object below the parent. The type has
    // to be given because there is no object to ask for it.
    CPsObjProperties sheet(nullptr, parent, type, "Insert MVS System", app->GetMainFrame(), 0);
    ASSERT_EQ(sheet.SetupPropertySheet(TRUE), 1);  // the first page only
    const int64_t before = LastEvent();
    std::vector<QELString> okTexts;
    int pagesAfter = 0;
    // The driver runs inside DoModal, where the sheet is live, and may use the test's locals by
    // reference because DoModal returns before they go.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* ok = d.GetDlgItemAs<QPushButton>(IDOK);
        okTexts.push_back(ok->text().toStdString());
        EXPECT_FALSE(ok->isEnabled());  // no name yet
        EXPECT_FALSE(d.GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isVisibleTo(d.GetWidget()));
        auto* page = dynamic_cast<CQELAttributePage*>(sheet.GetPage(0));
        QTest::keyClicks(page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_NAME), "SYSN");
        EXPECT_TRUE(ok->isEnabled());
        // Two presses before the sheet turns to the new object: one creation.
        ok->click();
        ok->click();
        // Waits for the object and for the full set of pages, since the turn happens in steps and
        // the button's text is compared only after it.
        uitest::ProcessUntil([&] { return sheet.GetObj() != nullptr && sheet.GetPageCount() == 8; }, 10000);
        okTexts.push_back(ok->text().toStdString());
        pagesAfter = sheet.GetPageCount();
        // The button may still be disabled just after the turn, and a click on a disabled button
        // does nothing, which would leave DoModal running.
        uitest::ProcessUntil([&] { return ok->isEnabled(); });
        ok->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(okTexts, (std::vector<QELString>{"&Create", "OK"}));
    EXPECT_EQ(pagesAfter, 8);
    int created = 0;
    // Only Created entries count. The creation may bring other entries with it, and those say
    // nothing about how often the object was made.
    for (const JournalEntry& e : Journal(before)) created += e.code == JournalEntry::Created ? 1 : 0;
    EXPECT_EQ(created, 1);
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    EXPECT_TRUE(store.findObjByName("MVSS", "SYSN"));
    EXPECT_TRUE(prompts.boxes.empty());
}

// The counterpart of the insert test for a user without the right to create. The refusal must show
// the object's name together with the server's own reason, in a single box.
TEST_F(ObjPropertiesIntegrationTest, ARefusedCreationSaysTheServersReason)
{
    ASSERT_TRUE(Login("operator", "operator-demo"));
    QELLOBObj* parent = Find(model->enterprise);
    ASSERT_NE(parent, nullptr);
    CPsObjProperties sheet(nullptr, parent, app->GetModel()->findObjType("MVSS"), "Insert MVS System",
                           app->GetMainFrame(), 0);
    ASSERT_EQ(sheet.SetupPropertySheet(TRUE), 1);
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* page = dynamic_cast<CQELAttributePage*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_NAME)->setText("SYSN");
        // Called directly, as when the user leaves the page. Leaving it tries to create the
        // object, and false keeps the page active because there is no object for the other pages
        // to show.
        EXPECT_FALSE(page->OnKillActive());
        // The sheet does not end on its own after the refusal, so the driver ends the modal loop.
        d.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Operation Failed: Cannot create the object <SYSN>.\n\n"
                                     "The user \"operator\" does not hold the right \"object_create\".");
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(ObjPropertiesIntegrationTest, TheDesiredStateIsChosenFromTheTypesStatesAndWrittenOnlyWhenChosen)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    const StoreObjId jes2 = model->jes2, vtam = model->vtam;
    CPsObjProperties* sheet = OpenSheetOn(Find(jes2), "ASID");
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CPgJob*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    // The box holds objects and draws their text itself, so the texts come from GetDrawText on
    // each item's data.
    auto texts = [&] {
        std::vector<QELString> out;
        for (int i = 0; i < page->DesiredStateBox().GetCount(); ++i)
            out.push_back(page->DesiredStateBox().GetDrawText(page->DesiredStateBox().GetItemData(i)));
        return out;
    };
    // Only states a desired state may be (flag 1): not "Unknown", not "<All States>".
    EXPECT_EQ(texts(), (std::vector<QELString>{"Active", "Inactive"}));
    QELAbstractObj* shown = nullptr;
    ASSERT_TRUE(page->DesiredStateBox().GetCurItem(shown));
    // Object 5 is "Active". Its neighbour "Inactive" is object 6, which is the STTP-6 in the path
    // written further down.
    EXPECT_EQ(shown->objID().objNum(), 5u);
    // The general page's plain desired state field is hidden on this page, because the box with
    // the states takes its place.
    EXPECT_FALSE(page->GetDlgItem(CQELAttributePage::IDC_DESIRED_STATE)->isVisibleTo(page->GetWidget()));
    auto* apply = sheet->GetDlgItemAs<QPushButton>(CPropertySheet::ID_APPLY_NOW);
    EXPECT_FALSE(apply->isEnabled());
    uitest::ProcessEvents();
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-desired-state");
    // The object's picture beside the General group, the current events below it.
    auto* picture = page->GetDlgItemAs<QLabel>(CQELAttributePage::IDC_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    QWidget* body = page->GetWidget();
    QWidget* general = page->GetDlgItem(CQELAttributePage::IDC_GENERAL);
    QWidget* eventList = page->EventsCtl().GetWidget();
    ASSERT_NE(eventList, nullptr);
    // Both positions are mapped to the page before they are compared, since each widget's own
    // coordinates start at zero. With y growing downwards, the top of the list must lie below the
    // bottom edge of the group.
    EXPECT_GT(eventList->mapTo(body, QPoint(0, 0)).y(),
              general->mapTo(body, QPoint(0, general->height())).y());

    // A description alone leaves the desired state as discovery set it.
    int64_t before = LastEvent();
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    QTest::keyClicks(desc, "Job entry");
    ASSERT_TRUE(sheet->ApplyChanges());
    auto events = Journal(before);
    // The box shows "Active" throughout, but showing is not choosing. If a save wrote whatever the
    // box displays, this would be two entries, and the state set by discovery would become one set
    // by the user.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].attrId, kDesc);

    // Choosing "Inactive" writes its path, with no separators added.
    before = LastEvent();
    // Index 1 is "Inactive" in the list checked above. The notification has to be sent by hand
    // after SetCurSel, as it marks the choice as the user's and enables Apply.
    page->DesiredStateBox().SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CPgJob::IDC_DESIRED_STATE_CB, CBN_SELCHANGE), 0);
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_FALSE(apply->isEnabled());
    events = Journal(before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, JournalEntry::AttrUpdated);
    EXPECT_EQ(events[0].attrId, kDesiredState);
    EXPECT_EQ(events[0].obj, jes2);
    EXPECT_EQ(events[0].value.s, "ASID/STCR-1/STTP-6/T/State");
    EXPECT_TRUE(prompts.boxes.empty());

    // Another address space, whose desired state names the root: nothing chosen, nothing written.
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(Find(vtam)->objID()));
    uitest::ProcessEvents();
    // Fetched again because turning to another object rebuilds the pages; the page and field
    // pointers obtained for JES2 must not be used from here on.
    page = dynamic_cast<CPgJob*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    EXPECT_EQ(page->GetDlgItemText(CQELAttributePage::IDC_NAME), "VTAM");
    // No selection at all. Falling back to the first entry would display a state the object does
    // not have, and a later save could write it.
    EXPECT_EQ(page->DesiredStateBox().GetCurSel(), -1);
    before = LastEvent();
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(Journal(before).empty());
    sheet->DestroyWindow();
}

// A red and a yellow row of thresholds on edits, as the threshold pages bind them.
struct ThresholdRows {
    // The parent of all the edits, so Qt deletes them together with this window's widget.
    CWnd page;
    CWnd edits[2][PropgSettingsRow::CELLS];

    explicit ThresholdRows(PropgSettingsTable& table)
    {
        // Row 0 is the red and row 1 the yellow level; the level decides which bucket array a row
        // is bound to. Every cell gets an edit, because a row loads and saves through the windows
        // its cells are initialized with.
        page.Attach(new QWidget, true);
        table[0].SetLevel(PropgSettingsRow::LEVEL_RED);
        table[1].SetLevel(PropgSettingsRow::LEVEL_YELLOW);
        for (unsigned r = 0; r < 2; ++r)
            for (unsigned c = 0; c < PropgSettingsRow::CELLS; ++c) {
                edits[r][c].Attach(new QLineEdit(page.GetWidget()));
                table[r][c].Initialize(&edits[r][c], 0, nullptr);
            }
    }
    void Type(PropgSettingsTable& table, unsigned row, unsigned cell, const char* text)
    {
        // Setting the text by program is not enough: Apply looks at rows marked as changed, so the
        // cell is marked by hand where a page would do it on the edit's notification.
        edits[row][cell].SetWindowText(text);
        table[row][cell].SetDirty();
    }
};

// Follows the chain from the type to a matrix, to its settings and to a bucket array per level.
// Links are made when a changed row first needs them, and never twice: an untouched table makes
// nothing, a second Apply makes nothing, and a second table finds what the first one made.
TEST_F(ObjPropertiesIntegrationTest, ThresholdsMakeTheirChainOnceAndOnlyForChangedRows)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    ObjType* mvss = app->GetModel()->findObjType("MVSS");
    ASSERT_NE(mvss, nullptr);
    const int64_t start = LastEvent();
    // Kept outside the block, because the first table is gone when the second one is compared with
    // it.
    uint32_t matrixNo = 0, settingsNo = 0, redNo = 0;
    {
        PropgSettingsTable table;
        ThresholdRows rows(table);
        ASSERT_TRUE(table.SetBinding(mvss, kExceptionMatrix, kMax));
        ASSERT_TRUE(table.Reset());
        // The type has no matrix to begin with, and Reset only reads: finding none is a success
        // that leaves a null matrix.
        EXPECT_EQ(table.GetMatrix(), nullptr);
        // Nothing changed: nothing made.
        EXPECT_TRUE(table.Apply());
        EXPECT_TRUE(Journal(start).empty());

        rows.Type(table, 0, PropgSettingsRow::CELL_HIGH, "5");
        ASSERT_TRUE(table.Apply());
        ASSERT_NE(table.GetMatrix(), nullptr);
        ASSERT_NE(table.GetSettings(), nullptr);
        ASSERT_NE(table[0].GetBucketArray(), nullptr);
        // The yellow row was not touched, so it gets no bucket array, although the matrix and
        // settings it would share exist by now.
        EXPECT_EQ(table[1].GetBucketArray(), nullptr);
        matrixNo = table.GetMatrix()->objID().objNum();
        settingsNo = table.GetSettings()->objID().objNum();
        redNo = table[0].GetBucketArray()->objID().objNum();
        const std::string m = std::to_string(matrixNo), st = std::to_string(settingsNo), b = std::to_string(redNo);

        // What the server did, in order: the matrix under STCR-1 and the
        // type's link to it, the settings and the matrix's link, the red
        // bucket array and the settings' link, then the one changed cell.
        std::vector<std::string> done;
        // Turns the journal into short lines that can be compared as one list, which checks
        // contents, count and order together. Entries with other codes are left out.
        for (const JournalEntry& e : Journal(start)) {
            if (e.code == JournalEntry::Created)
                done.push_back("create " + e.typeCode + " " + e.text + " by " + e.linkType);
            else if (e.code == JournalEntry::ObjTypeAttrUpdated || e.code == JournalEntry::AttrUpdated)
                done.push_back("set " + std::to_string(e.attrId) + " " + e.value.asText());
        }
        // Each object is created before the link to it is set, and the cell comes last. The
        // numbers are taken from the table because the server assigns them: with matrix 7 and
        // settings 9, the fourth line reads "ATRC/PRMX-7/PRST-9/T" after the attribute number.
        EXPECT_EQ(done, (std::vector<std::string>{
                            "create PRMX Matrix by MVSS",
                            "set " + std::to_string(kExceptionMatrix) + " MVSS/STCR-1/PRMX-" + m + "/T",
                            "create PRST PropagationSetting by ATRC",
                            "set " + std::to_string(kMax) + " ATRC/PRMX-" + m + "/PRST-" + st + "/T",
                            "create PRBA PropagationBucketArray by ATRC",
                            "set " + std::to_string(kRed) + " ATRC/PRST-" + st + "/PRBA-" + b + "/T",
                            "set " + std::to_string(kHigh) + " 5"}));

        // Applied again without a change: nothing more.
        const int64_t again = LastEvent();
        EXPECT_TRUE(table.Apply());
        EXPECT_TRUE(Journal(again).empty());
    }
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    const auto red = store.findObjByName("PRBA", "PropagationBucketArray");
    ASSERT_TRUE(red);
    // A new bucket array ignores nothing: every bit of "Ignore" set.
    const auto ignore = store.objAttr(red->id, kIgnore);
    ASSERT_TRUE(ignore);
    // Compared as unsigned, so that a stored -1 and a value with all 32 bits set count as the
    // same.
    EXPECT_EQ(static_cast<uint32_t>(ignore->i), 0xFFFFFFFFu);

    // Another table on the same type finds the chain; a change of the yellow row makes its bucket only.
    PropgSettingsTable table;
    ThresholdRows rows(table);
    table.SetBinding(mvss, kExceptionMatrix, kMax);
    ASSERT_TRUE(table.Reset());
    ASSERT_NE(table.GetMatrix(), nullptr);
    // The same number proves that the second table found the existing matrix through the type's
    // link and did not make another.
    EXPECT_EQ(table.GetMatrix()->objID().objNum(), matrixNo);
    ASSERT_NE(table[0].GetBucketArray(), nullptr);
    EXPECT_EQ(table[0].GetBucketArray()->objID().objNum(), redNo);
    const int64_t before = LastEvent();
    rows.Type(table, 1, PropgSettingsRow::CELL_LOW, "9");
    ASSERT_TRUE(table.Apply());
    int created = 0;
    for (const JournalEntry& e : Journal(before)) {
        created += e.code == JournalEntry::Created ? 1 : 0;
        // The new array must hang on the settings made by the first table, so the expected path
        // uses the number kept from there.
        if (e.code == JournalEntry::AttrUpdated && e.attrId == kYellow) {
            EXPECT_EQ(e.value.asText(), "ATRC/PRST-" + std::to_string(settingsNo) + "/PRBA-" +
                                            std::to_string(table[1].GetBucketArray()->objID().objNum()) + "/T");
        }
    }
    // Only the yellow bucket array; matrix, settings and the red array are reused.
    EXPECT_EQ(created, 1);

    // A counts table shows the same chain and writes nothing.
    PropgCountsTable counts;
    ThresholdRows countRows(counts);
    counts.SetBinding(mvss, kExceptionMatrix, kMax);
    ASSERT_TRUE(counts.Reset());
    const int64_t beforeCounts = LastEvent();
    // Both rows are marked as changed, so a settings table would write here. The counts table
    // accepts the Apply, reports success and leaves the journal empty.
    countRows.Type(counts, 0, PropgSettingsRow::CELL_HIGH, "1");
    countRows.Type(counts, 1, PropgSettingsRow::CELL_HIGH, "1");
    EXPECT_TRUE(counts.Apply());
    EXPECT_TRUE(Journal(beforeCounts).empty());
}

// Here the table is bound to an object instead of a type. The object disappears from the server
// between loading and saving, so creating the matrix can succeed while linking it fails, and the
// half-made part has to be removed again.
TEST_F(ObjPropertiesIntegrationTest, AThresholdMatrixWhoseLinkIsRefusedIsNotLeftBehind)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    // The partition TESTLP1, which has no matrix of its own yet.
    QELLOBObj* partition = Find(model->testlp1);
    ASSERT_NE(partition, nullptr);
    PropgSettingsTable table;
    ThresholdRows rows(table);
    table.SetBinding(partition, kExceptionMatrix, kMax);
    // Must come before the deletion, so that the table is bound to the partition in the state in
    // which it still existed.
    ASSERT_TRUE(table.Reset());
    {
        // The holder goes on the server: the matrix can be made, its link attribute not.
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        ASSERT_TRUE(store.deleteObj(model->testlp1));
    }
    rows.Type(table, 0, PropgSettingsRow::CELL_HIGH, "5");
    const int64_t before = LastEvent();
    EXPECT_FALSE(table.Apply());
    // The table forgets the failed matrix as well. Were it kept, the next Apply would build on an
    // object that is no longer there.
    EXPECT_EQ(table.GetMatrix(), nullptr);
    // Whatever was made went again (the sample's own matrices are not the test's).
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    for (const JournalEntry& e : Journal(before)) {
        // Deletion does not erase the history: the journal still tells what was created, so each
        // of those objects is looked up and must be absent now.
        if (e.code == JournalEntry::Created) {
            EXPECT_FALSE(store.findObj(e.obj)) << e.typeCode;
        }
    }
}

TEST_F(ObjPropertiesIntegrationTest, ThresholdsOfARowWithoutALevelOrWithoutTheRootMakeNothing)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    ObjType* mvss = app->GetModel()->findObjType("MVSS");
    ASSERT_NE(mvss, nullptr);
    {
        // A row of level 0 binds to nothing and makes nothing; the table's own objects come all the same.
        PropgSettingsTable table;
        ThresholdRows rows(table);
        // Replaces the red level that ThresholdRows has just set; it has to happen before Reset
        // binds the rows.
        table[0].SetLevel(0);
        table.SetBinding(mvss, kExceptionMatrix, kMax);
        ASSERT_TRUE(table.Reset());
        rows.Type(table, 0, PropgSettingsRow::CELL_HIGH, "5");
        const int64_t before = LastEvent();
        // The row without a level is passed over and is not an error, so Apply still succeeds,
        // with matrix and settings made but no bucket array.
        EXPECT_TRUE(table.Apply());
        EXPECT_EQ(table[0].GetBucketArray(), nullptr);
        for (const JournalEntry& e : Journal(before)) EXPECT_NE(e.typeCode, "PRBA");
    }
    // Without the type-settings root STCR-1 the type keeps its empty matrix attribute.
    ObjType* asid = app->GetModel()->findObjType("ASID");
    ASSERT_NE(asid, nullptr);
    {
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        auto root = store.findObjByName("STCR", "State Types");
        ASSERT_TRUE(root);
        ASSERT_TRUE(store.deleteObj(root->id));
    }
    PropgSettingsTable table;
    ThresholdRows rows(table);
    table.SetBinding(asid, kExceptionMatrix, kMax);
    ASSERT_TRUE(table.Reset());
    rows.Type(table, 0, PropgSettingsRow::CELL_HIGH, "5");
    const int64_t before = LastEvent();
    // Fails before anything is made: there is nowhere to put the matrix, so not even a first
    // object may appear in the journal.
    EXPECT_FALSE(table.Apply());
    EXPECT_TRUE(Journal(before).empty());
}

// Stand-ins for the alert settings' pages, titled by their templates.
template <UINT Id>
class TitledPage : public CQELPropertyPage {
public:
    TitledPage() : CQELPropertyPage(Id, 0) {}
    // A static function without arguments, so that its address can be passed as a page maker; the
    // page's id is fixed by the template argument.
    static CQELPropertyPage* Make() { return new TitledPage; }
};
template <UINT Id>
void BuildTitled(DialogTemplate& t)
{
    static const char* const titles[] = {"Priorities", "ChildEvents", "Exceptions", "States", "Alerts"};
    // The id selects the title by its distance from 9940: 9942 gives index 2, "Exceptions". Only
    // the ids 9940 to 9944 are valid; a further page needs a further title.
    t.Caption(titles[Id - 9940]);
    t.Static(IDC_STATIC, "Settings");
}
// These objects register the templates during static initialization, before any test runs. Each id
// must match the one its TitledPage passes to the base class.
const DialogTemplate::Registrar s_priorities(9940, &BuildTitled<9940>);
const DialogTemplate::Registrar s_childEvents(9941, &BuildTitled<9941>);
const DialogTemplate::Registrar s_exceptions(9942, &BuildTitled<9942>);
const DialogTemplate::Registrar s_states(9943, &BuildTitled<9943>);
const DialogTemplate::Registrar s_alerts(9944, &BuildTitled<9944>);

// Installs the page makers for the length of a scope. The makers are kept globally, so the
// destructor has to clear them, or a later test that expects no pages would find these.
struct AlertPages {
    AlertPages()
    {
        // The makers are handed over as priorities, exceptions, child events and states. The tabs
        // appear in another order, which the test of the type sheet checks.
        CPsObjTypeProperties::SetPageMakers({&TitledPage<9940>::Make, &TitledPage<9942>::Make,
                                             &TitledPage<9941>::Make, &TitledPage<9943>::Make});
        CPsOptions::SetAlertsPageMaker(&TitledPage<9944>::Make);
    }
    ~AlertPages()
    {
        CPsObjTypeProperties::SetPageMakers({});
        CPsOptions::SetAlertsPageMaker(nullptr);
    }
};

// Opens the type sheet directly and through the object-types dialog, then tries a type that has no
// such pages, and last the options sheet. A driver is queued for each sheet that should appear and
// for none that should not.
TEST_F(ObjPropertiesIntegrationTest, TheTypeSheetShowsItsFourPagesForManagedTypesOnly)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    AlertPages pages;
    QStringList shown;
    bool closeOnly = true;
    // Copies the tabs out while the sheet is up, as they cannot be read after DoModal has
    // returned, and then cancels to end it. closeOnly starts as true, so a driver that never ran
    // would be noticed.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d);
        shown = Tabs(sheet);
        closeOnly = dynamic_cast<CQELPropertySheet&>(d).IsCloseOnly();
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    CPsObjTypeProperties sheet(app->GetModel()->findObjType("MVSS"), "MVS System: Object Type Properties",
                               app->GetMainFrame(), 0);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Not the order in which the pages are made.
    EXPECT_EQ(shown, (QStringList{"Priorities", "States", "Exceptions", "ChildEvents"}));
    EXPECT_FALSE(closeOnly);

    // The object-types dialog opens the same sheet for the selected type.
    {
        auto* types = new CEditObjTypes(app->GetMainFrame());
        ASSERT_TRUE(types->Create());
        int mvssRow = -1;
        // The row is searched by the type's code, because its position depends on the other types
        // in the list.
        for (int i = 0; i < types->TypeList().GetCount(); ++i) {
            const ObjType* t = nullptr;
            if (types->TypeList().GetItem(i, t) && t && t->asString() == "MVSS") mvssRow = i;
        }
        ASSERT_GE(mvssRow, 0);
        types->TypeList().SetCurSel(mvssRow);
        EXPECT_TRUE(types->GetDlgItem(IDC_OBJTYPES_PROPERTIES)->isEnabled());
        QELString caption;
        shown.clear();
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            caption = d.GetWindowText();
            shown = Tabs(dynamic_cast<CPropertySheet&>(d));
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        // The sheet opened by the button is modal, so this call returns only after the driver has
        // cancelled it, and the captured texts are ready on the next line.
        types->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OBJTYPES_PROPERTIES, BN_CLICKED), 0);
        EXPECT_EQ(shown, (QStringList{"Priorities", "States", "Exceptions", "ChildEvents"}));
        EXPECT_EQ(caption, "MVS System: Object Type Properties");
        types->DestroyWindow();
    }

    // Not a kind of MNO2: no pages, nothing shown.
    CPsObjTypeProperties other(app->GetModel()->findObjType("BUSC"), "Business Container: Object Type Properties",
                               app->GetMainFrame(), 0);
    EXPECT_EQ(other.GetPageCount(), 0);
    // Zero is neither IDOK nor IDCANCEL and means that no sheet was shown. The empty driver queue
    // checked next shows that every driver queued so far was used.
    EXPECT_EQ(other.DoModal(), 0);
    EXPECT_EQ(prompts.dialogDrivers.size(), 0u);

    // Options: the alerts page alone.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        shown = Tabs(dynamic_cast<CPropertySheet&>(d));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    CPsOptions options("Options", app->GetMainFrame(), 0);
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(shown, QStringList{"Alerts"});
}

// The sheet only closes for an operator, as with object properties. The second half runs after the
// block has ended and the page makers are cleared, so both sheets are without pages.
TEST_F(ObjPropertiesIntegrationTest, AnOperatorGetsTheTypeSheetCloseOnlyAndNoPagesMeanNoSheet)
{
    ASSERT_TRUE(Login("operator", "operator-demo"));
    {
        AlertPages pages;
        QELString cancelText;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            cancelText = d.GetDlgItemText(IDCANCEL);
            EXPECT_FALSE(d.GetDlgItem(IDOK)->isVisibleTo(d.GetWidget()));
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        CPsObjTypeProperties sheet(app->GetModel()->findObjType("MVSS"), "MVS System: Object Type Properties",
                                   app->GetMainFrame(), 0);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(cancelText, "&Close");
    }
    // The alert pages not installed: neither sheet is shown empty.
    CPsObjTypeProperties sheet(app->GetModel()->findObjType("MVSS"), "MVS System: Object Type Properties",
                               app->GetMainFrame(), 0);
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_EQ(sheet.DoModal(), 0);
    CPsOptions options("Options", app->GetMainFrame(), 0);
    EXPECT_EQ(options.DoModal(), 0);
    // One beep for each sheet that refused to open, so the user's command does not simply vanish.
    EXPECT_EQ(prompts.beeps.size(), 2u);
}

// A stand-in for a hosted note editor: its title, the text it was given as
// additional information and the object it shows.
class NoteEditorStandIn : public QLabel, public HostedControlDispatch {
public:
    static constexpr const char* kProgId = "Test.NoteEditor";
    explicit NoteEditorStandIn(QWidget* parent) : QLabel(parent)
    {
        // Each entry gives a property's name, its id, the function that sets it and the one that
        // reads it; null marks the direction that is not supported. "Object" uses DISPID_VALUE and
        // so is the control's default property.
        m_dispatch = new PropertyDispatch({
            {"Object", DISPID_VALUE,
             [this](const VARIANT& v) -> HRESULT {
                 VARIANT name;
                 VariantInit(&name);
                 // The object arrives as an automation object and its name is that object's
                 // default property. Each step is checked first, and on anything unexpected the
                 // last name stays in place.
                 if (v.vt == VT_DISPATCH && v.pdispVal && GetDefaultProperty(v.pdispVal, &name) == S_OK &&
                     name.vt == VT_BSTR)
                     shown = BstrToAnsi(name.bstrVal);
                 // Frees the string received. VariantInit above makes this valid even when nothing
                 // was stored in the variant.
                 VariantClear(&name);
                 return S_OK;
             },
             nullptr},
            {"Title", 1, nullptr,
             [](VARIANT* result) -> HRESULT {
                 VariantInit(result);
                 result->vt = VT_BSTR;
                 // A newly allocated string, which belongs to the caller by the rules of
                 // automation and is freed there.
                 result->bstrVal = AnsiToBstr("Note Editor");
                 return S_OK;
             }},
            {"AdditionalInfo", 2,
             [this](const VARIANT& v) -> HRESULT {
                 // Counted apart from the text, so that a test can tell "never set" from "set to
                 // an empty text".
                 ++infoPuts;
                 info = v.vt == VT_BSTR && v.bstrVal ? BstrToAnsi(v.bstrVal) : QELString();
                 return S_OK;
             },
             nullptr},
        });
    }
    ~NoteEditorStandIn() override
    {
        // Gives up only the control's own references. The dialog may still hold others, so the
        // objects are released and not deleted.
        events->Release();
        m_dispatch->Release();
    }
    IDispatch* ControlDispatch() override
    {
        // Every caller receives a reference of its own and has to release it; without the AddRef
        // that release would use up the one held by the control.
        m_dispatch->AddRef();
        return m_dispatch;
    }
    IConnectionPointContainer* ControlEvents() override
    {
        events->AddRef();
        return events;
    }
    HostedControlEventSource* events = new HostedControlEventSource;
    QELString shown, info;
    int infoPuts = 0;

private:
    IDispatch* m_dispatch;
};
// Makes the control available to the host under its program id. Registration alone is not enough:
// the tests also have to allow the id before a dialog may host it.
const ControlHost::Registrar s_noteEditor(NoteEditorStandIn::kProgId,
                                          [](QWidget* parent) { return new NoteEditorStandIn(parent); });

// An object view that records the objects it is asked to show.
class RecordingView : public CWnd, public CQELObjectView {
public:
    RecordingView() { Attach(new QWidget, true); }
    QELLOBObj* GetCurObj(ObjType** = nullptr, LPARAM = 0) override { return nullptr; }
    ObjType* GetCurObjType(int, const ObjTypeID*) override { return nullptr; }
    CWnd* GetWnd() override { return this; }
    // Only notes the id. Nothing is looked up, so a request for an object that does not exist,
    // such as number 1234, can be checked too.
    void RequestObjChange(const ObjID& id) override { requested.push_back(id); }
    void RefreshCurObj() override {}
    std::vector<ObjID> requested;
};

// The dialog is opened through the view, so that it stands in the view's list and has somewhere to
// pass requests to. These arrive by two ways, as a window message and as an event of the control,
// and both must reach RequestObjChange.
TEST_F(ObjPropertiesIntegrationTest, AControlDialogShowsItsObjectAndPassesObjectRequestsToItsView)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CActiveXCtl::AllowBuiltIn(NoteEditorStandIn::kProgId);
    RecordingView view;
    // The maker is a global setting: it is put in place for the one call and removed at once, so
    // that it does not carry over to other tests.
    CQELObjectView::SetActiveXDialogMaker(&CActiveXDialog::MakeModeless);
    view.OpenActiveXDialog(Sysa(), NoteEditorStandIn::kProgId, "Ownership");
    CQELObjectView::SetActiveXDialogMaker(nullptr);
    ASSERT_EQ(view.GetActiveXDialogs().size(), 1u);
    auto* dlg = dynamic_cast<CActiveXDialog*>(view.GetActiveXDialogs()[0]);
    ASSERT_NE(dlg, nullptr);
    auto* editor = dynamic_cast<NoteEditorStandIn*>(dlg->Control().GetWidget());
    ASSERT_NE(editor, nullptr);
    // The caption joins the control's own title, the object's class code and its name, so it also
    // shows that the title was read from the control.
    EXPECT_EQ(dlg->GetWindowText(), "Note Editor - MVSS: SYSA");
    EXPECT_EQ(editor->shown, "SYSA");
    EXPECT_EQ(editor->info, "Ownership");
    dlg->GetWidget()->resize(360, 200);
    uitest::ProcessEvents();
    EXPECT_EQ(editor->geometry().width() > 300, true);  // the control fills the dialog

    // "CODE, number" and "CODE,number" both name the whole number.
    struct Case {
        const char* text;
        LRESULT result;
    };
    const uint16_t mvss = Sysa()->objID().classNum();
    // Zero means that the request was passed on, -1 that it was not: a missing number, a blank in
    // its place, an unknown class and a number that is no number are each refused.
    for (const Case& c : {Case{"MVSS, 2", 0}, Case{"MVSS,1234", 0}, Case{"MVSS", -1}, Case{"MVSS, ", -1},
                          Case{"XXXX, 5", -1}, Case{"MVSS, x", -1}}) {
        SCOPED_TRACE(c.text);
        const char* text = c.text;
        // The parameter is the address of a pointer to the text, not the text itself, hence the
        // local variable whose address is taken.
        EXPECT_EQ(dlg->SendMessage(QELM_OPENVIEW, 0, reinterpret_cast<LPARAM>(&text)), c.result);
    }
    // Two of the six requests got through, in their order. The refused ones must leave no trace,
    // such as an object number 0.
    EXPECT_EQ(view.requested, (std::vector<ObjID>{ObjID(2, mvss), ObjID(1234, mvss)}));
    // The same request raised as the control's event reaches the view too.
    ASSERT_EQ(editor->events->Connections(), 1u);
    editor->events->FireOpenView("MVSS, 3");
    EXPECT_EQ(view.requested.back(), ObjID(3, mvss));

    // A dialog closed from its caption leaves the view's list (and deletes itself).
    const HWND first = dlg->GetSafeHwnd();
    dlg->OnClose();
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(view.GetActiveXDialogs().empty());
    // The view going closes the dialogs it still has.
    CQELObjectView::SetActiveXDialogMaker(&CActiveXDialog::MakeModeless);
    view.OpenActiveXDialog(Sysa(), NoteEditorStandIn::kProgId, "");
    CQELObjectView::SetActiveXDialogMaker(nullptr);
    ASSERT_EQ(view.GetActiveXDialogs().size(), 1u);
    const HWND second = view.GetActiveXDialogs()[0]->GetSafeHwnd();
    // Called while the view still exists, as at the start of its own closing, so that no dialog is
    // left with an owner that is gone.
    view.DestroyOwnedDialogs();
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(second));
}

// The modal form of the dialog, run without an owner view. The cases vary object and additional
// information, and the end of the test compares the results of closing from the caption and of OK.
TEST_F(ObjPropertiesIntegrationTest, AModalControlDialogTellsOkFromCancel)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CActiveXCtl::AllowBuiltIn(NoteEditorStandIn::kProgId);
    struct Case {
        QELLOBObj* obj;
        const char* info;
        const char* caption;
        int infoPuts;
    };
    // Null and empty information both mean that the property is not set at all, so the put count
    // stays 0. Without an object the caption ends after the separator, while the information is
    // still passed once.
    for (const Case& c : {Case{Sysa(), nullptr, "Note Editor - MVSS: SYSA", 0},
                          Case{Sysa(), "", "Note Editor - MVSS: SYSA", 0}, Case{nullptr, "Ownership", "Note Editor - ", 1}}) {
        SCOPED_TRACE(c.caption);
        QELString caption;
        // Starts at a value no control can report, so that a driver that never ran is not mistaken
        // for zero puts.
        int puts = -1;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            caption = d.GetWindowText();
            auto& dlg = dynamic_cast<CActiveXDialog&>(d);
            puts = dynamic_cast<NoteEditorStandIn*>(dlg.Control().GetWidget())->infoPuts;
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        CActiveXDialog dlg(NoteEditorStandIn::kProgId, c.obj, c.info, nullptr);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(puts, c.infoPuts);
        // Without an owner view no object request goes anywhere.
        const char* text = "MVSS, 2";
        EXPECT_EQ(dlg.OnOpenView(0, reinterpret_cast<LPARAM>(&text)), -1);
    }
    // A control that may not be hosted leaves an empty dialog whose caption begins with " - ".
    QELString caption;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        caption = d.GetWindowText();
        d.OnClose();
    });
    // This id was neither registered nor allowed, so there is no control to give a title. The
    // dialog opens all the same, with the title part of its caption empty.
    CActiveXDialog refused("Test.NotAllowed", Sysa(), "x", nullptr);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);  // closed from the caption
    EXPECT_EQ(caption, " - MVSS: SYSA");
    prompts.dialogDrivers.push_back([&](CDialog& d) { d.GetDlgItemAs<QPushButton>(IDOK)->click(); });
    CActiveXDialog accepted(NoteEditorStandIn::kProgId, Sysa(), nullptr, nullptr);
    EXPECT_EQ(accepted.DoModal(), IDOK);
}

// The entry outlives the object it stood for. Its page then shows the details of the deleted
// object, id, name, time and picture, in place of the current events.
TEST_F(ObjPropertiesIntegrationTest, ALobEntryWhoseObjectWentShowsWhatItWasAndWhen)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    StoreObjId entryId;
    {
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        auto found = store.findObjByName("LOB", "PAYROLL WEEKLY");
        ASSERT_TRUE(found);
        entryId = found->id;
    }
    QELLOBObj* entry = Find(entryId);
    ASSERT_NE(entry, nullptr);
    // A precondition of the test: the console itself must already know that the object behind the
    // entry is gone, as the page chooses its fields by that.
    ASSERT_TRUE(entry->isInstanceDeleted());
    CPsObjProperties* sheet = OpenSheetOn(entry, "LOB");
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CPgLineOfBusiness*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    QWidget* body = page->GetWidget();
    EXPECT_TRUE(page->GetDlgItem(CPgLineOfBusiness::IDC_DELETED_GROUP)->isVisibleTo(body));
    EXPECT_FALSE(page->GetDlgItem(CQELAttributePage::IDC_EVENTS_LABEL)->isVisibleTo(body));
    const uint16_t btcy = app->GetModel()->objClass("BTCY")->cno;
    // The id shown belongs to the deleted object, number 9 of class BTCY, and not to the entry
    // that is open.
    EXPECT_EQ(page->GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_ID), ObjID(9, btcy).asString());
    EXPECT_EQ(page->GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_NAME), "PAYROLL WEEKLY");
    // 02:30 on the night the clocks go forward: kept, in the user's forms.
    const QELSystemTime went(2026, 3, 29, 2, 30, 0);
    EXPECT_EQ(page->GetDlgItemText(CPgLineOfBusiness::IDC_DELETED_AT),
              ListCellText::ShortDate(went) + " " + ListCellText::TimeOfDay(went));
    auto* picture = page->GetDlgItemAs<QLabel>(CPgLineOfBusiness::IDC_DELETED_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    uitest::ProcessEvents();
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-deleted-entry");
    sheet->DestroyWindow();
}

// A priority is a reference to another object, so what gets written is that object's path and not
// the text in the box.
TEST_F(ObjPropertiesIntegrationTest, AChosenPriorityIsWrittenAsThePathOfItsObject)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    QELObjCB& box = page->PriorityBox();
    int inherit = -1;
    // Searched by its text, since the position depends on the other priorities in the list.
    for (int i = 0; i < box.GetCount(); ++i)
        if (box.GetDrawText(box.GetItemData(i)) == "Inherit") inherit = i;
    ASSERT_GE(inherit, 0);
    const int64_t before = LastEvent();
    box.SetCurSel(inherit);
    // As with the other boxes, selecting by program sends no notification; this message is what
    // makes the page take the selection as a change.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CQELAttributePage::IDC_PRIORITY, CBN_SELCHANGE), 0);
    ASSERT_TRUE(sheet->ApplyChanges());
    const auto events = Journal(before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].attrId, kPriority);
    // The path leads from STCR-1 to priority object 6 by link class GENC and ends in the
    // attribute's name, the same form as the desired state's path.
    EXPECT_EQ(events[0].value.s, "GENC/STCR-1/OPRI-6/T/Priority");
    EXPECT_TRUE(prompts.boxes.empty());
    sheet->DestroyWindow();
}

}  // namespace
