// rzap: starts a command or kills processes on a host through the host's
// remote-execution server.
//
//   rzap <host> {-start <command...> | -kill <pid>... }
//
// Exit codes: 0 done, 1 bad command line, 2 the server cannot be reached,
// 3 the server refused a kill (its answer is printed).
#include <arpa/inet.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "QELRExecClient.h"

namespace {
// The exit code when the server refused a kill (or more).
constexpr int kKillRefused = 3;

std::string g_program;

// A host name begins with a letter; a host may also be given by its IPv4 or
// IPv6 address.
bool hostWord(const char* word)
{
    unsigned char address[sizeof(in6_addr)];
    return std::isalpha(static_cast<unsigned char>(word[0])) || inet_pton(AF_INET, word, address) == 1 ||
           inet_pton(AF_INET6, word, address) == 1;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string first = argc > 0 && argv[0] ? argv[0] : "rzap";
    size_t slash = first.find_last_of('\\');
    g_program = slash == std::string::npos ? first : first.substr(slash + 1);

    if (argc < 4 || !hostWord(argv[1]) || (argv[2][0] != '-' && argv[2][0] != '/')) {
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
    int code = 0;
    if (action == 'k' || action == 'K') {
        for (int i = 3; i < argc; ++i) {
            long pid = std::atol(argv[i]);
            std::cout << "Kill " << host << " PID " << pid << std::endl;
            try {
                // The server answers 0, or the error number negated.
                const int32_t result = client.KillSvc(static_cast<int32_t>(pid));
                if (result != 0) {
                    const int err = result < 0 ? -result : result;
                    std::cout << "KillSvc errno=" << err << ": " << std::strerror(err) << std::endl;
                    code = kKillRefused;
                }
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
    return code;
}
