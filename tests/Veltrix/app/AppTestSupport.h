#pragma once
// Shared by the tests of the console's application object: a private
// registry for the test process, the settings of a run against stand-in
// servers, temporary folders and argument vectors.
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CVeltrixApp.h"
#include "QELRegKey.h"

namespace apptest {

// A folder that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-app-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The registry hives of this test process live in a folder of their own.
inline const std::string& UseTestRegistry()
{
    static TempDir dir;
    static bool set = [] {
        setenv("VELTRIX_REGISTRY_DIR", dir.path().c_str(), 1);
        setenv("VELTRIX_SOUND_DIR", (dir / "sounds").c_str(), 1);
        return true;
    }();
    (void)set;
    return dir.path();
}

// The console's settings for a run against stand-in servers: the local
// sockets in the private folder `runtime`, short server waits, no log file.
// False when the settings key cannot be made.
inline bool UseServerSettings(const std::string& runtime)
{
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QELRegKey settings(HKEY_LOCAL_MACHINE, CVeltrixApp::kWorkstationKey, 1);
    if (!settings.isValid()) return false;
    settings.SetValue("RPCMaxRetries", 1UL);
    settings.SetValue("RPCWaitTime", 300UL);
    settings.DeleteValue("OutputToLog");
    return true;
}

#ifdef VELTRIX_SOURCE_DIR
// The demo's sample events (data/event-log.export) written as journal files
// into the folder by systemd's own tool, as scripts/demo writes them, and
// the folder named in the machine's settings as the event-log page's
// journal. False when the journal could not be written.
inline bool UseDemoEventJournal(const std::string& folder)
{
    const std::string output = "--output=" + folder + "/events.journal";
    const std::string events = std::string(VELTRIX_SOURCE_DIR) + "/data/event-log.export";
    std::vector<char*> argv{const_cast<char*>("/usr/lib/systemd/systemd-journal-remote"), const_cast<char*>(output.c_str()),
                            const_cast<char*>(events.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    QELRegKey key(HKEY_LOCAL_MACHINE, QELString(CVeltrixApp::kWorkstationKey) + "\\EventLog", 1);
    return key.isValid() && key.SetValue("JournalDirectory", QELString(folder));
}
#endif

// An argument vector that stays valid while the object lives.
class Argv {
public:
    Argv(std::initializer_list<const char*> words) : m_words(words.begin(), words.end())
    {
        for (auto& w : m_words) m_ptrs.push_back(w.data());
        m_ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(m_words.size()); }
    char** argv() { return m_ptrs.data(); }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_ptrs;
};

}  // namespace apptest
