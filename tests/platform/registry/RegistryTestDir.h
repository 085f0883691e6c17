#pragma once
// A fresh registry folder for one test: VELTRIX_REGISTRY_DIR points at it
// while the object lives, and it is removed afterwards. Also starts the
// registry helper program in another process.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class RegistryTestDir {
public:
    RegistryTestDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "qelreg-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        m_dir = templ;
        setenv("VELTRIX_REGISTRY_DIR", m_dir.c_str(), 1);
    }
    ~RegistryTestDir()
    {
        unsetenv("VELTRIX_REGISTRY_DIR");
        std::error_code ec;
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::string& dir() const { return m_dir; }
    std::string machineFile() const { return m_dir + "/machine.reg"; }
    std::string userFile() const { return m_dir + "/user.reg"; }

    static void writeFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Starts the helper program with `args`; answers its process id.
    static pid_t startHelper(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        std::string program = QELREG_HELPER;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        return pid;
    }
    // Waits for a helper; answers its exit code (-1 when it did not exit).
    static int waitHelper(pid_t pid)
    {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    static int runHelper(const std::vector<std::string>& args) { return waitHelper(startHelper(args)); }

private:
    std::string m_dir;
};
