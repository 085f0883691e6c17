// Events per second from one host connection into a durable queue: the
// listener's own path (receive, decipher, parse, build the queue record,
// append, one group commit per drained read), against a raw write + fdatasync
// of the same records in batches of the same size, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "EEClient.h"
#include "EEHostSimulator.h"
#include "QELFileQueue.h"
#include "ZrnEventFormat.h"

namespace {
// Each pass of HostToDurableQueue takes a fresh queue file and client, connects to the simulated
// host and moves the events through FormatZrnEvent into the queue by deferred appends, committing
// when the client has no more input pending. RawWriteAndSync formats the same events ahead of its
// timed loop, so its time is that of the writes and syncs. Both report kEvents items per pass,
// which makes their rates comparable.
constexpr uint32_t kEvents = 20000;
constexpr uint32_t kPerWrite = 64;

EECipherKeys BenchKeys()
{
    return EECipherKeys::FromHex("0123456789abcdef", "fedcba9876543210", "1111111111111111", "2222222222222222");
}

std::string TempPath(const char* name)
{
    const char* dir = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; the process id keeps two runs at once from
    // sharing a file.
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid());
}

void HostToDurableQueue(benchmark::State& state)
{
    EEHostSimulator sim(BenchKeys());
    EEHostSimulator::Stream s;
    s.count = kEvents;
    s.perWrite = kPerWrite;
    sim.SetStream(s);
    uint16_t port = sim.Start();
    if (!port) {
        state.SkipWithError("no loopback port");
        return;
    }
    const std::string path = TempPath("intake-bench.q");
    std::vector<uint8_t> record;
    std::string textForm;
    for (auto _ : state) {
        state.PauseTiming();
        // The old file goes before the queue opens, so no pass appends to the records of the one
        // before.
        std::filesystem::remove(path);
        QELFileQueue queue;
        queue.initialize(path.c_str(), 10000000, 4096);
        EEClient client(0, BenchKeys());
        state.ResumeTiming();
        if (!client.Connect("127.0.0.1", port, 256)) {
            state.SkipWithError("connect failed");
            return;
        }
        uint32_t got = 0;
        while (got < kEvents) {
            if (client.Receive() != 1) {
                state.SkipWithError("receive failed");
                return;
            }
            const QXPRecord* r = client.CurrentRecord();
            if (FormatZrnEvent(r->Value(65), 4096, record, textForm) != ZrnFormat::Ok ||
                queue.enqueue(record.data(), uint32_t(record.size()), QELFileQueue::kDefer) != QELQ_OK) {
                state.SkipWithError("event not queued");
                return;
            }
            ++got;
            // Appends are deferred, so the commit waits until the client holds no further input:
            // 64 events from one read cost one commit, not 64.
            if (!client.HasPending() && queue.commit() != QELQ_OK) {
                state.SkipWithError("commit failed");
                return;
            }
        }
        // The last event can arrive with input still pending, which skips the commit in the loop;
        // this one covers that tail.
        queue.commit();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
    std::filesystem::remove(path);
}

void RawWriteAndSync(benchmark::State& state)
{
    // The same queue records, length-prefixed, kPerWrite to a write.
    std::vector<std::string> batches;
    std::vector<uint8_t> record;
    std::string textForm;
    std::string batch;
    for (uint32_t i = 0; i < kEvents; ++i) {
        FormatZrnEvent(EEHostSimulator::StreamText(i), 4096, record, textForm);
        uint32_t len = uint32_t(record.size());
        batch.append(reinterpret_cast<const char*>(&len), 4);
        batch.append(reinterpret_cast<const char*>(record.data()), record.size());
        // 20000 events in groups of 64 make 312 full batches (19968 records) and a last one of 32,
        // which the second test flushes: 313 writes and syncs a pass.
        if ((i + 1) % kPerWrite == 0 || i + 1 == kEvents) {
            batches.push_back(batch);
            batch.clear();
        }
    }
    const std::string path = TempPath("raw-bench.dat");
    for (auto _ : state) {
        state.PauseTiming();
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        state.ResumeTiming();
        for (const std::string& b : batches) {
            // A short write counts as a failure too.
            if (write(fd, b.data(), b.size()) != ssize_t(b.size()) || fdatasync(fd) != 0) {
                state.SkipWithError("write failed");
                break;
            }
        }
        close(fd);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kEvents);
    unlink(path.c_str());
}
}

// Rates go by wall time, since waiting for the socket or the disk uses little CPU time.
BENCHMARK(HostToDurableQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(RawWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
