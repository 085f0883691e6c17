// multicaster: relays change notifications to the consoles logged in to it.
//
//   multicaster [--endpoint NAME] [--tcp-endpoint PORT] [--ready-fd N]
//
// Serves "ncalrpc" on NAME (default "veltrix-multicaster") and TCP on
// 127.0.0.1:PORT (default: a free port). Once it serves it signals that it
// is ready: it writes "ready" and a line end to the descriptor N and closes
// it, and posts the POSIX semaphore "/veltrix-MultiCasterInitComplete-<uid>"
// when a starter has created it. It runs in the foreground, logs to
// standard error and stops cleanly on SIGTERM or SIGINT.
#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "MulticasterServer.h"
#include "QELLog.h"
#include "ServerProcess.h"

namespace {
int usage() {
    std::cerr << "usage: multicaster [--endpoint NAME] [--tcp-endpoint PORT] [--ready-fd N]\n";
    return 2;
}

void signalReady(int fd) {
    ServerProcess::SignalReady(fd);
    std::string name = "/veltrix-MultiCasterInitComplete-" + std::to_string(getuid());
    sem_t* sem = sem_open(name.c_str(), 0);
    if (sem != SEM_FAILED) {
        sem_post(sem);
        sem_close(sem);
    }
}
}  // namespace

int main(int argc, char** argv) {
    MulticasterServer::Options options;
    int readyFd = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--endpoint") options.localEndpoint = argv[++i];
        else if (a == "--tcp-endpoint") options.tcpEndpoint = argv[++i];
        else if (a == "--ready-fd") {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 65535) return usage();
            readyFd = static_cast<int>(v);
        } else {
            return usage();
        }
    }
    ServerProcess process;

    MulticasterServer server(options);
    if (!server.Start()) {
        std::cerr << "multicaster: cannot open the endpoint \"" << options.localEndpoint << "\" or TCP port "
                  << options.tcpEndpoint << "\n";
        return 1;
    }
    QELLog::Write(1, __FILE__, __LINE__,
                  "Multicaster: serving " + server.BindingString("ncalrpc") + " and " + server.BindingString("ncacn_ip_tcp"));
    signalReady(readyFd);
    process.WaitForStop();
    QELLog::Write(1, __FILE__, __LINE__, "Multicaster: stopping");
    server.Stop();
    return 0;
}
