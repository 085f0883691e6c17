// The event history view against the stand-in request server in this
// process, with the sample enterprise: the events of an object in the
// period chosen (the range shown is the range sent), a period without
// bounds, the event states sorted by their names, refreshes that hand each
// result over once, and a picture of the view.
#include <gtest/gtest.h>

#include <QComboBox>
#include <set>
#include <QTableView>

#include "CEventHistoryView.h"
#include "CDocTemplate.h"
#include "CQELDocument.h"
#include "CView.h"
#include "ResourceIds.h"
#include "SGSDateTimeCtrl.h"
#include "ViewType.h"
#include "../InProcessConsole.h"

namespace {

class EventHistoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}, {"operator", 1, "operator-pw"}};
        setup.user = "operator";
        setup.password = "operator-pw";
        // A period of one day of the sample history.
        setup.addToStore = [](ReqSvrStore& store) {
            auto stcr = store.findObjByName("STCR", "State Types");
            ASSERT_TRUE(stcr.has_value());
            auto period = store.createObj("2 January 2026", "TIMP",
                                          {{*store.stringToId("Label"), StoreValue::ofText("2 January 2026")},
                                           {*store.stringToId("MinDateTime"), Time(2026, 1, 2, 0, 0, 0)},
                                           {*store.stringToId("MaxDateTime"), Time(2026, 1, 2, 23, 59, 59)}},
                                          {StoreLinkArg{"GENC", stcr->id, StoreLinkArg::NewIsDestination, 1}});
            ASSERT_TRUE(period.has_value());
        };
        ASSERT_TRUE(s_console.Start(setup));
        s_console.app->RegisterDocTemplates();
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    static StoreValue Time(int year, int month, int day, int hour, int minute, int second)
    {
        const int parts[8] = {year, month, 0, day, hour, minute, second, 0};
        std::string bytes(16, '\0');
        for (int i = 0; i < 8; ++i) {
            bytes[2 * i] = static_cast<char>(parts[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>((parts[i] >> 8) & 0xFF);
        }
        return StoreValue::ofText(bytes, StoreValue::SystemTime);
    }
    void TearDown() override
    {
        s_console.app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
    }
    static CEventHistoryView* Open(const char* cid, const char* name)
    {
        RPQELLOBObj obj = s_console.Obj(cid, name);
        if (!obj || !s_console.app->OpenViewOfObject(kViewEventHistory, obj)) return nullptr;
        for (CDocTemplate* t : s_console.app->GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                for (CView* v : doc->GetViews())
                    if (auto* view = dynamic_cast<CEventHistoryView*>(v)) {
                        view->GetParentFrame()->MoveWindow(10, 10, 1100, 560);
                        return view;
                    }
        return nullptr;
    }
    // The state changes of an object and the objects below it on the server
    // between two times ("" for none).
    static size_t Changes(const char* cid, const char* name, const std::string& from, const std::string& to)
    {
        auto obj = s_console.store->findObjByName(cid, name);
        std::vector<StoreObject> below = s_console.store->findDescendents(obj->id, {}, "");
        below.push_back(*obj);
        return s_console.store->stateHistory(below, from, to, 100000).size();
    }
    static void Choose(CEventHistoryView& view, const char* label)
    {
        QComboBox* box = view.PeriodBox();
        box->setCurrentIndex(box->findText(label));
        view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
        uitest::ProcessEvents();
    }
    static bool FieldOn(SGSDateTimeCtrl* f) { return f->GetProperty(SGSDateTimeCtrl::Enabled).toBool(); }
    static bool FieldLocked(SGSDateTimeCtrl* f) { return f->GetProperty(SGSDateTimeCtrl::Locked).toBool(); }

    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole EventHistoryTest::s_console;

TEST_F(EventHistoryTest, ListsTheEventsOfThePeriodItShowsAndSendsThatPeriod)
{
    CEventHistoryView* view = Open("BTCY", "TRADING SETTLEMENT");
    ASSERT_NE(view, nullptr);
    uitest::ProcessEvents();
    QComboBox* periods = view->PeriodBox();
    ASSERT_GE(periods->count(), 2);

    // No bounds: both fields off, every change listed.
    Choose(*view, "All");
    EXPECT_FALSE(FieldOn(view->TimeField(false)));
    EXPECT_TRUE(FieldLocked(view->TimeField(true)));
    const auto all = view->BuildParameters();
    EXPECT_EQ(all, (std::vector<std::pair<QELString, QELString>>{{"MinDateTime", ""}, {"MaxDateTime", ""}}));
    EXPECT_EQ(static_cast<size_t>(view->GetListCtrl()->GetItemCount()), Changes("BTCY", "TRADING SETTLEMENT", "", ""));
    EXPECT_GT(view->GetListCtrl()->GetItemCount(), 0);

    // A period with bounds: the fields show them and the run sends them.
    Choose(*view, "2 January 2026");
    EXPECT_TRUE(FieldOn(view->TimeField(false)));
    EXPECT_FALSE(FieldLocked(view->TimeField(true)));
    EXPECT_EQ(view->TimeField(false)->GetProperty(SGSDateTimeCtrl::Value).toDateTime(),
              QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0)));
    EXPECT_EQ(view->BuildParameters(), (std::vector<std::pair<QELString, QELString>>{
                                           {"MinDateTime", "2026-01-02 00:00:00"}, {"MaxDateTime", "2026-01-02 23:59:59"}}));
    const size_t inPeriod = Changes("BTCY", "TRADING SETTLEMENT", "2026-01-02 00:00:00", "2026-01-02 23:59:59");
    EXPECT_GT(inPeriod, 3u);
    EXPECT_EQ(static_cast<size_t>(view->GetListCtrl()->GetItemCount()), inPeriod);

    // The cycle's own rows each show their own event, not one shared object's.
    int nameColumn = -1;
    CEventHistoryListCtrl& list = view->GetEventList();
    for (int c = 0; c < list.GetColDescCount(); ++c)
        if (list.GetColDesc(c)->caption == "EventName") nameColumn = c;
    std::set<std::string> cycleEvents;
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.DisplayText(r, 5 - 1) == "TRADING SETTLEMENT") cycleEvents.insert(list.DisplayText(r, nameColumn));
    EXPECT_EQ(cycleEvents, (std::set<std::string>{"Scheduled", "Running", "Completed"}));

    // The alert state and the priority are read from the row's "alertStateID"
    // and "priorityID": every row shows its alert state.
    for (const auto& [caption, attr] : {std::pair{"AlertState", "alertStateID"}, {"Priority", "priorityID"}}) {
        SCOPED_TRACE(caption);
        int column = -1;
        for (int c = 0; c < list.GetColDescCount(); ++c)
            if (list.GetColDesc(c)->caption == caption) column = c;
        ASSERT_GE(column, 0);
        const char* bound = s_console.app->GetModel()->metaDatabase().idToString(
            static_cast<uint32_t>(list.GetColDesc(column)->attrId));
        EXPECT_STREQ(bound ? bound : "(none)", attr);
        if (std::string(caption) == "AlertState") {
            for (int r = 0; r < list.GetItemCount(); ++r) EXPECT_NE(list.DisplayText(r, column), "") << "row " << r;
        }
    }

    // Refreshed again and again: each result is handed over once (the sanitizer build watches).
    for (int i = 0; i < 3; ++i) view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    EXPECT_EQ(static_cast<size_t>(view->GetListCtrl()->GetItemCount()), inPeriod);
}

TEST_F(EventHistoryTest, EventStatesSortByTheirNamesAndThePictureShowsTheView)
{
    CEventHistoryView* view = Open("BTCY", "TRADING SETTLEMENT");
    ASSERT_NE(view, nullptr);
    uitest::ProcessEvents();
    // Every change: the first period is today's, which has none of the sample's.
    Choose(*view, "All");
    CEventHistoryListCtrl& list = view->GetEventList();
    int stateColumn = -1;
    for (int c = 0; c < list.GetColDescCount(); ++c)
        if (list.GetColDesc(c)->caption == "EventState") stateColumn = c;
    ASSERT_GE(stateColumn, 0);
    list.OnColumnClick(stateColumn);
    uitest::ProcessEvents();
    std::vector<std::string> shown;
    for (int r = 0; r < list.GetItemCount(); ++r) shown.push_back(list.DisplayText(r, stateColumn));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "by name, not by state id";
    EXPECT_NE(shown.front(), shown.back());
    uitest::SaveScreenshot(view->GetParentFrame()->GetWidget(), "event-history");
}

}  // namespace
