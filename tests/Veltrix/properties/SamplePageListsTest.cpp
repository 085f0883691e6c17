// The page lists of the sample enterprise, walked as an operator walks them:
// a LOB view on an object's parent, the object chosen in the tree, its
// Properties; for each class, the tab of each page it lists and a value of
// the sample that the page shows. Also: every page factory that stands for
// a class of the sample is listed by a class, a class of the sample never
// lists the same page twice, the objects drawn red or yellow carry the
// exceptions or messages that explain them, and the CICS files that the
// regions count show below them. Pictures of the pages go to
// <build>/screenshots/pages-*.png.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "CDocTemplate.h"
#include "CMDIChildWnd.h"
#include "CMainFrame.h"
#include "CQELMethodListCtrl.h"
#include "CStateStatusView.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "CPsObjProperties.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "PageFactories.h"
#include "ConsoleRegistration.h"
#include "QELModelCTypeLib.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELRegKey.h"
#include "ReqSvrStore.h"
#include "ResourceIds.h"
#include "SmsSiteDatabase.h"
#include "ViewType.h"
#include "../InProcessConsole.h"

namespace {

class SamplePageListsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
        // The demo's SMS site database, for the SMS attribute pages.
        std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
        std::ostringstream script;
        script << in.rdbuf();
        std::string error;
        const std::string server = *s_console.dir / "sms";
        std::filesystem::create_directories(server);
        ASSERT_TRUE(SmsSiteDatabase::Create(server + "/SMS.db", {script.str()}, error)) << error;
        QELRegKey sms(*s_console.app->GetModelRegKey(), "SMSServer", 1);
        sms.SetValue("Server", server + "/");
        // The model's automation objects, as an installed console has them, for the hosted pages.
        ASSERT_EQ(ConsoleRegistration::Register(), S_OK);
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    static RPQELLOBObj Obj(const char* cid, const char* name)
    {
        QELLOBAppLock lock;
        return s_console.Obj(cid, name);
    }
    // A LOB view on the object; null when none opened.
    static CVeltrixView* OpenView(const RPQELLOBObj& root)
    {
        if (!root || !s_console.app->OpenLOBView(root.get())) return nullptr;
        uitest::ProcessEvents();
        for (CDocument* d : s_console.app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObjID() == root->objID())
                return dynamic_cast<CVeltrixView*>(doc->GetViews().front());
        return nullptr;
    }
    // The Properties of an object, chosen in a LOB view on its parent.
    static CPropertySheet* Properties(const RPQELLOBObj& parent, const RPQELLOBObj& obj)
    {
        CVeltrixView* view = OpenView(parent);
        if (!view || !obj) return nullptr;
        view->RequestObjChange(obj->objID());
        uitest::ProcessEvents();
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OBJ_PROPERTIES, BN_CLICKED), 0);
        uitest::ProcessEvents();
        // The sheet of the object itself (not of the view's root, had the object not been found).
        auto* sheet = dynamic_cast<CPsObjProperties*>(view->GetPropertySheet());
        return sheet && sheet->GetObj() && sheet->GetObj()->objID() == obj->objID() ? sheet : nullptr;
    }
    static std::vector<QString> Tabs(CPropertySheet& sheet)
    {
        std::vector<QString> tabs;
        for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(QString::fromStdString(sheet.GetTabText(i)));
        return tabs;
    }
    // Every text a widget shows: edits, labels, the chosen item of a combo
    // box, the cells of lists and tables, checked boxes as "[x] label".
    static void Texts(QWidget* w, std::set<QString>& out)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w)) out.insert(e->text());
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) out.insert(e->toPlainText());
        if (auto* l = qobject_cast<QLabel*>(w)) out.insert(l->text());
        if (auto* c = qobject_cast<QComboBox*>(w)) out.insert(c->currentText());
        if (auto* c = qobject_cast<QCheckBox*>(w); c && c->isChecked()) out.insert("[x] " + c->text());
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            QAbstractItemModel* m = v->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) out.insert(m->data(m->index(r, c)).toString());
            for (int c = 0; c < m->columnCount(); ++c) out.insert(m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m->rowCount(); ++r) out.insert(m->headerData(r, Qt::Vertical).toString());
        }
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child)) Texts(cw, out);
    }
    static std::set<QString> Shown(CPropertyPage* page)
    {
        std::set<QString> texts;
        if (page && page->GetWidget()) Texts(page->GetWidget(), texts);
        return texts;
    }
    static QString Join(const std::set<QString>& texts)
    {
        QStringList l;
        for (const QString& t : texts)
            if (!t.isEmpty()) l << t;
        return l.join(" | ");
    }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(SamplePageListsTest, EachClassShowsItsPagesWithTheSamplesValues)
{
    struct Case {
        const char* parentCid;
        const char* parent;
        const char* cid;
        const char* name;
        const char* tab;    // the page's tab
        const char* shown;  // a value the page shows
    };
    const Case cases[] = {
        // batch: the cycle set, the cycle with its statistics and schedule, a key job, a cycle job
        {"MVSS", "SYSB", "BCYS", "SYSB Production Batch", "Attributes", "SYSB Production Batch"},
        {"BCYS", "SYSA Production Batch", "BTCY", "PAYROLL DAILY", "Attributes", "15"},
        {"BCYS", "SYSA Production Batch", "BTCY", "PAYROLL DAILY", "Statistics", "Completed"},
        {"BCYS", "SYSA Production Batch", "BTCY", "PAYROLL DAILY", "Statistics", "120"},
        {"BCYS", "SYSA Production Batch", "BTCY", "PAYROLL DAILY", "Schedule", "Schedule Name"},
        {"MVSS", "SYSB", "BATC", "BEXTRACT", "Attributes", "80"},
        {"BTCY", "TRADING SETTLEMENT", "BCJ", "TRDS30", "Attributes", "Failed"},
        // the MVS systems: rules, current messages, console trap, exceptions; a complex's upload security
        {"BUSC", "Enterprise", "MVSS", "SYSA", "Rules", "Applied Rules:"},
        {"BUSC", "Enterprise", "MVSS", "SYSA", "States", "Auxiliary storage 70% full"},
        {"BUSC", "Enterprise", "MVSS", "SYSA", "Pavis/390", "[x] P&articipates in Sysplex"},
        {"BUSC", "Enterprise", "COMP", "PLEXP1", "Pavis/390", "OPER1"},
        {"BUSC", "Enterprise", "MVSS", "SYSB", "Exceptions", "IRA200E"},
        // current messages of a region
        {"CIPX", "PLEXPROD", "CICS", "CICSPA1", "States", "DFHSI1517"},
        // the child events of a region: those of its transactions
        {"CIPX", "PLEXPROD", "CICS", "CICSPA1", "ChildEvents", "TA1A"},
        // a file of a region: its dataset and its status
        {"CICS", "CICSPA1", "FILE", "ACCTMST", "Attributes", "CICS.VSAM.ACCTMST"},
        {"CICS", "CICSPA1", "FILE", "ACCTMST", "Attributes", "OPE"},
        // SMS inventory
        {"BUSC", "Enterprise", "SMSS", "Central Site A01", "Attributes", "A01"},
        {"SMSS", "Central Site A01", "SMSM", "OPS-CONSOLE-01", "Attributes", "A01|PELMORA|A0100001"},
        {"SMSS", "Central Site A01", "SMSD", "PELMORA", "Attributes", "A01|PELMORA"},
        {"BUSC", "Enterprise", "PKGF", "Office Suite 2026", "Attributes", "PKG00017"},
        {"SMSS", "Central Site A01", "SITF", "Central Workstations", "Attributes", "Central Workstations"},
        // attribute listings, trouble tickets, a hosted page
        {"BUSC", "Enterprise", "UNXH", "unixhost1", "Attributes", "unixhost1.example.net"},
        // a link's value, not its path
        {"BUSC", "Enterprise", "UNXH", "unixhost1", "Attributes", "Yellow"},
        // the current events of a system's general page
        {"BUSC", "Enterprise", "MVSS", "SYSA", "Attributes", "Exception: IRA201E  Auxiliary storage 70% full"},
        {"BUSC", "Enterprise", "WNTH", "OPS-CONSOLE-01", "Demo", "OPS-CONSOLE-01"},
        {"BUSC", "Enterprise", "TNWS", "ws-ops-01", "TNG Attributes", "57532d4f50532d30312d4e4f44452d41"},
        {"BUSC", "Enterprise", "TNWS", "ws-ops-01", "TNG Attributes", "3.2.1"},
        {"BUSC", "Enterprise", "TNWS", "ws-ops-01", "Attributes", "Operations workstation"},
        // mainframe pages of their own
        {"BUSC", "Enterprise", "COMP", "PLEXP1", "Attributes", "PLEXP1"},
        {"LPAR", "PRODLP1", "DASD", "PRD001", "Attributes", "PRD001"},
        {"MCAT", "CATALOG.SYSA.USER", "DSN", "PAY.SYSA.MASTER.FILE", "Attributes", "PAY.SYSA.MASTER.FILE"},
        {"COMP", "PLEXN1", "OS", "NODEHOST1", "Attributes", "Building 4, rack 12"},
        // the other mainframe kinds
        {"BUSC", "Enterprise", "MACH", "CEC1", "Attributes", "3931-A01"},
        {"MACH", "CEC1", "LPAR", "PRODLP1", "Attributes", "Production partition"},
        {"LPAR", "PRODLP1", "LU", "PAYT01", "Attributes", "Payroll terminal"},
        {"LPAR", "PRODLP1", "DBCN", "DB2P-PAYROLL", "Attributes", "Payroll connection to DB2P"},
        {"LPAR", "PRODLP1", "TAPE", "TAP001", "Attributes", "Backup tape"},
        {"LPAR", "PRODLP1", "IMSR", "IMSP1", "Attributes", "IMS control region"},
        {"LPAR", "PRODLP1", "DB2", "DB2A", "Attributes", "DB2A"},
        {"LPAR", "PRODLP1", "IDMR", "IDMSP1", "Attributes", "IDMS central version"},
        {"BUSC", "Enterprise", "BUSO", "Payroll Service", "Attributes", "Salaries paid every month"},
        // the Jobtrac settings, under the system whose schedule they fetch
        {"MVSS", "SYSA", "JBTC", "Jobtrac Settings", "Jobtrac", "JOBTRAC.SCHEDULE.DAILY"},
    };
    std::map<std::string, int> shots;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cid) + " " + c.name + " / " + c.tab + ": " + c.shown);
        const RPQELLOBObj obj = Obj(c.cid, c.name);
        ASSERT_TRUE(obj) << "no such sample object";
        CPropertySheet* sheet = Properties(Obj(c.parentCid, c.parent), obj);
        ASSERT_NE(sheet, nullptr) << "Properties opened no sheet";
        const std::vector<QString> tabs = Tabs(*sheet);
        const auto at = std::find(tabs.begin(), tabs.end(), QString(c.tab));
        ASSERT_NE(at, tabs.end()) << "tabs: " << QStringList(tabs.begin(), tabs.end()).join(", ").toStdString();
        ASSERT_TRUE(sheet->SetActivePage(static_cast<int>(at - tabs.begin())));
        uitest::ProcessEvents();
        CPropertyPage* page = sheet->GetActivePage();
        const std::set<QString> shown = Shown(page);
        EXPECT_TRUE(shown.count(c.shown)) << "the page shows: " << Join(shown).toStdString();
        // A link's path is where its value is kept, not a value to read.
        for (const QString& text : shown) EXPECT_FALSE(text.contains("/STCR-1/")) << text.toStdString();
        const std::string shot = std::string(c.cid) + "-" + c.tab;
        if (shots[shot]++ == 0)
            uitest::SaveScreenshot(sheet->GetWidget(),
                                   QString("pages-%1").arg(QString::fromStdString(shot).replace('/', '_').replace(' ', '_')));
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        uitest::ProcessEvents();
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    EXPECT_TRUE(prompts.boxes.empty()) << (prompts.boxes.empty() ? QELString() : prompts.boxes.front().text);
}

// The page names the classes of the sample list, with the classes that list each.
std::map<std::string, std::set<std::string>> ListedPages(ReqSvrStore& store)
{
    std::map<std::string, std::set<std::string>> listed;
    const int32_t pages = store.stringToId("AttributePages").value_or(-1);
    const int32_t fnName = store.stringToId("FnName").value_or(-1);
    auto st = store.db().prepare(
        "SELECT t.cid, v.value FROM objtype_links t"
        " JOIN attr_values v ON v.obj_no = t.dst_no AND v.cls_no = t.dst_cls"
        " WHERE t.attr_id = " + std::to_string(pages) + " AND v.attr_id = " + std::to_string(fnName));
    while (st.step()) listed[st.text(1)].insert(st.text(0));
    return listed;
}

// A link vector is listed by the number of objects it leads to, never by
// its "TYPE:SRC:DST" form: unixhost1 carries one exception (its CPU load)
// and no note.
TEST_F(SamplePageListsTest, TheListingShowsHowManyObjectsALinkVectorLeadsTo)
{
    CPropertySheet* sheet = Properties(Obj("BUSC", "Enterprise"), Obj("UNXH", "unixhost1"));
    ASSERT_NE(sheet, nullptr);
    const std::vector<QString> tabs = Tabs(*sheet);
    const auto at = std::find(tabs.begin(), tabs.end(), QString("Attributes"));
    ASSERT_NE(at, tabs.end());
    ASSERT_TRUE(sheet->SetActivePage(static_cast<int>(at - tabs.begin())));
    uitest::ProcessEvents();
    std::map<QString, QString> data;  // the listing's Name and Data
    for (auto* view : sheet->GetActivePage()->GetWidget()->findChildren<QAbstractItemView*>())
        if (QAbstractItemModel* m = view->model(); m && m->columnCount() >= 2)
            for (int r = 0; r < m->rowCount(); ++r) data[m->data(m->index(r, 0)).toString()] = m->data(m->index(r, 1)).toString();
    EXPECT_EQ(data["Exceptions"].toStdString(), "1");
    EXPECT_EQ(data["Notes"].toStdString(), "0");
    static const QRegularExpression number("^[0-9]+$");
    for (const char* name : {"Notes", "Exceptions", "Messages", "Child Events"})
        EXPECT_TRUE(number.match(data[name]).hasMatch()) << name << ": " << data[name].toStdString();
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(SamplePageListsTest, EveryPageOfTheConsoleIsListedByAClassAndEveryListedPageExists)
{
    const auto listed = ListedPages(*s_console.store);
    std::vector<std::string> unlisted;
    for (const PageFactory& f : PageFactoryRows())
        if (!listed.count(f.name)) unlisted.push_back(f.name);
    EXPECT_TRUE(unlisted.empty()) << "listed by no class: " << ::testing::PrintToString(unlisted);
    // The other way: each name a class lists makes a page (or is a control the console hosts).
    std::set<std::string> hosted;
    for (const char* const* id = ConsoleControlIds(); *id; ++id) hosted.insert(*id);
    for (const auto& [name, classes] : listed) {
        const PageFactory* f = FindPageFactory(name.c_str());
        EXPECT_TRUE((f && f->make) || hosted.count(name)) << name << " (listed by " << *classes.begin() << ")";
    }
}

// An entry's sheet shows the pages of the object it stands for, and those
// pages read that object: every page a class of the sample lists, opened on
// an object of the first class that lists it and then on an entry for that
// object made in a line of business as an operator's drop makes it, shows
// the same on both; and the object's own sheet, opened again once the entry
// points at it, still shows what it showed before.
TEST_F(SamplePageListsTest, EveryPageShowsOnAnEntryWhatItShowsOnTheObjectTheEntryStandsFor)
{
    ReqSvrStore& store = *s_console.store;
    QELLOBApp* model = s_console.app->GetModel();
    // The classes that list a page no class before them lists, each with its first object.
    std::map<std::string, std::set<std::string>> pagesOf;
    for (const auto& [page, classes] : ListedPages(store))
        for (const std::string& cid : classes) pagesOf[cid].insert(page);
    std::set<std::string> covered;
    std::vector<std::pair<std::string, std::string>> objects;  // class, name
    for (const auto& [cid, pages] : pagesOf) {
        if (cid == "LOB" || cid == "LOBC") continue;
        // An object the trees show below a parent, as an operator finds it.
        auto first = store.db().prepare(
            "SELECT o.name FROM objects o JOIN links l ON l.dst_no = o.obj_no AND l.dst_cls = o.cls_no"
            " WHERE (l.flags & 2) != 0 AND l.link_type <> 'LOBL' AND o.cid = '" + cid + "' ORDER BY o.obj_no LIMIT 1");
        if (!first.step()) continue;
        bool adds = false;
        for (const std::string& page : pages) adds = covered.insert(page).second || adds;
        if (adds) objects.emplace_back(cid, first.text(0));
    }
    for (const char* page : {"CreatePgCMAS", "CreatePgSNNT", "CreatePgCICS"}) ASSERT_TRUE(covered.count(page)) << page;

    using SheetTexts = std::map<QString, std::set<QString>>;  // by tab; "(boxes)": the boxes the sheet showed
    auto walk = [&](const RPQELLOBObj& parent, const RPQELLOBObj& obj) {
        SheetTexts shown;
        prompts.boxes.clear();
        CPropertySheet* sheet = Properties(parent, obj);
        if (!sheet) return shown;
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            sheet->SetActivePage(i);
            uitest::ProcessEvents();
            shown[QString::fromStdString(sheet->GetTabText(i))] = Shown(sheet->GetActivePage());
        }
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        uitest::ProcessEvents();
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        for (const auto& box : prompts.boxes) shown["(boxes)"].insert(QString::fromStdString(box.text));
        return shown;
    };
    auto differences = [](const SheetTexts& want, const SheetTexts& got) {
        QStringList lines;
        for (const auto& [tab, texts] : want) {
            auto it = got.find(tab);
            if (it == got.end()) {
                lines << tab + ": missing";
                continue;
            }
            QStringList lost, extra;
            for (const QString& t : texts)
                if (!it->second.count(t)) lost << t;
            for (const QString& t : it->second)
                if (!texts.count(t)) extra << t;
            if (!lost.isEmpty() || !extra.isEmpty())
                lines << tab + ": shows not [" + lost.join(" | ") + "] but [" + extra.join(" | ") + "]";
        }
        for (const auto& [tab, texts] : got)
            if (!want.count(tab)) lines << tab + ": extra";
        return lines.join("\n").toStdString();
    };
    auto Found = [&](const ObjID& id) {
        QELLOBAppLock lock;
        auto* found = dynamic_cast<QELLOBObj*>(model->findObj(id));
        if (found) found->AddRef();
        return RPQELLOBObj(found);
    };
    const RPQELLOBObj payroll = Obj("LOB", "Payroll");
    ASSERT_TRUE(payroll);
    const ObjClassRow* lobClass = model->objClass("LOB");
    ASSERT_NE(lobClass, nullptr);
    for (const auto& [cid, name] : objects) {
        SCOPED_TRACE(cid + " " + name);
        const RPQELLOBObj obj = Obj(cid.c_str(), name.c_str());
        ASSERT_TRUE(obj);
        // The parent whose LOB view lists it.
        auto parentLink = store.db().prepare("SELECT src_no, src_cls FROM links WHERE (flags & 2) != 0 AND link_type <> 'LOBL' AND dst_no = " +
                                             std::to_string(obj->objID().objNum()) +
                                             " AND dst_cls = " + std::to_string(obj->objID().classNum()) + " LIMIT 1");
        ASSERT_TRUE(parentLink.step());
        const RPQELLOBObj parent = Found(ObjID(uint32_t(parentLink.int64(0)), uint16_t(parentLink.int64(1))));
        ASSERT_TRUE(parent);
        const SheetTexts onObject = walk(parent, obj);
        ASSERT_FALSE(onObject.empty()) << "no sheet on the object";

        // The operator drops the object on the payroll line.
        CVeltrixView* view = OpenView(payroll);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->OnDropLOBObj(obj.get(), payroll.get()));
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        auto made = store.db().prepare("SELECT src_no FROM links WHERE link_type = 'LOBL' AND dst_no = " +
                                       std::to_string(obj->objID().objNum()) +
                                       " AND dst_cls = " + std::to_string(obj->objID().classNum()) +
                                       " ORDER BY src_no DESC LIMIT 1");
        ASSERT_TRUE(made.step());
        const RPQELLOBObj entry = Found(ObjID(uint32_t(made.int64(0)), uint16_t(lobClass->cno)));
        ASSERT_TRUE(entry);
        const SheetTexts onEntry = walk(payroll, entry);
        EXPECT_EQ(differences(onObject, onEntry), "") << "on the entry";
        EXPECT_EQ(differences(onObject, walk(parent, obj)), "") << "on the object once an entry stands for it";
    }
}

TEST_F(SamplePageListsTest, EveryObjectShownRedOrYellowCarriesWhatExplainsIt)
{
    // The managed objects (not the lines of business, whose colour is that
    // of their entries, nor the exception types, whose alert state is the one
    // they give their exceptions) with a red or yellow alert state, and what
    // they carry.
    ReqSvrStore& store = *s_console.store;
    const int32_t alert = store.stringToId("AlertState").value_or(-1);
    auto st = store.db().prepare(
        "SELECT o.cid, o.name,"
        "  (SELECT count(*) FROM links l JOIN objects e ON e.obj_no = l.dst_no AND e.cls_no = l.dst_cls"
        "    WHERE l.src_no = o.obj_no AND l.src_cls = o.cls_no AND l.link_type = 'ATRC'"
        "      AND e.cid IN ('EXCP', 'MESG', 'CHEV'))"
        " FROM objects o JOIN attr_values v ON v.obj_no = o.obj_no AND v.cls_no = o.cls_no"
        " WHERE v.attr_id = " + std::to_string(alert) +
        "   AND (v.value LIKE '%/ALRS-2/%' OR v.value LIKE '%/ALRS-3/%') AND o.cid NOT IN ('LOB', 'LOBC', 'EXTY')");
    int coloured = 0;
    std::vector<std::string> unexplained;
    while (st.step()) {
        ++coloured;
        if (st.int64(2) == 0) unexplained.push_back(st.text(0) + " " + st.text(1));
    }
    EXPECT_GT(coloured, 20);
    EXPECT_TRUE(unexplained.empty()) << ::testing::PrintToString(unexplained);
    // Each such class lists a page that shows them.
    const auto listed = ListedPages(store);
    for (const char* cid : {"MVSS", "BTCY", "BCJ", "BCYS", "BATC", "TRAN", "CICS", "VSD", "VPLX", "VVOL", "VDG", "UNXH",
                            "MCAT", "DSN", "SYLV", "IPSN", "IPSG"}) {
        SCOPED_TRACE(cid);
        EXPECT_TRUE(listed.at("CreatePgExceptions").count(cid));
        EXPECT_TRUE(listed.at("CreatePgDefineMsgs").count(cid));
    }
}

TEST_F(SamplePageListsTest, TheFilesARegionCountsShowBelowIt)
{
    struct Case {
        const char* region;
        std::vector<QString> files;
    };
    const Case cases[] = {
        {"CICSPA1", {"ACCTMST", "CUSTMST", "RATETAB", "TRANLOG"}},
        {"CICSPB1", {"ACCTMST", "CUSTMST", "RATETAB", "TRANLOG"}},
    };
    ReqSvrStore& store = *s_console.store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        const RPQELLOBObj region = Obj("CICS", c.region);
        CVeltrixView* view = OpenView(region);
        ASSERT_NE(view, nullptr);
        CTreeCtrl& tree = view->GetTreeCtrl();
        HTREEITEM root = tree.GetRootItem();
        tree.Expand(root, TVE_EXPAND);
        uitest::ProcessEvents();
        std::vector<QString> shown;
        // The region's children: its transactions and its files (with or without their type's name).
        for (HTREEITEM i = tree.GetChildItem(root); i; i = tree.GetNextSiblingItem(i)) {
            QString text = QString::fromStdString(tree.GetItemText(i));
            if (text.contains(QRegularExpression("(^|: )T[A-Z0-9]{3}$"))) continue;
            shown.push_back(text.remove(QRegularExpression("^CICS File: ")));
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.files);
        // As many as the region counts, and as many closed or disabled as it counts unavailable.
        const auto id = store.findObjByName("CICS", c.region)->id;
        auto count = [&](const char* name) {
            auto v = store.objAttr(id, store.stringToId(name).value_or(-1));
            return v ? v->i : -1;
        };
        EXPECT_EQ(count("TotalFiles"), static_cast<int64_t>(c.files.size()));
        int unavailable = 0;
        for (const StoreObject& f : store.findDescendents(id, {"FILE"}, "")) {
            auto open = store.objAttr(f.id, store.stringToId("Status").value_or(-1));
            auto enabled = store.objAttr(f.id, store.stringToId("EnableStatus").value_or(-1));
            if (!open || open->s != "OPE" || !enabled || enabled->s != "ENA") ++unavailable;
        }
        EXPECT_EQ(unavailable, count("UnavailableFiles"));
        uitest::SaveScreenshot(view->GetParentFrame()->GetWidget(), QString("pages-files-%1").arg(c.region));
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(SamplePageListsTest, NoSheetShowsTheSamePageTwice)
{
    // The performance monitor, the systems, a complex and a cycle: each tab once.
    struct Case {
        const char* parentCid;
        const char* parent;
        const char* cid;
        const char* name;
    };
    const Case cases[] = {
        {"BUSC", "Enterprise", "OMEG", "OMEGA1"},
        {"BUSC", "Enterprise", "MVSS", "SYSA"},
        {"BUSC", "Enterprise", "COMP", "PLEXP1"},
        {"BCYS", "SYSA Production Batch", "BTCY", "PAYROLL DAILY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPropertySheet* sheet = Properties(Obj(c.parentCid, c.parent), Obj(c.cid, c.name));
        ASSERT_NE(sheet, nullptr);
        const std::vector<QString> tabs = Tabs(*sheet);
        EXPECT_EQ(std::set<QString>(tabs.begin(), tabs.end()).size(), tabs.size())
            << QStringList(tabs.begin(), tabs.end()).join(", ").toStdString();
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        uitest::ProcessEvents();
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

TEST_F(SamplePageListsTest, TheBatchViewsOpenWithTheFilterStateAndListTheObjects)
{
    // As an operator opens them: nothing chosen, the first desired and the
    // second current state (the history views the first of each, the state
    // before the filter state in the current list).
    struct Case {
        int viewType;
        const char* cid;
        const char* name;
        bool lists;  // the history views open on today, where the sample has no runs
        int cycles;
    };
    const Case cases[] = {
        {kViewBatchCycle, "MVSS", "SYSA", true, 2},
        {kViewBatchCycle, "MVSS", "SYSB", true, 2},
        {kViewBatchCycle, "BCYS", "SYSC Test Batch", true, 2},
        {kViewBatchCycleHistory, "BTCY", "PAYROLL DAILY", false, 0},
        {kViewBatchJobHistory, "BTCY", "PAYROLL NIGHTLY", false, 0},
    };
    const uint32_t flags = s_console.app->GetModel()->stringToId("Flags");
    auto isFilter = [&](QELObjCB& box) {
        QELAbstractObj* obj = nullptr;
        const int at = box.GetCurSel();
        const QELVField* f = at >= 0 && box.GetItem(at, obj) && obj ? obj->findAttribute(flags) : nullptr;
        return f && !f->value().isNull() && (f->value().asLong() & 4) != 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cid) + " " + c.name);
        ASSERT_TRUE(CStateStatusView::OpenOn(c.viewType, Obj(c.cid, c.name)));
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        uitest::ProcessEvents();
        int views = 0;
        for (CView* v : child->GetActiveView()->GetDocument()->GetViews()) {
            auto* view = dynamic_cast<CStateStatusView*>(v);
            if (!view) continue;
            ++views;
            // The cycle and job views filter nothing by state, and the first
            // (the cycles) lists every cycle of the system or set.
            EXPECT_TRUE(isFilter(view->DesiredStateBox()));
            if (c.lists) {
                EXPECT_TRUE(isFilter(view->CurrentStateBox()));
                if (views == 1) {
                    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), c.cycles);
                }
            }
        }
        EXPECT_GT(views, 0);
        if (c.viewType == kViewBatchCycle && std::string(c.name) == "SYSB")
            uitest::SaveScreenshot(child->GetWidget(), "pages-batch-management-summary-SYSB");
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
}

}  // namespace
