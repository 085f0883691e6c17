#pragma once
// A small interface for the run time's tests:
//   0 AddOne([in] long v, [out] long* r)
//   1 Reverse([in] long n, [in, size_is(n)] byte data[], [out] bytes reversed, [out] checksum)
//   2 Hold(): waits on the test's gate, counting the calls in it at once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <vector>

#include "RpcInterface.h"

namespace echo {

inline const RpcSyntaxId kId{RpcUuid::fromString("5f1c8a2e-0b7d-4c1e-9a3f-2d6e8b4c7a10"), 1, 0};

// The gate of Hold: calls wait until it opens; the peak of calls inside is kept.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int inside = 0;
    int peak = 0;
    int finished = 0;

    void pass()
    {
        std::unique_lock lock(m);
        ++inside;
        peak = std::max(peak, inside);
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        --inside;
        ++finished;
    }
    void release()
    {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
    // Waits until `n` calls are inside at once, or the time runs out.
    bool waitInside(int n, int ms = 5000)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return inside >= n; });
    }
};

inline void writeBytes(NdrWriter& w, const std::vector<uint8_t>& v)
{
    w.u32(static_cast<uint32_t>(v.size()));
    w.u32(static_cast<uint32_t>(v.size()));
    w.bytes(v.data(), v.size());
}

inline std::vector<uint8_t> readBytes(NdrReader& r)
{
    uint32_t n = r.u32();
    uint32_t max = r.count(1);
    if (max != n) throw NdrError("size mismatch");
    const uint8_t* p = r.take(n);
    return std::vector<uint8_t>(p, p + n);
}

inline RpcInterface makeInterface(Gate* gate = nullptr)
{
    RpcInterface i{kId, "echo", {}};
    i.operations.push_back([](NdrReader& in, NdrWriter& out, RpcCallContext&) {
        int32_t v = 0;
        in.param([&] { v = in.i32(); });
        out.param([&] { out.i32(v + 1); });
    });
    i.operations.push_back([](NdrReader& in, NdrWriter& out, RpcCallContext&) {
        std::vector<uint8_t> data;
        in.param([&] { data = readBytes(in); });
        std::vector<uint8_t> rev(data.rbegin(), data.rend());
        uint32_t sum = std::accumulate(data.begin(), data.end(), 0u);
        out.param([&] { writeBytes(out, rev); });
        out.param([&] { out.u32(sum); });
    });
    i.operations.push_back([gate](NdrReader&, NdrWriter& out, RpcCallContext&) {
        if (gate) gate->pass();
        out.param([&] { out.u32(0); });
    });
    return i;
}

}  // namespace echo
