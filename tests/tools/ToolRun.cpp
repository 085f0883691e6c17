/*
 * Starts a program with posix_spawn, waits for its end and returns what it wrote. Both output
 * streams go to files in a fresh temporary folder, so a program that writes much cannot block on a
 * full pipe, and the files are read only after it has ended. Standard input is empty.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

ToolResult runTool(const std::vector<std::string>& argv, const std::string& cwd, const std::string& program)
{
    ToolResult result;
    std::string dir = (std::filesystem::temp_directory_path() / "toolrun-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in dir itself. On failure the result keeps its
    // exit code of -1.
    if (!mkdtemp(dir.data())) return result;
    const std::string out = dir + "/out", err = dir + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program needs a path. With program empty, argv must
    // hold at least one word.
    if (posix_spawn(&pid, program.empty() ? args[0] : program.c_str(), &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A program ended by a signal has no exit code and leaves the -1.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(out);
    result.err = slurp(err);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}
