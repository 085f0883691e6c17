/*
 * Keeps a directed graph: it owns its nodes and edges, and each node in turn owns its child
 * graphs. Edges are entered both in the graph and in the lists of their two ends, so they must go
 * in and out through InsertEdge and RemoveEdge to keep these in step. Folding hides a node and
 * what it leads to behind a new folder node without removing anything, and unfolding just removes
 * that folder. Changes to structure or visibility mostly set m_needsLayout, which a successful
 * Layout clears. Listeners hear of each removal while the object still exists.
 */
#include "Digraph.h"

#include <algorithm>
#include <unordered_set>

#include "GraphEdgeView.h"
#include "GraphListener.h"
#include "GraphNodeView.h"
#include "GraphViewFactory.h"
#include "GraphvizLayout.h"
#include "NavigationMgr.h"

namespace {

template <class T> void EraseOne(std::vector<T*>& v, const T* item)
{
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

}  // namespace

Digraph::Digraph()
{
    for (int s = 0; s < kLayoutStyles; ++s) m_settings[static_cast<size_t>(s)] = DefaultLayoutSettings(s);
}

Digraph::~Digraph()
{
    // Works on a copy, so a listener may unregister itself during the call. They are told first,
    // while nodes and edges are still there.
    const std::vector<GraphListener*> listeners = m_listeners;
    for (GraphListener* l : listeners) l->OnGraphDestroyed(*this);
    m_listeners.clear();
    m_selection.clear();
    for (GraphEdge* e : m_edges) delete e;
    m_edges.clear();
    // Child graphs go with their nodes.
    for (GraphNode* n : m_nodes) delete n;
    m_nodes.clear();
}

GraphNode* Digraph::NewNode() { return new GraphNode(this); }

GraphEdge* Digraph::NewEdge() { return new GraphEdge(this); }

Digraph* Digraph::NewGraph() { return new Digraph; }

GraphNode* Digraph::AddNode()
{
    GraphNode* node = NewNode();
    InsertNode(node);
    return node;
}

void Digraph::InsertNode(GraphNode* node)
{
    // A node already inserted is ignored, which keeps it from being listed, and later deleted,
    // twice.
    if (!node || node->m_inserted) return;
    node->m_graph = this;
    node->m_inserted = true;
    m_nodes.push_back(node);
    m_needsLayout = true;
}

// Deletes the node with its edges and child graphs; the pointer is invalid afterwards. The edges
// go first, since each would otherwise keep a pointer to a deleted end. RemoveEdge takes the edge
// out of the node's lists, which is what ends the two loops.
void Digraph::RemoveNode(GraphNode* node)
{
    if (!Contains(node)) return;
    // A folder's nodes come back; a folded node leaves its folder.
    if (node->m_isFolder)
        for (GraphNode* m : node->m_foldedNodes) m->m_folder = nullptr;
    if (node->m_folder) EraseOne(node->m_folder->m_foldedNodes, node);
    while (!node->m_out.empty()) RemoveEdge(node->m_out.back());
    while (!node->m_in.empty()) RemoveEdge(node->m_in.back());
    Removing(node);
    EraseOne(m_nodes, node);
    delete node;
    m_needsLayout = true;
}

GraphEdge* Digraph::AddEdge(GraphNode* source, GraphNode* target)
{
    if (!Contains(source) || !Contains(target)) return nullptr;
    GraphEdge* edge = NewEdge();
    InsertEdge(edge, source, target);
    // The view is made once the edge has its graph and both ends.
    edge->SetView(GraphViewFactory::MakeEdgeView(*edge));
    return edge;
}

void Digraph::InsertEdge(GraphEdge* edge, GraphNode* source, GraphNode* target)
{
    edge->m_graph = this;
    edge->m_inserted = true;
    edge->m_source = source;
    edge->m_target = target;
    source->m_out.push_back(edge);
    target->m_in.push_back(edge);
    m_edges.push_back(edge);
    m_needsLayout = true;
}

// Takes the edge out of every list that holds it before deleting it. An edge from a node to itself
// is in both m_out and m_in of that node, and both entries go.
void Digraph::RemoveEdge(GraphEdge* edge)
{
    if (!Contains(edge)) return;
    if (edge->m_source) {
        EraseOne(edge->m_source->m_out, edge);
        EraseOne(edge->m_source->m_foldEdges, edge);
    }
    if (edge->m_target) {
        EraseOne(edge->m_target->m_in, edge);
        EraseOne(edge->m_target->m_foldEdges, edge);
    }
    Removing(edge);
    EraseOne(m_edges, edge);
    delete edge;
    m_needsLayout = true;
}

bool Digraph::Contains(const GraphObject* object) const
{
    // Reads the object itself, so the pointer must be null or point to a living object.
    return object && object->m_graph == this && object->m_inserted;
}

// Runs before the object is erased and deleted, so listeners can still read it, and it is already
// out of the selection.
void Digraph::Removing(GraphObject* object)
{
    Deselect(object);
    const std::vector<GraphListener*> listeners = m_listeners;
    for (GraphListener* l : listeners) l->OnObjectRemoved(*this, object);
}

// ---- child graphs ---------------------------------------------------------

std::vector<Digraph*> Digraph::ChildGraphs(const GraphNode* node) const
{
    return node && node->m_graph == this ? node->ChildGraphs() : std::vector<Digraph*>();
}

Digraph* Digraph::MakeChildGraph(GraphNode* node)
{
    if (!Contains(node)) return nullptr;
    // A navigation manager, if set, makes the graph, and the child inherits it for its own
    // children.
    Digraph* graph = m_navigationMgr ? m_navigationMgr->NewGraph() : NewGraph();
    if (!graph) return nullptr;
    graph->m_navigationMgr = m_navigationMgr;
    graph->m_owner = node;
    // The node owns the graph from here on, so callers must not delete the result. Another call
    // adds a second child graph rather than returning the first.
    node->m_childGraphs.emplace_back(graph);
    return graph;
}

std::vector<GraphNode*> Digraph::OwnerNodes() const
{
    return m_owner ? std::vector<GraphNode*>{m_owner} : std::vector<GraphNode*>();
}

Digraph* Digraph::GetParentGraph() const { return m_owner ? m_owner->GetGraph() : nullptr; }

bool Digraph::Expand(GraphNode* node)
{
    if (!Contains(node) || node->m_childGraphs.empty()) return false;
    // Only the first child graph can be shown in the node. It is laid out beforehand if it needs
    // it.
    Digraph* child = node->m_childGraphs.front().get();
    if (child->NeedsLayout()) child->Layout();
    node->m_expanded = child;
    m_needsLayout = true;
    return true;
}

bool Digraph::Collapse(GraphNode* node)
{
    if (!Contains(node) || !node->m_expanded) return false;
    node->m_expanded = nullptr;
    m_needsLayout = true;
    return true;
}

bool Digraph::IsExpanded(const GraphNode* node) const { return node && node->m_graph == this && node->m_expanded; }

// ---- folding --------------------------------------------------------------

std::vector<GraphNode*> Digraph::Subtree(GraphNode* node) const
{
    // Goes breadth first through the outgoing edges, the list serving as its own queue; an index
    // is used because push_back may move the elements. The seen set ends cycles: with a->b and
    // b->a the result is a, b. Nodes already in a folder are neither taken nor followed.
    std::vector<GraphNode*> nodes{node};
    std::unordered_set<const GraphNode*> seen{node};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (GraphEdge* e : nodes[i]->m_out) {
            GraphNode* t = e->m_target;
            if (t && !t->m_folder && seen.insert(t).second) nodes.push_back(t);
        }
    return nodes;
}

GraphNode* Digraph::Fold(GraphNode* node)
{
    if (!Contains(node) || node->m_folder) return nullptr;
    // Collected before the folder exists, so the folder can't be among its own members.
    const std::vector<GraphNode*> members = Subtree(node);
    const std::unordered_set<const GraphNode*> inside(members.begin(), members.end());

    GraphNode* folder = NewNode();
    InsertNode(folder);
    // The folder takes over the node's properties and its class of view, with a plain
    // GraphNodeView if the factory makes none.
    folder->Assign(*node);
    const char* viewClass = node->GetView() ? node->GetView()->ClassName() : "GraphNodeView";
    GraphNodeView* view = GraphViewFactory::MakeNodeView(*folder, viewClass);
    folder->SetView(view ? view : new GraphNodeView(folder));
    folder->m_isFolder = true;
    folder->m_foldedNodes = members;

    // Edges that cross the fold get a stand-in at the folder, one per
    // outside node and direction.
    std::vector<std::pair<GraphNode*, bool>> links;  // outside node, edge points into the fold
    // With a->b, x->a and x->b, folding a takes in a and b. Both edges from x give the same link,
    // so a single edge x->folder stands in for them.
    for (GraphNode* m : members)
        for (const auto* list : {&m->m_in, &m->m_out})
            for (GraphEdge* e : *list) {
                const bool into = list == &m->m_in;
                GraphNode* other = into ? e->m_source : e->m_target;
                if (inside.count(other) || other == folder) continue;
                const std::pair<GraphNode*, bool> link{other, into};
                if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
            }
    // The members must point to their folder before the selection is pruned.
    for (GraphNode* m : members) m->m_folder = folder;
    PruneSelection();
    for (const auto& [other, into] : links) {
        GraphEdge* e = into ? AddEdge(other, folder) : AddEdge(folder, other);
        if (!e) continue;
        e->m_foldEdge = true;
        folder->m_foldEdges.push_back(e);
    }
    m_needsLayout = true;
    return folder;
}

bool Digraph::Unfold(GraphNode* folder)
{
    if (!Contains(folder) || !folder->m_isFolder) return false;
    RemoveNode(folder);
    return true;
}

bool Digraph::IsFolded(const GraphNode* node) const { return node && node->m_graph == this && node->m_isFolder; }

// ---- visibility -----------------------------------------------------------

void Digraph::HideAll() { HideNodes(m_nodes); }

void Digraph::HideNodes(const std::vector<GraphNode*>& nodes)
{
    for (GraphNode* n : nodes)
        if (n && n->m_graph == this) n->m_visible = false;
    // Runs after the flags have changed, because it asks each selected object whether it is shown.
    PruneSelection();
    m_needsLayout = true;
}

void Digraph::PruneSelection()
{
    // Nothing that is not drawn stays selected.
    std::vector<GraphObject*> keep;
    for (GraphObject* o : m_selection) {
        if (o->IsShown()) keep.push_back(o);
        else o->m_selected = false;
    }
    m_selection = keep;
}

void Digraph::ShowNodes(const std::vector<GraphNode*>& nodes)
{
    for (GraphNode* n : nodes)
        if (n && n->m_graph == this) n->m_visible = true;
    m_needsLayout = true;
}

void Digraph::RestoreNode(GraphNode* node)
{
    if (node && node->m_graph == this) node->m_visible = true;
}

QRectF Digraph::ShownBounds() const
{
    // Starts as a null rectangle, which united ignores, so the origin isn't drawn in. A graph with
    // nothing shown returns it as it is.
    QRectF r;
    for (const GraphNode* n : m_nodes)
        if (n->IsShown()) r = r.united(n->GetBounds());
    for (const GraphEdge* e : m_edges)
        if (e->IsShown() && e->GetView()) r = r.united(e->GetView()->GetBounds());
    return r;
}

// ---- selection ------------------------------------------------------------

void Digraph::Select(GraphObject* object, bool extend)
{
    // Clearing comes first, so Select(nullptr, false) just empties the selection. The flag and the
    // list must always change together.
    if (!extend) ClearSelection();
    if (!object || !Contains(object) || object->m_selected) return;
    object->m_selected = true;
    m_selection.push_back(object);
}

void Digraph::Deselect(GraphObject* object)
{
    if (!object || !object->m_selected) return;
    object->m_selected = false;
    EraseOne(m_selection, object);
}

void Digraph::ClearSelection()
{
    for (GraphObject* o : m_selection) o->m_selected = false;
    m_selection.clear();
}

// ---- layout ---------------------------------------------------------------

bool Digraph::HasLayoutLibrary(int style) { return GraphvizLayout::HasEngine(style); }

bool Digraph::SetLayoutStyle(int style)
{
    // An unknown style is refused and the current one kept. Otherwise the new style stays set even
    // if the layout then fails.
    if (!HasLayoutLibrary(style)) return false;
    m_layoutStyle = style;
    return Layout();
}

bool Digraph::Layout()
{
    // m_busy refuses a layout started from within a running one.
    if (m_busy || !HasLayoutLibrary(m_layoutStyle)) return false;
    m_busy = true;
    const bool done = GraphvizLayout::Run(*this, m_layoutStyle, m_settings[static_cast<size_t>(m_layoutStyle)]);
    m_busy = false;
    // After a failure the flag stays as it was, so a needed layout is still asked for.
    if (done) m_needsLayout = false;
    return done;
}

LayoutSettings& Digraph::GetLayoutSettings(int style)
{
    // Clamped so that the reference is valid for any number: -1 gives the first style's settings,
    // too large a number the last one's.
    return m_settings[static_cast<size_t>(std::clamp(style, 0, kLayoutStyles - 1))];
}

void Digraph::ApplyLayoutDefaults(int style)
{
    if (style >= 0 && style < kLayoutStyles) m_settings[static_cast<size_t>(style)] = DefaultLayoutSettings(style);
}

LayoutSettings Digraph::DefaultLayoutSettings(int style)
{
    LayoutSettings s;
    if (style == kCircular || style == kSymmetric) s.nodeSpacing = 40.0;
    return s;
}

// ---- listeners ------------------------------------------------------------

void Digraph::AddListener(GraphListener* listener)
{
    // Null and repeated listeners are ignored, so each is told once per event.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Digraph::RemoveListener(GraphListener* listener) { EraseOne(m_listeners, listener); }
