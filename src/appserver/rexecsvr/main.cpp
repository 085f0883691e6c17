// qelrexecsvr: the remote-execution server that rzap talks to.
//
//   qelrexecsvr --programs DIR [--endpoint NAME] [--tcp-endpoint PORT [--listen-host ADDR] --key-file FILE]
//               [--ready-fd N]
//
// Starts only programs of DIR. Serves "ncalrpc" on NAME (default
// "veltrix-rexec"), to processes of its own user only; with --tcp-endpoint
// also TCP on ADDR (default 127.0.0.1), where every request must prove the
// key of FILE (root's or this user's, closed to group and others). Once it
// serves it writes "ready" and its bindings to descriptor N. It runs in the
// foreground, logs to standard error and stops on SIGTERM or SIGINT.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "QELLog.h"
#include "ServerProcess.h"
#include "QELRExecServer.h"

namespace {
int usage(const std::string& why)
{
    std::cerr << "qelrexecsvr: " << why << "\nusage: qelrexecsvr --programs DIR [--endpoint NAME] [--tcp-endpoint PORT "
                 "[--listen-host ADDR] --key-file FILE] [--ready-fd N]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    QELRExecServer::Options options;
    std::string keyFile;
    long readyFd = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage("missing value for " + a);
        std::string v = argv[++i];
        if (a == "--programs") options.programFolder = v;
        else if (a == "--endpoint") options.localEndpoint = v;
        else if (a == "--tcp-endpoint") options.tcpEndpoint = v;
        else if (a == "--listen-host") options.tcpHost = v;
        else if (a == "--key-file") keyFile = v;
        else if (a == "--ready-fd") {
            char* end = nullptr;
            readyFd = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || readyFd < 0 || readyFd > 65535) return usage("bad descriptor");
        } else {
            return usage("unknown option " + a);
        }
    }
    if (options.programFolder.empty()) return usage("--programs is required");
    if (!options.tcpEndpoint.empty()) {
        std::string error;
        if (keyFile.empty()) return usage("TCP needs --key-file");
        if (!QELRExecAuth::LoadKey(keyFile, options.key, error)) {
            std::cerr << "qelrexecsvr: " << error << "\n";
            return 1;
        }
    }
    ServerProcess process;

    QELRExecServer server(options);
    if (!server.Start()) {
        std::cerr << "qelrexecsvr: cannot open the endpoints to listen on\n";
        return 3;
    }
    std::string bindings;
    for (const char* p : {"ncalrpc", "ncacn_ip_tcp"}) {
        QELString b = server.BindingString(p);
        if (!b.empty()) bindings += b + "\n";
    }
    QELLog::Write(1, __FILE__, __LINE__, "qelrexecsvr: serving\n" + bindings);
    ServerProcess::SignalReady(readyFd, bindings);
    process.WaitForStop();
    server.Stop();
    return 0;
}
