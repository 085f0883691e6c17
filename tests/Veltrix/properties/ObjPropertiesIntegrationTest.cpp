// The object properties sheet against the stand-in request server: the
// pages a type names through its page objects, what a save writes on the
// server, and the sheet an operator and an administrator get.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "CMainFrame.h"
#include "CPsObjProperties.h"
#include "CPgActiveXControl.h"
#include "CPgSetEPriority.h"
#include "CQELAttributePage.h"
#include "DemoControl.h"
#include "EventsControl.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELModelCTypeLib.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SampleModel.h"
#include "StoreTypes.h"
#include "TypeLibRegistry.h"
#include "TypeLibrary.h"
#include "../app/ConsoleServers.h"
#include "support/UiTestSupport.h"

namespace {

StoreValue T(const std::string& v) { return StoreValue::ofText(v); }

// The attribute ids of data/sample-model.sql.
enum : int32_t { kDesc = 10, kAttributePages = 200, kFnName = 202, kDllName = 213, kExceptionCategories = 214 };

// The sample enterprise, whose MVS systems show the general and the
// exception priority page (PAGE-1 and PAGE-3) and have the category "Batch"
// with two exception types. On top, more page objects for the MVS systems:
// linked in an order other than their ids, one with a name the console does
// not know, a hosted control the console provides and one it may not host,
// and one whose file differs from the console's only in case; a second
// category without exception types; and the business container naming only
// pages that cannot be made.
struct PageModel {
    StoreObjId sysa, sysb, enterprise;

    explicit PageModel(const std::string& path)
    {
        ReqSvrStore store(path, ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::populate(store);
        SampleModel::addUsers(store, SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf"), 1000);
        const StoreLinkArg underRoot{"GENC", ReqSvrStore::kRootId, StoreLinkArg::NewIsDestination, LinkParent};
        auto page = [&](const char* name, const char* fn, const char* dll) {
            auto id = store.createObj(name, "PAGE", {{kFnName, T(fn)}, {kDllName, T(dll)}}, {underRoot});
            EXPECT_TRUE(id);
            return id.value_or(StoreObjId{});
        };
        StoreObjId machine = page("Machine", "CreatePgMachine", "veltrix.exe");
        StoreObjId unknown = page("Unknown", "CreatePgNoSuchPage", "veltrix.exe");
        StoreObjId hosted = page("Hosted", "Demo.Control", "democtl.so");
        StoreObjId otherCase = page("Complex", "CreatePgComplex", "Veltrix.exe");
        StoreObjId demo = page("Demo", "Veltrix.DemoPage", "democtl.so");
        for (StoreObjId p : {demo, unknown, machine, hosted, otherCase})
            store.addObjTypeAttrLink("MVSS", kAttributePages, {"APGS", ReqSvrStore::kRootId, p, 0});
        // A category that has no exception types at all.
        auto online = store.createObj("Online", "EXCA", {{kDesc, T("Online exceptions")}}, {underRoot});
        EXPECT_TRUE(online);
        if (online) store.addObjTypeAttrLink("MVSS", kExceptionCategories, {"EXCL", ReqSvrStore::kRootId, *online, 0});
        store.setObjTypeAttr("BUSC", {kAttributePages, StoreValue::ofText("APGS:ROOT:PAGE", StoreValue::LinkVAttr)});
        for (StoreObjId p : {unknown, hosted, otherCase})
            store.addObjTypeAttrLink("BUSC", kAttributePages, {"APGS", ReqSvrStore::kRootId, p, 0});
        auto found = store.findObjByName("MVSS", "SYSA");
        EXPECT_TRUE(found);
        if (found) sysa = found->id;
        if (auto b = store.findObjByName("MVSS", "SYSB")) sysb = b->id;
        if (auto e = store.findObjByName("BUSC", "Enterprise")) enterprise = e->id;
    }
};

class ObjPropertiesIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        servers.Prepare();
        // The model's automation objects, as the console's installation registers them.
        ASSERT_EQ(RegisterTypeLib(*QELModelCTypeLibrary().describe(),
                                  (apptest::ConsoleServers::kBin + "/src/QELModelC/libQELModelC.so").c_str()),
                  S_OK);
        model = std::make_unique<PageModel>(servers.DatabasePath());
        servers.Start(false);
    }
    void TearDown() override
    {
        if (app) {
            if (CMainFrame* frame = app->GetMainFrame()) frame->OnClose();
            app->ExitInstance();
        }
    }
    // The console logged in as the user; false when it did not get there.
    bool Login(const char* user, const char* password)
    {
        prompts.dialogDrivers.push_back([=](CDialog& d) {
            d.GetDlgItemAs<QLineEdit>(IDC_USERNAME)->setText(user);
            d.GetDlgItemAs<QLineEdit>(IDC_PASSWORD)->setText(password);
            d.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        if (!app->InitInstance() || !app->GetMainFrame()) return false;
        CMainFrame* frame = app->GetMainFrame();
        uitest::ProcessUntil([&] { return frame->IsStartupComplete() || !IsWindow(app->GetMainWnd()); }, 60000);
        return app->IsLoggedIn();
    }
    QELLOBObj* Find(StoreObjId id) const
    {
        return dynamic_cast<QELLOBObj*>(app->GetModel()->findObj(ObjID(uint32_t(id.no), uint16_t(id.cls))));
    }
    QELLOBObj* Sysa() const { return Find(model->sysa); }
    // A modeless sheet on SYSA, as Properties opens it.
    CPsObjProperties* OpenSheet()
    {
        QELLOBObj* obj = Sysa();
        if (!obj) return nullptr;
        ObjType* type = app->GetModel()->findObjType("MVSS");
        auto* sheet = new CPsObjProperties(obj, nullptr, type, "Object Properties: SYSA", app->GetMainFrame(), 0);
        if (!sheet->SetupPropertySheet(FALSE) || !sheet->Create(app->GetMainFrame())) {
            delete sheet;
            return nullptr;
        }
        uitest::ProcessEvents();
        return sheet;
    }
    std::vector<JournalEntry> Journal(int64_t since)
    {
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        return store.journalSince(since, 100);
    }
    int64_t LastEvent()
    {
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
    uitest::PromptRecorder prompts;
    apptest::Argv args{"Veltrix", "-n", "S"};
    std::unique_ptr<CVeltrixApp> app;
};

TEST_F(ObjPropertiesIntegrationTest, PagesComeInPageObjectOrderAndOnlyTheChangedDescriptionIsWritten)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    const HWND hSheet = sheet->GetSafeHwnd();
    // The general page (lowest id), the priority page, the machine page, then
    // the hosted demo control, linked before the machine page but made after
    // it; the unknown name, the control that is not allowed and the file named
    // in other case are skipped.
    ASSERT_EQ(sheet->GetPageCount(), 4);
    EXPECT_STREQ(sheet->GetPage(0)->GetRuntimeClass()->GetName(), "CPgEnterprise");
    EXPECT_STREQ(sheet->GetPage(1)->GetRuntimeClass()->GetName(), "CPgSetEPriority");
    EXPECT_STREQ(sheet->GetPage(2)->GetRuntimeClass()->GetName(), "CPgMachine");
    EXPECT_STREQ(sheet->GetPage(3)->GetRuntimeClass()->GetName(), "CPgActiveXControl");
    EXPECT_EQ(Tabs(*sheet), (QStringList{"Attributes", "Priority", "Attributes", "Demo"}));
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    auto* demo = dynamic_cast<DemoControl*>(static_cast<CPgActiveXControl*>(sheet->GetPage(3))->Control().GetWidget());
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->text(), "SYSA");
    EXPECT_EQ(sheet->GetWindowText(), "Object Properties: SYSA");
    EXPECT_FALSE(sheet->IsCloseOnly());

    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    EXPECT_EQ(desc->text(), "Production system A");
    // The events control below the General group was handed the object.
    auto* eventsCtl = dynamic_cast<EventsControl*>(page->EventsCtl().GetWidget());
    ASSERT_NE(eventsCtl, nullptr);
    EXPECT_EQ(eventsCtl->ObjectName(), "SYSA");
    EXPECT_TRUE(eventsCtl->HideAll());
    auto* apply = sheet->GetDlgItemAs<QPushButton>(CPropertySheet::ID_APPLY_NOW);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(sheet->GetDlgItemAs<QPushButton>(IDOK)->isEnabled());

    sheet->GetWidget()->resize(520, 460);
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-general");

    const int64_t before = LastEvent();
    desc->clear();
    QTest::keyClicks(desc, "Payments host");
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(prompts.boxes.empty());
    const auto events = Journal(before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, JournalEntry::AttrUpdated);
    EXPECT_EQ(events[0].attrId, kDesc);
    EXPECT_EQ(events[0].obj, model->sysa);

    // A change in the hosted control enables Apply, which has the control take it over.
    ASSERT_TRUE(sheet->SetActivePage(3));
    QTest::keyClicks(demo, "x");
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(demo->Applies(), 1);
    EXPECT_FALSE(apply->isEnabled());
    ASSERT_TRUE(sheet->SetActivePage(0));

    // Showing the same object again reloads the pages and keeps them.
    CPropertyPage* first = sheet->GetPage(0);
    PostOwnedMessage(hSheet, WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(Sysa()->objID()));
    uitest::ProcessEvents();
    EXPECT_EQ(sheet->GetPage(0), first);
    EXPECT_EQ(desc->text(), "Payments host");

    // OK saves each shown page once (nothing changed: nothing written) and ends the sheet.
    const int64_t beforeOk = LastEvent();
    QTest::mouseClick(sheet->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_TRUE(Journal(beforeOk).empty());
}

TEST_F(ObjPropertiesIntegrationTest, AnOperatorGetsACloseOnlySheetAndARefusedWriteIsSeen)
{
    ASSERT_TRUE(Login("operator", "operator-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsCloseOnly());
    QWidget* w = sheet->GetWidget();
    EXPECT_FALSE(sheet->GetDlgItem(IDOK)->isVisibleTo(w));
    EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::ID_APPLY_NOW)->isVisibleTo(w));
    EXPECT_EQ(sheet->GetDlgItemText(IDCANCEL), "&Close");
    EXPECT_TRUE(sheet->GetDlgItem(IDHELP)->isVisibleTo(w));

    // Were the page to save anyway, the server refuses and the page says so.
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    auto* desc = page->GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
    const int64_t before = LastEvent();
    desc->clear();
    QTest::keyClicks(desc, "Not mine to change");
    EXPECT_FALSE(sheet->ApplyChanges());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Operation Failed: the change of the description was not accepted.");
    EXPECT_EQ(desc->text(), "Not mine to change");
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(Journal(before).empty());
    const HWND hSheet = sheet->GetSafeHwnd();
    QTest::mouseClick(sheet->GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
    uitest::ProcessEvents();
    EXPECT_FALSE(IsWindow(hSheet));
}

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
        CPsObjProperties sheet(obj, nullptr, app->GetModel()->findObjType(c.cid), "Object Properties", app->GetMainFrame(), 0);
        EXPECT_EQ(sheet.SetupPropertySheet(FALSE), 0);
        EXPECT_EQ(sheet.GetPageCount(), 0);
    }
}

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
    const std::vector<std::vector<QELString>> batch{{"ABEND", "Abnormal end", ""}, {"LATE", "Job late", ""}};
    choose(0);
    EXPECT_EQ(rows(), batch);
    choose(1);  // no exception types: the list stays
    EXPECT_EQ(rows(), batch);
    sheet->GetWidget()->resize(520, 600);
    uitest::SaveScreenshot(sheet->GetWidget(), "object-properties-priority");

    const int64_t before = LastEvent();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_TRUE(Journal(before).empty());
    sheet->DestroyWindow();
}

TEST_F(ObjPropertiesIntegrationTest, ATargetOfAnotherObjectKeepsTheShownPageClass)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    CPsObjProperties* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(2));
    CPropertyPage* before = sheet->GetPage(2);
    QELLOBObj* sysb = Find(model->sysb);
    ASSERT_NE(sysb, nullptr);
    const ObjID next = sysb->objID();
    {
        // The shown object goes on the server meanwhile.
        ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
        ASSERT_TRUE(store.deleteObj(model->sysa));
    }
    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(next));
    uitest::ProcessEvents();
    ASSERT_EQ(sheet->GetPageCount(), 4);
    EXPECT_NE(sheet->GetPage(2), before);  // rebuilt
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    EXPECT_STREQ(sheet->GetActivePage()->GetRuntimeClass()->GetName(), "CPgMachine");
    EXPECT_EQ(sheet->GetObj(), sysb);
    EXPECT_EQ(sheet->GetWindowText(), "MVS System Properties: SYSB");
    auto* page = dynamic_cast<CQELAttributePage*>(sheet->GetActivePage());
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    EXPECT_EQ(page->GetDlgItemText(CQELAttributePage::IDC_NAME), "SYSB");
    sheet->DestroyWindow();
}

TEST_F(ObjPropertiesIntegrationTest, InsertCreatesTheObjectOnceAndTurnsToIt)
{
    ASSERT_TRUE(Login("admin", "admin-demo"));
    QELLOBObj* parent = Find(model->enterprise);
    ASSERT_NE(parent, nullptr);
    ObjType* type = app->GetModel()->findObjType("MVSS");
    CPsObjProperties sheet(nullptr, parent, type, "Insert MVS System", app->GetMainFrame(), 0);
    ASSERT_EQ(sheet.SetupPropertySheet(TRUE), 1);  // the first page only
    const int64_t before = LastEvent();
    std::vector<QELString> okTexts;
    int pagesAfter = 0;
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
        uitest::ProcessUntil([&] { return sheet.GetObj() != nullptr && sheet.GetPageCount() == 4; }, 10000);
        okTexts.push_back(ok->text().toStdString());
        pagesAfter = sheet.GetPageCount();
        uitest::ProcessUntil([&] { return ok->isEnabled(); });
        ok->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(okTexts, (std::vector<QELString>{"&Create", "OK"}));
    EXPECT_EQ(pagesAfter, 4);
    int created = 0;
    for (const JournalEntry& e : Journal(before)) created += e.code == JournalEntry::Created ? 1 : 0;
    EXPECT_EQ(created, 1);
    ReqSvrStore store(servers.DatabasePath(), ReqSvrStore::OpenMode::Existing);
    EXPECT_TRUE(store.findObjByName("MVSS", "SYSN"));
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
