// qelchangedriver: changes the model of a request server on this machine at
// a given rate, for the demo and for notification storms.
//
//   qelchangedriver --server BINDING [--user NAME] [--users FILE] [--rate N]
//                   [--count N] [--duration SECONDS] [--seed N] [--changers N]
//
// BINDING is "ncacn_ip_tcp:127.0.0.1[PORT]" or "ncalrpc:[NAME]". The user
// (default "admin") logs in with its password from the users file (default:
// the demo users of data/). It makes at most --count changes (default 1000)
// at --rate a second (default 5) for at most --duration seconds (default
// 600), or until SIGTERM or SIGINT, then prints how many of each kind it
// made. --changers (default 1, at most 64) makes the changes in that many
// sessions at once, for rates that one session cannot reach. Exit status:
// 0 done, 1 cannot log in, 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "ChangeDriver.h"
#include "SampleModel.h"
#include "ServerProcess.h"

#ifndef VELTRIX_DATA_DIR
#define VELTRIX_DATA_DIR "data"
#endif

namespace {
int usage(const std::string& why) {
    std::cerr << "qelchangedriver: " << why << "\n"
              << "usage: qelchangedriver --server BINDING [--user NAME] [--users FILE] [--rate N] [--count N]"
                 " [--duration SECONDS] [--seed N] [--changers N]\n";
    return 2;
}

bool number(const char* text, double max, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && !*end && *text && out >= 0 && out <= max;
}
}  // namespace

int main(int argc, char** argv) {
    ChangeDriver::Options o;
    std::string users = std::string(VELTRIX_DATA_DIR) + "/sample-users.conf";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage("missing value for " + a);
        const char* v = argv[++i];
        double n = 0;
        if (a == "--server") o.binding = v;
        else if (a == "--user") o.user = v;
        else if (a == "--users") users = v;
        else if (a == "--rate" && number(v, ChangeDriver::kMaxRate, n)) o.rate = n;
        else if (a == "--count" && number(v, 1e9, n)) o.count = static_cast<uint64_t>(n);
        else if (a == "--duration" && number(v, 86400, n)) o.duration = std::chrono::milliseconds(static_cast<int64_t>(n * 1000));
        else if (a == "--seed" && number(v, 4294967295.0, n)) o.seed = static_cast<uint32_t>(n);
        else if (a == "--changers" && number(v, ChangeDriver::kMaxChangers, n) && n == static_cast<unsigned>(n))
            o.changers = static_cast<unsigned>(n);
        else return usage("bad option " + a + " " + v);
    }
    std::string why;
    if (o.binding.empty()) return usage("--server is required");
    if (!ChangeDriver::check(o, why)) return usage(why);
    try {
        for (const auto& u : SampleModel::readUsers(users))
            if (u.name == o.user) o.password = u.password;
    } catch (const std::exception& e) {
        return usage(e.what());
    }

    // The stop signals end the run from a thread of their own.
    ServerProcess process;
    ChangeDriver driver(o);
    if (!driver.connect(why)) {
        std::cerr << "qelchangedriver: " << why << "\n";
        return 1;
    }
    std::thread signals([&] {
        process.WaitForStop();
        driver.stop();
    });
    const ChangeDriver::Counts counts = driver.run();
    std::printf("qelchangedriver: %llu changes:", static_cast<unsigned long long>(counts.total()));
    for (int k = 0; k < ChangeDriver::kKinds; ++k)
        std::printf(" %llu %s,", static_cast<unsigned long long>(counts.made[k]),
                    ChangeDriver::kindName(static_cast<ChangeDriver::Kind>(k)));
    std::printf(" %llu refused\n", static_cast<unsigned long long>(counts.refused));
    std::fflush(stdout);
    // The signal thread ends with the process.
    signals.detach();
    return 0;
}
