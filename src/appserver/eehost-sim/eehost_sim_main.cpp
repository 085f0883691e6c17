// eehost-sim: a stand-in event-enablement host for tests and the demo.
//
//   eehost-sim --keys FILE [--port N] [--count N] [--netid ID] [--base T]
//              [--per-write N] [--chunk BYTES]
//
// Streams the numbered events 0..count-1 to every client from the resume
// point of its handshake on; prints the port it listens on, then one line per
// handshake. Ends on SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "EEHostSimulator.h"

int main(int argc, char** argv)
{
    std::string keyFile;
    unsigned long port = 0;
    EEHostSimulator::Stream s;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--keys") keyFile = v;
        else if (opt == "--port") port = std::strtoul(v, nullptr, 10);
        else if (opt == "--count") s.count = uint32_t(std::strtoul(v, nullptr, 10));
        else if (opt == "--netid") s.netid = v;
        else if (opt == "--base") s.baseTime = uint32_t(std::strtoul(v, nullptr, 10));
        else if (opt == "--per-write") s.perWrite = uint32_t(std::strtoul(v, nullptr, 10));
        else if (opt == "--chunk") s.chunk = std::strtoul(v, nullptr, 10);
        else {
            std::fprintf(stderr, "eehost-sim: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    EECipherKeys keys;
    std::string error;
    if (keyFile.empty() || !EECipherKeys::LoadFile(keyFile, keys, error) || port > 65535) {
        std::fprintf(stderr, "eehost-sim: %s\n", keyFile.empty() ? "--keys FILE is required" : error.c_str());
        return 2;
    }
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    EEHostSimulator sim(keys);
    sim.SetStream(s);
    uint16_t p = sim.Start(uint16_t(port));
    if (!p) {
        std::fprintf(stderr, "eehost-sim: cannot listen on 127.0.0.1:%lu\n", port);
        return 1;
    }
    std::printf("%u\n", p);
    std::fflush(stdout);
    int sig = 0;
    size_t shown = 0;
    timespec tick{0, 200 * 1000 * 1000};
    while ((sig = sigtimedwait(&set, nullptr, &tick)) < 0) {
        auto hs = sim.Handshakes();
        for (; shown < hs.size(); ++shown)
            std::printf("handshake %zu: %s resume=%u kind=%u %s\n", shown + 1, hs[shown].valid ? "ok" : "bad",
                        hs[shown].resumePoint, hs[shown].clientKind, hs[shown].problem.c_str());
        std::fflush(stdout);
    }
    sim.Stop();
    return 0;
}
