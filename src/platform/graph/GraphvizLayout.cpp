/*
 * Run copies the shown nodes and edges into a temporary Graphviz graph, lets the style's engine
 * place them, and writes centres and routes back. The vectors nodes and gvNodes run in parallel,
 * and gvEdges pairs each edge with its Graphviz twin, so results are read back without a search.
 * Nothing is written back until gvLayout has succeeded, so a failed run leaves the old positions
 * standing.
 */
#include "GraphvizLayout.h"

#include <graphviz/gvc.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Digraph.h"
#include "GraphKit.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// Graphviz takes its attribute texts as char*; it does not change them.
void Set(void* object, const char* name, const std::string& value)
{
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()), const_cast<char*>(""));
}

// Graphviz reads these sizes and distances in inches but returns coordinates in points. One graph
// unit counts as one point, so 36 units become "0.5000".
std::string Inches(double units)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", units / kPointsPerInch);
    return text;
}

void SetStyleAttributes(Agraph_t* g, int style, const LayoutSettings& s)
{
    switch (style) {
    case Digraph::kHierarchical:
        Set(g, "splines", "true");
        Set(g, "rankdir", s.leftToRight ? "LR" : "TB");
        Set(g, "nodesep", Inches(s.nodeSpacing));
        Set(g, "ranksep", Inches(s.rankSpacing));
        break;
    case Digraph::kCircular:
        // Edges routed around the nodes cost cubic time here: straight ones.
        Set(g, "splines", "line");
        Set(g, "mindist", Inches(s.nodeSpacing));
        break;
    case Digraph::kSymmetric:
        // A start that does not depend on a random seed, no overlaps, and
        // the spacing as the room kept around each node.
        Set(g, "splines", "line");
        Set(g, "start", "regular");
        Set(g, "overlap", "false");
        // The plus sign makes this a margin in points instead of a scale factor, hence no Inches.
        // Each of two neighbours keeps half the spacing: 30 gives "+15".
        Set(g, "sep", "+" + std::to_string(static_cast<int>(s.nodeSpacing / 2)));
        break;
    default:
        break;
    }
}

}  // namespace

std::recursive_mutex& GraphvizLayout::Mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

const char* GraphvizLayout::EngineName(int style)
{
    switch (style) {
    case Digraph::kCircular: return "circo";
    case Digraph::kSymmetric: return "neato";
    case Digraph::kHierarchical: return "dot";
    default: return nullptr;
    }
}

bool GraphvizLayout::HasEngine(int style) { return EngineName(style) != nullptr; }

bool GraphvizLayout::Run(Digraph& graph, int style, const LayoutSettings& settings)
{
    const char* engine = EngineName(style);
    if (!engine) return false;
    std::vector<GraphNode*> nodes;
    for (GraphNode* n : graph.Nodes())
        if (n->IsShown()) nodes.push_back(n);
    if (nodes.empty()) return true;

    // Held until the function returns, because reading and freeing the result touch Graphviz data
    // too.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    auto* gvc = static_cast<GVC_t*>(GraphKit::LayoutContext());
    if (!gvc) return false;

    Agraph_t* g = agopen(const_cast<char*>("layout"), Agdirected, nullptr);
    if (!g) return false;
    SetStyleAttributes(g, style, settings);

    std::vector<Agnode_t*> gvNodes;
    gvNodes.reserve(nodes.size());
    std::unordered_map<const GraphNode*, Agnode_t*> index;
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::string name = "n" + std::to_string(i);
        Agnode_t* an = agnode(g, name.data(), 1);
        const QSizeF size = nodes[i]->GetSize();
        Set(an, "shape", "box");
        Set(an, "fixedsize", "true");
        Set(an, "label", "");
        Set(an, "width", Inches(size.width()));
        Set(an, "height", Inches(size.height()));
        gvNodes.push_back(an);
        index.emplace(nodes[i], an);
    }
    std::vector<std::pair<GraphEdge*, Agedge_t*>> gvEdges;
    for (GraphEdge* e : graph.Edges()) {
        if (!e->IsShown()) continue;
        const auto s = index.find(e->GetSource());
        const auto t = index.find(e->GetTarget());
        // An edge with an end that is not a shown node is left out, and its route is not touched.
        if (s == index.end() || t == index.end()) continue;
        // The null name makes a new edge on each call, so parallel edges between two nodes stay
        // separate.
        if (Agedge_t* ae = agedge(g, s->second, t->second, nullptr, 1)) gvEdges.emplace_back(e, ae);
    }

    if (gvLayout(gvc, g, engine) != 0) {
        // The layout data hangs on the graph, so it must be freed before agclose.
        gvFreeLayout(gvc, g);
        agclose(g);
        return false;
    }
    const boxf bb = GD_bb(g);
    // Graphviz's y grows upwards, so it is measured down from the box's top. With a box from (0,0)
    // to (200,100) and margin 20, (50,100) becomes (70,20).
    auto toGraph = [&](const pointf& p) {
        return QPointF(p.x - bb.LL.x + settings.margin, bb.UR.y - p.y + settings.margin);
    };
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetCenter(toGraph(ND_coord(gvNodes[i])));
    for (auto& [edge, ae] : gvEdges) {
        const splines* spl = ED_spl(ae);
        if (!spl || spl->size < 1 || spl->list[0].size < 4) {
            edge->ClearRoute();
            continue;
        }
        const bezier& b = spl->list[0];
        std::vector<QPointF> route;
        route.reserve(static_cast<size_t>(b.size));
        for (int i = 0; i < b.size; ++i) route.push_back(toGraph(b.list[i]));
        // With an arrowhead at the end the curve stops short and ep is the arrow's point. The tip
        // is taken before the route is moved away.
        const QPointF tip = b.eflag ? toGraph(b.ep) : route.back();
        edge->SetRoute(std::move(route), tip);
    }
    gvFreeLayout(gvc, g);
    agclose(g);
    return true;
}
