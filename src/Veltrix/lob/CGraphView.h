#pragma once
// The graph view: the objects below one model object as a graph, one node
// per object and an edge from each parent to its child, laid out by the
// graph kit. Its graph comes from one server method (the document's view
// text names it), run on the view's object with a depth of 3; it answers a
// table of objects and a table of parent-child links. Afterwards objects
// created under a node of the graph are added as they are announced.
//
// The view's window is the kit's canvas. It has two mouse tools: zoom
// (a click zooms in by kZoomIn around the point, a right click out by
// kZoomOut, a drag zooms to an area) and select (a click makes the node's
// object current, a right click on a node opens its menu), an alert filter,
// layout styles and the sub-graph commands of its "&Graph" menu.
//
// Nothing of the view points at a model object across time but through a
// counted reference; a node finds its object by its ObjID when needed.
#include <QPoint>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "CQELObjectView.h"
#include "CQELView.h"
#include "GraphWindow.h"
#include "ObjID.h"
#include "QELNavigationMgr.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CCmdUI;
class QELCallbackObj;
class QELDigraph;
class QELGraphNode;
class QMenu;
struct MenuEntry;
struct tagMETHOD_PARAMS;

class CGraphView : public CQELView, public GraphWindow, public CQELObjectView {
    DECLARE_DYNCREATE(CGraphView)
public:
    static constexpr const char* kDescendents = "GetDescendents";
    // The server's graph method: the view's method when none is named, and
    // the only one besides the document's own that a workspace may name.
    static constexpr const char* kGraphMethod = "GetGraphDescendents";
    // The longest ObjID text and method name a workspace may hold.
    static constexpr uint32_t kMaxObjIDText = 64;
    static constexpr uint32_t kMaxMethodText = 256;
    static constexpr int kDepth = 3;
    // The user's settings of the view, under the console's key: the widest
    // node label (a dword, pixels) before it is cut with an ellipsis.
    static constexpr const char* kRegKey = "GraphView";
    static constexpr const char* kMaxLabelWidthValue = "MaxLabelWidth";
    static constexpr double kZoomIn = 1.3;
    static constexpr double kZoomOut = 0.7;
    // A press that moves no further than this (screen pixels) is a click:
    // the hand's jitter is no zoom to an area.
    static constexpr double kClickSlop = 4.0;
    // The "&Graph" popup of the view's menu and of a node's context menu.
    static const MenuEntry kGraphPopup[];
    // The view's menu: the object views' menu with the "&Graph" popup
    // third (the document template's menu of the graph view).
    static const MenuEntry* ViewMenu();

    CGraphView();
    ~CGraphView() override;

    // ---- the view
    void OnInitialUpdate() override;
    BOOL StoreWorkspace(IStorage* storage) override;
    BOOL RestoreWorkspace(IStorage* storage) override;

    // ---- the kit's hooks
    void OnSetUp() override;
    void OnLButtonDown(UINT flags, const QPointF& point) override;
    void OnLButtonUp(UINT flags, const QPointF& point) override;
    void OnRButtonDown(UINT flags, const QPointF& point) override;
    void OnRButtonUp(UINT flags, const QPointF& point) override;
    void OnMouseMove(UINT flags, const QPointF& point) override;
    bool OnSetCursor(const QPointF& point) override;
    Digraph* OnNavigate(GraphObject* target) override;

    // ---- the object-view part
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID&) override {}
    void RefreshCurObj() override {}
    // The object views' View menu with "&Graph Toolbar" after "&Toolbar".
    void BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu) override;

    // ---- the graph
    // Runs the method on the object; depth above 1 goes as parameter 1 to
    // "GetDescendents" only. An unknown method is reported ("Method '...'
    // Not Defined"), a failed call by the application. The caller frees
    // the result (null after a failure).
    BOOL InvokeGraphMethod(QELLOBObj* obj, const QELString& method, tagMETHOD_PARAMS*& result, int depth);
    // Nodes from the objects table, parents from the links table, then
    // edges, into the window's graph. A result that is not two parameters
    // with a table first builds nothing; a second parameter that is not a
    // table only leaves the links out.
    void BuildGraphFromResult(const tagMETHOD_PARAMS* result);
    // The show flags as the graph's alert filter, then a new layout.
    void ApplyFilterAndLayout();
    // The created objects (in order) that have a parent node in the graph
    // and no node of their own yet, each added once with its edge. 0, or 1
    // when handling an object failed (the rest are left).
    LRESULT AddCreatedObjects(const std::vector<ObjID>& ids);

    // ---- commands
    void SetShowFlag(UINT command);
    void OnFold();
    void OnUnfold();
    void OnCollapse();
    void OnExpand();
    void OnGotoChildGraph();
    void OnGotoParentGraph();
    void OnLayoutStyle(int style);
    // Lays the graph out when its shape changed and shows the whole of it.
    void ShowLaidOut();
    // The single selected node of the window's graph, else null.
    QELGraphNode* SelectedNode() const;
    // Whether a layout command for the style is offered now.
    bool LayoutStyleEnabled(int style) const;

    QELDigraph* MainGraph();
    QELDigraph* CurrentGraph() const;
    const QELString& MethodName() const { return m_methodName; }
    QELLOBObj* RootObj() const { return m_root.get(); }
    bool ShowRed() const { return m_showRed; }
    bool ShowYellow() const { return m_showYellow; }
    bool ShowGreen() const { return m_showGreen; }
    bool CreationFollowed() const { return m_callbackKey != 0; }

    // The new names of objects (renamed, or their "name" attribute changed)
    // in every node that stands for one, in the main graph and the child
    // graphs; the window draws them. 0.
    LRESULT RenameNodes(const std::vector<std::pair<ObjID, QELString>>& names);

    // The model-thread callbacks of created objects, of renamed objects and
    // of changed attributes.
    static void OnCreateObjNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnRenameObjNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnObjAttrsChangeNotify(unsigned long key, void* data, QELCallbackObj* source);

protected:
    QWidget* CreateViewWidget(QWidget* parentWidget) override;
    void OnDestroy() override;

private:
    void InstallCommands();
    // A command of the view; the frame's toolbar is brought up to date after it.
    void AddViewCommand(UINT id, std::function<void()> run, std::function<void(CCmdUI*)> update);
    void UpdateFrameToolBar();
    void SetUpLayout(Digraph* graph);
    // The widest label the user chose (kMaxLabelWidthValue), for the graph kit.
    static void ReadLabelWidth();
    // The child graph of a node, made once and filled by the method.
    Digraph* BuildChildGraph(QELGraphNode* node, const QELString& method);
    void AddNodeFromRow(QELDigraph& graph, const struct tagQELDBROW* row);
    void AddParentFromRow(QELDigraph& graph, const struct tagQELDBROW* row);
    void ConnectParents(QELDigraph& graph);
    RPQELLOBObj FindModelObj(const ObjID& id) const;
    void MakeCurrent(const QELGraphNode& node);
    void ShowNodeMenu(const QPointF& point);
    void RegisterCallback();
    void UnregisterCallback();

    QELNavigationMgr m_navigationMgr;
    QELString m_methodName;
    RPQELLOBObj m_root;
    RPQELLOBObj m_current;
    QPointF m_pressPoint;
    bool m_leftHeld = false;
    bool m_zoomRunning = false;
    bool m_showRed = true;
    bool m_showYellow = true;
    bool m_showGreen = true;
    unsigned long m_callbackKey = 0;
};
