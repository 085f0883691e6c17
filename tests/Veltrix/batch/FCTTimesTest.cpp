// The FCT times page against the stand-in request server (in this process)
// with the sample times of the first CICS region: the change table, what an
// apply writes (creations, updates, deletions, and nothing for a time
// changed back), in-place edits with their duplicates and cancels, loading
// and saving through the object a line-of-business entry stands for, the
// right to edit, a time in the night the clocks go forward, and times typed
// key by key.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QDateTimeEdit>
#include <QTreeWidget>

#include "CPgFCTTimes.h"
#include "CQELPropertySheet.h"
#include "DateTimeField.h"
#include "FCTTimeTable.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "QELAuthorization.h"
#include "QELException.h"
#include "QELVField.h"
#include "BatchPageFixture.h"
#include "CQELAttributePage.h"
#include "../../fixtures/ZoneScope.h"

namespace {

constexpr int16_t kCICS = 31, kLOB = 12, kFSRQ = 3401;

TEST(FCTTimeTableTest, WritesOnlyWhatDiffersFromTheStoredTimes)
{
    const ObjID stored(5, kFSRQ);
    struct Case {
        const char* what;
        std::function<void(FCTTimeTable&)> edit;
        std::vector<std::pair<QELString, int>> entries;  // current text, state
        size_t deleted;
    };
    const Case cases[] = {
        {"a new time", [](FCTTimeTable& t) { t.Add("07:00:00", nullptr); },
         {{"06:00:00", 0}, {"07:00:00", 1}}, 0},
        {"a stored time changed", [](FCTTimeTable& t) { t.Change("06:30:00", "06:00:00"); }, {{"06:30:00", 2}}, 0},
        {"a stored time changed back",
         [](FCTTimeTable& t) {
             t.Change("06:30:00", "06:00:00");
             t.Change("06:00:00", "06:30:00");
         },
         {{"06:00:00", 0}}, 0},
        {"a stored time removed", [](FCTTimeTable& t) { t.Remove("06:00:00"); }, {}, 1},
        {"a new time changed and removed",
         [](FCTTimeTable& t) {
             t.Add("07:00:00", nullptr);
             t.Change("08:00:00", "07:00:00");
             t.Remove("08:00:00");
         },
         {{"06:00:00", 0}}, 0},
        {"a time added twice", [](FCTTimeTable& t) { EXPECT_FALSE(t.Add("06:00:00", nullptr)); }, {{"06:00:00", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FCTTimeTable table;
        table.Add("06:00:00", &stored);
        c.edit(table);
        std::vector<std::pair<QELString, int>> entries;
        for (const auto& [text, e] : table.Entries()) entries.emplace_back(e->current, e->state);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(table.Deleted().size(), c.deleted);
    }
    EXPECT_EQ(FCTTimeTable::TimeText(0, 0, 0), "NOW");
    EXPECT_EQ(FCTTimeTable::TimeText(2, 30, 5), "02:30:05");
    int h = 1, m = 1, s = 1;
    FCTTimeTable::ParseTimeText("now", h, m, s);
    EXPECT_EQ(h + m + s, 0);
}

class FCTTimesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_console.Start(batchtest::SampleUsers()));
    }
    static void TearDownTestSuite() { s_console.Stop(); }

    using Sheet = batchtest::Sheet;

    static RPQELLOBObj Obj(int16_t cls, int no) { return batchtest::Obj(s_console, cls, no); }
    static Sheet Open(CPgFCTTimes& page, const RPQELLOBObj& obj) { return batchtest::Open(page, obj); }
    static std::vector<QELString> Shown(CPgFCTTimes& page)
    {
        std::vector<QELString> texts;
        for (int i = 0; i < page.List().GetItemCount(); ++i) texts.push_back(page.List().GetItemText(i, 0));
        return texts;
    }
    // The stored times below the first region, as "hh:mm:ss" (date 1900-01-01 checked).
    static std::vector<std::string> StoredTimes()
    {
        std::vector<std::string> times;
        const int32_t runTime = s_console.store->stringToId("RunTime").value_or(0);
        for (const StoreLink& l : s_console.store->findLinks("ATRC", StoreObjId{1, kCICS}, std::nullopt)) {
            if (l.dst.cls != kFSRQ) continue;
            const std::string text = s_console.store->objAttr(l.dst, runTime).value_or(StoreValue{}).asText();
            EXPECT_EQ(text.substr(0, 11), "1900-01-01 ") << text;
            times.push_back(text.substr(11, 8));
        }
        std::sort(times.begin(), times.end());
        return times;
    }
    // Edits a row in place to a time; Escape when cancelled.
    static void EditRow(CPgFCTTimes& page, int row, QTime to, bool cancelled = false)
    {
        page.List().SelectOnly(row);
        ASSERT_TRUE(page.List().BeginEdit());
        page.List().Editor().Edit()->setTime(to);
        page.List().Editor().Finish(cancelled);
    }

    // What the right button at a point of the list offers, item by item
    // (enabled or not); chooses `choose` (0: nothing). Empty when no menu came up.
    static std::map<UINT, bool> RightClick(CPgFCTTimes& page, QPoint at, UINT choose = 0)
    {
        std::map<UINT, bool> offered;
        PopupMenu::SetPicker([&](QMenu& menu, UINT) -> UINT {
            for (QAction* a : menu.actions()) offered[MenuTables::CommandId(a)] = a->isEnabled();
            return choose;
        });
        QWidget* viewport = page.List().GetListWidget()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        PopupMenu::SetPicker(nullptr);
        uitest::ProcessEvents();
        return offered;
    }
    static QPoint RowAt(CPgFCTTimes& page, int row)
    {
        QTreeWidget* list = page.List().GetListWidget();
        const QRect shown = list->visualItemRect(list->topLevelItem(row));
        EXPECT_FALSE(shown.isEmpty()) << "row " << row << " is not shown";
        return shown.center();
    }
    static std::vector<int> Selected(CPgFCTTimes& page)
    {
        std::vector<int> rows;
        for (int i = page.List().GetNextItem(-1, LVNI_SELECTED); i >= 0; i = page.List().GetNextItem(i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }

    static inline viewtest::InProcessConsole s_console;
    uitest::PromptRecorder prompts;
};

TEST_F(FCTTimesTest, AnApplyCreatesUpdatesAndDeletesWhatChangedAndNothingElse)
{
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    EXPECT_EQ(Shown(page), (std::vector<QELString>{"06:00:00", "18:30:00", "NOW"}));  // NOW sorts last

    // Changed and changed back: nothing written.
    const int64_t before = s_console.store->lastEventNo();
    EditRow(page, 0, QTime(6, 45));
    EditRow(page, page.List().FindText("06:45:00"), QTime(6, 0));
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(s_console.store->lastEventNo(), before);

    // Add, change, remove.
    page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(7, 15));
    page.OnAdd();
    EditRow(page, page.List().FindText("18:30:00"), QTime(19, 0));
    page.List().SelectOnly(page.List().FindText("06:00:00"));
    page.DeleteSelectedTimes();
    EXPECT_TRUE(page.IsDirty());
    EXPECT_TRUE(page.SavePage());
    EXPECT_FALSE(page.IsDirty());
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{"00:00:00", "07:15:00", "19:00:00"}));
    // Read back, the page shows what the server holds.
    page.RunLoad();
    EXPECT_EQ(Shown(page), (std::vector<QELString>{"07:15:00", "19:00:00", "NOW"}));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(FCTTimesTest, InPlaceEditsRefuseDuplicatesAndEscapeRestores)
{
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    const std::vector<QELString> shown = Shown(page);
    ASSERT_GE(shown.size(), 2u);
    // To the time of another row: a beep, and the row keeps its time.
    EditRow(page, 0, [&] {
        int h, m, s;
        FCTTimeTable::ParseTimeText(shown[1], h, m, s);
        return QTime(h, m, s);
    }());
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_EQ(Shown(page), shown);
    // Escape: no beep, no change.
    EditRow(page, 0, QTime(1, 2, 3), true);
    EXPECT_EQ(prompts.beeps.size(), 1u);
    EXPECT_EQ(Shown(page), shown);
    EXPECT_FALSE(page.IsDirty());
    // Adding a listed time selects it and adds nothing; midnight shows NOW.
    page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(0, 0));
    page.OnAdd();
    EXPECT_EQ(Shown(page), shown);
    EXPECT_EQ(page.List().GetNextItem(-1, LVNI_SELECTED), page.List().FindText("NOW"));
}

TEST_F(FCTTimesTest, TheRightButtonOffersNewEditAndDeleteForTheRowsItHits)
{
    using L = CFCTTimesListCtrl;
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    const std::vector<QELString> shown = Shown(page);
    ASSERT_EQ(shown.size(), 3u);

    // A row outside the selection: it alone is chosen; New and Edit are for one row.
    page.List().SelectOnly(0);
    EXPECT_EQ(RightClick(page, RowAt(page, 1)),
              (std::map<UINT, bool>{{L::ID_FCT_NEW, true}, {L::ID_FCT_EDIT, true}, {L::ID_FCT_DELETE, true}}));
    EXPECT_EQ(Selected(page), std::vector<int>{1});

    // A row of a selection of several keeps the selection: only Delete, which deletes them all.
    page.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(RightClick(page, RowAt(page, 1), L::ID_FCT_DELETE),
              (std::map<UINT, bool>{{L::ID_FCT_NEW, false}, {L::ID_FCT_EDIT, false}, {L::ID_FCT_DELETE, true}}));
    EXPECT_EQ(Shown(page), std::vector<QELString>{shown[2]});
    EXPECT_TRUE(page.IsDirty());

    // Edit opens the editor on the row hit.
    RightClick(page, RowAt(page, 0), L::ID_FCT_EDIT);
    EXPECT_TRUE(page.List().Editor().Edit()->isVisible());
    page.List().Editor().Finish(true);

    // Beside the rows, no menu.
    QWidget* viewport = page.List().GetListWidget()->viewport();
    const QPoint empty(4, viewport->height() - 3);
    ASSERT_EQ(page.List().GetListWidget()->itemAt(empty), nullptr);
    EXPECT_TRUE(RightClick(page, empty).empty());
}

TEST_F(FCTTimesTest, AnEntryLoadsAndSavesTheTimesOfTheObjectItStandsFor)
{
    auto entries = s_console.store->findLinks("LOBL", std::nullopt, StoreObjId{1, kCICS});
    ASSERT_FALSE(entries.empty());
    CPgFCTTimes page;
    RPQELLOBObj entry = Obj(kLOB, entries[0].src.no);
    Sheet sheet = Open(page, entry);
    const std::vector<std::string> stored = StoredTimes();
    ASSERT_EQ(page.List().GetItemCount(), int(stored.size()));
    page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(12, 5));
    page.OnAdd();
    EXPECT_TRUE(page.SavePage());
    std::vector<std::string> expected = stored;
    expected.push_back("12:05:00");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredTimes(), expected);
    // Send asks for the region's file status and shows the times again.
    EXPECT_TRUE(page.OnSend());
    EXPECT_EQ(page.List().GetItemCount(), int(expected.size()));
}

// An entry's sheet opened while the server does not answer: the page
// cannot learn which object the entry stands for; it says why and takes no
// edits, which it could not save.
TEST_F(FCTTimesTest, AnEntryWhoseObjectCannotBeAskedForSaysWhyAndTakesNoEdits)
{
    auto entries = s_console.store->findLinks("LOBL", std::nullopt, StoreObjId{1, kCICS});
    ASSERT_FALSE(entries.empty());
    RPQELLOBObj entry = Obj(kLOB, entries[0].src.no);
    ASSERT_TRUE(entry);
    s_console.StopServer();
    prompts.boxes.clear();
    {
        CPgFCTTimes page;
        Sheet sheet = Open(page, entry);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(prompts.boxes[0].text.rfind("Could not find the object that the entry " + entry->name() +
                                                  " stands for.\n\n",
                                              0),
                  0u)
            << prompts.boxes[0].text;
        EXPECT_EQ(page.List().GetItemCount(), 0);
        EXPECT_TRUE(page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->isReadOnly());
    }
    ASSERT_TRUE(s_console.RestartServer());
}

TEST_F(FCTTimesTest, ATimeInTheGapOfTheClocksIsKeptAsWritten)
{
    ZoneScope zone("Europe/Berlin");  // 2024-03-31 02:00 to 03:00 does not exist there
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    EditRow(page, 0, QTime(2, 30));
    ASSERT_NE(page.List().FindText("02:30:00"), -1);
    EXPECT_TRUE(page.SavePage());
    const std::vector<std::string> times = StoredTimes();
    EXPECT_NE(std::find(times.begin(), times.end(), "02:30:00"), times.end());
}

TEST_F(FCTTimesTest, WithoutTheRightNothingCanBeEdited)
{
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
    {
        CPgFCTTimes page;
        Sheet sheet = Open(page, Obj(kCICS, 1));
        for (int id : {CPgFCTTimes::IDC_TIME, CPgFCTTimes::IDC_ADD, CPgFCTTimes::IDC_DELETE, CPgFCTTimes::IDC_SEND})
            EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_TRUE(page.List().IsReadOnly());
        page.List().SelectOnly(0);
        EXPECT_FALSE(page.List().BeginEdit());
        const int rows = page.List().GetItemCount();
        page.List().OnDelete();
        page.List().OnNew();
        EXPECT_EQ(page.List().GetItemCount(), rows);
        // The menu comes up with nothing to choose.
        using L = CFCTTimesListCtrl;
        EXPECT_EQ(RightClick(page, RowAt(page, 0), L::ID_FCT_DELETE),
                  (std::map<UINT, bool>{{L::ID_FCT_NEW, false}, {L::ID_FCT_EDIT, false}, {L::ID_FCT_DELETE, false}}));
        EXPECT_EQ(page.List().GetItemCount(), rows);
    }
    s_console.app->GetModel()->logout();
    ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
}

// Times typed key by key, into the time field and into a row in place, are
// the times stored; what no time of day holds is refused with a beep, never
// added, and a row keeps its time.
TEST_F(FCTTimesTest, TypedTimesAreTakenAsTypedAndWhatNoTimeHoldsIsRefused)
{
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    const std::vector<std::string> before = StoredTimes();
    auto* edit = page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME);
    QWidget* add = page.GetDlgItem(CPgFCTTimes::IDC_ADD);
    struct Case {
        const char* typed;
        const char* shown;  // what the field reads, and the row added
        bool refused;
    };
    const Case cases[] = {
        {"08:30:00", "08:30:00", false}, {"083005", "08:30:05", false}, {"9:5", "09:05:00", false},
        {"23:59:59", "23:59:59", false}, {"24:00:00", "24:00:00", true}, {"08:60", "08:60", true},
        {"1:2:3:4", "1:2:3:4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClick(edit, Qt::Key_Home);  // a new entry
        prompts.beeps.clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        EXPECT_EQ(add->isEnabled(), !c.refused);
        EXPECT_EQ(!prompts.beeps.empty(), c.refused);
        const std::vector<QELString> rows = Shown(page);
        page.OnAdd();
        if (c.refused) EXPECT_EQ(Shown(page), rows);
        else EXPECT_NE(page.List().FindText(c.shown), -1);
    }

    // In place: Enter takes what was typed; an entry no time holds leaves
    // the row as it was, with a beep.
    auto typeInto = [&](const char* row, const char* typed) {
        page.List().SelectOnly(page.List().FindText(row));
        ASSERT_TRUE(page.List().BeginEdit());
        QDateTimeEdit* editor = page.List().Editor().Edit();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(page.List().Editor().IsEditing());
    };
    typeInto("08:30:00", "07:45:30");
    EXPECT_EQ(page.List().FindText("08:30:00"), -1);
    EXPECT_NE(page.List().FindText("07:45:30"), -1);
    prompts.beeps.clear();
    const std::vector<QELString> rows = Shown(page);
    typeInto("07:45:30", "99");
    EXPECT_EQ(Shown(page), rows);
    EXPECT_FALSE(prompts.beeps.empty());
    // The next edit starts afresh.
    typeInto("07:45:30", "074600");
    EXPECT_NE(page.List().FindText("07:46:00"), -1);

    // Read back from the server, as typed.
    EXPECT_TRUE(page.SavePage());
    std::vector<std::string> expected = before;
    for (const char* t : {"07:46:00", "08:30:05", "09:05:00", "23:59:59"}) expected.push_back(t);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredTimes(), expected);
    // The suite's other cases find the times they started with.
    for (const char* t : {"07:46:00", "08:30:05", "09:05:00", "23:59:59"}) {
        page.List().SelectOnly(page.List().FindText(t));
        page.DeleteSelectedTimes();
    }
    EXPECT_TRUE(page.SavePage());
    EXPECT_EQ(StoredTimes(), before);
    EXPECT_TRUE(prompts.boxes.empty());
}

constexpr const char* kRaised = "the call raised";
// A model callback that raises while a value is written.
void RaiseOnWrite(unsigned long, void*, QELCallbackObj*)
{
    throw QELException(__FILE__, __LINE__, "FCTTimesTest", "RaiseOnWrite", kRaised);
}

// Changes the server refuses (the operator, offered the page's commands by
// the console, lacks the rights on the server): Apply says why, the sheet
// stays open with the edits, and the stored times are as they were. A call
// that raises during the save is told the same way and leaves the page
// unsaved, never called saved.
TEST_F(FCTTimesTest, AnApplyTheServerRefusesSaysWhyAndKeepsTheEdits)
{
    struct Case {
        const char* what;
        std::function<void(CPgFCTTimes&)> edit;
        bool raises = false;  // the write raises, as admin (whom the server lets write)
    };
    const Case cases[] = {
        {"create",
         [](CPgFCTTimes& page) {
             page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(5, 5, 5));
             page.OnAdd();
         }},
        {"change", [](CPgFCTTimes& page) { EditRow(page, 0, QTime(4, 4, 4)); }},
        {"delete",
         [](CPgFCTTimes& page) {
             page.List().SelectOnly(0);
             page.DeleteSelectedTimes();
         }},
        {"change, the call raising", [](CPgFCTTimes& page) { EditRow(page, 0, QTime(4, 4, 4)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.raises) {
            s_console.app->GetModel()->logout();
            ASSERT_TRUE(s_console.Login("operator", "operator-pw"));
            s_console.app->GetModel()->authorization()->authorize(2);
        }
        {
            CPgFCTTimes page;
            Sheet sheet = Open(page, Obj(kCICS, 1));
            const std::vector<std::string> before = StoredTimes();
            const QELString first = page.List().GetItemText(0, 0);
            RPQELLOBObj time = Obj(kFSRQ, int(page.Table().Entries().at(first)->id.objNum()));
            QELVField* runTime = time ? time->findAttribute(CQELAttributePage::AttrId("RunTime")) : nullptr;
            ASSERT_NE(runTime, nullptr);
            if (c.raises) runTime->addCallback(QELVariant::updateCallback, &RaiseOnWrite, 0);
            c.edit(page);
            const std::vector<QELString> edited = Shown(page);
            ASSERT_TRUE(page.IsDirty());
            prompts.boxes.clear();
            EXPECT_FALSE(sheet->ApplyChanges());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            if (c.raises) {
                EXPECT_NE(prompts.boxes[0].text.find(kRaised), std::string::npos) << prompts.boxes[0].text;
            } else {
                EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
                EXPECT_EQ(prompts.boxes[0].text.rfind("Could not save the FCT times.\n\n", 0), 0u)
                    << prompts.boxes[0].text;
                EXPECT_NE(prompts.boxes[0].text.find("does not hold the right"), std::string::npos)
                    << prompts.boxes[0].text;
                EXPECT_EQ(StoredTimes(), before);
            }
            EXPECT_TRUE(page.IsDirty());
            EXPECT_EQ(Shown(page), edited);
            EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));
            if (c.raises) {
                // Once the call goes through, the change is saved; the time is then put back.
                runTime->removeCallback(QELVariant::updateCallback, &RaiseOnWrite, 0);
                EXPECT_TRUE(sheet->ApplyChanges());
                EXPECT_FALSE(page.IsDirty());
                int h = 0, m = 0, s = 0;
                FCTTimeTable::ParseTimeText(first, h, m, s);
                EditRow(page, page.List().FindText("04:04:04"), QTime(h, m, s));
                EXPECT_TRUE(sheet->ApplyChanges());
                EXPECT_EQ(StoredTimes(), before);
            }
        }
        s_console.app->GetModel()->logout();
        ASSERT_TRUE(s_console.Login("admin", "admin-pw"));
    }
}

// A reload that fails says why and leaves an empty list; a time added then
// is not written by Send (the page holds nothing it loaded to save it
// against), which says so, sends nothing and keeps the times as stored. A
// good load makes the page whole again.
TEST_F(FCTTimesTest, SendAfterAFailedLoadSaysWhyAndWritesNothing)
{
    CPgFCTTimes page;
    Sheet sheet = Open(page, Obj(kCICS, 1));
    const std::vector<QELString> shown = Shown(page);
    const std::vector<std::string> before = StoredTimes();
    ASSERT_FALSE(shown.empty());

    s_console.StopServer();
    prompts.boxes.clear();
    EXPECT_FALSE(page.RunLoad());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(prompts.boxes[0].text.rfind("Could not read the FCT times of ", 0), 0u) << prompts.boxes[0].text;
    EXPECT_EQ(page.List().GetItemCount(), 0);
    EXPECT_FALSE(page.IsDirty());
    ASSERT_TRUE(s_console.RestartServer());

    page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->setTime(QTime(3, 3, 3));
    page.OnAdd();
    ASSERT_TRUE(page.IsDirty());
    const int64_t events = s_console.store->lastEventNo();
    prompts.boxes.clear();
    EXPECT_FALSE(page.OnSend());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Could not save the changes on the page \"FCT Times\".\n\n" +
                                         QELString(CQELPropertyPage::kNotLoaded));
    EXPECT_EQ(StoredTimes(), before);
    EXPECT_EQ(s_console.store->lastEventNo(), events);
    EXPECT_NE(sheet->GetSafeHwnd(), HWND(0));

    EXPECT_TRUE(page.RunLoad());
    EXPECT_EQ(Shown(page), shown);
    EXPECT_FALSE(page.IsDirty());
    EXPECT_FALSE(page.GetDlgItemAs<QDateTimeEdit>(CPgFCTTimes::IDC_TIME)->isReadOnly());
}

}  // namespace
