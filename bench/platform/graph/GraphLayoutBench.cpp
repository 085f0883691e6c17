// Layouts of trees of picture-and-text nodes as the graph view shows a
// server's descendants (each node with up to eight children), by style,
// and a graph window taking such a graph into its scene.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Digraph.h"
#include "GraphKit.h"
#include "GraphWindow.h"
#include "PictureTextView.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "qelgraph_layout_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BuildTree(Digraph& g, int count)
{
    std::vector<GraphNode*> nodes;
    for (int i = 0; i < count; ++i) {
        GraphNode* n = g.AddNode();
        n->SetText("CICS Region: PRD" + std::to_string(i));
        n->SetView(new PictureTextView(n, 0, 1, 3));
        if (i > 0) g.AddEdge(nodes[static_cast<size_t>((i - 1) / 8)], n);
        nodes.push_back(n);
    }
}

void BM_Layout(benchmark::State& state)
{
    App();
    GraphKit::Initialize();
    Digraph g;
    BuildTree(g, static_cast<int>(state.range(1)));
    const int style = static_cast<int>(state.range(0));
    for (auto _ : state) {
        g.SetNeedsLayout();
        benchmark::DoNotOptimize(g.SetLayoutStyle(style));
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_Layout)
    ->ArgsProduct({{Digraph::kHierarchical}, {50, 300, 1000}})
    ->Args({Digraph::kSymmetric, 300})
    ->Args({Digraph::kCircular, 300})
    ->Unit(benchmark::kMillisecond);

void BM_WindowUpdate(benchmark::State& state)
{
    App();
    Digraph g;
    BuildTree(g, static_cast<int>(state.range(0)));
    g.Layout();
    for (auto _ : state) {
        GraphWindow window;
        window.Create(nullptr);
        window.SetGraph(&g);  // every item made
        window.Update();      // every item brought up to date
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowUpdate)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
