// Calls AddOne of the test interface once at the binding given as the first
// argument. Exit status: 0 answered correctly, 3 refused or failed, 2 usage.
#include <cstdio>

#include "EchoInterface.h"
#include "RpcBindingHandle.h"
#include "RpcStatus.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    RpcBindingHandle h(argv[1], echo::kId, {.waitTimeMs = 2000, .maxRetries = 0, .callTimeoutMs = 5000});
    NdrWriter in;
    in.param([&] { in.i32(41); });
    RpcReply reply;
    uint32_t st = h.Call(0, in, reply);
    if (st != RpcStatus::Ok) {
        std::fprintf(stderr, "call failed: 0x%08x %s\n", st, h.LastError().c_str());
        return 3;
    }
    NdrReader r = reply.reader();
    int32_t v = 0;
    r.param([&] { v = r.i32(); });
    return v == 42 ? 0 : 3;
}
