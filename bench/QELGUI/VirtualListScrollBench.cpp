// Scrolling through an owner-data method-result list of 1,000,000 rows whose
// row objects are made on demand and kept in a cache of at most 1000: the
// time to bring one new screen into view and paint it, and the memory the
// row objects take (resident size and cache entries after the run), for
// 100,000 and 1,000,000 rows. Goal: under 5 ms per screen, and the same
// object memory whatever the row count.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

#include "CQELVMethodListCtrl.h"
#include "QELApp.h"
#include "QELDBTableBuilder.h"
#include "QELXmitRecords.h"

namespace {

class BenchApp : public QELApp {
public:
    uint32_t stringToId(const char* name) const override
    {
        static const std::map<std::string, uint32_t> ids{{"id", 1}, {"cid", 2}, {"name", 3}, {"size", 13}};
        auto it = ids.find(name ? name : "");
        return it == ids.end() ? 0xFFFFFFFFu : it->second;
    }
};

long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

tagMETHOD_PARAMS* makeResult(int rows)
{
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    b.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        b.row({QELVariant(int32_t(i)), QELVariant("HOST"), QELVariant(("host" + std::to_string(i)).c_str()),
               QELVariant(int32_t(i % 977))});
    auto* result = new tagMETHOD_PARAMS{};
    result->count = 1;
    result->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    result->params[0].id = 1;
    result->params[0].type = METHOD_PARAM_DBTABLE;
    result->params[0].table = b.take();
    return result;
}

void BM_ScrollScreens(benchmark::State& state)
{
    static BenchApp app;
    g_theQELAbstractApp = &app;
    const int rows = static_cast<int>(state.range(0));
    CWnd parent;
    parent.Attach(new QWidget, true);
    {
        CQELVMethodListCtrl list;
        list.Create(0, &parent, 500);
        list.InitEx(0, {{"Name", 120, 3, 0, QELV_NONE, 0, nullptr, nullptr},
                        {"Size", 60, 13, 0, QELV_NONE, 1, nullptr, nullptr},
                        {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
        list.LoadMethod(makeResult(rows));
        QTableView* view = list.GetView();
        view->resize(400, 600);
        view->show();
        QImage canvas(view->viewport()->size(), QImage::Format_ARGB32);
        std::mt19937 random(7);
        const long before = residentKiB();
        for (auto _ : state) {
            // A new screen somewhere in the list, painted as the view would.
            view->scrollTo(view->model()->index(static_cast<int>(random() % unsigned(rows)), 0),
                           QAbstractItemView::PositionAtTop);
            QPainter p(&canvas);
            view->viewport()->render(&p);
        }
        state.counters["cache_entries"] = double(list.ObjectCache().entries());
        state.counters["rss_growth_KiB"] = double(residentKiB() - before);
    }
    g_theQELAbstractApp = nullptr;
}
BENCHMARK(BM_ScrollScreens)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
