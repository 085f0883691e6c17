// The general pages of CICS files, logical volumes, CICS transactions and
// CICS regions against the stand-in request server (in this process) with the sample
// enterprise: what each page shows of its object, what a save writes on the
// server and what it leaves alone, the host lookup of a logical volume
// with the server calls each host text makes, a region's parents, a
// folder's MAS types, a product's values, and the RODM page's marks and its
// registration action on the sheet's own object, the network pages with
// their interface lists, a CMAS with its system and CICSPlexes, and a
// network node with the operating systems that may monitor it, and the
// system journal of the computer an object stands for, hosted controls and
// the trouble-ticket control, and a CICSPlex's aggregation rules.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <functional>
#include <set>

#include "CPgCICS.h"
#include "CPgDASD.h"
#include "CPgCICSFolder.h"
#include "CPgCMAS.h"
#include "CPgGMSC.h"
#include "CPgInterfaces.h"
#include "CPgNetworkAttribs.h"
#include "CPgRODM.h"
#include "QELAuthorization.h"
#include "CPgSNNT.h"
#include "CPgNTEventViewer.h"
#include "CPgActiveXControl.h"
#include "CPgTickets.h"
#include "CPgCICSPlexAggregationRules.h"
#include "CCreateCICSPlexAggrRuleDlg.h"
#include "QELMethodParamV.h"
#include "WindowMessages.h"
#include "TicketControl.h"
#include "CPgFile.h"
#include "SystemTimeConversion.h"
#include "CPgLogicalVolume.h"
#include "CPgTransaction.h"
#include "CQELPropertySheet.h"
#include "QELException.h"
#include "QELMethodParam.h"
#include "QELTime.h"
#include "XCMETHOD_PARAMS.h"
#include "../InProcessConsole.h"
#include "../ListCellPictures.h"
#include "PageTestSheet.h"
#include "support/LayoutCheck.h"

namespace {

using pagetest::PageSheet;
using pagetest::Sheet;

// The logical volume page, counting the lookups it sends to the server.
class CountingVolumePage : public CPgLogicalVolume {
public:
    std::vector<QELString> calls;

protected:
    bool RunLookup(const HostLookup& lookup, tagMETHOD_PARAMS*& result) override
    {
        calls.push_back(QELString(lookup.method) + "(" + lookup.volume + "," + lookup.host + ")");
        return CPgLogicalVolume::RunLookup(lookup, result);
    }
};

class ObjectPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        // Registrations in other letter case and one the console does not know.
        setup.addToStore = [](ReqSvrStore& store) {
            const int32_t id = store.stringToId("DISCOVERY_IND").value_or(0);
            for (auto [no, value] : {std::pair{1, "mon"}, {2, "AUTO"}, {3, "PENDING"}})
                EXPECT_TRUE(store.setObjAttr(StoreObjId{no, 33}, {id, StoreValue::ofText(value)}));
        };
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    // The object of class cid with number no, as the console holds it.
    static RPQELLOBObj Obj(const char* cid, int no)
    {
        QELLOBApp* model = s_console.app->GetModel();
        const ObjClassRow* cls = model->metaDatabase().objClass(cid);
        auto* obj = cls ? dynamic_cast<QELLOBObj*>(model->findObj(ObjID(uint32_t(no), cls->cno))) : nullptr;
        if (obj) obj->AddRef();
        return RPQELLOBObj(obj);
    }
    static Sheet Open(CQELPropertyPage& page, const RPQELLOBObj& obj) { return pagetest::Open(page, obj); }
    static std::optional<StoreValue> Stored(const char* cid, int no, const char* attr)
    {
        const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass(cid);
        return s_console.store->objAttr(StoreObjId{no, cls ? int16_t(cls->cno) : int16_t(0)},
                                        s_console.store->stringToId(attr).value_or(0));
    }
    static void SignIn(const char* user, const char* password)
    {
        s_console.app->GetModel()->logout();
        EXPECT_TRUE(s_console.Login(user, password));
    }
    // As the operator picks an item.
    static void Choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static QString Text(CWnd& w, int id) { return w.GetDlgItemAs<QLineEdit>(id)->text(); }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

// The disk volume page shows its volume serial and pool empty and takes no
// input there: it keeps neither, so nothing typed would be saved.
TEST_F(ObjectPagesTest, TheDiskVolumePageTakesNoInputItWouldDrop)
{
    CPgDASD page;
    Sheet sheet = Open(page, Obj("DASD", 1));
    auto* volser = page.GetDlgItemAs<QLineEdit>(CPgDASD::IDC_VOLSER);
    auto* pool = page.GetDlgItemAs<QComboBox>(CPgDASD::IDC_POOL);
    ASSERT_NE(volser, nullptr);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(volser->isVisibleTo(page.GetWidget()));
    EXPECT_TRUE(pool->isVisibleTo(page.GetWidget()));
    EXPECT_TRUE(volser->text().isEmpty());
    EXPECT_EQ(pool->count(), 0);
    volser->setFocus();
    QTest::keyClicks(volser, "PRD009");
    EXPECT_TRUE(volser->text().isEmpty());
    EXPECT_TRUE(volser->isReadOnly());
    EXPECT_FALSE(pool->isEnabled());
    EXPECT_FALSE(page.IsModified());
}

TEST_F(ObjectPagesTest, TheFilePageShowsTheRegistrationByTheTableAndLeavesAnUnknownOneAlone)
{
    struct Case {
        int file;
        const char* shown;  // "" for none
    };
    for (const Case& c : {Case{1, "Registered"}, Case{2, "Unregistered"}, Case{3, ""}}) {
        SCOPED_TRACE(c.file);
        CPgFile page;
        Sheet sheet = Open(page, Obj("FILE", c.file));
        QComboBox* box = page.RegistrationBox();
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), "Registered");
        EXPECT_EQ(box->itemText(1), "Unregistered");
        EXPECT_EQ(box->currentText(), c.shown);
        EXPECT_EQ(box->currentIndex() < 0, *c.shown == '\0');
        EXPECT_FALSE(page.IsModified());
        // A change of the description alone writes the description alone.
        auto* desc = page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION);
        desc->setText("checked " + QString::number(c.file));
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(Stored("FILE", c.file, "Desc")->s, "checked " + std::to_string(c.file));
    }
    EXPECT_EQ(Stored("FILE", 1, "DISCOVERY_IND")->s, "mon");
    EXPECT_EQ(Stored("FILE", 3, "DISCOVERY_IND")->s, "PENDING");
}

TEST_F(ObjectPagesTest, ChoosingARegistrationMarksTheFilePageAndWritesItsCode)
{
    CPgFile page;
    Sheet sheet = Open(page, Obj("FILE", 1));
    QComboBox* box = page.RegistrationBox();
    Choose(box, box->findText("Unregistered"));
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("FILE", 1, "DISCOVERY_IND")->s, "AUTO");
    EXPECT_FALSE(page.IsModified());
}

TEST_F(ObjectPagesTest, TheFilePageShowsTheLastUpdateInTheUsersFormAndMarksAStaleOne)
{
    // Another form than the C library's, so that the page shows which it uses.
    struct Locale {
        QLocale kept;
        Locale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~Locale() { QLocale::setDefault(kept); }
    } german;
    // The sample's files 1 and 5 are stale, 2 is not.
    for (auto [file, stale] : {std::pair{5, true}, {2, false}}) {
        SCOPED_TRACE(file);
        CPgFile page;
        Sheet sheet = Open(page, Obj("FILE", file));
        QString shown = Text(page, CPgFile::IDC_LAST_UPDATE);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.endsWith(" (Stale)"), stale);
        shown.remove(" (Stale)");
        EXPECT_TRUE(QLocale().toDateTime(shown, LocaleDateTimeFormat()).isValid()) << shown.toStdString();
    }
}

TEST_F(ObjectPagesTest, RegistrationTextsAndCodesGoBothWaysInAnyCase)
{
    struct Case {
        const char* code;
        const char* text;
    };
    for (const Case& c : {Case{"MON", "Registered"}, Case{"mon", "Registered"}, Case{"Auto", "Unregistered"},
                          Case{"PENDING", ""}, Case{"", ""}})
        EXPECT_EQ(CPgFile::RegistrationText(c.code), c.text) << c.code;
    EXPECT_EQ(CPgFile::RegistrationCode("registered"), "MON");
    EXPECT_EQ(CPgFile::RegistrationCode("Unregistered"), "AUTO");
    EXPECT_EQ(CPgFile::RegistrationCode(""), "");
}

TEST_F(ObjectPagesTest, HostTextsGiveTheirLookupOrNoCall)
{
    struct Case {
        const char* text;
        const char* call;  // "" for no server call
    };
    const Case cases[] = {
        {"A/B/C", "LookupVMPD(C,A)"}, {"//A/B/C", "LookupVMPD(C,A)"}, {"A/B", "LookupVMPD(B,A)"},
        {"ABC", "LookupDASD(ABC,)"},  {"A/", ""},                      {"/A", ""},
        {"//", ""},                   {"", "LookupDASD(,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CountingVolumePage page;
        Sheet sheet = Open(page, Obj("SYLV", 1));
        page.SetDlgItemText(CPgLogicalVolume::IDC_HOST_NAME, c.text);
        EXPECT_TRUE(page.FindHost().isNull());
        ASSERT_EQ(page.calls.size(), *c.call ? 1u : 0u);
        if (*c.call) {
            EXPECT_EQ(page.calls[0], c.call);
        }
    }
}

TEST_F(ObjectPagesTest, GotoHostAsksForTheHostOfTheVolumeOrSaysItIsNotFound)
{
    struct Case {
        int volume;
        const char* host;   // class of the host asked for; null for none
        const char* text;   // the host text put in, "" to keep the volume's own
    };
    // Every volume of the sample has its host: SYSA's and SYSC's the shared
    // disk volume, SYSB's its VM drive.
    const Case cases[] = {{1, "DASD", ""},          {2, "VMPD", ""},          {4, "DASD", ""},
                          {7, "VMPD", ""},          {18, "DASD", ""},         {1, nullptr, "NOSUCH"},
                          {1, nullptr, "SYSB/VM01/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        CountingVolumePage page;
        Sheet sheet = Open(page, Obj("SYLV", c.volume));
        if (*c.text) page.SetDlgItemText(CPgLogicalVolume::IDC_HOST_NAME, c.text);
        prompts.boxes.clear();
        QTest::mouseClick(page.GetDlgItemAs<QPushButton>(CPgLogicalVolume::IDC_GOTO_HOST), Qt::LeftButton);
        uitest::ProcessEvents();
        if (c.host) {
            ASSERT_EQ(sheet->requested.size(), 1u);
            EXPECT_EQ(sheet->requested[0], Obj(c.host, 1)->objID());
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            EXPECT_TRUE(sheet->requested.empty());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, "Unable to locate the host.");
        }
    }
}

TEST_F(ObjectPagesTest, TheVolumePageShowsItsHostAndTheDesiredStateReadBackAfterApply)
{
    CPgLogicalVolume page;
    Sheet sheet = Open(page, Obj("SYLV", 2));
    EXPECT_EQ(Text(page, CPgLogicalVolume::IDC_HOST_NAME), "SYSB/VM01/DRIVE7");
    auto& states = page.DesiredStateBox();
    ASSERT_GT(states.GetCount(), 1);
    Choose(states.Combo(), 1);
    EXPECT_TRUE(page.IsModified());
    QELAbstractObj* chosen = nullptr;
    ASSERT_TRUE(states.GetCurItem(chosen));
    const uint32_t number = chosen->objID().objNum();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("SYLV", 2, "DesiredState")->s, CPgJob::DesiredStatePath("SYLV", number));
    QELAbstractObj* shown = nullptr;
    ASSERT_TRUE(states.GetCurItem(shown));
    EXPECT_EQ(shown->objID().objNum(), number);
}

TEST_F(ObjectPagesTest, TheTransactionPageShowsTheDiscoveredValuesAndWritesOnlyTheRegistration)
{
    CPgTransaction page;
    Sheet sheet = Open(page, Obj("TRAN", 1));
    struct Shown {
        int control;
        const char* text;
    };
    for (const Shown& s : {Shown{CPgTransaction::IDC_TNAME, "TA1A"}, Shown{CPgTransaction::IDC_TPRIORITY, "250"},
                           Shown{CPgTransaction::IDC_TWASIZE, "0"}, Shown{CPgTransaction::IDC_PROGRAM, "PGMTA1A"},
                           Shown{CPgTransaction::IDC_TCLASS, "DFHTCL1"}})
        EXPECT_EQ(Text(page, s.control), s.text) << s.control;
    auto& reg = page.RegStatusBox();
    ASSERT_EQ(reg.GetCount(), 3);
    const EnumValueRow* value = nullptr;
    ASSERT_TRUE(reg.GetCurItem(value));
    EXPECT_EQ(value->value, 1);
    EXPECT_FALSE(page.IsModified());

    // Choosing "Excluded" marks the page; Apply stores its number, nothing else.
    for (int i = 0; i < reg.GetCount(); ++i)
        if (reg.GetItem(i, value) && value->value == 2) Choose(reg.Combo(), i);
    EXPECT_TRUE(page.IsModified());
    const auto nameBefore = Stored("TRAN", 1, "TName");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("TRAN", 1, "RegStatus")->i, 2);
    EXPECT_EQ(Stored("TRAN", 1, "TName")->s, nameBefore->s);
}

TEST_F(ObjectPagesTest, ARegistrationNumberTheEnumerationLacksSelectsNothingAndIsKept)
{
    // The sample's transaction 2 holds 9.
    CPgTransaction page;
    Sheet sheet = Open(page, Obj("TRAN", 2));
    EXPECT_EQ(page.RegStatusBox().GetCurSel(), -1);
    page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("kept");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("TRAN", 2, "RegStatus")->i, 9);
}

TEST_F(ObjectPagesTest, TheRegionPageShowsItsFilesAndItsParentsAndGoesToThem)
{
    struct Case {
        const char* cls;
        int no;
        const char* plex;
        const char* plexTarget;  // class of the CICSPlex button's target; null: disabled
        int plexNo;
        const char* host;
        int hostNo;
        const char* unavailable;
        const char* registered;
        const char* unregistered;
    };
    // Region 1 also has a dataset that it depends on and a host whose own
    // parent is the enterprise: neither is its host.
    // LOB-14 is the Payroll entry of region 1: its sheet shows the region's parents.
    // The CICSPlex button goes to the region's folder (PLEXPROD's PAYMENTS),
    // not to the CICSPlex it names; region 5 is in no folder.
    const Case cases[] = {{"CICS", 1, "PLEXPROD", "CICF", 1, "SYSA", 1, "1", "2", "2"},
                          {"CICS", 5, "PLEXTEST", nullptr, 0, "SYSC", 3, "1", "1", "3"},
                          {"LOB", 14, "PLEXPROD", "CICF", 1, "SYSA", 1, "1", "2", "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "-" + std::to_string(c.no));
        CPgCICS page;
        Sheet sheet = Open(page, Obj(c.cls, c.no));
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(Text(page, CPgCICS::IDC_CICSPLEX), c.plex);
        EXPECT_EQ(Text(page, CPgCICS::IDC_HOST_SYSTEM), c.host);
        for (auto [id, text] : {std::pair{CPgCICS::IDC_UNAVAILABLE, c.unavailable},
                                {CPgCICS::IDC_REGISTERED, c.registered}, {CPgCICS::IDC_UNREGISTERED, c.unregistered}})
            EXPECT_EQ(Text(page, id), text) << id;
        auto* gotoPlex = page.GetDlgItemAs<QPushButton>(CPgCICS::IDC_GOTO_CICSPLEX);
        auto* gotoHost = page.GetDlgItemAs<QPushButton>(CPgCICS::IDC_GOTO_HOST);
        for (QPushButton* b : {gotoPlex, gotoHost}) {
            EXPECT_TRUE(b->text().isEmpty()) << "the picture in place of the text";
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_EQ(b->toolTip(), "GOTO");
        }
        EXPECT_EQ(gotoPlex->isEnabled(), c.plexTarget != nullptr);
        ASSERT_TRUE(gotoHost->isEnabled());
        QTest::mouseClick(gotoHost, Qt::LeftButton);
        if (c.plexTarget) QTest::mouseClick(gotoPlex, Qt::LeftButton);
        uitest::ProcessEvents();
        std::vector<ObjID> expected{Obj("MVSS", c.hostNo)->objID()};
        if (c.plexTarget) expected.push_back(Obj(c.plexTarget, c.plexNo)->objID());
        EXPECT_EQ(sheet->requested, expected);
        if (c.no == 1) {
            uitest::ProcessEvents();
            uitest::SaveScreenshot(sheet->GetWidget(), "cics-region-page");
        }
    }
}

TEST_F(ObjectPagesTest, RegionDelaysAreWrittenWhenChangedAndRefusedOutOfRange)
{
    struct Case {
        const char* startup;
        const char* shutdown;
        bool accepted;
        int64_t storedStartup, storedShutdown;
    };
    // The sample region 2 starts with 10 and 10.
    const Case cases[] = {{"15", "", true, 15, 0},
                          {"720", "0", true, 720, 0},
                          {"721", "5", false, 720, 0},
                          {"-1", "5", false, 720, 0},
                          {"12x", "5", false, 720, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startup);
        CPgCICS page;
        Sheet sheet = Open(page, Obj("CICS", 2));
        auto* startup = page.GetDlgItemAs<QLineEdit>(CPgCICS::IDC_STARTUP_DELAY);
        auto* shutdown = page.GetDlgItemAs<QLineEdit>(CPgCICS::IDC_SHUTDOWN_DELAY);
        ASSERT_FALSE(startup->isReadOnly());
        startup->setText(c.startup);
        shutdown->setText(c.shutdown);
        EXPECT_TRUE(page.IsModified());
        prompts.boxes.clear();
        EXPECT_EQ(sheet->ApplyChanges(), c.accepted);
        EXPECT_EQ(prompts.boxes.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(Stored("CICS", 2, "StartupDelay")->i, c.storedStartup);
        EXPECT_EQ(Stored("CICS", 2, "ShutdownDelay")->i, c.storedShutdown);
    }
    // On the sheet of a line-of-business entry (LOB-14, Payroll's entry of
    // region 1) the delays are the region's, and so is what is written.
    CPgCICS page;
    Sheet sheet = Open(page, Obj("LOB", 14));
    auto* startup = page.GetDlgItemAs<QLineEdit>(CPgCICS::IDC_STARTUP_DELAY);
    EXPECT_EQ(startup->text().toStdString(), std::to_string(Stored("CICS", 1, "StartupDelay")->i));
    startup->setText("33");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("CICS", 1, "StartupDelay")->i, 33);
}

TEST_F(ObjectPagesTest, WithoutTheRightToModifyTheRegionsDelaysAndMasTypeStayReadOnly)
{
    struct Case {
        const char* user;
        const char* password;
        bool editable;
    };
    struct Relogin {
        ~Relogin() { SignIn("admin", "admin-pw"); }
    } relogin;
    for (const Case& c : {Case{"operator", "operator-pw", false}, Case{"admin", "admin-pw", true}}) {
        SCOPED_TRACE(c.user);
        SignIn(c.user, c.password);
        CPgCICS page;
        Sheet sheet = Open(page, Obj("CICS", 3));
        for (int id : {CPgCICS::IDC_STARTUP_DELAY, CPgCICS::IDC_SHUTDOWN_DELAY})
            EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(id)->isReadOnly(), !c.editable) << id;
        for (int id : {CPgCICS::IDC_STARTUP_SPIN, CPgCICS::IDC_SHUTDOWN_SPIN, CPgCICS::IDC_MAS_TYPE})
            EXPECT_EQ(page.GetDlgItem(id)->isEnabled(), c.editable) << id;
        const EnumValueRow* mas = nullptr;
        ASSERT_TRUE(page.MasTypeBox().GetCurItem(mas));
        EXPECT_EQ(mas->name, "Local");
    }
}

TEST_F(ObjectPagesTest, AFolderChoosesTheMasTypesOfItsMaskAndWritesTheirOr)
{
    CPgCICSFolder page;
    Sheet sheet = Open(page, Obj("CICF", 1));
    CQELEnumListCtrl& types = page.MasTypes();
    ASSERT_EQ(types.GetItemCount(), 3);
    auto chosen = [&] {
        std::vector<QELString> names;
        for (int i = 0; i < types.GetItemCount(); ++i)
            if (types.GetItemState(i, LVIS_SELECTED)) names.push_back(types.GetItemText(i, 0));
        return names;
    };
    auto choose = [&](std::initializer_list<int> items) {
        for (int i = 0; i < types.GetItemCount(); ++i)
            types.SetItemState(i, std::find(items.begin(), items.end(), i) != items.end() ? UINT(LVIS_SELECTED) : 0u,
                               LVIS_SELECTED);
    };
    // The stored mask 5 is the local MAS (1) and the CMAS (4).
    EXPECT_EQ(chosen(), (std::vector<QELString>{"Local", "CMAS"}));
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(Text(page, CPgCICSFolder::IDC_NAME_PATTERN), "CICSP*");
    EXPECT_EQ(Text(page, CPgCICSFolder::IDC_AGGR_PRIORITY), "3");
    EXPECT_EQ(Text(page, CPgCICSFolder::IDC_LAST_REORG), "Never");
    // Shown only, so not offered for editing.
    EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(CPgCICSFolder::IDC_AGGR_PRIORITY)->isReadOnly());
    EXPECT_FALSE(page.GetDlgItem(CPgCICSFolder::IDC_REORGANIZE)->isEnabled());

    // A choice not applied is gone after a reload.
    choose({1});
    EXPECT_TRUE(page.IsModified());
    page.RunLoad();
    EXPECT_EQ(chosen(), (std::vector<QELString>{"Local", "CMAS"}));

    struct Case {
        std::initializer_list<int> items;
        int64_t stored;
    };
    // No type chosen keeps the mask that was stored.
    for (const Case& c : {Case{{1}, 2}, Case{{0, 2}, 5}, Case{{}, 5}}) {
        choose(c.items);
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_EQ(Stored("CICF", 1, "TypeMask")->i, c.stored);
    }
}

TEST_F(ObjectPagesTest, AProductPageShowsItsValuesAndWritesNoneOfThem)
{
    struct Case {
        int product;
        const char* shown[5];  // product, version, manufacturer, event host, TCP/IP host
    };
    const Case cases[] = {
        {1, {"Job Scheduler", "4.2", "Orbis Data", "ee1.prod.example", "sysa.prod.example"}},
        {2, {"Performance Monitor", "1.0", "Orbis Data", "", "sysb.prod.example"}}};
    const int controls[] = {CPgGMSC::IDC_PRODUCT, CPgGMSC::IDC_VERSION, CPgGMSC::IDC_MANUFACTURER,
                            CPgGMSC::IDC_EE_HOST, CPgGMSC::IDC_TCP_HOST};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        CPgGMSC page;
        Sheet sheet = Open(page, Obj("GMSC", c.product));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Text(page, controls[i]), c.shown[i]) << controls[i];
            EXPECT_TRUE(page.GetDlgItemAs<QLineEdit>(controls[i])->isReadOnly());
        }
        EXPECT_FALSE(page.IsModified());
        page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("looked at");
        EXPECT_TRUE(sheet->ApplyChanges());
    }
    // The monitor still has no event-enablement host.
    EXPECT_FALSE(Stored("GMSC", 2, "EEhost").has_value() && !Stored("GMSC", 2, "EEhost")->s.empty());
    EXPECT_EQ(Stored("GMSC", 2, "Desc")->s, "looked at");
}

TEST_F(ObjectPagesTest, TheRodmPageShowsStatesAndExactlyTheMarksOfTheValuesHeld)
{
    auto marks = [](CPgRODM& page) {
        std::vector<QString> set;
        for (int i = 0; i < CPgRODM::kMarks; ++i)
            if (page.IsDlgButtonChecked(CPgRODM::IDC_FIRST_MARK + i))
                set.push_back(page.GetDlgItemAs<QCheckBox>(CPgRODM::IDC_FIRST_MARK + i)->text());
        return set;
    };
    // The discovery time in the operator's form (day first here).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Restore {
        ~Restore() { QLocale::setDefault(QLocale::system()); }
    } restore;
    {
        CPgRODM page;
        Sheet sheet = Open(page, Obj("RDSO", 1));
        EXPECT_EQ(Text(page, CPgRODM::IDC_DISCOVERY), "14/03/2026 02:10:00");
        EXPECT_TRUE(page.ShowsStatus());
        // 0x84 and 0x18.
        EXPECT_EQ(marks(page), (std::vector<QString>{"In Test", "Dependency", "Reporting", "Terminating"}));
        for (auto [id, text] : {std::pair{CPgRODM::IDC_REG_STATUS, "Not Registered"},
                                {CPgRODM::IDC_OPERATIONAL, "Enabled"}, {CPgRODM::IDC_USAGE, "Busy"},
                                {CPgRODM::IDC_UNKNOWN, "False"}, {CPgRODM::IDC_NATIVE, "Degraded"},
                                {CPgRODM::IDC_NETWORK, "NETA"}})
            EXPECT_EQ(Text(page, id), text) << id;
        // The class runs long, the scope's values too: each field stays inside its group.
        EXPECT_EQ(Text(page, CPgRODM::IDC_RODM_CLASS), "GMFHS_Managed_Real_Objects_Class");
        uitest::ProcessEvents();
        const auto offences = uitest::CheckLayout(sheet->GetWidget());
        EXPECT_TRUE(offences.empty()) << uitest::Describe(offences).toStdString();
        uitest::SaveScreenshot(sheet->GetWidget(), "rodm-page");
    }
    CPgRODM page;
    RPQELLOBObj obj = Obj("RDSO", 2);
    Sheet sheet = Open(page, obj);
    // Never discovered: no time, not a time of zeros.
    EXPECT_EQ(Text(page, CPgRODM::IDC_DISCOVERY), "");
    // Both statuses 0: the first mark of each group.
    EXPECT_EQ(marks(page), (std::vector<QString>{"Is Not Currently Set", "Is Not Currently Set"}));
    // The availability changes on the server: the reload shows its new bit alone.
    (*obj)[CQELAttributePage::AttrId("availabilityStatus")] = QELVariant(int32_t(0x40));
    page.RunLoad();
    EXPECT_EQ(marks(page), (std::vector<QString>{"Failed", "Is Not Currently Set"}));
}

TEST_F(ObjectPagesTest, TheRodmActionsStartFromTheStatusAndAResourceOutsideTheChainShowsNoStatus)
{
    struct Case {
        const char* cid;
        int no;
        int action;  // preselected action value, -1 for none
        bool status;
    };
    for (const Case& c : {Case{"RDSO", 1, 1, true}, Case{"RDSO", 2, 0, true}, Case{"RDMO", 1, 0, true},
                          Case{"MVSS", 1, -1, false}}) {
        SCOPED_TRACE(std::string(c.cid) + std::to_string(c.no));
        CPgRODM page;
        Sheet sheet = Open(page, Obj(c.cid, c.no));
        const EnumValueRow* v = nullptr;
        EXPECT_EQ(page.ActionBox().GetCurItem(v) ? v->value : -1, c.action);
        ASSERT_TRUE(page.ScopeBox().GetCurItem(v));
        EXPECT_EQ(v->name, "Resource");
        ASSERT_TRUE(page.ResponseBox().GetCurItem(v));
        EXPECT_EQ(v->name, "EX");
        EXPECT_EQ(page.ShowsStatus(), c.status);
        EXPECT_EQ(page.GetDlgItem(CPgRODM::IDC_STATUS_GROUP)->isVisibleTo(page.GetWidget()), c.status);
    }
    EXPECT_EQ(CPgRODM::ActionText(1, 2, 0),
              "_RODMRegister @RegistrationStatus=1,@RegistrationScope=2,@ResponseType=0");
}

// The button tells the method it runs, each combo what its enumeration
// chooses; nothing else has a tooltip.
TEST_F(ObjectPagesTest, TheRodmActionAndItsChoicesTellWhatTheyDo)
{
    CPgRODM page;
    Sheet sheet = Open(page, Obj("RDSO", 1));
    const std::pair<int, const char*> tips[] = {{CPgRODM::IDC_SEND, "Register or deregister a RODM resource"},
                                                {CPgRODM::IDC_ACTION, "What to do with the registration"},
                                                {CPgRODM::IDC_SCOPE, "Which resources an action takes"},
                                                {CPgRODM::IDC_RESPONSE, "How the data cache answers"},
                                                {CPgRODM::IDC_RODM_CLASS, nullptr},
                                                {CPgRODM::IDC_FIRST_MARK, nullptr}};
    for (auto [id, text] : tips) {
        QELString tip;
        EXPECT_EQ(page.OnToolTipText(id, tip), text != nullptr) << id;
        if (text) {
            EXPECT_EQ(tip, text) << id;
        }
    }
    // As the mouse rests on the scope combo.
    QWidget* scope = page.GetDlgItem(CPgRODM::IDC_SCOPE);
    QHelpEvent rest(QEvent::ToolTip, QPoint(4, 4), scope->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(scope, &rest);
    EXPECT_EQ(QToolTip::text(), "Which resources an action takes");
    QToolTip::hideText();
}

TEST_F(ObjectPagesTest, SendActionRegistersTheSheetsOwnObjectAndNeedsTheRightToModify)
{
    struct Relogin {
        ~Relogin() { SignIn("admin", "admin-pw"); }
    } relogin;
    // The operator is not offered the action the server would refuse, and
    // is told so when it is asked all the same; a console that offers it
    // (rights taken away on the server since it looked) shows the server's
    // refusal; the administrator registers the resource of the sheet, and
    // no other.
    struct Case {
        const char* user;
        const char* password;
        bool offeredEverything;
        bool sent;
        int64_t stored;
        const char* told;  // how the box's text ends
    };
    const Case cases[] = {
        {"operator", "operator-pw", false, false, 0, "Insufficient Privilege to perform operation."},
        {"operator", "operator-pw", true, false, 0, "The user \"operator\" does not hold the right \"object_modify\"."},
        {"admin", "admin-pw", false, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << (c.offeredEverything ? " offered everything" : ""));
        SignIn(c.user, c.password);
        if (c.offeredEverything) s_console.app->GetModel()->authorization()->authorize(2);
        CPgRODM page;
        Sheet sheet = Open(page, Obj("RDSO", 3));
        EXPECT_EQ(page.GetDlgItem(CPgRODM::IDC_SEND)->isEnabled(), c.sent || c.offeredEverything);
        prompts.boxes.clear();
        const int64_t events = s_console.store->lastEventNo();
        EXPECT_EQ(page.SendAction(), c.sent);
        if (c.sent) {
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_TRUE(prompts.boxes[0].text.ends_with(c.told)) << prompts.boxes[0].text;
            EXPECT_EQ(s_console.store->lastEventNo(), events);
        }
        EXPECT_EQ(Stored("RDSO", 3, "RegistrationStatus")->i, c.stored);
        EXPECT_EQ(Text(page, CPgRODM::IDC_REG_STATUS), c.sent ? "Registered" : "Not Registered");
    }
    EXPECT_EQ(Stored("RDSO", 1, "RegistrationStatus")->i, 0);
    EXPECT_EQ(Stored("RDSO", 2, "RegistrationStatus")->i, 3);
    EXPECT_EQ(Stored("RDMO", 1, "RegistrationStatus")->i, 1);
}

TEST_F(ObjectPagesTest, NetworkPagesShowTheirAttributesAsTextAndWriteNothing)
{
    struct Case {
        std::function<CPgNetworkAttribs*()> make;
        const char* cid;
        int no;
        std::vector<std::pair<int, const char*>> shown;
    };
    const Case cases[] = {
        {[] { return new CPgSegment; }, "IPSG", 5,
         {{CPgSegment::IDC_IP_STATUS, "Normal"}, {CPgSegment::IDC_SEGMENT_TYPE, "Serial"},
          {CPgSegment::IDC_INTERFACE_COUNT, "8"}}},
        // A subnet without a network name shows the other five values.
        {[] { return new CPgSubnet; }, "IPSN", 3,
         {{CPgSubnet::IDC_IP_ADDRESS, "10.3.60.0"}, {CPgSubnet::IDC_SUBNET_MASK, "255.255.252.0"},
          {CPgSubnet::IDC_IP_STATUS, "Unmanaged"}, {CPgSubnet::IDC_NETWORK_NAME, ""},
          {CPgSubnet::IDC_SEGMENT_COUNT, "0"}, {CPgSubnet::IDC_INTERFACE_COUNT, "0"}}},
        {[] { return new CPgSNMPHost; }, "SNHO", 2,
         {{CPgSNMPHost::IDC_LOCATION, "Rack 2"}, {CPgSNMPHost::IDC_OBJECT_ID, "1.3.6.1.4.1.9.1.102"},
          {CPgSNMPHost::IDC_CONTACT, "netops@example.net"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cid);
        std::unique_ptr<CPgNetworkAttribs> page(c.make());
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        for (auto [id, text] : c.shown) {
            EXPECT_EQ(Text(*page, id), text) << id;
            EXPECT_TRUE(page->GetDlgItemAs<QLineEdit>(id)->isReadOnly());
        }
        EXPECT_TRUE(sheet->ApplyChanges());
    }
    // Nothing was written: the subnet still has no network name.
    const auto name = Stored("IPSN", 3, "IPNetworkName");
    EXPECT_TRUE(!name || name->s.empty());
    CPgSNMPHost host;
    Sheet sheet = Open(host, Obj("SNHO", 2));
    EXPECT_EQ(host.GetDlgItemAs<QPlainTextEdit>(CPgSNMPHost::IDC_DESCRIPTION)->toPlainText(),
              "Edge router2 software 12.4");
}

TEST_F(ObjectPagesTest, ADoubleClickedInterfaceAsksForItsHostOrSegmentAndARowWithoutOnePostsNothing)
{
    auto doubleClick = [](CPgInterfaces& page, int row) {
        QTableView* view = page.List().GetView();
        emit view->doubleClicked(view->model()->index(row, 0));
        uitest::ProcessEvents();
    };
    struct Case {
        std::function<CPgInterfaces*()> make;
        const char* cid;
        int no;
        int rows;
        const char* target;  // class of the first row's target
        int targetNo;
    };
    // Segment 1 holds the SNMP hosts 1 and 6 and its subnet's unknown device;
    // subnet 2 the segments 4 and 5 with two hosts each, and its device;
    // host 2 sits on segment 2, and has a tunnel of an unknown kind.
    const Case cases[] = {{[] { return new CPgSegmentInterfaces; }, "IPSG", 1, 3, "SNHO", 1},
                          {[] { return new CPgSubnetInterfaces; }, "IPSN", 2, 5, "SNHO", 4},
                          {[] { return new CPgSNMPHostInterfaces; }, "SNHO", 2, 2, "IPSG", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cid) + std::to_string(c.no));
        std::unique_ptr<CPgInterfaces> page(c.make());
        Sheet sheet = Open(*page, Obj(c.cid, c.no));
        ASSERT_EQ(page->List().GetItemCount(), c.rows);
        doubleClick(*page, 0);
        ASSERT_EQ(sheet->requested.size(), 1u);
        EXPECT_EQ(sheet->requested[0], Obj(c.target, c.targetNo)->objID());
        // The last row names no object of the model.
        doubleClick(*page, c.rows - 1);
        EXPECT_EQ(sheet->requested.size(), 1u);
        // A reload keeps the rows it has.
        page->RunLoad();
        EXPECT_EQ(page->List().GetItemCount(), c.rows);
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ObjectPagesTest, ACmasShowsItsSystemAndTheCICSPlexesThatUseItAndWritesNeitherBack)
{
    {
        CPgCMAS page;
        Sheet sheet = Open(page, Obj("CMAS", 1));
        EXPECT_EQ(Text(page, CPgCMAS::IDC_SYSTEM_NAME), "SYSC");
        EXPECT_EQ(Text(page, CPgCMAS::IDC_JOB_NAME), "CMASP1J");
        // A reload lists each CICSPlex once, in the grid in place of the list.
        page.RunLoad();
        CCICSPlexGridWnd& grid = page.Grid();
        ASSERT_TRUE(grid.View());
        EXPECT_EQ(page.GetDlgItem(CPgCMAS::IDC_CICSPLEXES), static_cast<QWidget*>(grid.View()));
        EXPECT_TRUE(grid.View()->isVisibleTo(page.GetWidget()));
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetRowLabel(1), "PLEXPROD");
        EXPECT_EQ(grid.GetRowLabel(2), "PLEXTEST");
        EXPECT_EQ(grid.GetCellKind(2, 1), GridCellKind::PictureButton);
        auto* gotoSystem = page.GetDlgItemAs<QPushButton>(CPgCMAS::IDC_GOTO);
        EXPECT_TRUE(gotoSystem->text().isEmpty());
        EXPECT_FALSE(gotoSystem->icon().isNull());
        EXPECT_EQ(gotoSystem->toolTip(), "GOTO");
        ASSERT_TRUE(gotoSystem->isEnabled());
        QTest::mouseClick(gotoSystem, Qt::LeftButton);
        // The second row's Go To, through the page, to the sheet.
        ASSERT_TRUE(grid.onButtonClicked);
        grid.onButtonClicked(2, 1);
        uitest::ProcessEvents();
        EXPECT_EQ(sheet->requested, (std::vector<ObjID>{Obj("MVSS", 3)->objID(), Obj("CIPX", 2)->objID()}));
    }
    // Without a physical parent (its parent's parent is one): no system, and none is written.
    CPgCMAS page;
    Sheet sheet = Open(page, Obj("CMAS", 2));
    EXPECT_EQ(Text(page, CPgCMAS::IDC_SYSTEM_NAME), "");
    EXPECT_FALSE(page.GetDlgItem(CPgCMAS::IDC_GOTO)->isEnabled());
    EXPECT_EQ(page.Grid().GetRowCount(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
    const int64_t before = s_console.store->lastEventNo();
    page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("test CMAS");
    EXPECT_TRUE(sheet->ApplyChanges());
    const auto written = s_console.store->journalSince(before, 10);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].attrId, s_console.store->stringToId("Desc").value_or(-1));
}

// The texts of a combo box, in order.
std::vector<QString> Items(QComboBox* box)
{
    std::vector<QString> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i));
    return items;
}

// A network node page on meta data without the operating-system type.
class SNNTPageWithoutOsType : public CPgSNNT {
protected:
    uint32_t OsTypeBit() const override { return 0; }
};

TEST_F(ObjectPagesTest, ANetworkNodeOffersTheSystemsOfItsComplexOrItsOwnSystemOrNone)
{
    struct Case {
        int node;
        std::vector<QString> items;
        const char* selected;
        bool related = false;  // a data set's dependency link (no holder) ends at the node, listed first
    };
    const Case cases[] = {
        // Under the complex: its systems by their location, the monitoring one chosen.
        {1, {"<Reset>", "Building 4, rack 12", "Building 7, rack 3"}, "Building 7, rack 3"},
        // Directly on a system: that system by its name.
        {2, {"<Reset>", "NODEHOST1"}, "NODEHOST1"},
        // No ancestor may hold a system: nothing to choose.
        {3, {}, ""},
        // Another object's link that does not hold the node makes no parent.
        {1, {"<Reset>", "Building 4, rack 12", "Building 7, rack 3"}, "Building 7, rack 3", true},
        {2, {"<Reset>", "NODEHOST1"}, "NODEHOST1", true},
    };
    QELLOBApp* model = s_console.app->GetModel();
    const int16_t dsn = int16_t(model->metaDatabase().objClass("DSN")->cno),
                  snnt = int16_t(model->metaDatabase().objClass("SNNT")->cno);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.node << (c.related ? " with a dependency" : ""));
        const StoreLink related{"DSDP", StoreObjId{1, dsn}, StoreObjId{c.node, snnt}, 0};
        if (c.related) {
            ASSERT_TRUE(s_console.store->createLink(related));
        }
        struct Unlink {
            const Case& c;
            const StoreLink& link;
            ~Unlink()
            {
                if (c.related) {
                    EXPECT_TRUE(s_console.store->deleteLink(link));
                }
            }
        } unlink{c, related};
        CPgSNNT page;
        Sheet sheet = Open(page, Obj("SNNT", c.node));
        EXPECT_TRUE(page.ChainTypes().count("COMP"));
        QComboBox* box = page.MonitoringOsBox().Combo();
        EXPECT_EQ(Items(box), c.items);
        EXPECT_EQ(box->currentText(), c.selected);
        EXPECT_FALSE(page.IsModified());
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes[0].text;
        if (c.node == 1) {
            EXPECT_EQ(page.DesiredStateBox().Combo()->currentText(), "Running");
            // The tooltip is the attribute's description in the meta data.
            EXPECT_EQ(box->toolTip(), "Monitoring OSID");
            uitest::SaveScreenshot(sheet->GetWidget(), "snnt-page");
        }
    }
}

TEST_F(ObjectPagesTest, ChoosingAMonitoringSystemMarksThePageAndResetStoresZero)
{
    struct Case {
        const char* choice;
        int64_t stored;
    };
    for (const Case& c : {Case{"Building 4, rack 12", 1}, Case{"<Reset>", 0}}) {
        SCOPED_TRACE(c.choice);
        CPgSNNT page;
        Sheet sheet = Open(page, Obj("SNNT", 1));
        QComboBox* box = page.MonitoringOsBox().Combo();
        Choose(box, box->findText(c.choice));
        EXPECT_TRUE(page.IsModified());
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(Stored("SNNT", 1, "MonitoringOSID")->i, c.stored);
        EXPECT_FALSE(page.IsModified());
    }
    // Put back for the other tests.
    CPgSNNT page;
    Sheet sheet = Open(page, Obj("SNNT", 1));
    QComboBox* box = page.MonitoringOsBox().Combo();
    Choose(box, box->findText("Building 7, rack 3"));
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("SNNT", 1, "MonitoringOSID")->i, 2);
}

TEST_F(ObjectPagesTest, ANodePageOnMetaDataWithoutTheOsTypeStaysEmptyAndSaysSo)
{
    SNNTPageWithoutOsType page;
    Sheet sheet = Open(page, Obj("SNNT", 1));
    EXPECT_EQ(page.MonitoringOsBox().Combo()->count(), 0);
    EXPECT_FALSE(page.MonitoringOsBox().Combo()->isEnabled());
    EXPECT_TRUE(page.ChainTypes().empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("ManagedObjectTypes"), QELString::npos);
    // The rest of the page still saves.
    page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("node one");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("SNNT", 1, "Desc")->s, "node one");
    EXPECT_EQ(Stored("SNNT", 1, "MonitoringOSID")->i, 2);
}

// A network node page whose server fails one of its two calls the way a
// server may: a refusal, an exception, an answer that is no table, a
// method the meta data lacks.
class SNNTPageOnAFailingServer : public CPgSNNT {
public:
    enum Fault { ChainRefused, ChainThrows, ChainNotATable, ManagedThrows, ManagedMissing };
    explicit SNNTPageOnAFailingServer(Fault f) : fault(f) {}
    const Fault fault;

protected:
    void InvokeLinkChain(QELTreeObj& root, tagMETHOD_PARAMS*& result, unsigned long& status, QELString& message) override
    {
        if (fault == ChainRefused) {
            status = static_cast<unsigned long>(-1);
            message = "no chain today";
        } else if (fault == ChainThrows) {
            QEL_THROW("Server", "QueryLinkChain", "the server went away");
        } else if (fault == ChainNotATable) {
            QELMethodParamV scalar;
            scalar.append(1, QELVariant("OS"));
            result = scalar.toXmit();
        } else {
            CPgSNNT::InvokeLinkChain(root, result, status, message);
        }
    }
    bool InvokeManagedObjects(QELLOBObj& anchor, tagMETHOD_PARAMS*& result) override
    {
        if (fault == ManagedThrows) QEL_THROW("Server", "GetManagedObjects", "the complex did not answer");
        return fault != ManagedMissing && CPgSNNT::InvokeManagedObjects(anchor, result);
    }
};

TEST_F(ObjectPagesTest, AFailedLinkChainOrSystemsListIsReportedAndThePageStaysUsable)
{
    using F = SNNTPageOnAFailingServer;
    const QELString root = s_console.app->GetModel()->rootObj()->objID().asString();
    const QELString chainCaption = "Error Querying Link Chain";
    struct Case {
        F::Fault fault;
        QELString text, caption;
        std::vector<QString> items;  // the node under the complex offers these
    };
    const Case cases[] = {
        {F::ChainRefused,
         "Please report the following error to your system administrator:\nQueryLinkChain(" + root +
             ") failed\nno chain today",
         chainCaption, {}},
        {F::ChainThrows,
         "Please report the following error to your system administrator:\nQueryLinkChain(" + root +
             ") failed\nthe server went away",
         chainCaption, {}},
        {F::ChainNotATable,
         "Please report the following error to your system administrator:\nUnexpected results from QueryLinkChain(" +
             root + ")",
         chainCaption, {}},
        {F::ManagedThrows, "Error getting list of host operating systems\nthe complex did not answer", "Veltrix", {"<Reset>"}},
        {F::ManagedMissing,
         "Error: the method 'GetManagedObjects' is not defined.  Please contact your System Administrator.", "Veltrix",
         {"<Reset>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        prompts.boxes.clear();
        {
            F page(c.fault);
            Sheet sheet = Open(page, Obj("SNNT", 1));
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, c.text);
            EXPECT_EQ(prompts.boxes[0].caption, c.caption);
            EXPECT_EQ(Items(page.MonitoringOsBox().Combo()), c.items);
            EXPECT_FALSE(page.IsModified());
            // The rest of the page still saves, and the system chosen before stays.
            page.GetDlgItemAs<QLineEdit>(CQELAttributePage::IDC_DESCRIPTION)->setText("node one, again");
            EXPECT_TRUE(sheet->ApplyChanges());
            EXPECT_EQ(Stored("SNNT", 1, "Desc")->s, "node one, again");
            EXPECT_EQ(Stored("SNNT", 1, "MonitoringOSID")->i, 2);
        }
    }
    prompts.boxes.clear();
}

TEST_F(ObjectPagesTest, TheLinkChainTakesOnlyItsOneClause)
{
    QELLOBApp* model = s_console.app->GetModel();
    QELTreeObj* root = model->rootObj();
    ASSERT_NE(root, nullptr);
    const auto param = static_cast<unsigned>(model->methodAndParamNameToID("QueryLinkChain", "WhereClause"));
    struct Case {
        const char* clause;
        bool accepted;
    };
    for (const Case& c : {Case{"WHERE cid = 'OS'", true}, Case{"  where CID='OS' ", true},
                          Case{"WHERE cid = 'OS' OR 1=1", false}, Case{"WHERE cid = 'OS'; DELETE FROM objects", false},
                          Case{"WHERE name = 'OS'", false}, Case{"WHEREcid = 'OS'", false},
                          Case{"WHERE cid = 'MVSSX'", false}, Case{"WHERE cid = ''", false}, Case{"", false}}) {
        SCOPED_TRACE(c.clause);
        tagMETHOD_PARAMS* result = nullptr;
        unsigned long status = 0;
        QELString message;
        const QELVariant clause(c.clause);
        bool ok = true;
        try {
            root->invokeMethod("QueryLinkChain", &result, &status, &message, param, &clause, 0u);
            ok = static_cast<int32_t>(status) >= 0;
        } catch (const QELException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.accepted);
        if (ok) {
            const QELMethodParam rows(result, 0);
            ASSERT_TRUE(rows.isTable());
            std::set<QELString> holders;
            for (uint32_t r = 0; r < rows.entries(); ++r) holders.insert(rows.cell(r, 2).asString());
            EXPECT_EQ(holders, (std::set<QELString>{"COMP"}));
        }
        XCMETHOD_PARAMS::release(result);
    }
}

// A journal that hands out the entries it was given, newest first, and
// counts what it is asked for.
class FakeJournal : public SystemJournal {
public:
    std::vector<SystemJournalRecord> records;  // newest first
    std::vector<std::pair<QELString, size_t>> asked;
    bool readable = true;
    bool ReadNewest(const QELString& source, size_t max, std::vector<SystemJournalRecord>& out) override
    {
        asked.emplace_back(source, max);
        out.clear();
        if (!readable || source == "Security") return false;
        // More than asked for: the page keeps to its own limit as well.
        out = records;
        return true;
    }
};

class EventLogPage : public CPgNTEventViewer {
public:
    FakeJournal journal;
    QELString viewer;
    std::vector<std::pair<QELString, std::vector<QELString>>> started;

protected:
    SystemJournal& Journal() override { return journal; }
    QELString ViewerProgram() const override { return viewer; }
    bool StartProgram(const QELString& program, const std::vector<QELString>& args) override
    {
        started.emplace_back(program, args);
        return true;
    }
};

TEST_F(ObjectPagesTest, TheEventLogPageReadsTheComputerAfterTheLastBar)
{
    struct Case {
        const char* folderId;
        const char* computer;
    };
    const std::string longId = std::string(300, 'A') + "|NODE9";
    for (const Case& c : {Case{"", ""}, Case{"A01", ""}, Case{"A01|B02", "B02"}, Case{"A01|PELMORA|A0100001", "A0100001"},
                          Case{"A01|", ""}, Case{longId.c_str(), "NODE9"}})
        EXPECT_EQ(CPgNTEventViewer::ComputerOf(c.folderId), c.computer) << c.folderId;
    EXPECT_TRUE(CPgNTEventViewer::IsThisComputer(""));
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_TRUE(CPgNTEventViewer::IsThisComputer(QString(host).toUpper().toStdString()));
    EXPECT_FALSE(CPgNTEventViewer::IsThisComputer("A0100001"));
}

TEST_F(ObjectPagesTest, TheEventLogPageListsThe120NewestEntriesOfTheChosenSource)
{
    EventLogPage page;
    for (int i = 0; i < 300; ++i) {
        SystemJournalRecord r;
        r.priority = i % 8;
        r.usec = uint64_t(2000000000 - i) * 1000000;
        r.source = "unit" + std::to_string(i);
        page.journal.records.push_back(r);
    }
    // A site without a "|" in its folder id stands for this computer.
    Sheet sheet = Open(page, Obj("SMSS", 1));
    auto* box = page.GetDlgItemAs<QComboBox>(CPgNTEventViewer::IDC_SOURCE);
    EXPECT_EQ(box->currentText(), "Application");
    ASSERT_EQ(page.journal.asked.size(), 1u);
    EXPECT_EQ(page.journal.asked[0], (std::pair<QELString, size_t>{"Application", 120}));
    ASSERT_EQ(page.Events().GetItemCount(), 120);
    EXPECT_EQ(page.Events().GetItemText(0, 3), "unit0");
    EXPECT_EQ(page.Events().GetItemText(119, 3), "unit119");
    // The Type cell shows the type's picture (in colour), not its number (in black).
    for (int row : {0, 4, 7}) {
        QImage cell(50, 18, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter p(&cell);
        page.Events().PaintCell(p, cell.rect(), row, 0, false, false);
        p.end();
        bool coloured = false;
        for (int y = 0; y < cell.height() && !coloured; ++y)
            for (int x = 0; x < cell.width() && !coloured; ++x) coloured = cell.pixelColor(x, y).saturation() > 120;
        EXPECT_TRUE(coloured) << "row " << row << " shows " << page.Events().GetItemText(row, 0);
    }
    // A source that cannot be read leaves the list empty and usable.
    Choose(box, box->findText("Security"));
    EXPECT_EQ(page.journal.asked.back().first, "Security");
    EXPECT_EQ(page.Events().GetItemCount(), 0);
    Choose(box, box->findText("System"));
    EXPECT_EQ(page.journal.asked.back().first, "System");
    EXPECT_EQ(page.Events().GetItemCount(), 120);
    EXPECT_TRUE(prompts.boxes.empty());
}

// An event's text is cut at the list's edge: under the pointer its row
// shows the whole of it, whichever column the pointer is over.
TEST_F(ObjectPagesTest, AnEventRowsTooltipIsItsWholeText)
{
    EventLogPage page;
    const std::string longText = "Disk quota of /srv/payroll exceeded by user batch07; " + std::string(400, 'x') + " end";
    for (const char* message : {longText.c_str(), ""}) {
        SystemJournalRecord r;
        r.priority = 3;
        r.usec = uint64_t(2000000000) * 1000000;
        r.source = "quota";
        r.message = message;
        page.journal.records.push_back(r);
    }
    Sheet sheet = Open(page, Obj("SMSS", 1));
    sheet->GetWidget()->show();
    uitest::ProcessEvents();
    QTableView* view = page.Events().GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(page.Events().GetItemCount(), 2);
    auto tipAt = [&](int row, int column) {
        QToolTip::hideText();
        uitest::ProcessEvents();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        const QPoint at = cell.center();
        QHelpEvent request(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
        return QToolTip::text().toStdString();
    };
    EXPECT_LT(view->columnWidth(5), view->fontMetrics().horizontalAdvance(QString::fromStdString(longText)))
        << "the text is wider than its column";
    EXPECT_EQ(tipAt(1, 5), "") << "an event without text has no tooltip";
    for (int column : {5, 3}) EXPECT_EQ(tipAt(0, column), longText) << column;
    QToolTip::hideText();
}

TEST_F(ObjectPagesTest, AnotherComputersJournalIsNotReadAndItsViewerNotStarted)
{
    struct Case {
        const char* cid;
        int no;
        const char* viewer;
        bool local;
    };
    for (const Case& c : {Case{"SMSM", 1, "/opt/viewer", false}, Case{"SMSS", 1, "/opt/viewer", true},
                          Case{"SMSS", 1, "", true}}) {
        SCOPED_TRACE(std::string(c.cid) + std::to_string(c.no) + c.viewer);
        EventLogPage page;
        page.viewer = c.viewer;
        page.journal.records.resize(3);
        Sheet sheet = Open(page, Obj(c.cid, c.no));
        EXPECT_EQ(page.journal.asked.size(), c.local ? 1u : 0u);
        EXPECT_EQ(page.Events().GetItemCount(), c.local ? 3 : 0);
        auto* viewer = page.GetDlgItemAs<QPushButton>(CPgNTEventViewer::IDC_VIEWER);
        const bool enabled = c.local && *c.viewer;
        EXPECT_EQ(viewer->isEnabled(), enabled);
        QTest::mouseClick(viewer, Qt::LeftButton);
        page.StartViewer();
        // The fixed program by its path, with no arguments from the model.
        EXPECT_EQ(page.started.size(), enabled ? 2u : 0u);
        for (const auto& [program, args] : page.started) {
            EXPECT_EQ(program, c.viewer);
            EXPECT_TRUE(args.empty());
        }
    }
}

// The page on a Windows host against journal files of a folder the machine's
// settings name: the demo's sample events, written by systemd's own tool.
TEST_F(ObjectPagesTest, TheEventLogPageListsTheJournalFolderTheSettingsName)
{
    apptest::TempDir folder;
    ASSERT_TRUE(apptest::UseDemoEventJournal(folder.path()));
    struct Case {
        const char* source;
        std::vector<const char*> events;  // the "Event" column, newest first
    };
    const Case cases[] = {
        {"Application",
         {"Event intake started for SYSA and SYSB.", "Job PAYROLL-NIGHTLY completed with exceptions: 2 files were skipped.",
          "Login failed for user 'sa'. Reason: password did not match."}},
        {"System",
         {"The driver detected a controller error on \\Device\\Harddisk1\\DR1.",
          "The Print Spooler service entered the running state.", "The Event log service was started."}},
        {"Security",
         {"An account failed to log on: OPS\\guest (unknown user name or bad password).",
          "An account was successfully logged on: OPS\\operator."}},
    };
    {
        CPgNTEventViewer page;
        Sheet sheet = Open(page, Obj("WNTH", 3));
        auto* box = page.GetDlgItemAs<QComboBox>(CPgNTEventViewer::IDC_SOURCE);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.source);
            Choose(box, box->findText(c.source));
            ASSERT_EQ(page.Events().GetItemCount(), static_cast<int>(c.events.size()));
            for (size_t row = 0; row < c.events.size(); ++row)
                EXPECT_EQ(page.Events().GetItemText(static_cast<int>(row), 5), c.events[row]);
        }
        // An entry's detail: its type (an error), source, category, user and computer.
        Choose(box, box->findText("Application"));
        const std::pair<int, const char*> cells[] = {{0, "1"}, {3, "PAYDB"}, {4, "1"}, {6, "N/A"}, {7, "OPS-CONSOLE-01"}};
        for (auto [column, text] : cells) EXPECT_EQ(page.Events().GetItemText(2, column), text) << column;
    }
    // A folder without journal files lists nothing, and says nothing.
    QELRegKey key(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1);
    key.SetValue("JournalDirectory", QELString(folder / "none"));
    {
        CPgNTEventViewer page;
        Sheet sheet = Open(page, Obj("WNTH", 3));
        EXPECT_EQ(page.Events().GetItemCount(), 0);
    }
    key.DeleteValue("JournalDirectory");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ObjectPagesTest, JournalEntriesBecomeRowsAndSourcesBecomeMatches)
{
    struct Zone {
        std::string before;
        bool had;
        Zone() : had(std::getenv("TZ") != nullptr)
        {
            if (had) before = std::getenv("TZ");
            setenv("TZ", "UTC", 1);
            tzset();
        }
        ~Zone()
        {
            if (had)
                setenv("TZ", before.c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } utc;
    SystemJournalRecord r;
    r.priority = 3;
    r.facility = 4;
    r.usec = 1773493509ull * 1000000 + 250;  // 2026-03-14 13:05:09 UTC
    r.source = "sshd";
    r.message = "Failed password";
    r.computer = "ops1";
    EXPECT_EQ(CPgNTEventViewer::RowTexts(r), (std::vector<QELString>{"1", "03/14/26", "01:05:09 PM", "sshd", "4",
                                                                     "Failed password", "N/A", "ops1"}));
    // Each priority shows the picture of the event type it stands for.
    const std::pair<int, UINT> pictures[] = {
        {0, CNTEventViewerCtrl::IDB_EVENT_ERROR},       {3, CNTEventViewerCtrl::IDB_EVENT_ERROR},
        {4, CNTEventViewerCtrl::IDB_EVENT_WARNING},     {5, CNTEventViewerCtrl::IDB_EVENT_INFORMATION},
        {6, CNTEventViewerCtrl::IDB_EVENT_INFORMATION}, {7, CNTEventViewerCtrl::IDB_EVENT_INFORMATION},
        {8, 0},                                         {-1, 0}};
    for (auto [priority, picture] : pictures) {
        r.priority = priority;
        EXPECT_EQ(CNTEventViewerCtrl::EventTypeBitmap(std::atol(CPgNTEventViewer::RowTexts(r)[0].c_str())), picture)
            << priority;
    }
    // An entry without priority and facility shows neither.
    const std::vector<QELString> bare = CPgNTEventViewer::RowTexts(SystemJournalRecord{});
    EXPECT_EQ(bare[0], "");
    EXPECT_EQ(bare[4], "");

    using Groups = std::vector<std::vector<std::string>>;
    EXPECT_EQ(SystemJournal::Matches("Application"), (Groups{{"SYSLOG_FACILITY=1"}, {"_TRANSPORT=stdout"}}));
    EXPECT_EQ(SystemJournal::Matches(""), SystemJournal::Matches("Application"));
    EXPECT_EQ(SystemJournal::Matches("System"),
              (Groups{{"SYSLOG_FACILITY=0", "SYSLOG_FACILITY=3"}, {"_TRANSPORT=kernel"}}));
    EXPECT_EQ(SystemJournal::Matches("Security"),
              (Groups{{"SYSLOG_FACILITY=4", "SYSLOG_FACILITY=10"}, {"_TRANSPORT=audit"}}));
    EXPECT_TRUE(SystemJournal::Matches("Setup").empty());
    // The newest entries of a source, newest first, within the limit (the
    // demo's journal holds three of the system); an unknown source reads
    // nothing.
    apptest::TempDir folder;
    ASSERT_TRUE(apptest::UseDemoEventJournal(folder.path()));
    QELRegKey(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1).DeleteValue("JournalDirectory");
    SystemJournal journal(folder.path());
    std::vector<SystemJournalRecord> out(9);
    ASSERT_TRUE(journal.ReadNewest("System", 2, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GT(out[0].usec, out[1].usec);
    ASSERT_TRUE(journal.ReadNewest("System", 5, out));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_FALSE(journal.ReadNewest("Setup", 5, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(ObjectPagesTest, AControlThatCannotBeMadeIsNamedWithTheReasonAndLeavesThePageEmpty)
{
    struct Case {
        const char* classId;
        const char* text;
    };
    for (const Case& c :
         {Case{"Nobody.NoControl",
               "Could not create control with id \"Nobody.NoControl\"\nControl not registered. Error=0x800401f3"},
          Case{"{bad", "Could not create control with id \"{bad\"\nControl not registered. Error=0x800401f3"},
          // A class id of the right form that no allowed control answers.
          Case{"{12345678-1234-1234-1234-1234567890AB}",
               "Could not create control with id \"{12345678-1234-1234-1234-1234567890AB}\""}}) {
        SCOPED_TRACE(c.classId);
        prompts.boxes.clear();
        CPgActiveXControl page("other.dll", c.classId);
        Sheet sheet = Open(page, Obj("MVSS", 1));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.text);
        EXPECT_EQ(prompts.boxes[0].caption, "ActiveX Control Creation Error");
        EXPECT_EQ(page.Control().GetWidget(), nullptr);
        EXPECT_EQ(page.GetTabTitle(), "");
        EXPECT_TRUE(sheet->ApplyChanges());
    }
}

TEST_F(ObjectPagesTest, TheTicketControlIsHandedTheTextOfTheSheetsObjectAndAppliesNothing)
{
    {
        CPgTickets page;
        Sheet sheet = Open(page, Obj("MVSS", 1));
        auto* ticket = dynamic_cast<TicketControl*>(page.Control().GetWidget());
        ASSERT_NE(ticket, nullptr);
        // The class name is the stem of its table names. The line names
        // the object as an operator knows it, not by the handed codes.
        EXPECT_EQ(ticket->HandedText(), "MVSS,1,mvss,SYSA");
        EXPECT_EQ(ticket->text(), "Trouble tickets of SYSA: none recorded.");
        EXPECT_TRUE(ticket->isReadOnly());
        EXPECT_FALSE(page.IsModified());
        EXPECT_TRUE(sheet->ApplyChanges());
        EXPECT_TRUE(prompts.boxes.empty());
    }
    // A sheet for an object not made yet: the control, without a text.
    CPgTickets page;
    Sheet sheet(new PageSheet(RPQELLOBObj()));
    sheet->AddPage(&page);
    ASSERT_TRUE(sheet->Create(nullptr));
    uitest::ProcessEvents();
    auto* ticket = dynamic_cast<TicketControl*>(page.Control().GetWidget());
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->text(), "");
    EXPECT_TRUE(prompts.boxes.empty());
    // A name with commas of its own; a text of another form as it stands.
    EXPECT_EQ(TicketControl::ShownText("LOB,32,lob,Pay, Bill"), "Trouble tickets of Pay, Bill: none recorded.");
    EXPECT_EQ(TicketControl::ShownText("LOB,32,lob,"), "LOB,32,lob,");
    EXPECT_EQ(TicketControl::ShownText("no commas"), "no commas");
}

// The rule dialog as the page sees it: a window that tells the page when it closes.
class FakeRuleDialog : public CWnd {
public:
    FakeRuleDialog(CWnd& page, QELLOBObj* rule) : m_page(page.GetSafeHwnd()), rule(rule ? rule->name() : "")
    {
        Attach(new QWidget, true);
    }
    void OnDestroy() override
    {
        ++destroyed;
        ::PostMessage(m_page, WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED, 0, 0);
        CWnd::OnDestroy();
    }
    HWND m_page;
    QELString rule;
    static inline int destroyed = 0;
};

struct RuleDialogs {
    std::vector<std::unique_ptr<FakeRuleDialog>> opened;
    RuleDialogs()
    {
        CPgCICSPlexAggregationRules::SetRuleDialogOpener([this](CWnd& page, QELLOBObj&, QELLOBObj* rule) -> CWnd* {
            opened.push_back(std::make_unique<FakeRuleDialog>(page, rule));
            return opened.back().get();
        });
    }
    ~RuleDialogs() { CPgCICSPlexAggregationRules::SetRuleDialogOpener(nullptr); }
};

std::vector<QString> RuleNames(CPgCICSPlexAggregationRules& page)
{
    std::vector<QString> names;
    for (int r = 0; r < page.Rules().GetItemCount(); ++r)
        names.push_back(QString::fromStdString(page.Rules().DisplayText(r, 4)));
    return names;
}

TEST_F(ObjectPagesTest, TheRulesPageListsTheRulesOfItsCICSPlexWithTheirLastRunAndFolderSetting)
{
    struct Case {
        int plex;
        std::vector<QString> rules;
        bool never;
        bool autoDelete;
    };
    for (const Case& c : {Case{1, {"PAYRULE", "TESTREGIONS"}, false, true}, Case{2, {"ALLTEST"}, true, false}}) {
        SCOPED_TRACE(c.plex);
        CPgCICSPlexAggregationRules page;
        Sheet sheet = Open(page, Obj("CIPX", c.plex));
        EXPECT_EQ(RuleNames(page), c.rules);
        EXPECT_EQ(Text(page, CPgCICSPlexAggregationRules::IDC_LAST_UPDATED) == "Never", c.never);
        EXPECT_EQ(page.IsDlgButtonChecked(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE) != 0, c.autoDelete);
        EXPECT_FALSE(page.IsModified());
        EXPECT_TRUE(prompts.boxes.empty());
        if (c.plex == 1) {
            // The regions whose names match each rule's pattern.
            EXPECT_EQ(page.Rules().DisplayText(0, 3), "4");
            EXPECT_EQ(page.Rules().DisplayText(1, 3), "0");
            uitest::SaveScreenshot(sheet->GetWidget(), "cicsplex-rules-page");
        }
    }
}

// A rule's "Enabled" and "Exclusive" are a ticked or an empty box and no
// text; the values stay in the list for its sorting.
TEST_F(ObjectPagesTest, TheRulesFlagsAreBoxesWithoutText)
{
    CPgCICSPlexAggregationRules page;
    Sheet sheet = Open(page, Obj("CIPX", 1));
    ASSERT_EQ(RuleNames(page), (std::vector<QString>{"PAYRULE", "TESTREGIONS"}));
    CCICSPlexAggregationRulesListCtrl& list = page.Rules();
    const QSize cell(50, list.MeasureItem());
    for (unsigned column : {CCICSPlexAggregationRulesListCtrl::kEnabledColumn,
                            CCICSPlexAggregationRulesListCtrl::kExclusiveColumn})
        for (int row : {0, 1})
            for (bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << row << " selected " << selected);
                const QELString value = list.DisplayText(row, int(column));
                ASSERT_TRUE(value == "0" || value == "1") << value;
                list.SetItemState(row, selected ? unsigned(LVIS_SELECTED) : 0u, LVIS_SELECTED);
                const QImage painted = celltest::Painted(list, row, int(column), cell, selected);
                EXPECT_EQ(painted, celltest::MarkOnly(painted, QPoint(0, 0), value == "1", selected));
            }
    EXPECT_NE(list.DisplayText(0, 0), list.DisplayText(1, 0)) << "the sample has an enabled and a disabled rule";
}

TEST_F(ObjectPagesTest, TheFolderSettingMarksThePageOnlyWhileItDiffersAndIsWrittenAsIs)
{
    CPgCICSPlexAggregationRules page;
    Sheet sheet = Open(page, Obj("CIPX", 2));
    auto* box = page.GetDlgItemAs<QAbstractButton>(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE);
    box->click();
    EXPECT_TRUE(page.IsModified());
    box->click();
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(page.ModFlags(), 0u);
    box->click();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i, 1);
    box->click();
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i, 0);
}

// The rules list read again (Refresh, a rule dialog closing) keeps an
// unsaved click of the folder setting, and Apply then writes it.
TEST_F(ObjectPagesTest, TheFolderSettingClickedSurvivesTheRulesBeingReadAgain)
{
    CPgCICSPlexAggregationRules page;
    Sheet sheet = Open(page, Obj("CIPX", 2));
    const bool stored = Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i != 0;
    page.GetDlgItemAs<QAbstractButton>(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE)->click();
    const std::function<void()> rereads[] = {
        [&] { page.GetDlgItemAs<QAbstractButton>(CPgCICSPlexAggregationRules::ID_RULE_REFRESH)->click(); },
        [&] { page.SendMessage(RegisterWindowMessage("WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED"), 0, 0); },
    };
    for (const auto& reread : rereads) {
        reread();
        uitest::ProcessEvents();
        EXPECT_EQ(page.IsDlgButtonChecked(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE) != 0, !stored);
        EXPECT_TRUE(page.IsModified());
    }
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i != 0, !stored);
    EXPECT_FALSE(page.IsModified());
    page.GetDlgItemAs<QAbstractButton>(CPgCICSPlexAggregationRules::IDC_AUTO_DELETE)->click();
    EXPECT_TRUE(sheet->ApplyChanges());
}

// Another console changes the folder setting while the sheet is open: the
// page only looked at writes nothing back on OK, and a Refresh shows the
// value as it now stands without offering Apply.
TEST_F(ObjectPagesTest, TheFolderSettingAnotherConsoleChangedIsNeitherWrittenBackNorOfferedAsAChange)
{
    using P = CPgCICSPlexAggregationRules;
    CPgCICSPlexAggregationRules page;
    const RPQELLOBObj plex = Obj("CIPX", 2);
    const ObjClassRow* cls = s_console.app->GetModel()->metaDatabase().objClass("CIPX");
    const int32_t attr = s_console.store->stringToId("AutoDeleteEmptyFolders").value_or(0);
    auto changeElsewhere = [&](bool on) {
        ASSERT_TRUE(s_console.store->setObjAttr(StoreObjId{2, int16_t(cls->cno)}, {attr, StoreValue::ofLong(on)}));
        ASSERT_TRUE(uitest::ProcessUntil(
            [&] {
                QELLOBAppLock lock;
                const QELVField* f = plex->findAttribute(uint32_t(attr));
                return f && !f->isNull() && (f->asLong() != 0) == on;
            },
            15000))
            << "the console hears of the change";
    };
    // A value the store does not hold yet: its notice comes after those of
    // earlier writes, so once the model holds it, no older notice is still
    // on its way to change it under the sheet.
    const bool loaded = Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i == 0;
    changeElsewhere(loaded);
    Sheet sheet = Open(page, plex);
    ASSERT_EQ(page.IsDlgButtonChecked(P::IDC_AUTO_DELETE) != 0, loaded);
    changeElsewhere(!loaded);
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i != 0, !loaded) << "the other console's value stays";

    changeElsewhere(loaded);
    page.GetDlgItemAs<QAbstractButton>(P::ID_RULE_REFRESH)->click();
    uitest::ProcessEvents();
    EXPECT_EQ(page.IsDlgButtonChecked(P::IDC_AUTO_DELETE) != 0, loaded);
    EXPECT_FALSE(page.IsModified()) << "nothing to apply";
    changeElsewhere(!loaded);
    page.GetDlgItemAs<QAbstractButton>(P::ID_RULE_REFRESH)->click();
    uitest::ProcessEvents();
    EXPECT_EQ(page.IsDlgButtonChecked(P::IDC_AUTO_DELETE) != 0, !loaded);
    EXPECT_FALSE(page.IsModified());
    // A click against the value shown is a change, and is written.
    page.GetDlgItemAs<QAbstractButton>(P::IDC_AUTO_DELETE)->click();
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("CIPX", 2, "AutoDeleteEmptyFolders")->i != 0, loaded);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ObjectPagesTest, TheRulesCommandsKeepToTheRightsOnTheConsoleAndOnTheServer)
{
    struct Relogin {
        ~Relogin() { SignIn("admin", "admin-pw"); }
    } relogin;
    RuleDialogs dialogs;
    struct Case {
        const char* user;
        const char* password;
        bool modify;  // new, delete and reapply
    };
    for (const Case& c : {Case{"operator", "operator-pw", false}, Case{"admin", "admin-pw", true}}) {
        SCOPED_TRACE(c.user);
        SignIn(c.user, c.password);
        dialogs.opened.clear();
        CPgCICSPlexAggregationRules page;
        Sheet sheet = Open(page, Obj("CIPX", 1));
        page.Rules().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        prompts.boxes.clear();
        prompts.beeps.clear();
        // Edit needs only the right to view.
        page.EditRule();
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(dialogs.opened[0]->rule, "PAYRULE");
        // One dialog per page: New brings it up again (or is refused).
        page.NewRule();
        EXPECT_EQ(dialogs.opened.size(), 1u);
        const StoreValue before = *Stored("CIPX", 1, "LastAggrRuleUpdate");
        page.ReapplyRules();
        EXPECT_EQ(Stored("CIPX", 1, "LastAggrRuleUpdate")->s != before.s, c.modify);
        prompts.answers = {IDNO};
        page.DeleteRule();
        EXPECT_EQ(RuleNames(page).size(), 2u);
        const size_t refusals = c.modify ? 0u : 3u;
        ASSERT_EQ(prompts.boxes.size(), refusals + (c.modify ? 1u : 0u));
        for (size_t i = 0; i < refusals; ++i)
            EXPECT_EQ(prompts.boxes[i].text, "Insufficient Privilege to perform operation.");
        EXPECT_EQ(prompts.beeps.size(), refusals);
        if (c.modify) {
            EXPECT_EQ(prompts.boxes[0].text, "Are you sure that you want to delete object CICSPlex Aggregation Rule: PAYRULE?");
            EXPECT_EQ(prompts.boxes[0].caption, "Delete Object: CICSPlex Aggregation Rule PAYRULE");
        }
    }
    // The server refuses the reapply to a user without the right, whatever the console does.
    SignIn("operator", "operator-pw");
    RPQELLOBObj plex = Obj("CIPX", 1);
    const MethodRow* run = s_console.app->GetModel()->metaDatabase().method("RunCICSPlexAggrRules");
    ASSERT_NE(run, nullptr);
    QELMethodParamV in;
    tagMETHOD_PARAMS* sent = in.toXmit();
    tagMETHOD_PARAMS* result = nullptr;
    EXPECT_THROW(plex->invokeMethod(static_cast<uint32_t>(run->id), sent, &result), QELException);
    XCMETHOD_PARAMS::release(sent);
    XCMETHOD_PARAMS::release(result);
}

TEST_F(ObjectPagesTest, ADeletedRuleLeavesTheListAndAnOpenRuleDialogClosesWithItsPage)
{
    RuleDialogs dialogs;
    FakeRuleDialog::destroyed = 0;
    {
        CPgCICSPlexAggregationRules page;
        Sheet sheet = Open(page, Obj("CIPX", 2));
        page.Rules().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        prompts.answers = {IDYES};
        page.DeleteRule();
        EXPECT_TRUE(RuleNames(page).empty());
        EXPECT_FALSE(Obj("CIAR", 3));
        page.NewRule();
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(page.RuleDialog(), dialogs.opened[0].get());
        // A dialog that closes by itself is forgotten and the list reloaded.
        dialogs.opened[0]->DestroyWindow();
        uitest::ProcessEvents();
        EXPECT_EQ(page.RuleDialog(), nullptr);
        page.NewRule();
        ASSERT_EQ(dialogs.opened.size(), 2u);
        EXPECT_EQ(FakeRuleDialog::destroyed, 1);
    }
    // The page went first: the open dialog went with it, and its notice found no page.
    uitest::ProcessEvents();
    EXPECT_EQ(FakeRuleDialog::destroyed, 2);
}

TEST_F(ObjectPagesTest, EditOpensTheRuleDialogOnTheSelectedRuleAndTheDialogGoesWithThePage)
{
    {
        CPgCICSPlexAggregationRules page;
        Sheet sheet = Open(page, Obj("CIPX", 1));
        page.Rules().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        page.EditRule();
        auto* dialog = dynamic_cast<CCreateCICSPlexAggrRuleDlg*>(page.RuleDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsEditMode());
        EXPECT_EQ(dialog->m_strName, "TESTREGIONS");
        // Cancel closes it: the page forgets it and reloads.
        dialog->OnCancel();
        uitest::ProcessEvents();
        EXPECT_EQ(page.RuleDialog(), nullptr);
        page.NewRule();
        dialog = dynamic_cast<CCreateCICSPlexAggrRuleDlg*>(page.RuleDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->IsEditMode());
    }
    // The sheet went with the dialog open: the dialog went first.
    uitest::ProcessEvents();
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ObjectPagesTest, ReapplyWithoutACICSPlexRunsNothingAndSaysSo)
{
    CPgCICSPlexAggregationRules page;
    Sheet sheet(new PageSheet(RPQELLOBObj()));
    sheet->AddPage(&page);
    ASSERT_TRUE(sheet->Create(nullptr));
    uitest::ProcessEvents();
    const StoreValue before = *Stored("CIPX", 1, "LastAggrRuleUpdate");
    page.ReapplyRules();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "The CICSPlex is not created yet: there are no rules to apply.");
    EXPECT_EQ(Stored("CIPX", 1, "LastAggrRuleUpdate")->s, before.s);
}

}  // namespace
