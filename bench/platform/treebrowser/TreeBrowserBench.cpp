// The tree browser on large trees, offscreen: layout and first paint of a
// 10,000-node tree in the hyperbolic layout, beside Graphviz's radial
// layout (twopi) of the same tree in the same run, with their ratio (goal:
// at least 10 times faster); and the frames of a focus animation on 5,000
// nodes (goal: at least 30 a second).
#include <benchmark/benchmark.h>
#include <graphviz/gvc.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "GraphKit.h"
#include "GraphvizLayout.h"
#include "TreeBrowser.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "qeltreebrowser_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The parent of each node of a tree of `count` nodes: node 0 is the root;
// every node has 1 to 8 children, chosen by a fixed sequence.
std::vector<int> TreeShape(int count)
{
    std::vector<int> parent(static_cast<size_t>(count), -1);
    uint32_t seed = 12345;
    int next = 1;
    for (int p = 0; next < count; ++p) {
        seed = seed * 1103515245u + 12345u;
        const int kids = 1 + static_cast<int>((seed >> 16) % 8);
        for (int k = 0; k < kids && next < count; ++k) parent[static_cast<size_t>(next++)] = p;
    }
    return parent;
}

void Fill(TreeBrowser& tb, const std::vector<int>& parent, std::vector<TreeBrowser::NodeId>* ids = nullptr)
{
    std::vector<TreeBrowser::NodeId> id(parent.size());
    id[0] = tb.Root();
    for (size_t i = 1; i < parent.size(); ++i) {
        id[i] = tb.AddChild(id[static_cast<size_t>(parent[i])]);
        tb.SetTypeLabel(id[i], QString("CICS Region: PRD%1").arg(i));
        if (i % 7 == 0) tb.SetFillColor(id[i], 0x0000FF);
    }
    if (ids) *ids = id;
}

void BM_HyperbolicLayoutAndFirstPaint(benchmark::State& state)
{
    App();
    const std::vector<int> parent = TreeShape(static_cast<int>(state.range(0)));
    TreeBrowser tb;
    tb.resize(1024, 768);
    Fill(tb, parent);
    bool flip = false;
    for (auto _ : state) {
        // A new spacing lays the whole tree out again.
        tb.SetSpacing(flip ? 1.0 : 1.0001);
        flip = !flip;
        QImage img = tb.Render();
        benchmark::DoNotOptimize(img.bits());
    }
    state.counters["drawn"] = tb.DrawnCount();
}
BENCHMARK(BM_HyperbolicLayoutAndFirstPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// The layout alone, for comparison with the first paint.
void BM_HyperbolicLayout(benchmark::State& state)
{
    App();
    const std::vector<int> parent = TreeShape(static_cast<int>(state.range(0)));
    TreeBrowser tb;
    tb.resize(1024, 768);
    Fill(tb, parent);
    bool flip = false;
    for (auto _ : state) {
        tb.SetSpacing(flip ? 1.0 : 1.0001);
        flip = !flip;
        benchmark::DoNotOptimize(tb.DrawnCount());
    }
}
BENCHMARK(BM_HyperbolicLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

// Graphviz's radial layout of the tree, from building its graph to freeing it.
void Twopi(GVC_t* gvc, const std::vector<int>& parent)
{
    std::lock_guard<std::recursive_mutex> lock(GraphvizLayout::Mutex());
    char name[] = "tree";
    Agraph_t* g = agopen(name, Agdirected, nullptr);
    std::vector<Agnode_t*> nodes(parent.size());
    for (size_t i = 0; i < parent.size(); ++i) {
        std::string n = "n" + std::to_string(i);
        nodes[i] = agnode(g, n.data(), 1);
        if (parent[i] >= 0) agedge(g, nodes[static_cast<size_t>(parent[i])], nodes[i], nullptr, 1);
    }
    gvLayout(gvc, g, "twopi");
    gvFreeLayout(gvc, g);
    agclose(g);
}

void BM_GraphvizTwopi(benchmark::State& state)
{
    GVC_t* gvc = static_cast<GVC_t*>(GraphKit::LayoutContext());
    const std::vector<int> parent = TreeShape(static_cast<int>(state.range(0)));
    for (auto _ : state) Twopi(gvc, parent);
}
BENCHMARK(BM_GraphvizTwopi)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both on the same tree, turn about, in one run: the counter
// twopi_over_hyperbolic is how many times faster the hyperbolic layout and
// first paint are (goal: at least 10), from the best time of each, which
// other work on the machine disturbs least.
void BM_HyperbolicAgainstTwopi(benchmark::State& state)
{
    App();
    GVC_t* gvc = static_cast<GVC_t*>(GraphKit::LayoutContext());
    const std::vector<int> parent = TreeShape(static_cast<int>(state.range(0)));
    TreeBrowser tb;
    tb.resize(1024, 768);
    Fill(tb, parent);
    using Clock = std::chrono::steady_clock;
    double bestOurs = 1e30, bestTwopi = 1e30;
    bool flip = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        tb.SetSpacing(flip ? 1.0 : 1.0001);
        flip = !flip;
        QImage img = tb.Render();
        benchmark::DoNotOptimize(img.bits());
        const auto t1 = Clock::now();
        Twopi(gvc, parent);
        const auto t2 = Clock::now();
        bestOurs = std::min(bestOurs, std::chrono::duration<double, std::milli>(t1 - t0).count());
        bestTwopi = std::min(bestTwopi, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    state.counters["hyperbolic_ms"] = bestOurs;
    state.counters["twopi_ms"] = bestTwopi;
    state.counters["twopi_over_hyperbolic"] = bestTwopi / bestOurs;
}
BENCHMARK(BM_HyperbolicAgainstTwopi)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(8);

// One frame of a focus animation: the focus transformation at the next
// fraction of the way, and the picture drawn.
void BM_FocusAnimationFrame(benchmark::State& state)
{
    App();
    const std::vector<int> parent = TreeShape(static_cast<int>(state.range(0)));
    TreeBrowser tb;
    tb.resize(1024, 768);
    std::vector<TreeBrowser::NodeId> ids;
    Fill(tb, parent, &ids);
    tb.Render();
    size_t target = ids.size() / 3;
    int frame = 0;
    for (auto _ : state) {
        if (!tb.IsAnimating()) {
            target = (target * 7 + 1) % ids.size();
            tb.FocusNode(ids[target]);
            frame = 0;
        }
        tb.SetAnimationFraction(++frame / 20.0);
        QImage img = tb.Render();
        benchmark::DoNotOptimize(img.bits());
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FocusAnimationFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
