// Workspaces of object views against the stand-in servers in this process,
// with the sample enterprise: a workspace holding one window of every kind
// the console registers is saved, everything is closed, and the workspace
// opened again brings every window back on its own object, showing what it
// showed (its rows, its drawing, its control, its address), and the windows
// of several panes with the rows chosen in them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>
#include <algorithm>

#include "CActiveXCtl.h"
#include "CActiveXView.h"
#include "CBatchHistoryView.h"
#include "CDocTemplate.h"
#include "CEventHistoryView.h"
#include "CGraphView.h"
#include "CHyperView.h"
#include "CHyperViewDataItem.h"
#include "CMDIChildWnd.h"
#include "CMethodResultsFormView.h"
#include "CQELDocument.h"
#include "CQELMethodListCtrl.h"
#include "CQELEnumListCtrl.h"
#include "CQELMethodView.h"
#include "CFileStatusView.h"
#include "CTransactionStatusView.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "CWebView.h"
#include "ControlHost.h"
#include "DemoViewControl.h"
#include "IWebBrowser.h"
#include "MethodViews.h"
#include "ObjType.h"
#include "QELAbstractObj.h"
#include "QELLOBAppLock.h"
#include "QELGraphNode.h"
#include "ResourceIds.h"
#include "TreeBrowser.h"
#include "ViewType.h"
#include "../InProcessConsole.h"

namespace {

// How a kind of window shows its object.
enum class Shows {
    Panes,    // method views: rows in one or more panes
    Tree,     // the LOB tree
    Hyper,    // the hyper view's disk
    Graph,    // the graph view's main graph
    Control,  // a hosted control (the demo control)
    Page,     // the web view's address
    Nothing,  // a window that a workspace brings back without its object
};

// A kind of window, the object it is opened on, what the operator's menu
// hands it (a method text, a control, an address), how many of its panes
// get a row chosen (each choice fills the pane below it), whether the
// operator widens its panes' searches to everything (a transaction list
// starts with none, a region's files are open and enabled, a history shows
// today's runs), and why a workspace does not carry a window's search (it
// is widened again after the window is back) or its object.
struct WindowCase {
    ViewType type;
    Shows shows;
    const char* cid;
    const char* name;
    const char* source = nullptr;
    int chosenPanes = 0;
    bool widened = false;
    const char* searchNotKept = nullptr;
    const char* notKept = nullptr;
};
const WindowCase kWindows[] = {
    {kViewLOBTree, Shows::Tree, "BUSC", "Enterprise"},
    {kViewFileStatus, Shows::Panes, "MVSS", "SYSA"},
    {kViewCICSStatus, Shows::Panes, "CIPX", "PLEXPROD"},
    {kViewBatchCycle, Shows::Panes, "MVSS", "SYSA", nullptr, 1},
    {kViewBatchCycleSet, Shows::Panes, "MVSS", "SYSB", nullptr, 2},
    {kViewBatchCycleHistory, Shows::Panes, "BTCY", "PAYROLL NIGHTLY", nullptr, 0, true},
    {kViewBatchJobHistory, Shows::Panes, "BTCY", "PAYROLL NIGHTLY", nullptr, 0, true},
    {kViewEventHistory, Shows::Panes, "BTCY", "TRADING SETTLEMENT", nullptr, 0, true,
     "its workspace streams keep no period: it comes back on the first period of its box"},
    {kViewDatasetStatus, Shows::Panes, "MCAT", "CATALOG.SYSA.MASTER"},
    {kViewTransactionStatus, Shows::Panes, "CICS", "CICSPB1", nullptr, 0, true},
    {kViewLogVolDatasets, Shows::Panes, "MVSS", "SYSA", nullptr, 1},
    {kViewCICSFileStatus, Shows::Panes, "CIPX", "PLEXPROD", nullptr, 1, true},
    {kViewCICSTranStatus, Shows::Panes, "CIPX", "PLEXPROD", nullptr, 1, true},
    {kViewCatalogDatasets, Shows::Panes, "MVSS", "SYSA", nullptr, 1},
    {kViewDatasetDependencies, Shows::Panes, "DSN", "PAY.SYSA.MASTER.FILE"},
    {kViewScheduledRuleChecks, Shows::Panes, "MVSS", "SYSA"},
    {kViewScheduledChecks, Shows::Panes, "MVSS", "SYSA"},
    {kViewActiveX, Shows::Control, "MVSS", "SYSB", DemoViewControl::kProgID},
    {kViewWeb, Shows::Page, "MVSS", "SYSB", "http://127.0.0.1:8780/demo.html?name=SYSB"},
    {kViewMethodResultsForm, Shows::Panes, "MVSS", "SYSA", "MVSS_DemoTwoTables"},
    {kViewHyper, Shows::Hyper, "LOB", "Online Banking", "GetDescendents"},
    {kViewGraph, Shows::Graph, "LOB", "Trading", CGraphView::kGraphMethod},
    {kViewMVSAddressSpaces, Shows::Panes, "MVSS", "SYSA"},
    {kViewAutomationResourceTypeMap, Shows::Panes, "MVSS", "SYSA"},
    {kViewMethodResultsText, Shows::Nothing, "MVSS", "SYSA", "MVSS_DemoObjectRows", 0,
     false, nullptr,
     "its workspace streams hold only the frame's place: it comes back empty, and its method runs only on Execute"},
};

// The note the demo control keeps in the workspace.
constexpr const char* kControlNote = "check the spool volume";

// A browser in place of the web engine: it keeps the address it was sent to.
class StandInBrowser : public QWidget, public IWebBrowser {
public:
    explicit StandInBrowser(QWidget* parent) : QWidget(parent) {}
    void Navigate(const QELString& url, long) override { address = url; }
    void GoBack() override {}
    void GoForward() override {}
    void Stop() override {}
    void Refresh() override {}
    void GoHome() override {}
    QELString address;
};

class WorkspaceViewsTest : public viewtest::AdminConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        AdminConsoleTest::SetUpTestSuite();
        ControlHost::Register(CWebView::kBrowserProgID, [](QWidget* parent) { return new StandInBrowser(parent); });
        CActiveXCtl::AllowBuiltIn(CWebView::kBrowserProgID);
    }

    static CDocument* DocumentOf(ViewType type)
    {
        CDocTemplate* tmpl = s_app->GetViewTemplate(type);
        if (!tmpl || tmpl->GetDocuments().size() != 1u) return nullptr;
        return tmpl->GetDocuments().front();
    }
    template <class View>
    static View* ViewOf(CDocument* doc)
    {
        for (CView* v : doc->GetViews())
            if (auto* view = dynamic_cast<View*>(v)) return view;
        return nullptr;
    }
    static std::vector<CQELMethodView*> Panes(CDocument* doc)
    {
        std::vector<CQELMethodView*> panes;
        for (CView* v : doc->GetViews())
            if (auto* m = dynamic_cast<CQELMethodView*>(v)) panes.push_back(m);
        return panes;
    }
    static void ChooseAllTimes(QComboBox* periods)
    {
        ASSERT_TRUE(periods);
        const int all = periods->findText("All");
        ASSERT_GE(all, 0);
        periods->setCurrentIndex(all);
        uitest::ProcessEvents();
    }
    // The search of a transaction, file or history list widened to every
    // object in every state and every period, as its panel offers it, and run.
    static void AskForEverything(CQELMethodView* view)
    {
        if (auto* search = dynamic_cast<CTransactionStatusView*>(view)) {
            search->m_bRegistered = search->m_bUnregistered = TRUE;
            search->m_bGreen = search->m_bYellow = search->m_bRed = TRUE;
            CQELEnumListCtrl& states = search->CurrentStates();
            for (int i = 0; i < states.GetItemCount(); ++i) states.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        } else if (auto* files = dynamic_cast<CFileStatusView*>(view)) {
            files->m_bShowIgnore = files->m_bShowUnregistered = TRUE;
            files->m_strStatusName = "All";
        } else if (auto* history = dynamic_cast<CBatchHistoryView*>(view)) {
            ChooseAllTimes(history->PeriodBox().Combo());
        } else if (auto* events = dynamic_cast<CEventHistoryView*>(view)) {
            ChooseAllTimes(events->PeriodBox());
        } else {
            return;
        }
        view->UpdateData(FALSE);
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    }
    static bool Listed(CQELMethodView* view)
    {
        return uitest::ProcessUntil([&] { return view->GetListCtrl()->GetItemCount() > 0; }, 20000);
    }

    // A row by the name of its object, or by its cells when it stands for
    // none (an object's row may hold times that move, its next check).
    static std::string RowText(CQELMethodListCtrl* list, int row)
    {
        if (const ObjID id = list->FindObjID(row); !id.isNull()) {
            QELLOBAppLock lock;
            if (QELAbstractObj* obj = s_app->GetModel()->findObj(id)) return obj->name() + " " + id.asString();
        }
        std::string cells;
        for (int c = 0; c < list->GetColDescCount(); ++c) cells += (c ? "|" : "") + list->DisplayText(row, c);
        return cells;
    }

    // What the window shows, a line each: per pane its object, its rows and
    // the object chosen in it; the tree's root; the drawn objects; the control's object and note;
    // the address.
    static std::vector<std::string> Shown(const WindowCase& c, CDocument* doc)
    {
        std::vector<std::string> shown;
        switch (c.shows) {
        case Shows::Panes: {
            auto* objectDoc = dynamic_cast<CQELDocument*>(doc);
            const std::vector<CQELMethodView*> panes = Panes(doc);
            for (size_t i = 0; i < panes.size(); ++i) {
                const std::string pane = "pane " + std::to_string(i) + " ";
                shown.push_back(pane + "object " + panes[i]->GetViewObjID().asString());
                std::vector<std::string> rows;
                CQELMethodListCtrl* list = panes[i]->GetListCtrl();
                for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(pane + "row " + RowText(list, r));
                std::sort(rows.begin(), rows.end());
                shown.insert(shown.end(), rows.begin(), rows.end());
                RPQELLOBObj chosen = objectDoc ? objectDoc->GetSelectedObj(panes[i]) : RPQELLOBObj();
                shown.push_back(pane + "chosen " + (chosen ? chosen->objID().asString() : QELString("none")));
            }
            break;
        }
        case Shows::Tree: {
            auto* tree = dynamic_cast<CVeltrixDoc*>(doc);
            auto* view = ViewOf<CVeltrixView>(doc);
            if (!tree || !view) break;
            shown.push_back("root " + tree->GetRootObjID().asString());
            CTreeCtrl& items = view->GetTreeCtrl();
            for (HTREEITEM item = items.GetRootItem(); item; item = items.GetNextSiblingItem(item))
                shown.push_back("item " + items.GetItemText(item));
            break;
        }
        case Shows::Hyper: {
            auto* view = ViewOf<CHyperView>(doc);
            if (!view) break;
            shown.push_back("method " + view->MethodName());
            std::vector<std::string> nodes;
            for (int node : view->Control()->Nodes())
                if (CHyperViewDataItem* item = view->ItemOfNode(node)) nodes.push_back("node " + item->name());
            std::sort(nodes.begin(), nodes.end());
            shown.insert(shown.end(), nodes.begin(), nodes.end());
            break;
        }
        case Shows::Graph: {
            auto* view = ViewOf<CGraphView>(doc);
            if (!view || !view->MainGraph()) break;
            shown.push_back("method " + view->MethodName());
            std::vector<std::string> nodes;
            for (GraphNode* n : view->MainGraph()->Nodes())
                if (auto* node = dynamic_cast<QELGraphNode*>(n); node && node->IsShown())
                    nodes.push_back("node " + node->GetName());
            std::sort(nodes.begin(), nodes.end());
            shown.insert(shown.end(), nodes.begin(), nodes.end());
            break;
        }
        case Shows::Control: {
            auto* view = ViewOf<CActiveXView>(doc);
            auto* demo = view ? dynamic_cast<DemoViewControl*>(view->GetControl().GetWidget()) : nullptr;
            if (!demo) break;
            shown.push_back("object " + demo->ShownObject().toStdString());
            shown.push_back("note " + demo->Note().toStdString());
            break;
        }
        case Shows::Page: {
            auto* view = ViewOf<CWebView>(doc);
            auto* browser = view ? dynamic_cast<StandInBrowser*>(view->GetControl().GetWidget()) : nullptr;
            if (!browser) break;
            shown.push_back("address " + view->GetURL());
            shown.push_back("shown " + browser->address);
            break;
        }
        case Shows::Nothing:
            shown.push_back("window " + std::to_string(doc->GetViews().size()));
            break;
        }
        return shown;
    }

    // Opens the window of the case as the operator's menu would, chooses
    // rows in its panes and waits until it shows its object.
    static void OpenWindow(const WindowCase& c)
    {
        RPQELLOBObj obj = Obj(c.cid, c.name);
        ASSERT_TRUE(obj);
        switch (c.type) {
        case kViewLOBTree: ASSERT_TRUE(s_app->OpenLOBView(obj.get())); break;
        case kViewMethodResultsForm:
        case kViewMethodResultsText:
            ASSERT_TRUE(MethodViews::Open(obj, c.source, c.type == kViewMethodResultsText));
            break;
        case kViewActiveX:
        case kViewWeb:
            s_app->SetPendingViewSource(c.source);
            ASSERT_TRUE(s_app->OpenViewOfObject(c.type, obj));
            break;
        default:
            if (c.source) s_app->SetPendingAdditionalInfo(c.source);
            ASSERT_TRUE(s_app->OpenViewOfObject(c.type, obj));
        }
        uitest::ProcessEvents();
        CDocument* doc = DocumentOf(c.type);
        ASSERT_NE(doc, nullptr);
        switch (c.shows) {
        case Shows::Panes: {
            // The results form runs its method at Refresh.
            if (auto* form = ViewOf<CMethodResultsFormView>(doc)) form->OnRefresh();
            const std::vector<CQELMethodView*> panes = Panes(doc);
            ASSERT_GT(static_cast<int>(panes.size()), c.chosenPanes);
            for (size_t i = 0; i < panes.size(); ++i) {
                if (c.widened) AskForEverything(panes[i]);
                if (HasFatalFailure()) return;
                ASSERT_TRUE(Listed(panes[i])) << "pane " << i;
                if (static_cast<int>(i) >= c.chosenPanes) continue;
                // The last row, so that a restore that keeps nothing shows another.
                const int row = panes[i]->GetListCtrl()->GetItemCount() - 1;
                panes[i]->GetListCtrl()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                panes[i]->OnListClick(row);
                uitest::ProcessEvents();
                ASSERT_TRUE(dynamic_cast<CQELDocument*>(doc)->GetSelectedObj(panes[i])) << "pane " << i;
            }
            ASSERT_TRUE(Listed(panes.back()));
            break;
        }
        case Shows::Control: {
            auto* view = ViewOf<CActiveXView>(doc);
            auto* demo = view ? dynamic_cast<DemoViewControl*>(view->GetControl().GetWidget()) : nullptr;
            ASSERT_NE(demo, nullptr);
            demo->SetNote(kControlNote);
            break;
        }
        case Shows::Hyper:
        case Shows::Graph:
            // Drawn: the object and what lies below it.
            ASSERT_TRUE(uitest::ProcessUntil([&] { return Shown(c, doc).size() > 2; }, 20000));
            break;
        default: break;
        }
        ASSERT_FALSE(Shown(c, doc).empty());
    }

    uitest::PromptRecorder prompts;
};

// A new kind of window cannot be left out of the round trip.
TEST_F(WorkspaceViewsTest, EveryRegisteredKindOfWindowHasACase)
{
    ASSERT_FALSE(s_app->GetDocTemplates().empty());
    for (CDocTemplate* tmpl : s_app->GetDocTemplates()) {
        QELString typeId;
        tmpl->GetDocString(typeId, CDocTemplate::regFileTypeId);
        const bool covered = std::any_of(std::begin(kWindows), std::end(kWindows),
                                         [&](const WindowCase& c) { return s_app->GetViewTemplate(c.type) == tmpl; });
        EXPECT_TRUE(covered) << "no window of " << typeId << " in the round trip";
    }
}

TEST_F(WorkspaceViewsTest, EveryWindowComesBackOnItsObjectShowingWhatItShowedAndTheRowsChosenInItsPanes)
{
    std::map<ViewType, std::vector<std::string>> before;
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name + std::string(" in view type ") + std::to_string(c.type));
        OpenWindow(c);
        if (HasFatalFailure()) return;
        before[c.type] = Shown(c, DocumentOf(c.type));
    }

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
        CDocument* doc = DocumentOf(c.type);
        ASSERT_NE(doc, nullptr);
        if (c.notKept) continue;
        const std::vector<CQELMethodView*> panes = Panes(doc);
        if (c.searchNotKept)
            for (CQELMethodView* v : panes) AskForEverything(v);
        for (CQELMethodView* v : panes) EXPECT_TRUE(Listed(v));
        // The chosen rows come back at the panes' refreshes, each filling the
        // next pane; drawings and pages at their first updates.
        uitest::ProcessUntil([&] { return Shown(c, doc) == before[c.type]; }, 10000);
        EXPECT_EQ(Shown(c, doc), before[c.type]);
        // The top pane is the window's active view, where its commands go.
        if (panes.size() > 1) {
            auto* child = dynamic_cast<CMDIChildWnd*>(panes.front()->GetParentFrame());
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->GetActiveView(), panes.front());
        }
    }
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
    s_app->OnFileCloseWorkspace();
}

}  // namespace
