/*
 * Holds one hive file in memory as a parsed document, together with the text and file identity it
 * came from, and replaces the file when the document is changed. refresh decides from the
 * identity, and in doubt from the contents, whether adopt must parse again. write holds the mutex
 * against other threads and a lock file against other processes while it rereads, changes and
 * saves. Messages collect in m_notes under the mutex and are logged once it is released.
 */
#include "QELRegHive.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "QELLog.h"

namespace {

QELString systemText(int error)
{
    char buf[256];
    // The GNU strerror_r may return a fixed string and leave buf untouched, so its result is used
    // and not buf.
    return QELString(strerror_r(error, buf, sizeof buf));
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". Both "/" and "." are their own parents,
// which is what ends the climbs in makeFolders and writable.
QELString parentOf(const QELString& path)
{
    size_t slash = path.rfind('/');
    if (slash == QELString::npos)
        return QELString(".");
    if (slash == 0)
        return QELString("/");
    return QELString(path.substr(0, slash));
}

// Climbs to the nearest existing folder, then creates the missing ones on the way back down. A
// path that exists but is no folder gives false.
bool makeFolders(const QELString& dir, mode_t mode)
{
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    QELString parent = parentOf(dir);
    if (parent != dir && !makeFolders(parent, mode))
        return false;
    // Another process may have created the folder since the stat, so EEXIST counts as success.
    return ::mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

// On failure errno is still that of read, and `out` may hold part of the file.
bool readAll(int fd, QELString& out)
{
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(std::string_view(buf, size_t(n)));
    }
}

bool writeAll(int fd, const QELString& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.c_str() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered; the next turn goes on from there.
        done += size_t(n);
    }
    return true;
}

// A file changed within the last seconds may have been replaced again within
// the same tick of the file system's clock; its contents are compared then.
bool recentlyChanged(const struct timespec& t)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Counts whole seconds: with now at 100, a change at 98 is recent and one at 97 is not. A time
    // in the future gives a negative difference and also counts as recent.
    return now.tv_sec - t.tv_sec < 3;
}

}  // namespace

// The change time is compared too, because the modification time can be set back by a program. The
// inode number tells a file that was replaced by a rename.
bool QELRegHive::Identity::operator==(const Identity& o) const
{
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

QELRegHive::Identity QELRegHive::identityOf(const struct stat& st)
{
    Identity id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    id.ctime = st.st_ctim;
    return id;
}

QELRegHive::QELRegHive(QELString file, QELString rootName, QELString shortRoot, mode_t fileMode, mode_t dirMode)
    : m_file(std::move(file)),
      m_lockFile(m_file + ".lock"),
      m_fileMode(fileMode),
      m_dirMode(dirMode),
      m_doc(std::move(rootName), std::move(shortRoot))
{
}

void QELRegHive::adopt(QELString text, const Identity& id)
{
    // Parsed before the text is moved away. m_text is what refresh compares with and what
    // writeLocked returns to after a failed save.
    m_doc.parse(text);
    m_text = std::move(text);
    m_id = id;
    m_loaded = true;
    for (const auto& e : m_doc.errors())
        note(QELString::format("%s:%d: %s", m_file.c_str(), e.line, e.message.c_str()));
}

void QELRegHive::refresh(bool force)
{
    int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // A missing file is simply an empty hive; other failures mark it unreadable, and
        // writeLocked then refuses to write.
        m_unreadable = err != ENOENT && err != ENOTDIR;
        if (m_unreadable)
            m_lastError = QELString::format("%s: %s", m_file.c_str(), systemText(err).c_str());
        // Empties the document, unless it already stands for a missing file.
        if (!m_loaded || m_id.exists || !m_text.empty())
            adopt(QELString(), Identity());
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        m_unreadable = true;
        ::close(fd);
        return;
    }
    // Taken from the open descriptor before reading, so a change made during the read shows as a
    // different identity next time.
    Identity id = identityOf(st);
    // Reading is skipped only if the identity is the same and both times are old enough to be
    // relied on. writeLocked passes force and gets the contents in any case.
    if (m_loaded && !force && id == m_id && !recentlyChanged(st.st_mtim) && !recentlyChanged(st.st_ctim)) {
        ::close(fd);
        return;
    }
    QELString text;
    bool ok = readAll(fd, text);
    // Saved before close can overwrite it.
    int err = errno;
    ::close(fd);
    if (!ok) {
        m_unreadable = true;
        m_lastError = QELString::format("%s: %s", m_file.c_str(), systemText(err).c_str());
        note(m_lastError);
        return;
    }
    m_unreadable = false;
    // The same contents under a new identity: no second parse, and its errors are not noted again.
    if (m_loaded && text == m_text)
        m_id = id;
    else
        adopt(std::move(text), id);
}

bool QELRegHive::writable() const
{
    // A rename could replace a read-only file as long as its folder is writable; this test refuses
    // that. Missing files pass, since they can be created.
    if (::access(m_file.c_str(), F_OK) == 0 && ::access(m_file.c_str(), W_OK) != 0)
        return false;
    if (::access(m_lockFile.c_str(), F_OK) == 0 && ::access(m_lockFile.c_str(), W_OK) != 0)
        return false;
    QELString dir = parentOf(m_file);
    // Finds the nearest folder that exists. Files or folders are to be created in it, which takes
    // both write and search permission.
    for (;;) {
        if (::access(dir.c_str(), F_OK) == 0)
            return ::access(dir.c_str(), W_OK | X_OK) == 0;
        QELString up = parentOf(dir);
        if (up == dir)
            return false;
        dir = up;
    }
}

bool QELRegHive::save(const QELString& text, QELString& error)
{
    // Placed beside the hive, because rename works only within one file system. mkostemp writes
    // the final name into `temp`.
    QELString temp = m_file + ".XXXXXX";
    int fd = ::mkostemp(temp.std::string::data(), O_CLOEXEC);
    if (fd < 0) {
        error = QELString::format("%s: cannot create a temporary file: %s", m_file.c_str(), systemText(errno).c_str());
        return false;
    }
    struct stat st;
    // An existing hive keeps its permissions. fchmod is needed since mkostemp creates the file for
    // its owner alone.
    mode_t mode = ::stat(m_file.c_str(), &st) == 0 ? (st.st_mode & 07777) : m_fileMode;
    // The data has to be on disk before the rename, or a crash could leave the hive's name on an
    // incomplete file.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), m_file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = QELString::format("%s: cannot write the hive: %s", m_file.c_str(), systemText(err).c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash.
    int dirfd = ::open(parentOf(m_file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return true;
}

bool QELRegHive::write(const std::function<bool(QELRegDocument&)>& change)
{
    std::vector<QELString> notes;
    bool ok = writeLocked(change, notes);
    // Logged after writeLocked has returned, so the mutex is not held during logging.
    log(notes);
    return ok;
}

bool QELRegHive::writeLocked(const std::function<bool(QELRegDocument&)>& change, std::vector<QELString>& notes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    struct Handover {
        std::vector<QELString>& from;
        std::vector<QELString>& to;
        // Hands the notes over on every way out. It is declared after the lock and so destroyed
        // before it, while m_notes is still protected.
        ~Handover() { to.swap(from); }
    } handover{m_notes, notes};
    auto fail = [&](QELString error) {
        m_lastError = std::move(error);
        note(m_lastError);
        return false;
    };
    if (!writable())
        return fail(QELString::format("%s: the hive cannot be written (no permission)", m_file.c_str()));
    if (!makeFolders(parentOf(m_file), m_dirMode))
        return fail(QELString::format("%s: cannot create its folder: %s", m_file.c_str(), systemText(errno).c_str()));
    // The lock is on a separate file because save replaces the hive: a lock on the hive itself
    // would stay with the old file.
    int lockfd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, m_fileMode);
    if (lockfd < 0)
        return fail(QELString::format("%s: %s", m_lockFile.c_str(), systemText(errno).c_str()));
    while (::flock(lockfd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            int err = errno;
            ::close(lockfd);
            return fail(QELString::format("%s: cannot lock: %s", m_lockFile.c_str(), systemText(err).c_str()));
        }
    }
    // Read again under the lock, so that the change builds on what other processes wrote last.
    refresh(true);
    if (m_unreadable) {
        // What cannot be read must not be replaced by what we know of it.
        ::close(lockfd);
        return fail(QELString::format("%s: the hive cannot be read, so it is not written", m_file.c_str()));
    }
    bool ok = true;
    // A callback that returns false must leave the document as it was: it is neither saved nor
    // restored, and the result is still true.
    if (change(m_doc)) {
        QELString text = m_doc.toText();
        QELString error;
        if (save(text, error)) {
            struct stat st;
            Identity id = ::stat(m_file.c_str(), &st) == 0 ? identityOf(st) : Identity();
            m_text = std::move(text);
            // Recorded while the lock is held, so that our own save is not taken for a foreign
            // change.
            m_id = id;
            m_doc.parse(m_text);  // so that reported line numbers match the new file
        } else {
            // Back to what the file holds.
            QELString old = m_text;
            m_doc.parse(old);
            ok = fail(error);
        }
    }
    ::close(lockfd);
    return ok;
}

std::vector<QELString> QELRegHive::errors()
{
    return read([this](const QELRegDocument& doc) {
        std::vector<QELString> out;
        for (const auto& e : doc.errors())
            out.push_back(QELString::format("%s:%d: %s", m_file.c_str(), e.line, e.message.c_str()));
        return out;
    });
}

void QELRegHive::note(QELString text)
{
    m_notes.push_back(std::move(text));
}

void QELRegHive::log(const std::vector<QELString>& notes)
{
    for (const auto& n : notes)
        QELLog::Write(4, "QELRegHive", __LINE__, n);
}

QELString QELRegHive::lastError()
{
    // The returned copy is made while the mutex is held, so another thread cannot change the text
    // meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}
