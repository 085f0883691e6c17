// A method result of 1,000,000 rows in a method-result list against the
// same data in a QStandardItemModel behind a QSortFilterProxyModel, in the
// same run: loading plus the first paint of an 800 x 600 view, sorting by
// two columns (size, then name within equal sizes) and painting again, and
// the heap taken per row (the result table included on the list's side; the
// standard side copies the cells into its items). Goals: load and first
// paint 10 times faster, sorting 3 times faster, at most half the memory
// per row.
//
// BM_HeaderClick: one header click on a loaded list (Name: texts, Size:
// whole numbers), the sort and the paint that follows, against
// QELMethodResultRowSet's own sort of the same rows by the same key in the
// same iteration (the two take turns at going first; the iteration's time
// is both); "ratio" is the list's time over the row set's (goal at most
// 1.5), and an iteration whose two orders differ is an error. The
// "override" runs use a list whose OnSortCompare only forwards to the base,
// so every comparison is a call.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

#include "CQELMethodListCtrl.h"
#include "KeyState.h"
#include "QELApp.h"
#include "QELDBTableBuilder.h"
#include "QELLog.h"
#include "QELMethodResultRowSet.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// VELTRIX_BENCH_ROWS may ask for fewer rows (quick runs).
const int kRows = [] {
    const char* e = std::getenv("VELTRIX_BENCH_ROWS");
    const int n = e ? std::atoi(e) : 0;
    return n > 0 ? n : 1000000;
}();
constexpr unsigned long kName = 3, kSize = 13;

class BenchApp : public QELApp {
public:
    uint32_t stringToId(const char* name) const override
    {
        static const std::map<std::string, uint32_t> ids{{"id", 1}, {"cid", 2}, {"name", 3}, {"size", 13}};
        auto it = ids.find(name ? name : "");
        return it == ids.end() ? 0xFFFFFFFFu : it->second;
    }
    const char* idToString(uint32_t id) const override
    {
        switch (id) {
        case 1: return "id";
        case 2: return "cid";
        case 3: return "name";
        case 13: return "size";
        default: return nullptr;
        }
    }
};

size_t heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

tagMETHOD_PARAMS* makeResult()
{
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("size", 56);
    b.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "host" + std::to_string(static_cast<int64_t>(i) * 7919 % kRows);
        b.row({QELVariant(int32_t(i)), QELVariant("HOST"), QELVariant(name.c_str()), QELVariant(int32_t(i % 977))});
    }
    auto* result = new tagMETHOD_PARAMS{};
    result->count = 1;
    result->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    result->params[0].id = 1;
    result->params[0].type = METHOD_PARAM_DBTABLE;
    result->params[0].table = b.take();
    return result;
}

void prepareView(QTableView* v)
{
    v->resize(800, 600);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(18);
}

void setColumns(CQELMethodListCtrl& l)
{
    l.Create(0, nullptr, 1);
    l.InitEx(0, {{"Id", 80, 1, 0, QELV_NONE, 0, nullptr, nullptr},
                 {"Class", 60, 2, 0, QELV_NONE, 0, nullptr, nullptr},
                 {"Name", 200, kName, 0, QELV_NONE, 0, nullptr, nullptr},
                 {"Size", 80, kSize, 0, QELV_NONE, 1, nullptr, nullptr},
                 {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    prepareView(l.GetView());
}

void BM_MethodList(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapBytes();
        tagMETHOD_PARAMS* result = makeResult();
        auto list = std::make_unique<CQELMethodListCtrl>();
        setColumns(*list);
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        list->LoadMethod(result);
        QImage first = list->GetView()->grab().toImage();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(first);

        KeyState::SetOverride([](KeyState::Key k) { return k == KeyState::Control && false; });
        list->SortByColumn(3);
        KeyState::SetOverride([](KeyState::Key k) { return k == KeyState::Control; });
        list->SortByColumn(2);
        KeyState::SetOverride(nullptr);
        QImage sorted = list->GetView()->grab().toImage();
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sorted);

        state.PauseTiming();
        const size_t after = heapBytes();
        state.counters["load_paint_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["sort_paint_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.counters["bytes_per_row"] = static_cast<double>(after - before) / kRows;
        list.reset();
        state.ResumeTiming();
    }
}

void BM_StandardModel(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        tagMETHOD_PARAMS* result = makeResult();
        QELMethodParam table(result, 0);
        const size_t before = heapBytes();
        auto model = std::make_unique<QStandardItemModel>(0, 4);
        auto proxy = std::make_unique<QSortFilterProxyModel>();
        auto view = std::make_unique<QTableView>();
        prepareView(view.get());
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        model->setRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 4; ++c) {
                const QELVariant v = table.cell(static_cast<uint32_t>(r), static_cast<uint32_t>(c));
                auto* item = new QStandardItem();
                if (v.type() == QELV_LONG)
                    item->setData(v.asLong(), Qt::DisplayRole);
                else
                    item->setData(QString::fromStdString(v.asString()), Qt::DisplayRole);
                model->setItem(r, c, item);
            }
        proxy->setSourceModel(model.get());
        view->setModel(proxy.get());
        QImage first = view->grab().toImage();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(first);

        // Two keys with a stable sort: the second key first.
        proxy->sort(2, Qt::AscendingOrder);
        proxy->sort(3, Qt::AscendingOrder);
        QImage sorted = view->grab().toImage();
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sorted);

        state.PauseTiming();
        const size_t after = heapBytes();
        state.counters["load_paint_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["sort_paint_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.counters["bytes_per_row"] = static_cast<double>(after - before) / kRows;
        view.reset();
        proxy.reset();
        model.reset();
        XCMETHOD_PARAMS::release(result);
        state.ResumeTiming();
    }
}

// Forwards every comparison to the base: the list sorts through calls.
class ForwardingList : public CQELMethodListCtrl {
protected:
    int OnSortCompare(void* const a, void* const b, const QELMethodResultRowSet::SortKey& key) override
    {
        return CQELMethodListCtrl::OnSortCompare(a, b, key);
    }
};

// Arguments: the list column clicked (2 Name, 3 Size), 1 for the forwarding list.
void BM_HeaderClick(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    const bool forwarding = state.range(1) != 0;
    const unsigned long rsCol = column == 2 ? 2 : 3; // result columns: id, cid, name, size
    double listMs = 0, rowSetMs = 0;
    bool listFirst = false;
    for (auto _ : state) {
        state.PauseTiming();
        tagMETHOD_PARAMS* result = makeResult();
        std::unique_ptr<CQELMethodListCtrl> list =
            forwarding ? std::make_unique<ForwardingList>() : std::make_unique<CQELMethodListCtrl>();
        setColumns(*list);
        list->LoadMethod(result);
        benchmark::DoNotOptimize(list->GetView()->grab().toImage());
        KeyState::SetOverride([](KeyState::Key) { return false; });
        QELMethodParam table(result, 0);
        QELMethodResultRowSet rowSet(&table);
        rowSet.insertSortKey(rsCol, QELMethodResultRowSet::kAppend, QELMethodResultRowSet::Ascending);
        state.ResumeTiming();

        // The one sorted second finds the cells in the caches: the two take
        // turns at going first.
        auto sortRowSet = [&] {
            auto t0 = std::chrono::steady_clock::now();
            rowSet.sort();
            rowSetMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        auto clickAndPaint = [&] {
            auto t0 = std::chrono::steady_clock::now();
            list->OnColumnClick(column);
            QImage sorted = list->GetView()->grab().toImage();
            listMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(sorted);
        };
        if (listFirst) {
            clickAndPaint();
            sortRowSet();
        } else {
            sortRowSet();
            clickAndPaint();
        }
        listFirst = !listFirst;

        state.PauseTiming();
        KeyState::SetOverride(nullptr);
        for (unsigned p = 0; p < rowSet.entries(); ++p)
            if (rowSet[p] != static_cast<unsigned>(list->GetSortedIndex(static_cast<int>(p)))) {
                state.SkipWithError("the list and the row set sort differently");
                break;
            }
        list.reset();
        state.ResumeTiming();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["sort_paint_ms"] = benchmark::Counter(listMs, avg);
    state.counters["rowset_sort_ms"] = benchmark::Counter(rowSetMs, avg);
    state.counters["ratio"] = rowSetMs > 0 ? listMs / rowSetMs : 0;
}

BENCHMARK(BM_MethodList)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandardModel)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaderClick)
    ->ArgNames({"column", "override"})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QELLog::SetLevel(2);
    static BenchApp model;
    g_theQELAbstractApp = &model;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
