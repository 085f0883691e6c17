/*
 * Shows an object and its relations as a graph and keeps it current. The initial update invokes a
 * method on the root object and turns its two result tables into nodes and parent IDs, then into
 * edges, before filtering and layout. From then on, static callbacks turn a key into a window
 * handle through a map guarded by a mutex and post copies of IDs or names there; the message
 * handlers take ownership of these copies and add or rename nodes. Lookups of objects and of
 * classes are made under QELLOBAppLock.
 */
#include "CGraphView.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "CGraphViewChildWnd.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "GraphCanvas.h"
#include "GraphNodeView.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELDigraph.h"
#include "QELGraphNode.h"
#include "QELGraphNodeData.h"
#include "QELGraphNodeView.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELRegKey.h"
#include "QELVariant.h"
#include "QELXmitRecords.h"
#include "StatusMethodCall.h"
#include "StringTable.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CGraphView, CQELView)

namespace {

// Registered messages have IDs that are unique in the system, so they cannot collide with the
// window's other messages. The WPARAM of both carries a heap vector that the handler must free.
const UINT QELM_CREATEOBJ = RegisterWindowMessage("QELM_CREATEOBJ");
const UINT QELM_GRAPH_RENAMEOBJ = RegisterWindowMessage("QELM_GRAPH_RENAMEOBJ");

using NewNames = std::vector<std::pair<ObjID, QELString>>;

// Columns of the objects table and of the links table.
enum : uint32_t {
    // Column 2 has no name because it is not read. kObjColumns is the least width a row must have,
    // so it has to grow with any column added at the end.
    kObjClass = 0, kObjNumber = 1, kObjName = 3, kObjType = 4, kObjIcon = 5, kObjOwned = 6, kObjAlert = 7,
    kObjPriority = 8, kObjRowValue = 9, kObjChildMethod = 10, kObjColumns = 11
};
enum : uint32_t { kParentClass = 0, kParentNumber = 1, kChildClass = 2, kChildNumber = 3, kLinkColumns = 4 };

// The link types by which a created object hangs under its parent.
constexpr const char* kParentLinkTypes[] = {"LOBC", "PHYC", "LOBL"};

// The views that follow creations, by key: a callback never reaches a
// window that has gone.
std::mutex g_viewsMutex;
std::map<unsigned long, HWND> g_views;
// Starts at 1 because a key of 0 in a view means that it is not registered.
unsigned long g_nextKey = 1;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Returns 0 once the view has unregistered. The mutex is released on return, so the window may
// still go before the caller uses the handle.
HWND ViewOf(unsigned long key)
{
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    auto it = g_views.find(key);
    return it == g_views.end() ? 0 : it->second;
}

// Every node of the graph and of the child graphs below its nodes.
template <class Visit>
void ForEachNode(Digraph* graph, Visit&& visit)
{
    if (!graph) return;
    for (GraphNode* node : graph->Nodes()) {
        if (auto* n = dynamic_cast<QELGraphNode*>(node)) visit(*n);
        // Recursion reaches graphs nested at any depth; each node is visited before the graphs
        // below it.
        for (Digraph* child : node->ChildGraphs()) ForEachNode(child, visit);
    }
}

bool Cell(const tagQELDBROW* row, uint32_t col, QELVariant& out)
{
    // A missing row, a column past the end and an empty cell are treated alike as no value, as are
    // a failed conversion and a null value, so the callers need no checks of their own.
    if (!row || !row->values || col >= row->count || !row->values[col]) return false;
    return out.fromXmitToTarget(row->values[col]) && !out.isNull();
}

QELString CellText(const tagQELDBROW* row, uint32_t col)
{
    QELVariant v;
    return Cell(row, col, v) && (v.type() == QELV_QELString) ? v.text() : QELString();
}

// A number cell; `otherwise` for an empty cell or one that is no number.
int64_t CellNumber(const tagQELDBROW* row, uint32_t col, int64_t otherwise)
{
    QELVariant v;
    // The range test relies on the numeric types lying between QELV_BYTE and QELV_DOUBLE in the
    // enumeration. The value passes through a double, so fractions are cut off: 7.9 gives 7.
    if (!Cell(row, col, v) || v.type() < QELV_BYTE || v.type() > QELV_DOUBLE) return otherwise;
    return static_cast<int64_t>(v.asDouble());
}

// The ObjID of a class code and a number; null for an empty or unknown
// class code or a negative number.
ObjID RowObjID(const tagQELDBROW* row, uint32_t classCol, uint32_t numberCol)
{
    const QELString cid = CellText(row, classCol);
    // The fallback of -1 makes an empty cell fail the range test below, while an object number of
    // 0 is accepted.
    const int64_t number = CellNumber(row, numberCol, -1);
    if (cid.empty() || number < 0 || number > UINT32_MAX || !g_theQELAbstractApp) return ObjID();
    // Held until the result has been built, because the class row belongs to the shared metadata.
    QELLOBAppLock lock;
    const ObjClassRow* cls = g_theQELAbstractApp->metaDatabase().objClass(cid.c_str());
    return cls ? ObjID(static_cast<uint32_t>(number), cls->cno) : ObjID();
}

const tagQELDBTABLE* TableParam(const tagMETHOD_PARAMS* result, uint32_t index)
{
    if (!result || !result->params || index >= result->count) return nullptr;
    const tagMETHOD_PARAM& p = result->params[index];
    // A result table comes as rows of cells or as a table of values.
    return p.type == METHOD_PARAM_DBTABLE || p.type == METHOD_PARAM_ROWS ? p.table : nullptr;
}

QELGraphNode* NewGraphNode(Digraph& graph)
{
    GraphNode* made = graph.NewNode();
    auto* node = dynamic_cast<QELGraphNode*>(made);
    // A node of another class is deleted at once, so callers only have to test for null.
    if (!node) delete made;
    return node;
}

}  // namespace

CGraphView::CGraphView()
{
    InstallObjectViewHandlers(*this);
    InstallInsertCommands(*this);
    AddMessageHandler(QELM_CREATEOBJ, [this](WPARAM w, LPARAM) -> LRESULT {
        // The handler owns the vector from here on, and it is freed even if adding the objects
        // throws. A null WPARAM is answered with 0.
        std::unique_ptr<std::vector<ObjID>> ids(reinterpret_cast<std::vector<ObjID>*>(w));
        return ids ? AddCreatedObjects(*ids) : 0;
    });
    AddMessageHandler(QELM_GRAPH_RENAMEOBJ, [this](WPARAM w, LPARAM) -> LRESULT {
        std::unique_ptr<NewNames> names(reinterpret_cast<NewNames*>(w));
        return names ? RenameNodes(*names) : 0;
    });
    InstallCommands();
}

CGraphView::~CGraphView()
{
    // Does nothing if OnDestroy has already unregistered; it covers a view that is destroyed
    // without that message.
    UnregisterCallback();
    // The graphs go with the navigation manager, before the kit's window
    // would let go of the one it shows.
    SetGraph(nullptr);
}

QWidget* CGraphView::CreateViewWidget(QWidget* parentWidget)
{
    if (!GraphWindow::Create(parentWidget)) return nullptr;
    GraphCanvas* canvas = GetCanvas();
    canvas->setFocusPolicy(Qt::StrongFocus);
    return canvas;
}

void CGraphView::OnDestroy()
{
    // Comes first, so that no further notifications are addressed to the window while it is being
    // taken down.
    UnregisterCallback();
    DestroyOwnedDialogs();
    // The canvas goes with the view's window (perhaps a moment later): the
    // kit's window lets go of it now.
    DetachCanvas();
    CQELView::OnDestroy();
}

// The graph held by the navigation manager, whereas CurrentGraph takes the one the window shows.
// Renames start from the former, new objects are added to the latter.
QELDigraph* CGraphView::MainGraph() { return dynamic_cast<QELDigraph*>(m_navigationMgr.GetGraph()); }

QELDigraph* CGraphView::CurrentGraph() const { return dynamic_cast<QELDigraph*>(GetGraph()); }

// ------------------------------------------------------------- set-up

void CGraphView::SetUpLayout(Digraph* graph)
{
    if (!graph) return;
    graph->ApplyLayoutDefaults(Digraph::kHierarchical);
    graph->ApplyLayoutDefaults(Digraph::kSymmetric);
    graph->SetLayoutStyle(Digraph::kHierarchical);
}

void CGraphView::OnSetUp()
{
    GraphWindow::OnSetUp();
    SetToolTexts(LoadString(IDS_GRAPH_TOOL_ZOOM), LoadString(IDS_GRAPH_TOOL_SELECT));
    SetInteractionMode(kSelectMode);
    Digraph* main = MainGraph();
    // The shown graph must be set here, because building and layout work on CurrentGraph and do
    // nothing to the graph without it.
    SetGraph(main);
    if (main) main->SetName("Main");
    SetUpLayout(main);
}

void CGraphView::ReadLabelWidth()
{
    QELRegKey key(HKEY_CURRENT_USER, QELString(CVeltrixApp::kWorkstationKey) + "\\" + kRegKey, 0);
    long width = GraphNodeView::kDefaultTextWidth;
    // The default is assigned again because the read may have left an unusable value in width. A
    // missing key or value, 0 and -5 all give the default; a value above kMaxTextWidth is cut to
    // that limit.
    if (!key.isValid() || !key.GetValue(kMaxLabelWidthValue, width) || width <= 0)
        width = GraphNodeView::kDefaultTextWidth;
    GraphNodeView::SetMaxTextWidth(static_cast<int>(std::min<long>(width, GraphNodeView::kMaxTextWidth)));
}

void CGraphView::OnInitialUpdate()
{
    CQELBusyCursor busy(BusyCounter());
    CQELView::OnInitialUpdate();
    ReadLabelWidth();
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc)
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
    m_methodName = doc ? doc->GetViewName(this) : QELString();
    if (m_methodName.empty()) m_methodName = kGraphMethod;
    // Without a document or an object the root is null: no method is invoked, but layout and
    // callback registration still take place.
    m_root = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    if (auto* frame = dynamic_cast<CGraphViewChildWnd*>(GetParentFrame())) frame->AttachView(this);
    InitWindow();
    tagMETHOD_PARAMS* result = nullptr;
    if (m_root && InvokeGraphMethod(m_root.get(), m_methodName, result, kDepth) && result) {
        BuildGraphFromResult(result);
    }
    // Reached on success and on failure alike, so the result is released in one place. It must
    // come after the graph is built, which reads the tables directly.
    XCMETHOD_PARAMS::release(result);
    ApplyFilterAndLayout();
    // The whole graph in the window as it first appears.
    FitWhenShown();
    // Comes last because a created object is only added below a node that is already in the graph.
    RegisterCallback();
}

// ------------------------------------------------------------- the graph

BOOL CGraphView::InvokeGraphMethod(QELLOBObj* obj, const QELString& method, tagMETHOD_PARAMS*& result, int depth)
{
    // Cleared before any early return, so the caller can test and release it whatever happens.
    result = nullptr;
    if (!obj || !g_theQELAbstractApp) return FALSE;
    bool defined = false;
    {
        // The lock ends with this block, so it is not held while the message box waits for the
        // operator or while the method runs.
        QELLOBAppLock lock;
        defined = g_theQELAbstractApp->metaDatabase().method(method.c_str()) != nullptr;
    }
    if (!defined) {
        PromptService::MessageBox(GetWidget(), "Method '" + method + "' Not Defined", "Error", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    std::vector<QELVariant> values;
    // Only kDescendents takes a depth, and only one above 1 is passed: a depth of 3 sends one
    // 16-bit argument, a depth of 1 sends none.
    if (method == kDescendents && depth > 1) values.push_back(QELVariant(static_cast<uint16_t>(depth)));
    // A failed call is reported by the application's error reporting.
    return StatusMethodCall::Run(*obj, method.c_str(), values, result) ? TRUE : FALSE;
}

void CGraphView::BuildGraphFromResult(const tagMETHOD_PARAMS* result)
{
    auto* graph = CurrentGraph();
    const tagQELDBTABLE* objects = TableParam(result, 0);
    // Exactly two parameters are expected. The objects table is required, while without a links
    // table the nodes are still added, only unconnected.
    if (!graph || !result || result->count != 2 || !objects) return;
    // Nodes must all exist before the links are read, since AddParentFromRow looks up the child in
    // the graph.
    for (uint32_t r = 0; r < objects->rowCount; ++r) AddNodeFromRow(*graph, objects->rows[r]);
    if (const tagQELDBTABLE* links = TableParam(result, 1))
        for (uint32_t r = 0; r < links->rowCount; ++r) AddParentFromRow(*graph, links->rows[r]);
    ConnectParents(*graph);
}

void CGraphView::AddNodeFromRow(QELDigraph& graph, const tagQELDBROW* row)
{
    if (!row || row->count < kObjColumns) return;
    QELGraphNodeData data;
    const QELString cid = CellText(row, kObjClass);
    const int64_t number = CellNumber(row, kObjNumber, 0);
    const ObjClassRow* cls = nullptr;
    if (g_theQELAbstractApp && !cid.empty()) {
        QELLOBAppLock lock;
        cls = g_theQELAbstractApp->metaDatabase().objClass(cid.c_str());
    }
    // A class code that is not in the metadata does not drop the row: the node is added with class
    // number 0.
    data.objID = ObjID(static_cast<uint32_t>(number), cls ? cls->cno : 0);
    data.alertState = static_cast<unsigned long>(CellNumber(row, kObjAlert, 0));
    data.priority = static_cast<unsigned long>(CellNumber(row, kObjPriority, 0));
    data.rowValue = static_cast<long>(CellNumber(row, kObjRowValue, 0));
    data.ownershipNote = CellNumber(row, kObjOwned, 0) != 0;
    data.name = CellText(row, kObjName);
    // Type and name joined, so type Job and name PAY01 give "Job: PAY01".
    data.label = CellText(row, kObjType) + ": " + data.name;
    data.iconName = CellText(row, kObjIcon);
    data.childMethod = CellText(row, kObjChildMethod);
    QELGraphNode* node = NewGraphNode(graph);
    if (!node) return;
    node->SetData(data);
    node->SetView(new QELGraphNodeView(node));
    // The origin is only a starting position; ApplyFilterAndLayout lays out the graph once the
    // edges are in place.
    PlaceNode(node, QPointF(0, 0));
}

void CGraphView::AddParentFromRow(QELDigraph& graph, const tagQELDBROW* row)
{
    if (!row || row->count < kLinkColumns) return;
    const ObjID parent = RowObjID(row, kParentClass, kParentNumber);
    const ObjID child = RowObjID(row, kChildClass, kChildNumber);
    if (parent.isNull() || child.isNull()) return;
    // Only the parent's ID is noted here; a child that is not in the graph is ignored. The edge is
    // left to ConnectParents.
    if (QELGraphNode* node = graph.FindNode(child)) node->AddParentID(parent);
}

void CGraphView::ConnectParents(QELDigraph& graph)
{
    // Edges are added while walking: walk a copy of the node list.
    const std::vector<GraphNode*> nodes = graph.Nodes();
    for (GraphNode* n : nodes) {
        auto* node = dynamic_cast<QELGraphNode*>(n);
        if (!node) continue;
        // A parent outside the graph gets no edge: with parents A and B noted and only A present,
        // one edge is added.
        for (const ObjID& parentID : node->GetParents())
            if (QELGraphNode* parent = graph.FindNode(parentID)) graph.AddEdge(parent, node);
    }
}

void CGraphView::ApplyFilterAndLayout()
{
    QELDigraph* graph = CurrentGraph();
    if (graph) {
        // The filter flags must be set before the filter is applied, and the layout follows both.
        // The refresh below also runs when there is no graph.
        graph->SetAlertFilter(m_showRed, m_showYellow, m_showGreen);
        graph->ApplyAlertFilter();
        graph->Layout();
    }
    Update();
    RefreshAfterLayout();
    Redraw();
}

RPQELLOBObj CGraphView::FindModelObj(const ObjID& id) const
{
    QELLOBApp* model = Model();
    if (!model || id.isNull()) return RPQELLOBObj();
    QELLOBAppLock lock;
    auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(id));
    // The reference is taken while the lock is still held, so the object cannot disappear between
    // the lookup and its use by the caller.
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

// ------------------------------------------------------- live creation

void CGraphView::RegisterCallback()
{
    QELLOBApp* model = Model();
    // An existing key means the callbacks are already installed; a second call must not install
    // them twice.
    if (m_callbackKey || !model) return;
    {
        std::lock_guard<std::mutex> lock(g_viewsMutex);
        m_callbackKey = g_nextKey++;
        // Entered in the map before the callbacks are added, so a notification that arrives at
        // once already finds the window.
        g_views[m_callbackKey] = GetSafeHwnd();
    }
    model->addCallback(QELLOBApp::NotifyCreateObjCallback, &CGraphView::OnCreateObjNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyRenameObjCallback, &CGraphView::OnRenameObjNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &CGraphView::OnObjAttrsChangeNotify, m_callbackKey);
}

void CGraphView::UnregisterCallback()
{
    if (!m_callbackKey) return;
    {
        std::lock_guard<std::mutex> lock(g_viewsMutex);
        // Removed from the map first: a callback that is already under way then finds no window
        // and posts nothing. This is done even if the model no longer exists.
        g_views.erase(m_callbackKey);
    }
    if (QELLOBApp* model = Model()) {
        model->removeCallback(QELLOBApp::NotifyCreateObjCallback, &CGraphView::OnCreateObjNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyRenameObjCallback, &CGraphView::OnRenameObjNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &CGraphView::OnObjAttrsChangeNotify,
                              m_callbackKey);
    }
    // Cleared only now, because removing the callbacks needs the same key they were added with. A
    // later call then returns at once.
    m_callbackKey = 0;
}

void CGraphView::OnCreateObjNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagCREATEOBJNOTIFYV*>(data);
    if (!rec || !rec->items) return;
    const HWND view = ViewOf(key);
    if (!view) return;
    // The IDs are copied because the message is handled after this callback has returned; entries
    // without an object are left out.
    auto ids = std::make_unique<std::vector<ObjID>>();
    for (uint32_t i = 0; i < rec->count; ++i)
        if (const tagLOB* lob = rec->items[i].lob) ids->push_back(ObjID(lob->id));
    // A copy whose window went meanwhile is freed by the message layer.
    PostOwnedMessage(view, QELM_CREATEOBJ, std::move(ids));
}

void CGraphView::OnRenameObjNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagRENAMEOBJNOTIFYV*>(data);
    const HWND view = rec && rec->items ? ViewOf(key) : 0;
    if (!view) return;
    auto names = std::make_unique<NewNames>();
    // Entries without a new name are skipped, and if none remain no message is posted.
    for (uint32_t i = 0; i < rec->count; ++i)
        if (rec->items[i].newName) names->emplace_back(ObjID(rec->items[i].id), rec->items[i].newName);
    if (!names->empty()) PostOwnedMessage(view, QELM_GRAPH_RENAMEOBJ, std::move(names));
}

void CGraphView::OnObjAttrsChangeNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagOBJATTRCHANGEV*>(data);
    const HWND view = rec && rec->items && g_theQELAbstractApp ? ViewOf(key) : 0;
    if (!view) return;
    auto names = std::make_unique<NewNames>();
    for (uint32_t i = 0; i < rec->count; ++i) {
        const tagOBJATTRCHANGE& e = rec->items[i];
        const char* attr = g_theQELAbstractApp->idToString(static_cast<uint32_t>(e.attrID));
        // Of all attribute changes only those of "name" with a value count. They are posted as
        // renames, so both notifications end in RenameNodes.
        if (!attr || QELString(attr) != "name" || !e.value) continue;
        QELVariant value;
        if (value.fromXmitToTarget(e.value) && !value.isNull() && value.type() == QELV_QELString)
            names->emplace_back(ObjID(e.id), value.text());
    }
    if (!names->empty()) PostOwnedMessage(view, QELM_GRAPH_RENAMEOBJ, std::move(names));
}

LRESULT CGraphView::RenameNodes(const NewNames& names)
{
    bool renamed = false;
    // Starts at the main graph, so nodes in child graphs that are not shown are renamed too.
    ForEachNode(MainGraph(), [&](QELGraphNode& node) {
        // Names are applied in order, so the last one for an ID wins. A name the node already has
        // changes nothing, which spares a redraw when a rename is reported by both notifications.
        for (const auto& [id, name] : names)
            if (node.GetObjID() == id && node.GetName() != name) {
                node.Rename(name);
                renamed = true;
            }
    });
    if (renamed) {
        Update();
        Redraw();
    }
    return 0;
}

LRESULT CGraphView::AddCreatedObjects(const std::vector<ObjID>& ids)
{
    QELDigraph* graph = CurrentGraph();
    if (!graph) return 0;
    for (const ObjID& id : ids) {
        try {
            // Skips objects that already have a node, including an ID that occurs twice in the
            // same batch.
            if (graph->FindNode(id)) continue;
            RPQELLOBObj obj = FindModelObj(id);
            if (!obj) continue;
            ObjID parentID;
            {
                QELLOBAppLock lock;
                bool linked = false;
                // One link of any of the three types is enough; after the first hit the remaining
                // types are not queried.
                for (const char* type : kParentLinkTypes) linked = linked || obj->numTargetLinks(type) > 0;
                if (!linked) continue;
                const QELAbstractObj* parent = obj->parent();
                if (!parent) continue;
                // The ID is copied out under the lock, so the parent pointer is not used after its
                // release.
                parentID = parent->objID();
            }
            // Only objects whose parent is in the shown graph are added. A parent that precedes
            // its child in the batch has its node by now.
            QELGraphNode* parentNode = graph->FindNode(parentID);
            if (!parentNode) continue;
            QELGraphNode* node = NewGraphNode(*graph);
            if (!node) continue;
            node->InitFromObject(*obj, FALSE);
            node->SetView(new QELGraphNodeView(node));
            node->AddParentID(parentID);
            PlaceNode(node, QPointF(0, 0));
            graph->AddEdge(parentNode, node);
            Update();
        } catch (...) {
            // Keeps exceptions out of the message dispatch. The rest of the batch is given up,
            // while nodes added before the failure stay.
            QELLog::Write(4, "GraphView", __LINE__, "Caught exception in OnCreate callback in GraphView");
            return 1;
        }
    }
    return 0;
}

// ------------------------------------------------------- object view

QELLOBObj* CGraphView::GetCurObj(ObjType** ppType, LPARAM)
{
    QELLOBObj* obj = m_current.get();
    // The type is looked up only if the caller passes a pointer that is still null; one already
    // set is kept. The returned object is borrowed from m_current, so the caller must not release
    // it.
    if (obj && ppType && !*ppType) {
        QELLOBAppLock lock;
        if (QELLOBApp* model = Model()) *ppType = model->findObjType(obj->objTypeID().id());
    }
    return obj;
}

ObjType* CGraphView::GetCurObjType(int index, const ObjTypeID* typeID)
{
    return TypeAtIndexOrOfCurObj(index, typeID);
}
