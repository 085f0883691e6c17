// Speed of the model base library:
// - sorting a 1,000,000-row method result by two keys (a 32-bit number
//   descending, then a text) through QELMethodResultRowSet, next to
//   std::sort over a plain vector of the same key pairs; the goal is at most
//   1.5 times the plain sort;
// - encoding plus decoding a 50,000-row result; the goal is more than
//   200 MB/s of encoded bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "QELDBTableBuilder.h"
#include "QELMethodResultRowSet.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// Both sort benchmarks draw on one SortData, built from a fixed seed, which holds the same rows
// twice: as plain pairs for std::sort and as a table parameter for the row set. The codec
// benchmark builds its own table ahead of its timed loop, then encodes and decodes it in each
// pass. A finished table passes from the builder to a parameter, which has to be released in the
// end.
constexpr int kSortRows = 1000000;
constexpr int kCodecRows = 50000;

struct SortData {
    std::vector<std::pair<int32_t, std::string>> pairs;
    tagMETHOD_PARAM param{};
    QELMethodParam view;

    SortData()
    {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int32_t> state(0, 99999);
        std::uniform_int_distribution<int> letter(0, 25);
        pairs.reserve(kSortRows);
        QELDBTableBuilder b;
        b.column("state", 56).column("name", 39);
        b.reserve(kSortRows);
        for (int i = 0; i < kSortRows; ++i) {
            std::string name = "CICS.";
            for (int k = 0; k < 9; ++k)
                name.push_back(char('A' + letter(rng)));
            // States fall in 0 to 99999, so a million rows give about ten to each state and the
            // name has to settle the ties.
            int32_t s = state(rng);
            pairs.emplace_back(s, name);
            b.row({QELVariant(s), QELVariant(name.c_str())});
        }
        param.type = METHOD_PARAM_DBTABLE;
        param.table = b.take();
        view = QELMethodParam(param);
    }
    ~SortData() { QELXmit::clear(param); }
};

SortData& sortData()
{
    // Built on first use and kept, as the library may call a benchmark function several times
    // while it looks for an iteration count.
    static SortData d;
    return d;
}

void BM_PlainSortOfKeyPairs(benchmark::State& state)
{
    SortData& d = sortData();
    for (auto _ : state) {
        state.PauseTiming();
        // std::sort works in place, so each pass needs a fresh unsorted copy, made off the clock.
        auto v = d.pairs;
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return a.second < b.second;
        });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortRows);
}

void BM_RowSetSortTwoKeys(benchmark::State& state)
{
    SortData& d = sortData();
    QELMethodResultRowSet rs(&d.view);
    // The state key goes in ahead of the name key, to match the order of the plain sort's
    // comparison.
    rs.insertSortKey(0, QELMethodResultRowSet::kAppend, QELMethodResultRowSet::Descending);
    rs.insertSortKey(1, QELMethodResultRowSet::kAppend, QELMethodResultRowSet::Ascending);
    for (auto _ : state) {
        rs.sort();
        benchmark::DoNotOptimize(rs[0]);
    }
    state.SetItemsProcessed(state.iterations() * kSortRows);
}

// The caller owns the result and gives it back through XCMETHOD_PARAMS::release.
tagMETHOD_PARAMS* codecResult()
{
    std::mt19937 rng(7);
    QELDBTableBuilder b;
    b.column("id", 56).column("cid", 39).column("name", 39).column("state", 56).column("cpu", 62).column("since", 61);
    b.reserve(kCodecRows);
    for (int i = 0; i < kCodecRows; ++i) {
        char name[32];
        // Row 42 becomes ADDRESS.SPACE.000042, 20 characters, which fits the buffer with its
        // terminator.
        std::snprintf(name, sizeof name, "ADDRESS.SPACE.%06d", i);
        // Braces fix left-to-right evaluation, so the three draws (state, cpu from 0 to 99.99,
        // hour) keep their order and the rows repeat from run to run.
        b.row({QELVariant(uint32_t(i + 1)), QELVariant("MVSA"), QELVariant(name), QELVariant(int32_t(rng() % 4)),
               QELVariant(double(rng() % 10000) / 100.0),
               QELVariant::systemTime(tagQELSYSTEMTIME{2026, 12, 1, 14, int16_t(rng() % 24), 0, 0, 0})});
    }
    auto* p = new tagMETHOD_PARAMS{};
    p->count = 1;
    p->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    p->params[0].id = 1;
    p->params[0].type = METHOD_PARAM_DBTABLE;
    p->params[0].table = b.take();
    return p;
}

void BM_EncodeDecode50000Rows(benchmark::State& state)
{
    tagMETHOD_PARAMS* p = codecResult();
    size_t bytes = 0;
    for (auto _ : state) {
        uint8_t* buf = nullptr;
        size_t n = 0;
        XCMETHOD_PARAMS(p).encode(&buf, &n);
        XCMETHOD_PARAMS d(buf, n);
        if (!d.valid())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(d.params());
        std::free(buf);
        bytes = n;
    }
    // An encoded byte counts once, though a pass both writes and reads it: 10 MB encoded and
    // decoded in 50 ms reports 200 MB/s.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["encoded_bytes"] = double(bytes);
    XCMETHOD_PARAMS::release(p);
}

} // namespace

BENCHMARK(BM_PlainSortOfKeyPairs)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RowSetSortTwoKeys)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EncodeDecode50000Rows)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
