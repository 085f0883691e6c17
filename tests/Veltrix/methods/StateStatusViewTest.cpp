// The status views over objects with states (datasets, catalogues, logical
// volumes, dataset dependants) against the stand-in request server in this
// process: the parameters each search setting sends and what comes back,
// the workspace stream, the two-view frames, class icons, and a picture of
// the dataset status view.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <set>

#include "CCatalogueDatasetsStatusView.h"
#include "CCatalogueStatusView.h"
#include "CDatasetDependenciesView.h"
#include "CDatasetStatusView.h"
#include "CLogVolDatasetsStatusView.h"
#include "CLogicalVolumeStatusView.h"
#include "CMDIChildWnd.h"
#include "QELAttributeContainer.h"
#include "QELVField.h"
#include "CQELDocument.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "ViewType.h"
#include "subStorage.h"
#include "subStream.h"
#include "../InProcessConsole.h"
#include "../ViewTestSupport.h"

namespace {

using viewtest::Held;
using Parameters = CStateStatusView::Parameters;

// One console, with the store its server answers from, is started for the whole suite and shared
// by the tests. They only read the store, so its counts hold in whatever order the tests run. What
// a test could leave behind is undone around each one: the views' registry keys before it, the
// open documents after it.
class StateStatusViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        // A failed start returns here, before the next line uses the application. The document
        // templates must be registered before a test opens a view.
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void SetUp() override
    {
        // Whatever is left under these keys must not reach a fresh view: the first test expects a
        // view that sends no parameter at all.
        QELRegKey workstation(HKEY_CURRENT_USER, "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Workstation", 1);
        for (const char* key : {"DatasetStatusView", "CatalogueStatusView", "CatalogueDatasetsStatusView",
                                "LogicalVolumeStatusView", "LogVolDatasetsStatusView", "DatasetDependenciesView"})
            workstation.DeleteKey(key);
    }
    void TearDown() override
    {
        // The events are processed after the closing, so that what the closing leaves in the queue
        // runs now and not in the middle of the next test.
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }

    // The views of the document of the view type opened on the object.
    template <class Opener>
    static std::vector<CStateStatusView*> Open(Opener open, const char* cid, const char* name)
    {
        // The result is empty when the opener refuses or no child window is active, so callers
        // check the size before they index. The refusal must be tested first, since the active
        // window could otherwise be that of an earlier call. The views come in the document's
        // order, which in a two-view frame is the upper one and then the lower.
        std::vector<CStateStatusView*> views;
        if (!open(s_console.Obj(cid, name))) return views;
        CMDIChildWnd* child = s_console.frame->MDIGetActive();
        if (!child) return views;
        child->MoveWindow(10, 10, 1000, 600);
        for (CView* v : child->GetActiveView()->GetDocument()->GetViews())
            if (auto* s = dynamic_cast<CStateStatusView*>(v)) views.push_back(s);
        return views;
    }
    // Selects the state of that object number in a box; false when the box lacks it.
    static bool SelectState(QELObjCB& box, uint32_t number)
    {
        // The box is searched by object number because the position of a state in it is not fixed.
        // The class number is not compared, so 24 takes the first state numbered 24. This only
        // moves the selection; the list changes with the next Refresh.
        for (int i = 0; i < box.GetCount(); ++i) {
            QELAbstractObj* obj = nullptr;
            if (box.GetItem(i, obj) && obj && obj->objID().objNum() == number) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    static bool SelectAlert(CQELMetaDataCB& box, int value)
    {
        // Works as SelectState does, but on the value of the enumeration row. The value -1 must be
        // found too: it is the entry that sets no limit on the alert state.
        for (int i = 0; i < box.GetCount(); ++i) {
            const EnumValueRow* row = nullptr;
            if (box.GetItem(i, row) && row && row->value == value) return box.SetCurSel(i) >= 0;
        }
        return false;
    }
    static std::string Link(const StoreObject& o, const char* attr)
    {
        // A link is read in its text form, for example "DSN/STCR-1/STTP-24/T/State" for the state
        // numbered 24. An object without the attribute gives an empty text, which equals none of
        // the links the tests compare with.
        auto v = s_console.store->objAttr(o.id, s_console.store->stringToId(attr).value_or(-1));
        return v ? v->s : std::string();
    }
    // The datasets of a catalogue in the store that pass the test.
    static size_t Datasets(const char* catalogue, const std::function<bool(const StoreObject&)>& keep)
    {
        // This count is taken from the store directly, past the view and the request, which makes
        // it an independent answer to hold the row count against. The catalogue must exist,
        // because the result of the lookup is dereferenced at once. Each dataset adds 1 or 0, as
        // the test's bool says.
        size_t n = 0;
        for (const auto& d :
             s_console.store->findDescendents(s_console.store->findObjByName("MCAT", catalogue)->id, {"DSN"}, ""))
            n += keep(d);
        return n;
    }
    // Goes through the command handler, as a press of the button would, so a pattern just written
    // into the control takes part in the search.
    static void Refresh(CWnd* view) { view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0); }

    // A member of the fixture and not of the suite: each test starts with no recorded boxes.
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole StateStatusViewTest::s_console;

// Each case is checked at both ends: the parameters the view builds, and the number of rows listed
// against the store's own count. A parameter that is sent but has no effect on the server would
// pass the first check and fail the second.
TEST_F(StateStatusViewTest, EachSearchSettingSendsItsParameterAndTheServerListsWhatItSays)
{
    auto views = Open(&CDatasetStatusView::OpenFor, "MCAT", "CATALOG.SYSB.MASTER");
    ASSERT_EQ(views.size(), 1u);
    CStateStatusView* view = views[0];
    // A fresh view: "<All>" in the alert box, no states, no pattern: no parameter at all.
    EXPECT_EQ(view->AlertStateBox().GetCurSel(), 0);
    EXPECT_EQ(view->CurrentStateBox().GetCurSel(), -1);
    EXPECT_EQ(view->BuildParameters(), Parameters{});
    EXPECT_EQ(view->GetRowCount(), 8u);

    auto state = [](const StoreObject& o, const char* attr) { return Link(o, attr); };
    struct Case {
        const char* what;
        int desired, current, alert;  // state numbers, alert value; 0: none chosen
        const char* pattern;
        Parameters sent;
        std::function<bool(const StoreObject&)> keep;
    } cases[] = {
        {"desired Online", 24, 0, -1, "", {{"desiredStateExpr", "=24"}},
         [&](const StoreObject& o) { return state(o, "DesiredState") == "DSN/STCR-1/STTP-24/T/State"; }},
        {"a filter state sends nothing", 27, 27, -1, "", {}, [](const StoreObject&) { return true; }},
        {"current Offline, alert Red", 0, 25, 3, "",
         {{"currentStateExpr", "=25"}, {"alertStateExpr", "=3"}},
         [&](const StoreObject& o) {
             return state(o, "CurrentState") == "DSN/STCR-1/STTP-25/T/State" &&
                    state(o, "AlertState") == "GENC/STCR-1/ALRS-3/T/Desc";
         }},
        {"all four", 24, 24, 2, "SYS1.%",
         {{"desiredStateExpr", "=24"}, {"currentStateExpr", "=24"}, {"alertStateExpr", "=2"}, {"namePattern", "SYS1.%"}},
         [&](const StoreObject& o) {
             return state(o, "DesiredState") == "DSN/STCR-1/STTP-24/T/State" &&
                    state(o, "CurrentState") == "DSN/STCR-1/STTP-24/T/State" &&
                    state(o, "AlertState") == "GENC/STCR-1/ALRS-2/T/Desc" && o.name.starts_with("SYS1.");
         }},
        {"a quote in the pattern is a character", 0, 0, -1, "SYS1.'%", {{"namePattern", "SYS1.'%"}},
         [](const StoreObject&) { return false; }},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        // The boxes still hold the choice of the case before. Without the reset the last case,
        // which chooses no state, would follow "all four" and send "=24" for both states.
        view->DesiredStateBox().SetCurSel(-1);
        view->CurrentStateBox().SetCurSel(-1);
        if (c.desired) {
            ASSERT_TRUE(SelectState(view->DesiredStateBox(), static_cast<uint32_t>(c.desired))) << c.what;
        }
        if (c.current) {
            ASSERT_TRUE(SelectState(view->CurrentStateBox(), static_cast<uint32_t>(c.current))) << c.what;
        }
        // Unlike the states, the alert is selected in every case: -1 puts the box back on "<All>"
        // after a case that chose a colour.
        ASSERT_TRUE(SelectAlert(view->AlertStateBox(), c.alert)) << c.what;
        view->SetDlgItemText(IDC_NAME_PATTERN, c.pattern);
        Refresh(view);
        EXPECT_EQ(view->BuildParameters(), c.sent) << c.what;
        EXPECT_EQ(view->GetRowCount(), Datasets("CATALOG.SYSB.MASTER", c.keep)) << c.what;
        shown += view->GetRowCount();
    }
    // Two counts can also agree at zero; the sum shows that rows did arrive.
    EXPECT_GT(shown, 2u);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;  // no call was refused
}

TEST_F(StateStatusViewTest, TheSearchIsKeptInTheWorkspaceStreamAndReadBackWithinBounds)
{
    auto views = Open(&CDatasetStatusView::OpenFor, "MCAT", "CATALOG.SYSB.USER");
    ASSERT_EQ(views.size(), 1u);
    CStateStatusView* view = views[0];
    ASSERT_TRUE(SelectState(view->CurrentStateBox(), 25));
    ASSERT_TRUE(SelectAlert(view->AlertStateBox(), 3));
    view->SetDlgItemText(IDC_NAME_PATTERN, "TRD%");
    viewtest::Workspace ws;
    // The last argument is 1 where a storage or stream is new and 0 where a stored one is read
    // back. No Refresh comes before the storing, so the pattern has to be taken from the control
    // itself.
    Held<IStorage> storage(subStorage(ws.root(), "001", 1));
    ASSERT_TRUE(view->StoreWorkspace(storage.get()));

    // A state is stored as the text of its ObjID, object number and class number together, not as
    // its position in the box. The class number is asked of the store and not written down here.
    const std::string offline = ObjID(25, *s_console.store->classNumber("STTP")).asString();
    std::vector<uint8_t> want;
    // Four bytes, the lowest first: 2601 is 0x0A29 and becomes 29 0A 00 00.
    auto word = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i) want.push_back(static_cast<uint8_t>(w >> (8 * i)));
    };
    // The length counts the terminating zero: "TRD%" is stored as 05 00 00 00, its four characters
    // and a zero, nine bytes in all.
    auto text = [&](const std::string& t) {
        word(static_cast<uint32_t>(t.size() + 1));
        want.insert(want.end(), t.begin(), t.end());
        want.push_back(0);
    };
    // The order is current state, desired state, pattern. A state that is not chosen is a length
    // of zero with no characters after it, not even the terminating zero.
    text(offline);
    word(0);  // no desired state
    text("TRD%");
    // The buffer is cut to the bytes really read, so a stream with extra bytes at its end differs
    // from the expected one. A missing stream gives no bytes. The expected contents must stay
    // below 128 bytes for the comparison to be complete.
    auto bytesOf = [&](const char* name) {
        Held<IStream> s(subStream(storage.get(), name, 0));
        std::vector<uint8_t> bytes(128);
        uint32_t got = 0;
        if (s) s->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
        bytes.resize(got);
        return bytes;
    };
    // The main stream has the name of the view's class; the alert state has a stream of its own
    // beside it.
    EXPECT_EQ(bytesOf("CDatasetStatusView"), want);
    want.clear();
    word(2601);  // the alert-state enumeration and its value
    word(3);
    EXPECT_EQ(bytesOf("AlertState"), want);

    // Another view of the family reads the same stream.
    auto lower = Open(&CDatasetStatusView::OpenFor, "MCAT", "CATALOG.SYSA.USER");
    ASSERT_EQ(lower.size(), 1u);
    ASSERT_TRUE(lower[0]->RestoreWorkspace(storage.get()));
    EXPECT_EQ(lower[0]->m_strNamePattern, "TRD%");
    // The parameters are built without a Refresh, so restoring alone must have set the boxes and
    // the pattern. The catalogue is a different one from that of the storing view.
    EXPECT_EQ(lower[0]->BuildParameters(),
              (Parameters{{"currentStateExpr", "=25"}, {"alertStateExpr", "=3"}, {"namePattern", "TRD%"}}));

    // A damaged stream: an id beyond the stream ends it, and what follows stays.
    Held<IStorage> damaged(subStorage(ws.root(), "002", 1));
    {
        Held<IStream> s(subStream(damaged.get(), "CDatasetStatusView", 1));
        // The first length is 0x7FFFFFF0, while 13 bytes follow it. Behind it stands a well-formed
        // text "BAD%", which would turn up as the pattern if reading went on past the bad length.
        const uint8_t bytes[] = {0xF0, 0xFF, 0xFF, 0x7F, 'x', 0, 0, 0, 5, 0, 0, 0, 'B', 'A', 'D', '%', 0};
        s->Write(bytes, sizeof bytes, nullptr);
        s->Commit(STGC_DEFAULT);
    }
    // The restore before this one left Offline selected. With the box cleared, -1 afterwards shows
    // that the damaged stream selected nothing, while "TRD%" is still the pattern from that
    // earlier restore.
    lower[0]->CurrentStateBox().SetCurSel(-1);
    lower[0]->RestoreWorkspace(damaged.get());
    EXPECT_EQ(lower[0]->m_strNamePattern, "TRD%");
    EXPECT_EQ(lower[0]->CurrentStateBox().GetCurSel(), -1);
}

TEST_F(StateStatusViewTest, AClickInTheUpperViewRunsTheLowerOnTheClickedObject)
{
    struct Frame {
        const char* what;
        std::function<BOOL(const RPQELLOBObj&)> open;
        const char* lowerClass;
        size_t upperRows;
    } frames[] = {
        {"catalogues", &CCatalogueStatusView::OpenFor, "CCatalogueDatasetsStatusView", 2},
        {"volumes", &CLogicalVolumeStatusView::OpenFor, "CLogVolDatasetsStatusView", 6},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        auto views = Open(f.open, "MVSS", "SYSB");
        ASSERT_EQ(views.size(), 2u);
        CStateStatusView* upper = views[0];
        CStateStatusView* lower = views[1];
        EXPECT_STREQ(lower->GetRuntimeClass()->GetName(), f.lowerClass);
        EXPECT_EQ(upper->GetRowCount(), f.upperRows);
        EXPECT_EQ(lower->GetRowCount(), 0u);  // nothing chosen above yet
        CQELMethodListCtrl* list = upper->GetListCtrl();
        QTableView* table = list->GetView();
        // Row 1 comes first, so a lower view that simply took the first row would fail; going on
        // to row 0 shows that a second click replaces the object of the first.
        for (int row : {1, 0}) {
            ASSERT_NE(list->AttributeContainer(row), nullptr);
            // The table's signal is raised directly, so the test needs no mouse position.
            emit table->clicked(table->model()->index(row, 2));
            uitest::ProcessEvents();
            const ObjID clicked = list->FindObjID(row);
            EXPECT_EQ(lower->GetViewObjID(), clicked);
            const StoreObjId sid{static_cast<int32_t>(clicked.objNum()), static_cast<int16_t>(clicked.classNum())};
            // The lower view lists that object's datasets: as many as the server has for it.
            size_t expected = 0;
            const auto holder = s_console.store->findObj(sid);
            ASSERT_TRUE(holder);
            // The expected count depends on the kind of holder. The datasets of a catalogue are
            // its descendants in the store. Those of a volume are found among all datasets of SYSB
            // by an equal VolumeSerial; a volume without a serial expects none.
            if (holder->cid == "MCAT") {
                expected = s_console.store->findDescendents(sid, {"DSN"}, "").size();
            } else {
                const auto serial = s_console.store->objAttr(sid, s_console.store->stringToId("VolumeSerial").value_or(-1));
                for (const auto& d : s_console.store->findDescendents(s_console.store->findObjByName("MVSS", "SYSB")->id,
                                                                      {"DSN"}, ""))
                    expected += serial && Link(d, "VolumeSerial") == serial->s;
            }
            EXPECT_EQ(lower->GetRowCount(), expected) << row;
        }
    }
}

TEST_F(StateStatusViewTest, DependantsShowTheIconOfTheirClassInFrontOfTheirName)
{
    struct Icon {
        const char* cid;
        UINT bitmap;
    } icons[] = {{"CICS", IDB_CLASS_CICS}, {"DB2", IDB_CLASS_DB2}, {"BATC", IDB_CLASS_BATC},
                 {"db2", 0},               {"DSN", 0},           {"", 0}};
    // The class must match exactly: "db2" in small letters has no icon, nor has a class outside
    // the three or an empty one.
    for (const Icon& i : icons) EXPECT_EQ(CStateStatusListCtrl::ClassIcon(i.cid), i.bitmap) << i.cid;

    auto views = Open(&CDatasetDependenciesView::OpenFor, "DSN", "SYS1.SYSA.MASTER.FILE");
    ASSERT_EQ(views.size(), 1u);
    CQELMethodListCtrl* list = views[0]->GetListCtrl();
    // A multiset leaves the order of the rows open but still counts duplicates: the two CICS
    // regions must both be listed.
    std::multiset<QELString> classes;
    for (int r = 0; r < list->GetItemCount(); ++r) classes.insert(list->DisplayText(r, 2));
    EXPECT_EQ(classes, (std::multiset<QELString>{"CICS Region", "CICS Region", "DB2 Subsystem", "Batch Job"}))
        << list->GetItemCount();
    // The name cell of each row: an icon before the text exactly for the three classes.
    QTableView* table = list->GetView();
    for (int r = 0; r < list->GetItemCount(); ++r) {
        // Only the size of the cell is used. The cell is then painted alone at the origin of an
        // image, so nothing else on the screen can add colour to it.
        const QRect cell = table->visualRect(table->model()->index(r, 3));
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        static_cast<CStateStatusListCtrl*>(list)->DrawListViewSubItem(p, static_cast<unsigned>(r), 3,
                                                                       QRect(QPoint(0, 0), cell.size()),
                                                                       list->AttributeContainer(r));
        p.end();
        const QELString cid = list->AttributeContainer(r)->findAttribute("cid")->value().asString();
        bool coloured = false;
        // Only the strip of 16 by 16 pixels in front of the text is searched, less where the row
        // is lower. White, black and grey have a saturation of 0, so a value above 100 has to come
        // from the icon.
        for (int y = 0; y < std::min(16, image.height()); ++y)
            for (int x = 0; x < 16; ++x) coloured = coloured || QColor(image.pixel(x, y)).saturation() > 100;
        EXPECT_EQ(coloured, CStateStatusListCtrl::ClassIcon(cid) != 0) << cid;
    }
}

TEST_F(StateStatusViewTest, PictureOfTheDatasetStatusViewWithDatasetsInSeveralStates)
{
    auto views = Open(&CDatasetStatusView::OpenFor, "MVSS", "SYSB");
    ASSERT_EQ(views.size(), 1u);
    CStateStatusView* view = views[0];
    CQELMethodListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 16);
    // The sets show that each alert colour and each of the three states occurs at least once, so
    // that the picture has all of them to show.
    std::set<QELString> alerts, states;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        alerts.insert(list->DisplayText(r, 0));
        states.insert(list->DisplayText(r, 3));
    }
    EXPECT_EQ(alerts, (std::set<QELString>{"Green", "Yellow", "Red"}));
    EXPECT_EQ(states, (std::set<QELString>{"Online", "Offline", "Migrated"}));
    list->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s_console.frame->MDIGetActive()->ShowWindow(SW_SHOWMAXIMIZED);
    // The maximized window has to be laid out and painted before its picture is taken.
    uitest::ProcessEvents();
    const QString path = uitest::SaveScreenshot(s_console.frame->GetWidget(), "dataset-status-view");
    EXPECT_TRUE(QFile::exists(path));
}


TEST_F(StateStatusViewTest, OnlyAKnownAlertStateIsDrawnInItsColourAndAnUnknownOneNeverGreen)
{
    auto views = Open(&CDatasetStatusView::OpenFor, "MCAT", "CATALOG.SYSB.MASTER");
    ASSERT_EQ(views.size(), 1u);
    auto* list = static_cast<CStateStatusListCtrl*>(views[0]->GetListCtrl());
    // The row is built by hand with this one attribute, which allows values that no object in the
    // store needs to have.
    const uint32_t alert = s_console.app->GetModel()->stringToId("AlertStateID");
    struct Case {
        QELVariant value;
        QColor colour;  // invalid: no block at all
    } cases[] = {{QELVariant(int32_t(1)), QColor(0, 255, 0)}, {QELVariant(int32_t(3)), QColor(255, 0, 0)},
                 {QELVariant(int32_t(0)), QColor()},          {QELVariant(int32_t(9)), QColor()},
                 {QELVariant("Green"), QColor()},             {QELVariant(QELV_LONG), QColor()}};
    for (const Case& c : cases) {
        QELAttributeContainer row;
        row.insertAttribute(new QELVField(alert, c.value));
        // Black, white and the block's colour tell three results apart: black is a cell not
        // painted at all, white a cell cleared to the background without a block, any other colour
        // a block. An unknown value must give white.
        QImage image(21, 16, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setBackground(QColor(255, 255, 255));
        list->DrawListViewSubItem(p, 0, 0, QRect(0, 0, 21, 16), &row);
        p.end();
        // A point at half the height and near the left edge, where the block of a known state is
        // drawn.
        const QColor at = image.pixelColor(5, 8);
        if (c.colour.isValid()) EXPECT_EQ(at, c.colour) << c.value.asString();
        else EXPECT_EQ(at, QColor(255, 255, 255)) << (c.value.isNull() ? "null" : c.value.asString());
    }
}


TEST_F(StateStatusViewTest, DatasetStatusOnACatalogueRowOpensTheDatasetsOfThatCatalogue)
{
    auto views = Open(&CCatalogueStatusView::OpenFor, "MVSS", "SYSA");
    ASSERT_EQ(views.size(), 2u);
    CQELMethodListCtrl* list = views[0]->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 2);
    // A catalogue has a current state and no desired one: that cell is empty, not a number.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(list->DisplayText(row, 4), "Online") << row;
        EXPECT_EQ(list->DisplayText(row, 5), "") << row;
    }
    // The second row is selected, so a command that took the first catalogue would open the wrong
    // one.
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The id is read before the command, which brings another window to the front.
    const ObjID catalogue = list->FindObjID(1);
    views[0]->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_DATASET_STATUS, BN_CLICKED), 0);
    CMDIChildWnd* child = s_console.frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* datasets = dynamic_cast<CDatasetStatusView*>(child->GetActiveView());
    ASSERT_NE(datasets, nullptr);
    // The cast above would also accept a derived class; the runtime name settles that it is this
    // very view.
    EXPECT_STREQ(datasets->GetRuntimeClass()->GetName(), "CDatasetStatusView");
    EXPECT_EQ(datasets->GetViewObjID(), catalogue);
    EXPECT_EQ(datasets->GetRowCount(), 8u);
}

}  // namespace
