// The MVS address spaces view and its reclassify dialog against the
// stand-in request server in this process: the patterns and what the server
// lists for them, the workspace stream within its bounds, and
// reclassification of the chosen address spaces (the classes and hosts
// offered, a failure answered No, no host system).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <optional>
#include <set>

#include "CMVSAddressSpacesReclassifyDlg.h"
#include "CMVSAddressSpacesView.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "CommandState.h"
#include "CQELMDIChildWnd.h"
#include "CQELMultiDocTemplate.h"
#include "IStorage.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StringTable.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::Held;
using Parameters = std::vector<std::pair<QELString, QELString>>;

// Ids of the test's own template; their texts must be in the string table before the template is
// built with them.
constexpr UINT IDR_TEST_SPACES = 9970;
constexpr UINT IDS_TEST_SPACES_TITLE = 9971;

// The view, with a way to hand the dialog a host system of the test's own.
class CTestAddressSpacesView : public CMVSAddressSpacesView {
    DECLARE_DYNCREATE(CTestAddressSpacesView)
public:
    // Unset leaves the host taken from the row. A value that is set but holds an empty ObjID is a
    // different case: it gives the dialog no host at all.
    std::optional<ObjID> host;  // given to the dialog in place of the row's own
    int drags = 0;

protected:
    // Counts the request and reports that nothing was dropped, so that no real drag loop can hold
    // up the test.
    DROPEFFECT RunDrag(COleDataSource&) override
    {
        ++drags;
        return DROPEFFECT_NONE;
    }
    INT_PTR RunReclassifyDialog(CMVSAddressSpacesReclassifyDlg& dlg) override
    {
        // The host must be in place before the base class runs the dialog, which fills its list of
        // hosts from it.
        if (host) dlg.SetHostSystem(*host);
        return CMVSAddressSpacesView::RunReclassifyDialog(dlg);
    }
};
// The template creates its view from the runtime class, so this subclass needs its own dynamic
// creation for its overrides to be used.
IMPLEMENT_DYNCREATE(CTestAddressSpacesView, CMVSAddressSpacesView)

class AddressSpacesViewTest : public ::testing::Test {
protected:
    // The console and the template are set up once for the whole suite, so a change to the store
    // is still there for the tests that follow. Expected row counts are therefore taken from the
    // store and not written as numbers.
    static void SetUpTestSuite()
    {
        // The text is a list of seven parts divided by line breaks, in the order of MFC's document
        // strings; empty parts keep their place.
        StringTable::Add(IDR_TEST_SPACES, "\nTestSpaces\nTestSpaces\n\n\nQELTestSpaces.Document\nTest Spaces Document");
        StringTable::Add(IDS_TEST_SPACES_TITLE, "Spaces of %s: %s");
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
        s_template = new CQELMultiDocTemplate(IDS_TEST_SPACES_TITLE, IDR_TEST_SPACES, RUNTIME_CLASS(CQELDocument),
                                              RUNTIME_CLASS(CQELMDIChildWnd), {RUNTIME_CLASS(CTestAddressSpacesView)});
        s_console.app->AddDocTemplate(s_template);
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        // Removes what an earlier view may have saved under this key, so that it cannot shape the
        // views of this test.
        QELRegKey(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1).DeleteKey("FileViews");
    }
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    // The object is handed to the application first, and the document opened without a file then
    // gets its system from there, so the two calls cannot be swapped. Returns null when no
    // document or view was made, or when the view is not of the test's class.
    static CTestAddressSpacesView* Open(const char* system)
    {
        s_console.app->OpenViewOfObject(-1, s_console.Obj("MVSS", system));
        CDocument* doc = s_template->OpenDocumentFile(nullptr);
        if (!doc || doc->GetViews().empty()) return nullptr;
        auto* view = dynamic_cast<CTestAddressSpacesView*>(doc->GetViews()[0]);
        if (view) view->GetParentFrame()->MoveWindow(10, 10, 1000, 560);
        return view;
    }
    // The address spaces of a system in the store that pass the test.
    static size_t Spaces(const char* system, const std::function<bool(const StoreObject&)>& keep)
    {
        // Counts directly in the store, without the view or its request, which makes it an
        // independent figure to hold the list against. The system must exist, as the result of the
        // lookup is dereferenced.
        size_t n = 0;
        for (const auto& o :
             s_console.store->findDescendents(s_console.store->findObjByName("MVSS", system)->id, {"ASID"}, ""))
            n += keep(o);
        return n;
    }
    // Acts as a click on the refresh button. SendMessage returns after the handler has run, so the
    // rows can be read right away.
    static void Refresh(CWnd* view) { view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0); }
    // Replaces the selection and returns the ids in the order of the given rows. Callers keep ids
    // because row numbers no longer fit once the list has run again. At least one row is required:
    // the first one also gets the focus.
    static std::vector<ObjID> Select(CQELMethodListCtrl* list, std::initializer_list<int> rows)
    {
        std::vector<ObjID> ids;
        for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int r : rows) {
            list->SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
            ids.push_back(list->FindObjID(r));
        }
        list->SetItemState(*rows.begin(), LVIS_FOCUSED, LVIS_FOCUSED);
        return ids;
    }
    // Converts the client's id into the narrower types of the store's id. An empty result means
    // the object is gone, which the tests use as their proof.
    static std::optional<StoreObject> Stored(const ObjID& id)
    {
        return s_console.store->findObj(
            StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())});
    }
    static std::vector<QString> Items(QComboBox* box)
    {
        std::vector<QString> items;
        for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i));
        return items;
    }

    // Made anew for each test, unlike the static console, so recorded boxes and waiting answers do
    // not carry over.
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
    static CQELMultiDocTemplate* s_template;
};
viewtest::InProcessConsole AddressSpacesViewTest::s_console;
CQELMultiDocTemplate* AddressSpacesViewTest::s_template = nullptr;

TEST_F(AddressSpacesViewTest, EachPatternIsSentAsALikeConditionAndTheServerListsWhatItSays)
{
    auto* view = Open("SYSA");
    ASSERT_NE(view, nullptr);
    // Empty patterns add no parameter, so the first run asks for all address spaces of the system.
    EXPECT_EQ(view->BuildParameters(), Parameters{});
    EXPECT_EQ(view->GetRowCount(), Spaces("SYSA", [](const StoreObject&) { return true; }));
    // A filled pattern becomes one LIKE condition, in the order name, type, SMFID, state, and an
    // empty one is left out. In the last case the quote in O'X% is doubled to 'O''X%', so that it
    // does not end the literal; no row is expected, and no error either.
    struct Case {
        const char* name;
        const char* type;
        const char* smfid;
        const char* state;
        Parameters sent;
        std::function<bool(const StoreObject&)> keep;
    } cases[] = {
        {"DB2%", "", "", "", {{"NamePattern", "LIKE 'DB2%'"}},
         [](const StoreObject& o) { return o.name.starts_with("DB2"); }},
        {"", "STC", "SYS_", "Active", {{"ResourceTypePattern", "LIKE 'STC'"}, {"SMFIDPattern", "LIKE 'SYS_'"},
                                       {"StatePattern", "LIKE 'Active'"}},
         [](const StoreObject& o) {
             const auto type = s_console.store->objAttr(o.id, s_console.store->stringToId("ResourceType").value_or(-1));
             // The store holds the state as a key and not as the word "Active" that is typed into
             // the pattern, so the key is compared here. A name the store does not know becomes
             // -1, which leaves the attribute unfound.
             const auto state = s_console.store->objAttr(o.id, s_console.store->stringToId("CurrentState").value_or(-1));
             return type && type->s == "STC" && state && state->s == "ASID/STCR-1/STTP-5/T/State";
         }},
        {"O'X%", "", "", "", {{"NamePattern", "LIKE 'O''X%'"}}, [](const StoreObject&) { return false; }},
    };
    for (const Case& c : cases) {
        // All four fields are written for each case, the empty ones too, or a pattern of the case
        // before would still apply.
        view->SetDlgItemText(IDC_AS_NAME_PATTERN, c.name);
        view->SetDlgItemText(IDC_AS_RESOURCE_TYPE_PATTERN, c.type);
        view->SetDlgItemText(IDC_AS_SMFID_PATTERN, c.smfid);
        view->SetDlgItemText(IDC_AS_STATE_PATTERN, c.state);
        Refresh(view);
        EXPECT_EQ(view->BuildParameters(), c.sent) << c.name;
        EXPECT_EQ(view->GetRowCount(), Spaces("SYSA", c.keep)) << c.name;
        EXPECT_EQ(view->GetDlgItemText(IDC_FILE_ITEM_COUNT), std::to_string(view->GetRowCount()));
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(AddressSpacesViewTest, PatternsInTheWorkspaceAreBoundedAndRestoringKeepsWhatItCannotRead)
{
    auto* view = Open("SYSB");
    ASSERT_NE(view, nullptr);
    // Longer than a pattern may be, to show where storing and restoring cut it.
    const std::string longName(2000, 'N');
    view->SetDlgItemText(IDC_AS_NAME_PATTERN, longName.c_str());
    view->SetDlgItemText(IDC_AS_STATE_PATTERN, "Act%");
    viewtest::Workspace ws;
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));
    // Overwrites the members, so that the values checked below can only have come from the
    // storage.
    view->m_strNamePattern = "x";
    view->m_strStatePattern = "y";
    ASSERT_TRUE(view->RestoreWorkspace(storage.get()));
    // One character less than kMaxPattern survives. The state pattern, restored after it, is still
    // whole, so the cut does not shift what follows in the stream.
    EXPECT_EQ(view->m_strNamePattern, longName.substr(0, CMVSAddressSpacesView::kMaxPattern - 1));
    EXPECT_EQ(view->m_strStatePattern, "Act%");

    // A text longer than a pattern can be, written by another program: it and what follows stay.
    Held<IStorage> damaged(subStorage(ws.root(), "002", 1));
    {
        // The inner block releases the stream before the view opens it for reading.
        Held<IStream> s(subStream(damaged.get(), "CMVSAddressSpacesView", 1));
        // The length 2 counts "A" and its zero. The bytes 10 27 00 00, lowest first, are 0x2710,
        // which is 10000, and that many bytes do follow, so the text is turned down for its size
        // and not because the stream ends early.
        std::vector<uint8_t> bytes = {2, 0, 0, 0, 'A', 0, 0x10, 0x27, 0, 0};  // "A", then a length of 10000
        bytes.resize(bytes.size() + 10000, 'Z');
        s->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
        s->Commit(STGC_DEFAULT);
    }
    view->m_strResourceTypePattern = "keep";
    // Restoring still reports success: the pattern read before the oversized one is taken, and the
    // later ones keep their present values.
    ASSERT_TRUE(view->RestoreWorkspace(damaged.get()));
    EXPECT_EQ(view->m_strNamePattern, "A");
    EXPECT_EQ(view->m_strResourceTypePattern, "keep");
    EXPECT_EQ(view->m_strStatePattern, "Act%");
}

TEST_F(AddressSpacesViewTest, ARowPulledAwayStartsNoDrag)
{
    auto* view = Open("SYSA");
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_GT(list->GetItemCount(), 0);
    Select(list, {0});
    QTableView* table = list->GetView();
    QWidget* rows = table->viewport();
    const QPoint from = table->visualRect(table->model()->index(0, 2)).center();
    // Goes past Qt's start distance by 4 pixels on both axes, so a list that allowed dragging
    // would take this move for the start of a drag.
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 4, QApplication::startDragDistance() + 4);
    // The events go to the viewport, where an item view gets its mouse input, and sendEvent
    // handles each one before it returns. Button names the one that changed and held those still
    // down, so the move has no button of its own but the left one held.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(rows->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(rows, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->drags, 0);
    // The gesture did reach the list: the row pressed is the one selected.
    EXPECT_TRUE(list->GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
}

TEST_F(AddressSpacesViewTest, ReclassifyOffersTheKindsAndTheHostsAndStopsAtNoAfterAFailure)
{
    auto* view = Open("SYSA");
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl* list = view->GetListCtrl();
    // Five rows give one that succeeds, one that fails and three that must be left alone after the
    // No.
    ASSERT_GE(list->GetItemCount(), 5);
    const std::vector<ObjID> chosen = Select(list, {0, 1, 2, 3, 4});
    std::vector<QString> names;
    // The names are read now, because a reclassified address space leaves the store and can then
    // only be traced by its name.
    for (const ObjID& id : chosen) names.push_back(QString::fromStdString(Stored(id)->name));
    // The second goes away on the server before the command reaches it.
    ASSERT_TRUE(s_console.store->deleteObj(Stored(chosen[1])->id));
    std::vector<QString> classes, hosts;
    QString preselected;
    // Starts as true, so that a dialog that never opened would fail the check further down.
    bool okBeforeAClass = true;
    // The driver runs while the command is being handled, so it only notes what the dialog shows;
    // the comparisons come after the command returns.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* classBox = d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_CLASS);
        auto* hostBox = d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_HOST);
        classes = Items(classBox);
        hosts = Items(hostBox);
        preselected = hostBox->currentText();
        // Read before a class is picked, as the choice on the next line is what should enable OK.
        okBeforeAClass = d.GetDlgItem(IDOK)->isEnabled();
        classBox->setCurrentIndex(classBox->findText("Started Task"));
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    prompts.answers.push_back(IDNO);  // "Continue conversions?" after the second
    // Returns only when the dialog, the conversions and the message are done, so the driver and
    // the answer had to be queued beforehand.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RECLASSIFY, BN_CLICKED), 0);

    // Sorted because the order within the box is not what is tested.
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<QString>{"MVS Batch Job", "Started Task", "TSO User"}));
    // The systems of SYSA's complex, by their location.
    auto location = [](const char* system) {
        const auto desc = s_console.store->objAttr(s_console.store->findObjByName("MVSS", system)->id,
                                                   s_console.store->stringToId("Desc").value_or(-1));
        return QString::fromStdString(desc ? desc->s : std::string("?"));
    };
    EXPECT_EQ(std::set<QString>(hosts.begin(), hosts.end()), (std::set<QString>{location("SYSA"), location("SYSB")}));
    EXPECT_EQ(preselected, location("SYSA"));
    EXPECT_FALSE(okBeforeAClass);
    // Exactly one box: after the No there is neither another error nor another question.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes[0].text.find("Error converting SYSA/"), QELString::npos) << prompts.boxes[0].text;
    EXPECT_NE(prompts.boxes[0].text.find("Continue conversions?"), QELString::npos);
    // The first became a started task on SYSA; the ones after the No are untouched.
    EXPECT_FALSE(Stored(chosen[0]));
    // Reclassifying makes a new object of class MSTC under the old name, so the lookup goes by
    // name and not by the old id.
    auto made = s_console.store->findObjByName("MSTC", names[0].toStdString());
    ASSERT_TRUE(made);
    EXPECT_EQ(s_console.store->findLinks("RUNC", s_console.store->findObjByName("MVSS", "SYSA")->id, made->id).size(), 1u);
    // Starts at 2, since the first was converted and the second was deleted by the test itself.
    for (size_t i = 2; i < chosen.size(); ++i) EXPECT_TRUE(Stored(chosen[i])) << i;
    // The view ran again: the reclassified one is no longer listed.
    EXPECT_LT(list->FindItem(chosen[0]), 0);
    // FindItem gives a negative index for an id that is not listed. Searching by id still works
    // after the new run has moved the rows.
    EXPECT_GE(list->FindItem(chosen[2]), 0);
}

TEST_F(AddressSpacesViewTest, WithoutAHostSystemNothingIsReclassified)
{
    auto* view = Open("SYSB");
    ASSERT_NE(view, nullptr);
    // An empty id and not an unset option, so the view really passes it on to the dialog.
    view->host = ObjID();
    const std::vector<ObjID> chosen = Select(view->GetListCtrl(), {0, 1});
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_HOST)->count(), 0);
        auto* classBox = d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_CLASS);
        classBox->setCurrentIndex(classBox->findText("TSO User"));
        // OK can be clicked once a class is chosen, even with no host in the list; the missing
        // host is refused only afterwards.
        d.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RECLASSIFY, BN_CLICKED), 0);
    ASSERT_EQ(prompts.boxes.size(), 2u);  // the dialog's warning, then the refusal
    EXPECT_NE(prompts.boxes[0].text.find("Could not find OS"), QELString::npos) << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[1].text, "Choose the host system the object(s) are to run on.");
    for (const ObjID& id : chosen) EXPECT_TRUE(Stored(id)) << id.asString();
}

TEST_F(AddressSpacesViewTest, AHostOutsideAComplexIsToldWithTheServersReasonAndNoHostIsOffered)
{
    // The enterprise cannot run "FindParentLinks": the server's reason, then
    // no complex. A CICSPlex has parents, none of them a complex.
    struct Case {
        // Class and name of the object handed over as host, then the start of each message
        // expected, in the order in which the boxes appear.
        const char* cid;
        const char* name;
        std::vector<QELString> told;
    } cases[] = {
        {"BUSC", "Enterprise", {"FindParentLinks(", "Could not find containing Complex for OS "}},
        {"CIPX", "PLEXPROD", {"Could not find containing Complex for OS "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of boxes is compared exactly, so those of the case before must go.
        prompts.boxes.clear();
        auto* view = Open("SYSB");
        ASSERT_NE(view, nullptr);
        const RPQELLOBObj host = s_console.Obj(c.cid, c.name);
        ASSERT_TRUE(host);
        view->host = host->objID();
        const std::vector<ObjID> chosen = Select(view->GetListCtrl(), {0});
        // Starting at -1 keeps a dialog that never opened apart from one with empty lists.
        int hosts = -1, classes = -1;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            hosts = d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_HOST)->count();
            classes = d.GetDlgItemAs<QComboBox>(IDC_RECLASSIFY_CLASS)->count();
            d.EndDialog(IDCANCEL);
        });
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RECLASSIFY, BN_CLICKED), 0);
        EXPECT_EQ(hosts, 0);
        // The three classes do not depend on the host and are offered without one.
        EXPECT_EQ(classes, 3);
        ASSERT_EQ(prompts.boxes.size(), c.told.size());
        for (size_t i = 0; i < c.told.size(); ++i) {
            // Each expected text is directly followed by the id of the host, so the message must
            // name the right object as well as the right failure.
            EXPECT_NE(prompts.boxes[i].text.find(c.told[i] + host->objID().asString()), QELString::npos)
                << prompts.boxes[i].text;
            EXPECT_NE(prompts.boxes[i].type & MB_ICONWARNING, 0u);
        }
        // Only the enterprise gives two messages: its request fails on the server, while the one
        // for the CICSPlex succeeds and merely finds no complex.
        if (c.told.size() == 2) {
            EXPECT_EQ(prompts.boxes[0].caption, "Parent Link Retrieval Error");
            EXPECT_NE(prompts.boxes[0].text.find("cannot execute the method FindParentLinks"), QELString::npos)
                << prompts.boxes[0].text;
        }
        EXPECT_TRUE(Stored(chosen[0]));
        s_console.app->CloseAllDocuments(TRUE);
    }
}

TEST_F(AddressSpacesViewTest, AnOperatorIsRefusedBeforeTheDialogAndNothingChanges)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    // A destructor does the way back, so that it also runs when an ASSERT leaves the test early;
    // the console is shared and other tests need the admin login. Documents are closed before the
    // logout, while their session still exists.
    struct Relogin {
        ~Relogin()
        {
            s_console.app->CloseAllDocuments(TRUE);
            s_console.app->GetModel()->logout();
            EXPECT_TRUE(s_console.Login("admin", "admin-pw"));
        }
    } relogin;
    auto* view = Open("SYSC");
    ASSERT_NE(view, nullptr);
    const std::vector<ObjID> chosen = Select(view->GetListCtrl(), {0, 1});
    bool dialogShown = false;
    // No dialog is expected. Should one open, the driver notes it and cancels it, so that the test
    // fails instead of waiting.
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        dialogShown = true;
        d.EndDialog(IDCANCEL);
    });
    // Not offered: the command does not run.
    EXPECT_FALSE(CommandState::IsEnabled(*view, ID_RECLASSIFY));
    // The disabled command is dropped before its handler, so not even the refusal message appears.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RECLASSIFY, BN_CLICKED), 0);
    EXPECT_TRUE(prompts.boxes.empty());
    // Run anyway, it is refused before the dialog.
    view->OnReclassify();
    // Calling the handler directly passes by the enabled state, which shows that the handler tests
    // the privilege on its own before it opens the dialog.
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Insufficient Privilege to perform operation.");
    EXPECT_FALSE(prompts.beeps.empty());
    for (const ObjID& id : chosen) EXPECT_TRUE(Stored(id)) << id.asString();
    // The unused driver refers to a local variable that is gone before relogin's destructor closes
    // the documents, so it is removed first.
    prompts.dialogDrivers.clear();
}

}  // namespace
