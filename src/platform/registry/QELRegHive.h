#pragma once
// One hive file shared by every key of a process that lives in it.
//
// Reads work on a parsed copy that is refreshed whenever the file changed on
// disk, so a reader sees what other processes wrote. A write takes an
// advisory lock (flock on "<file>.lock"), reads the file again under that
// lock, applies the change and replaces the file atomically (temporary file
// in the same folder, fsync, rename). Writers in several threads and
// processes therefore never lose each other's changes, and readers never see
// half a file. Lines that cannot be parsed are reported once per change of
// the file (log level 4, "file:line: message") and written back unchanged.
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>

#include "QELRegDocument.h"

class QELRegHive {
public:
    // `fileMode` is given to a new hive file, `dirMode` to folders made for it.
    QELRegHive(QELString file, QELString rootName, QELString shortRoot, mode_t fileMode, mode_t dirMode);

    const QELString& file() const { return m_file; }

    // Runs `fn` on the current contents under the hive's lock.
    template <class F>
    auto read(F&& fn)
    {
        std::vector<QELString> notes;
        auto result = [&] {
            std::lock_guard<std::mutex> lock(m_mutex);
            refresh(false);
            notes.swap(m_notes);
            return fn(static_cast<const QELRegDocument&>(m_doc));
        }();
        log(notes);
        return result;
    }

    // Applies `change` (which answers whether it changed anything) and saves
    // the file. False when the file could not be written; the reason is in
    // lastError() and in the log.
    bool write(const std::function<bool(QELRegDocument&)>& change);

    // Whether this process may write the hive: the file (when it exists) and
    // its folder (or the nearest folder that exists) are writable.
    bool writable() const;

    // The problems of the file as last read: "file:line: message".
    std::vector<QELString> errors();
    QELString lastError();

private:
    struct Identity {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        struct timespec mtime {};
        struct timespec ctime {};
        bool operator==(const Identity& o) const;
    };

    static Identity identityOf(const struct stat& st);
    // Reloads the contents when the file changed; with `force` the file is
    // read again in any case.
    void refresh(bool force);
    void adopt(QELString text, const Identity& id);
    void note(QELString text);
    // Problems are logged after the hive's lock is given back: the log
    // lock comes last in the lock order.
    static void log(const std::vector<QELString>& notes);
    bool save(const QELString& text, QELString& error);
    bool writeLocked(const std::function<bool(QELRegDocument&)>& change, std::vector<QELString>& notes);

    const QELString m_file;
    const QELString m_lockFile;
    const mode_t m_fileMode;
    const mode_t m_dirMode;
    std::mutex m_mutex;
    QELRegDocument m_doc;
    QELString m_text;  // the file's text as last read or written
    Identity m_id;
    bool m_loaded = false;
    bool m_unreadable = false;  // the file exists but could not be read
    QELString m_lastError;
    std::vector<QELString> m_notes;  // to be logged
};
