// rzap: starts a command or kills processes on a host through the host's
// remote-execution server.
//
//   rzap <host> {-start <command...> | -kill <pid>... }
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "QELRExecClient.h"

namespace {
std::string g_program;
}

int main(int argc, char** argv)
{
    std::string first = argc > 0 && argv[0] ? argv[0] : "rzap";
    size_t slash = first.find_last_of('\\');
    g_program = slash == std::string::npos ? first : first.substr(slash + 1);

    if (argc < 4 || !std::isalpha(static_cast<unsigned char>(argv[1][0])) || (argv[2][0] != '-' && argv[2][0] != '/')) {
        std::cerr << "Usage: " << g_program << " <host> {-start <command...> | -kill <pid>... }\n";
        return 1;
    }
    const char* host = argv[1];
    QELRExecClient client(g_program.c_str(), host, nullptr, nullptr);
    if (!client.initialize()) {
        std::cerr << "Could not contact QELRExecServer on host \"" << host << "\"\n";
        return 2;
    }
    const char action = argv[2][1];
    if (action == 'k' || action == 'K') {
        for (int i = 3; i < argc; ++i) {
            long pid = std::atol(argv[i]);
            std::cout << "Kill " << host << " PID " << pid << std::endl;
            try {
                client.KillSvc(static_cast<int32_t>(pid));
            } catch (...) {
                std::cout << "RPC error" << std::endl;
            }
        }
    } else if (action == 's' || action == 'S') {
        try {
            uint32_t err = 0;
            QELString message;
            if (client.ExecSvc(argv + 3, &err, &message) < 0)
                std::cout << "ExecSvc errno=" << err << message << std::endl;
        } catch (...) {
            std::cout << "RPC error" << std::endl;
        }
    }
    return 0;
}
