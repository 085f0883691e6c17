// The SMS attributes page against the stand-in request server in this
// process and the demo's SMS site database: the inventory categories by the
// folder's type, a category's scalars, a reload, a connection made without
// any password in the settings, and what an operator may still choose on a
// sheet he cannot save (the category, and the event-log page's source).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CPgGenericSMSAttribs.h"
#include "CPgNTEventViewer.h"
#include "EventRecordDlg.h"
#include "CPgSMSConfiguration.h"
#include "CPsObjProperties.h"
#include "CQELAttributePage.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "SmsSiteDatabase.h"
#include "../InProcessConsole.h"
#include "PageTestSheet.h"
#include "ListRoom.h"
#include "support/LayoutCheck.h"

namespace {

using pagetest::Sheet;

// GoogleTest builds a new fixture object for each test, so prompts starts empty every time, while
// the static console with its store, registry keys and signed-in user is shared by the whole
// suite. A test that changes the user or a registry value therefore puts it back before it ends.
class SMSPagesTest : public ::testing::Test {
protected:
    // The console must start first: its directory receives the database and its application
    // supplies the registry key. The database is created before the key points to it, so a page
    // opened later finds both.
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        // Two objects of class SMSC are prepared here for later tests: number 1 gets a password
        // whose text must not surface in a listing or a log, number 2 gets an empty value where
        // its database name would be.
        setup.addToStore = [](ReqSvrStore& store) {
            const int16_t cls = *store.classNumber("SMSC");
            EXPECT_TRUE(store.setObjAttr(StoreObjId{1, cls}, {*store.stringToId("ServicePassword"),
                                                              StoreValue::ofText("svc-secret-1")}));
            // The branch office's configuration lacks its database.
            EXPECT_TRUE(store.setObjAttr(StoreObjId{2, cls}, {*store.stringToId("SiteDatabase"), StoreValue{}}));
        };
        ASSERT_TRUE(s_console.Start(setup));
        std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
        std::ostringstream script;
        script << in.rdbuf();
        std::string error;
        // The database file lies in a directory of its own under the console's directory, and the
        // setting below names that directory with a trailing slash, not the file SMS.db in it.
        const std::string server = *s_console.dir / "sms";
        std::filesystem::create_directories(server);
        ASSERT_TRUE(SmsSiteDatabase::Create(server + "/SMS.db", {script.str()}, error)) << error;
        QELRegKey sms(*s_console.app->GetModelRegKey(), "SMSServer", 1);
        sms.SetValue("Server", server + "/");
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    // The current user is logged out before the new login. A failed login is recorded without
    // ending the test, and the caller goes on, which also lets a destructor use this helper.
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        EXPECT_TRUE(s_console.Login(user, password));
    }

    // The class name is turned into its number through the signed-in model's metadata, and number
    // and class together identify the object. The class name must be a known one, as its row is
    // used unchecked; an object that is absent or of another C++ type gives a null pointer.
    static RPQELLOBObj Obj(const char* cid, int no)
    {
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        auto* obj = dynamic_cast<QELLOBObj*>(s_console.app->GetModel()->findObj(ObjID(uint32_t(no), cls->cno)));
        // The raw pointer from the model gets a reference of its own before it is wrapped, and a
        // null result skips this.
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    // Entries are returned in the order of the combo box with duplicates kept, so comparing the
    // whole vector also catches a category listed twice. A page without the box gives an empty
    // vector.
    static std::vector<QString> Categories(CWnd& page)
    {
        std::vector<QString> items;
        auto* box = page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CATEGORY);
        for (int i = 0; box && i < box->count(); ++i) items.push_back(box->itemText(i));
        return items;
    }
    // A template, because the pages under test have different types and share just the List()
    // accessor used here. Column 0 holds the names and column 1 the values, row by row, so two
    // calls give vectors that match by index.
    template <class Page>
    static std::vector<QString> Names(Page& page, int column = 0)
    {
        std::vector<QString> names;
        for (int r = 0; r < page.List().GetItemCount(); ++r)
            names.push_back(QString::fromStdString(page.List().GetItemText(r, column)));
        return names;
    }

    // Static, since the suite's set-up and tear-down are static functions and have no fixture
    // object to work on.
    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(SMSPagesTest, AFoldersTypeGivesItsCategories)
{
    // The order matters beyond this test: the next one picks Memory by index 6 and the model
    // category by index 7 of this same list.
    const std::vector<QString> machine = {"Identification", "Video", "Processor", "Netcard", "Network",
                                          "Operating System", "Memory", CPgGenericSMSAttribs::kModelCategory};
    struct Case {
        const char* cid;
        int no;
        std::vector<QString> categories;
        // The identifier joins the levels from the site downwards with a bar: the site alone is
        // A01, its domain A01|PELMORA, and a machine in that domain A01|PELMORA|A0100001.
        const char* shownId;
        const char* container;
    };
    const Case cases[] = {
        {"SMSM", 1, machine, "A01|PELMORA|A0100001", "Machine container"},
        {"SMSS", 1, {CPgGenericSMSAttribs::kStandardCategory, CPgGenericSMSAttribs::kModelCategory}, "A01",
         "Site container"},
        {"SMSD", 1, {CPgGenericSMSAttribs::kStandardCategory, CPgGenericSMSAttribs::kModelCategory}, "A01|PELMORA",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownId);
        CPgGenericSMSAttribs page;
        // The page is declared before the sheet that shows it, so the sheet is destroyed first and
        // does not outlive its page. The other tests with a local page keep the same order.
        Sheet sheet = pagetest::Open(page, Obj(c.cid, c.no));
        EXPECT_EQ(Categories(page), c.categories);
        EXPECT_EQ(page.GetDlgItemText(CPgGenericSMSAttribs::IDC_SMS_ID), c.shownId);
        // For the domain the expected text is empty: it has no container type to show.
        EXPECT_EQ(page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CONTAINER_TYPE)->currentText(), c.container);
        // Reloading lists each category once.
        page.RunLoad();
        // The full list is compared again: a load that appended without clearing would turn the
        // machine's 8 entries into 16 and fail here.
        EXPECT_EQ(Categories(page), c.categories);
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

TEST_F(SMSPagesTest, MemoryListsTheScalarsOfItsGroupAndTheLastCategoryTheModelAttributes)
{
    CPgGenericSMSAttribs page;
    Sheet sheet = pagetest::Open(page, Obj("SMSM", 1));
    auto* box = page.GetDlgItemAs<QComboBox>(CPgGenericSMSAttribs::IDC_CATEGORY);
    box->setCurrentIndex(6);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand to make the page react as it would to an operator.
    emit box->activated(6);
    const auto memory = Names(page);
    // This must stop the test on an empty list, because the failure message of the next check
    // reads the first element.
    ASSERT_FALSE(memory.empty());
    EXPECT_NE(std::find(memory.begin(), memory.end(), "Total Physical Memory (KB)"), memory.end())
        << memory.front().toStdString();
    box->setCurrentIndex(7);
    emit box->activated(7);
    const auto model = Names(page);
    EXPECT_NE(std::find(model.begin(), model.end(), "Folder ID"), model.end());
}

// A domain's own scalars are its standard attributes.
TEST_F(SMSPagesTest, ADomainListsItsScalarsAsItsStandardAttributes)
{
    // The log goes to std::cerr, so its buffer is swapped for a local one while the page opens.
    // The level is set to 0 for the same stretch, so that the scalar lines are written.
    std::ostringstream log;
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    CPgGenericSMSAttribs page;
    Sheet sheet = pagetest::Open(page, Obj("SMSD", 1));
    QELLog::SetLevel(level);
    // The old buffer is put back before the first check that can end the test, since std::cerr
    // must not keep pointing to a local stream that is gone.
    std::cerr.rdbuf(old);
    EXPECT_EQ(Names(page), (std::vector<QString>{"Domain Name", "Domain Type", "Logon Servers"}));
    // Each scalar listed is logged once, counted from 0, as "name: value".
    const std::vector<QString> values = Names(page, 1);
    std::vector<std::string> logged;
    // The log holds other lines too. Those with a tab before the word Scalar are kept from just
    // after the tab, which drops the prefix: a line ending in a tab and "Scalar 0: Domain Name: X"
    // is stored as "Scalar 0: Domain Name: X".
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
        if (auto at = line.find("\tScalar "); at != std::string::npos) logged.push_back(line.substr(at + 1));
    // The exact count shows that no scalar is logged twice or left out, and it must hold before
    // the loop below indexes the names and values by the same number.
    ASSERT_EQ(logged.size(), 3u) << log.str();
    for (size_t n = 0; n < logged.size(); ++n)
        EXPECT_EQ(logged[n], "Scalar " + std::to_string(n) + ": " + Names(page)[n].toStdString() + ": " +
                                 values[n].toStdString());
}

TEST_F(SMSPagesTest, TheConfigurationPageShowsEveryAttributeAndWritesNothing)
{
    std::ostringstream log;
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    CPgSMSConfiguration page;
    Sheet sheet = pagetest::Open(page, Obj("SMSC", 1));
    QELLog::SetLevel(level);
    std::cerr.rdbuf(old);

    const std::vector<QString> names = Names(page), values = Names(page, 1);
    ASSERT_EQ(names.size(), values.size());
    const auto value = [&](const char* name) {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? QString("<none>") : values[size_t(at - names.begin())];
    };
    // The class's own attributes come first, in their order, then those of its bases.
    ASSERT_GE(names.size(), 5u);
    // Taking five elements from the start is valid because the size was asserted just before.
    EXPECT_EQ(std::vector<QString>(names.begin(), names.begin() + 5),
              (std::vector<QString>{"SiteServer", "SiteDatabase", "ServiceAccount", "ServicePassword", "PollingInterval"}));
    EXPECT_EQ(value("Desc"), "Inventory of the central site");
    EXPECT_EQ(value("SiteServer"), "SMSPRIMARY01");
    EXPECT_EQ(value("PollingInterval"), "15");
    // The mask has 8 characters while the stored password has 12, so not even its length is shown.
    EXPECT_EQ(value("ServicePassword"), "********");
    EXPECT_EQ(page.GetDlgItemText(CQELAttributePage::IDC_NAME), "Site A01 Configuration");
    EXPECT_EQ(page.GetDlgItemText(CQELAttributePage::IDC_DESCRIPTION), "Inventory of the central site");
    EXPECT_EQ(page.GetDlgItemText(CQELAttributePage::IDC_CURRENT_STATE), "Active");
    // The page logs no value; the password is nowhere.
    std::istringstream lines(log.str());
    // Lines are attributed to the page by its name in them. Counting them matters as well: with no
    // such line, the check for a leaked value would pass without having looked at anything.
    int pageLines = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find("PgSMSConfiguration") != std::string::npos) {
            ++pageLines;
            EXPECT_EQ(line.find("SMSPRIMARY01"), std::string::npos) << line;
        }
    // One line of the page for each attribute listed.
    EXPECT_EQ(size_t(pageLines), names.size());
    // The password is searched for in the whole captured log, not just in the page's own lines.
    EXPECT_EQ(log.str().find("svc-secret-1"), std::string::npos);
    // Nothing here can be changed, and OK writes nothing.
    EXPECT_FALSE(page.GetDlgItem(CQELAttributePage::IDC_PRIORITY)->isEnabled());
    // The store's last event number serves as the measure of a write: it is read before applying
    // and must be the same afterwards, while ApplyChanges still reports success.
    const int64_t before = s_console.store->lastEventNo();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(s_console.store->lastEventNo(), before);
    uitest::ProcessEvents();
    EXPECT_FALSE(uitest::SaveScreenshot(sheet->GetWidget(), "sms-configuration").isEmpty());
}

TEST_F(SMSPagesTest, TheConfigurationListingStopsAtTheFirstAttributeTheObjectLacks)
{
    // The message about the missing attribute is read from standard output, not from std::cerr as
    // in the log tests. No check stands between the capture and its end, so the capture is closed
    // on every path.
    testing::internal::CaptureStdout();
    CPgSMSConfiguration page;
    Sheet sheet = pagetest::Open(page, Obj("SMSC", 2));
    const std::string trace = testing::internal::GetCapturedStdout();
    const std::vector<QString> names = Names(page);
    ASSERT_FALSE(names.empty());
    // SiteDatabase is second in the class's order, right after SiteServer. With the listing cut
    // off there, SiteServer is the last row, and later attributes such as PollingInterval do not
    // appear.
    EXPECT_EQ(names.back(), "SiteServer");
    EXPECT_NE(trace.find("msg[Could not find attribute \"SiteDatabase\"]"), std::string::npos) << trace;
    // The general fields after the listing stay empty; the name is shown.
    EXPECT_EQ(page.GetDlgItemText(CQELAttributePage::IDC_NAME), "Site B02 Configuration");
    EXPECT_EQ(page.GetDlgItemText(CQELAttributePage::IDC_DESCRIPTION), "");
    EXPECT_TRUE(prompts.boxes.empty());
}

// The event's text is what the operator reads on the event-log page: the
// sheet of a Windows host, as narrow as its other pages, opens with the text
// column in sight.
TEST_F(SMSPagesTest, TheEventLogPageOpensWithTheEventTextInSight)
{
    apptest::TempDir journal;
    ASSERT_TRUE(apptest::UseDemoEventJournal(journal.path()));
    RPQELLOBObj obj = Obj("WNTH", 3);
    ASSERT_TRUE(obj);
    CWnd* frame = s_console.app->GetMainFrame();
    auto* sheet = new CPsObjProperties(obj.get(), nullptr, const_cast<ObjType*>(obj->objType()), "Object Properties",
                                       frame, 0);
    ASSERT_TRUE(sheet->SetupPropertySheet(FALSE));
    ASSERT_TRUE(sheet->Create(frame));
    CPgNTEventViewer* page = nullptr;
    // The page is found by its type, not by a fixed index, and the loop ends as soon as it is
    // found. It is made the active page so that the list can be visible and laid out when it is
    // measured.
    for (int i = 0; i < sheet->GetPageCount() && !page; ++i)
        if ((page = dynamic_cast<CPgNTEventViewer*>(sheet->GetPage(i)))) sheet->SetActivePage(i);
    ASSERT_NE(page, nullptr);
    // Both conditions are needed: being loaded does not by itself say that there are rows in the
    // list.
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded() && page->Events().GetItemCount() > 0; }));
    uitest::ProcessEvents();
    QTableView* list = page->Events().GetView();
    ASSERT_TRUE(list->isVisible());
    constexpr int kEvent = 5;
    // The column number is tied to its heading, so a change in the column order fails here and not
    // in a confusing measurement below.
    ASSERT_EQ(list->model()->headerData(kEvent, Qt::Horizontal).toString(), "Event");
    const int start = list->horizontalHeader()->sectionViewportPosition(kEvent);
    // Positions count from the viewport's left edge, so the rest of the width is what can be seen
    // of the column. With a viewport of 700 and a start of 480, 220 pixels are in sight.
    const int inSight = list->viewport()->width() - start;
    // At least 200 pixels must show, or the whole column if it is narrower than that.
    EXPECT_GE(inSight, std::min(list->horizontalHeader()->sectionSize(kEvent), 200))
        << "the text column starts at " << start << " of " << list->viewport()->width();
    EXPECT_LE(sheet->GetWidget()->frameGeometry().width(), 1024) << "the sheet still fits the smallest screen";
    sheet->DestroyWindow();
    uitest::ProcessEvents();
    // The journal setting lies in a registry key that outlives this test, whereas the journal
    // directory belongs to it, so the value is removed at the end.
    QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1).DeleteValue("JournalDirectory");
}

// The text takes the room the other columns leave, however wide the
// sheet; a double click or Enter on an entry shows the whole record,
// read-only, in a box that wraps it.
TEST_F(SMSPagesTest, TheEventTextTakesTheListsRoomAndAnEntryOpensWhole)
{
    apptest::TempDir journal;
    ASSERT_TRUE(apptest::UseDemoEventJournal(journal.path()));
    RPQELLOBObj obj = Obj("WNTH", 3);
    ASSERT_TRUE(obj);
    CWnd* frame = s_console.app->GetMainFrame();
    auto* sheet = new CPsObjProperties(obj.get(), nullptr, const_cast<ObjType*>(obj->objType()), "Object Properties",
                                       frame, 0);
    ASSERT_TRUE(sheet->SetupPropertySheet(FALSE));
    ASSERT_TRUE(sheet->Create(frame));
    CPgNTEventViewer* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && !page; ++i)
        if ((page = dynamic_cast<CPgNTEventViewer*>(sheet->GetPage(i)))) sheet->SetActivePage(i);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded() && page->Events().GetItemCount() > 0; }));
    uitest::ProcessEvents();
    QTableView* list = page->Events().GetView();
    QHeaderView* header = list->horizontalHeader();
    constexpr int kEvent = 5;
    // The right edge is the largest of position plus width over the visible sections, so neither
    // hidden sections nor their order on screen matter. A section at 300 with a width of 400 ends
    // at 700.
    auto rightEdge = [&] {
        int edge = 0;
        for (int s = 0; s < header->count(); ++s)
            if (!header->isSectionHidden(s))
                edge = std::max(edge, header->sectionViewportPosition(s) + header->sectionSize(s));
        return edge;
    };
    // Wider and narrower, and other columns made narrow by the operator: the
    // text takes the room they leave, every other column whole beside it.
    for (const int width : {1000, 1300, 900}) {
        SCOPED_TRACE(width);
        // Just the width changes. The events must be processed before measuring, so that the
        // layout has followed the new size.
        sheet->GetWidget()->resize(width, sheet->GetWidget()->height());
        uitest::ProcessEvents();
        EXPECT_GE(rightEdge(), list->viewport()->width()) << "no empty room right of the columns";
        // The check above rules out a gap on the right; this one rules out the opposite, a column
        // cut by the list's edge.
        EXPECT_TRUE(uitest::ColumnsCutByEdge(list).isEmpty()) << uitest::ColumnsCutByEdge(list).join(", ").toStdString();
    }
    // Shrinking four columns to 20 pixels frees room, which the text column must take up by
    // itself.
    for (const int column : {1, 2, 3, 7}) header->resizeSection(column, 20);
    uitest::ProcessEvents();
    EXPECT_GE(rightEdge(), list->viewport()->width()) << "no empty room right of the columns";
    EXPECT_GT(header->sectionSize(kEvent), 250);

    // A double click on an entry, then Enter on another.
    const int rows = page->Events().GetItemCount();
    // With two rows or more, the first and the last are different entries, one for the double
    // click and one for the Enter key.
    ASSERT_GE(rows, 2);
    for (const int row : {0, rows - 1}) {
        SCOPED_TRACE(row);
        const QELString text = page->Events().GetItemText(row, kEvent);
        ASSERT_FALSE(text.empty());
        // Set inside the driver and checked after the click or key. Without it, a dialog that
        // never opened would leave the driver's checks unrun and the test would pass.
        bool shown = false;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            shown = true;
            auto* box = d.GetDlgItemAs<QPlainTextEdit>(EventRecordDlg::IDC_TEXT);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->toPlainText().toStdString(), text);
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(d.GetDlgItemAs<QLineEdit>(EventRecordDlg::IDC_SOURCE)->text().toStdString(),
                      page->Events().GetItemText(row, 3));
            EXPECT_TRUE(d.GetDlgItemAs<QLineEdit>(EventRecordDlg::IDC_SOURCE)->isReadOnly());
            EXPECT_FALSE(d.GetDlgItemAs<QLineEdit>(EventRecordDlg::IDC_TYPE)->text().isEmpty());
            // With no OK button, the box is ended with IDCANCEL.
            EXPECT_EQ(d.GetDlgItem(IDOK), nullptr) << "it only shows";
            d.EndDialog(IDCANCEL);
        });
        const QModelIndex at = list->model()->index(row, kEvent);
        // The cell is scrolled into view first, since the mouse position is taken from its
        // rectangle in the viewport and the last row may lie below the visible part.
        list->scrollTo(at);
        if (row == 0) {
            const QPoint point = list->visualRect(at).center();
            // Mouse events go to the viewport, which is the widget that receives them in a Qt item
            // view and the one the rectangle's coordinates refer to.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        } else {
            // The sheet is the active window, as the desktop makes it.
            QApplication::setActiveWindow(sheet->GetWidget());
            // Enter acts on the current entry of the list that has the focus, so both are set
            // before the key is sent.
            list->setCurrentIndex(at);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        }
        uitest::ProcessEvents();
        EXPECT_TRUE(shown);
        // The driver holds references to variables of this pass of the loop, so it is removed
        // before they go out of scope.
        prompts.dialogDrivers.clear();
    }
    sheet->DestroyWindow();
    uitest::ProcessEvents();
    QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1).DeleteValue("JournalDirectory");
}

// An operator's sheet takes no edits; what only chooses what a page shows
// stays his to choose, after every load: the SMS category and the event
// log's source, each then listing its own rows.
TEST_F(SMSPagesTest, AnOperatorsCloseOnlySheetStillChoosesTheCategoryAndTheSource)
{
    apptest::TempDir journal;
    ASSERT_TRUE(apptest::UseDemoEventJournal(journal.path()));
    // The destructor signs the administrator in again however the test ends, including an early
    // return from a failed assertion, because the other tests share the console. It is declared
    // before the operator signs in, so that login is covered too.
    struct Relogin {
        ~Relogin() { SignIn("admin", "admin-pw"); }
    } relogin;
    SignIn("operator", "operator-pw");
    struct Case {
        const char* cid;
        int no;
        int choice;          // the combo box that chooses
        const char* chosen;  // its entry
        int column;          // the listing's column that shows
        const char* shows;   // a value of the entry's rows
    };
    const Case cases[] = {
        {"SMSM", 1, CPgGenericSMSAttribs::IDC_CATEGORY, "Memory", 1, "131072"},
        {"WNTH", 3, CPgNTEventViewer::IDC_SOURCE, "System", 5, "The Print Spooler service entered the running state."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        RPQELLOBObj obj = Obj(c.cid, c.no);
        ASSERT_TRUE(obj);
        CWnd* frame = s_console.app->GetMainFrame();
        // Modeless: the sheet deletes itself when its window goes.
        auto* sheet = new CPsObjProperties(obj.get(), nullptr, const_cast<ObjType*>(obj->objType()),
                                           "Object Properties", frame, 0);
        ASSERT_TRUE(sheet->SetupPropertySheet(FALSE));
        ASSERT_TRUE(sheet->Create(frame));
        // The precondition of the whole case: the sheet really is in the mode in which the
        // operator cannot save.
        EXPECT_TRUE(sheet->IsCloseOnly());
        CQELPropertyPage* page = nullptr;
        for (int i = 0; i < sheet->GetPageCount() && !page; ++i) {
            sheet->SetActivePage(i);
            auto* p = dynamic_cast<CQELPropertyPage*>(sheet->GetPage(i));
            // The page is recognised by having the wanted combo box, which serves both kinds of
            // sheet. The wait comes before the lookup, so the control is looked for on a page that
            // has finished loading.
            if (p && uitest::ProcessUntil([&] { return p->IsLoaded(); }) && p->GetDlgItem(c.choice)) page = p;
        }
        ASSERT_NE(page, nullptr);
        auto* box = page->GetDlgItemAs<QComboBox>(c.choice);
        auto* list = page->GetWidget()->findChild<QTableView*>();
        ASSERT_NE(list, nullptr);
        // Searches the chosen column through the list's model for an exact match, so a row counts
        // even if it is scrolled out of sight.
        auto listed = [&] {
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->model()->index(r, c.column).data().toString() == c.shows) return true;
            return false;
        };
        // A reload locks the sheet's fields again, and leaves the choice alone.
        for (int load = 0; load < 2; ++load) {
            // The first pass tests the sheet as it opened, the second after a reload; the enabled
            // state is checked before the choice is made again.
            if (load) sheet->ResetPages();
            EXPECT_TRUE(box->isEnabled()) << load;
            // The entry is looked up by its text, and findText returns -1 if there is none, which
            // the assertion stops before it is used as an index.
            const int at = box->findText(c.chosen);
            ASSERT_GE(at, 0);
            box->setCurrentIndex(at);
            emit box->activated(at);
            uitest::ProcessEvents();
            EXPECT_TRUE(listed()) << load;
        }
        sheet->DestroyWindow();
        uitest::ProcessEvents();
    }
    QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1).DeleteValue("JournalDirectory");
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace

namespace {
// The attribute listing opens with its names and values left of the scroll
// bar and a screenful of rows, for a machine's page and a configuration's;
// a picture of the machine's.
TEST_F(SMSPagesTest, TheListingShowsItsValuesWholeAndAScreenfulOfRows)
{
    CPgGenericSMSAttribs machine;
    CPgSMSConfiguration configuration;
    Sheet machineSheet = pagetest::Open(machine, Obj("SMSM", 1));
    Sheet configurationSheet = pagetest::Open(configuration, Obj("SMSC", 1));
    for (CQELListCtrl* list : {&machine.List(), &configuration.List()}) {
        QTableView* view = list->GetView();
        ASSERT_NE(view, nullptr);
        // The window is shown and its events processed before measuring, as column widths and
        // viewport height are settled only by the layout.
        view->window()->show();
        uitest::ProcessEvents();
        EXPECT_TRUE(uitest::ColumnsCutByEdge(view).isEmpty()) << uitest::ColumnsCutByEdge(view).join(", ").toStdString();
        // A list shorter than the wanted number of rows needs room just for the rows it has.
        const int rows = std::min(list->GetItemCount(), ListRoom::kRowsWanted);
        // Integer division counts whole rows, taking the first row's height for all: a viewport of
        // 210 with rows of 20 has room for 10.
        EXPECT_GE(view->viewport()->height() / view->rowHeight(0), rows);
    }
    EXPECT_FALSE(uitest::SaveScreenshot(machineSheet->GetWidget(), "sms-machine-attributes").isEmpty());
}

TEST_F(SMSPagesTest, TheLoginPasswordComesFromItsFileNeverFromAValueStoredInClearAndIsNeverLogged)
{
    const std::string dir = *s_console.dir / "sms-password";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the permissions change. They are set explicitly and replace whatever the process's default
    // mask gave the new file.
    const auto file = [&](const char* name, const char* text, std::filesystem::perms perms) {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        std::filesystem::permissions(path, perms);
        return path;
    };
    using P = std::filesystem::perms;
    // The second line is there to show that the password is the first line alone, without its line
    // break.
    const std::string own = file("own", "from-the-file\nsecond line\n", P::owner_read | P::owner_write);
    // A refused file gives an empty password; the value stored beside it is not used in its place.
    const std::string shared = file("shared", "readable-by-all\n", P::owner_read | P::owner_write | P::others_read);
    struct Case {
        const char* what;
        std::string passwordFile;  // "" for none
        const char* password;      // nullptr for none
        const char* used;
    };
    const Case cases[] = {
        {"a value stored in clear is not used", "", "stored-value-1", ""},
        {"the file before the value", own, "stored-value-1", "from-the-file"},
        {"a file others may read is refused", shared, "stored-value-1", ""},
        {"neither", "", nullptr, ""},
    };
    // The cases run on a key of their own, passed directly to the function, so the settings that
    // the pages connect with stay untouched.
    QELRegKey key(HKEY_CURRENT_USER, "Software\\VeltrixTest\\SMSServer", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values are removed before each case, so none inherits a setting from the one
        // before.
        key.DeleteValue("PasswordFile");
        key.DeleteValue("Password");
        if (!c.passwordFile.empty()) key.SetValue("PasswordFile", c.passwordFile);
        if (c.password) key.SetValue("Password", QELString(c.password));
        EXPECT_EQ(CPgGenericSMSAttribs::SMSPassword(key), c.used);
    }

    // A connection with a password logs the login, never the password.
    QELRegKey sms(*s_console.app->GetModelRegKey(), "SMSServer", 1);
    sms.SetValue("PasswordFile", file("login", "stored-secret-7\n", P::owner_read | P::owner_write));
    std::ostringstream log;
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    const int level = QELLog::Level();
    QELLog::SetLevel(0);
    {
        // The inner block destroys the sheet and the page while the log is still captured, so
        // lines written on closing are searched as well.
        CPgGenericSMSAttribs page;
        Sheet sheet = pagetest::Open(page, Obj("SMSS", 1));
        EXPECT_FALSE(Categories(page).empty());
    }
    QELLog::SetLevel(level);
    std::cerr.rdbuf(old);
    // Removed again so that tests running later connect without a password; the server setting
    // stays.
    sms.DeleteValue("PasswordFile");
    // Finding the login line proves that the capture worked and the connection was made, which
    // gives the missing password in the next check its meaning.
    EXPECT_NE(log.str().find("Successfully connected to SMS"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("stored-secret-7"), std::string::npos);
}

}  // namespace
