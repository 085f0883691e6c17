// Durable enqueues per second: threads each appending and waiting for their
// record to be on disk (group commit shares one fdatasync among the threads
// that wait at the same moment), against one write + fdatasync per record.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "QELFileQueue.h"

namespace {
const std::string kRecord(48, 'r');

std::string TempPath(const char* name)
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

QELFileQueue g_queue;

void DurableEnqueue(benchmark::State& state)
{
    const std::string path = TempPath("qelqueue-bench.q");
    if (state.thread_index() == 0) {
        unlink(path.c_str());
        g_queue.initialize(path.c_str(), 100000000, 4096);
    }
    for (auto _ : state)
        if (g_queue.enqueue(kRecord.data(), uint32_t(kRecord.size()), QELFileQueue::kDurable) != QELQ_OK)
            state.SkipWithError("enqueue failed");
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        g_queue.close();
        unlink(path.c_str());
    }
}

void RawWriteSyncPerRecord(benchmark::State& state)
{
    const std::string path = TempPath("qelqueue-raw.dat");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (auto _ : state)
        if (write(fd, kRecord.data(), kRecord.size()) != ssize_t(kRecord.size()) || fdatasync(fd) != 0)
            state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations());
    close(fd);
    unlink(path.c_str());
}
}

BENCHMARK(DurableEnqueue)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();
BENCHMARK(RawWriteSyncPerRecord)->UseRealTime();
BENCHMARK_MAIN();
