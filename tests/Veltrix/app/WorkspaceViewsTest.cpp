// Workspaces of object views against the stand-in servers in this process,
// with the sample enterprise: a workspace holding one window of each kind
// that lists the model's rows is saved, everything is closed, and the
// workspace opened again brings every window back on its own object, with
// its rows, and the windows of several panes with the rows chosen in them.
#include <gtest/gtest.h>

#include <QTableView>

#include "CDocTemplate.h"
#include "CMDIChildWnd.h"
#include "CQELDocument.h"
#include "CQELMethodListCtrl.h"
#include "CQELMethodView.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "ObjType.h"
#include "ViewType.h"
#include "../InProcessConsole.h"

namespace {

// A kind of window, the object it is opened on, and how many of its panes
// get a row chosen (each choice fills the pane below it).
struct WindowCase {
    ViewType type;
    const char* cid;
    const char* name;
    int chosenPanes;
};
const WindowCase kWindows[] = {
    {kViewFileStatus, "MVSS", "SYSA", 0},
    {kViewDatasetStatus, "MCAT", "CATALOG.SYSA.MASTER", 0},
    {kViewLogVolDatasets, "MVSS", "SYSA", 1},
    {kViewCatalogDatasets, "MVSS", "SYSA", 1},
    {kViewDatasetDependencies, "DSN", "PAY.SYSA.MASTER.FILE", 0},
    {kViewScheduledRuleChecks, "MVSS", "SYSA", 0},
    {kViewScheduledChecks, "MVSS", "SYSA", 0},
    {kViewCICSStatus, "CIPX", "PLEXPROD", 0},
    {kViewBatchCycle, "MVSS", "SYSA", 1},
    {kViewBatchCycleSet, "MVSS", "SYSB", 2},
};

// What one pane shows: its object, its rows (by name), the object chosen in it.
struct Pane {
    ObjID object;
    std::vector<QELString> rows;
    ObjID chosen;
};

class WorkspaceViewsTest : public viewtest::AdminConsoleTest {
protected:
    static CQELDocument* DocumentOf(ViewType type)
    {
        CDocTemplate* tmpl = s_app->GetViewTemplate(type);
        if (!tmpl || tmpl->GetDocuments().size() != 1u) return nullptr;
        return dynamic_cast<CQELDocument*>(tmpl->GetDocuments().front());
    }
    static std::vector<CQELMethodView*> Panes(CDocument* doc)
    {
        std::vector<CQELMethodView*> panes;
        for (CView* v : doc->GetViews())
            if (auto* m = dynamic_cast<CQELMethodView*>(v)) panes.push_back(m);
        return panes;
    }
    static std::vector<QELString> Rows(CQELMethodView* view)
    {
        std::vector<QELString> rows;
        CQELMethodListCtrl* list = view->GetListCtrl();
        for (int r = 0; r < list->GetItemCount(); ++r) {
            // The first column names the row; later ones may hold times that move.
            rows.push_back(list->DisplayText(r, 0));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static bool Listed(CQELMethodView* view)
    {
        return uitest::ProcessUntil([&] { return view->GetListCtrl()->GetItemCount() > 0; }, 20000);
    }
    static std::vector<Pane> Shown(CQELDocument* doc)
    {
        std::vector<Pane> shown;
        for (CQELMethodView* v : Panes(doc))
            shown.push_back({v->GetViewObjID(), Rows(v), doc->GetSelectedObj(v) ? doc->GetSelectedObj(v)->objID() : ObjID()});
        return shown;
    }

    uitest::PromptRecorder prompts;
};

TEST_F(WorkspaceViewsTest, EveryWindowComesBackOnItsObjectWithItsRowsAndTheRowsChosenInItsPanes)
{
    std::map<ViewType, std::vector<Pane>> before;
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name + std::string(" in view type ") + std::to_string(c.type));
        ASSERT_TRUE(s_app->OpenViewOfObject(c.type, Obj(c.cid, c.name)));
        uitest::ProcessEvents();
        CQELDocument* doc = DocumentOf(c.type);
        ASSERT_NE(doc, nullptr);
        const std::vector<CQELMethodView*> panes = Panes(doc);
        ASSERT_GT(static_cast<int>(panes.size()), c.chosenPanes);
        for (size_t i = 0; i < panes.size(); ++i) {
            ASSERT_TRUE(Listed(panes[i])) << "pane " << i;
            if (static_cast<int>(i) >= c.chosenPanes) continue;
            // The last row, so that a restore that keeps nothing shows another.
            const int row = panes[i]->GetListCtrl()->GetItemCount() - 1;
            panes[i]->GetListCtrl()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            panes[i]->OnListClick(row);
            uitest::ProcessEvents();
            ASSERT_TRUE(doc->GetSelectedObj(panes[i])) << "pane " << i;
        }
        ASSERT_TRUE(Listed(panes.back()));
        before[c.type] = Shown(doc);
    }
    ASSERT_TRUE(s_app->OpenLOBView(Obj("BUSC", "Enterprise").get()));
    uitest::ProcessEvents();

    apptest::TempDir dir;
    const std::string path = dir / "windows.wsp";
    ASSERT_TRUE(s_app->CreateWorkspaceFile(path));
    s_app->OnFileCloseWorkspace();
    uitest::ProcessEvents();
    for (const WindowCase& c : kWindows) ASSERT_TRUE(s_app->GetViewTemplate(c.type)->GetDocuments().empty());

    s_app->OpenWorkspace(path);
    ASSERT_TRUE(uitest::ProcessUntil([&] { return !s_app->IsRestoringWorkspace(); }, 30000));
    EXPECT_EQ(s_console.frame->GetStatusText(), "Successfully restored Application Workspace.");
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name + std::string(" in view type ") + std::to_string(c.type));
        CQELDocument* doc = DocumentOf(c.type);
        ASSERT_NE(doc, nullptr);
        const std::vector<CQELMethodView*> panes = Panes(doc);
        ASSERT_EQ(panes.size(), before[c.type].size());
        for (CQELMethodView* v : panes) EXPECT_TRUE(Listed(v));
        // The chosen rows come back at the panes' refreshes, each filling the next pane.
        uitest::ProcessUntil([&] { return Shown(doc).back().rows == before[c.type].back().rows; }, 10000);
        const std::vector<Pane> after = Shown(doc);
        for (size_t i = 0; i < panes.size(); ++i) {
            EXPECT_EQ(after[i].object, before[c.type][i].object) << "pane " << i;
            EXPECT_EQ(after[i].rows, before[c.type][i].rows) << "pane " << i;
            EXPECT_EQ(after[i].chosen, before[c.type][i].chosen) << "pane " << i;
        }
        // The top pane is the window's active view, where its commands go.
        auto* child = dynamic_cast<CMDIChildWnd*>(panes.front()->GetParentFrame());
        ASSERT_NE(child, nullptr);
        if (panes.size() > 1) {
            EXPECT_EQ(child->GetActiveView(), panes.front());
        }
    }
    std::vector<CDocument*> trees = s_app->GetViewTemplate(kViewLOBTree)->GetDocuments();
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(dynamic_cast<CVeltrixDoc*>(trees.front())->GetRootObjID(), Obj("BUSC", "Enterprise")->objID());
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
    s_app->OnFileCloseWorkspace();
}

}  // namespace
