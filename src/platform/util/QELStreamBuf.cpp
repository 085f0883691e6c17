/*
 * Gathers stream output in m_pending and writes it to the file, the trace descriptor or both,
 * normally up to the last line break. No put area is set, so single characters arrive through
 * overflow() and longer texts through xsputn(), and both end in writeLines() and emit(). m_mutex
 * guards m_pending and must be held when writeLines() is called.
 */
#include "QELStreamBuf.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {
// Carries on after a short write and after EINTR; on another error the rest of the text is
// dropped.
void writeFully(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += w;
        n -= size_t(w);
    }
}
}  // namespace

QELStreamBuf::QELStreamBuf(int mode, const char* fileName) : m_mode(mode), m_fileName(fileName)
{
    if ((mode == File || mode == FileAndTrace) && fileName && *fileName)
        m_fileFd = ::open(fileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    // The duplicate keeps pointing at the original standard error even if descriptor 2 is
    // redirected later.
    if (mode == Trace || mode == FileAndTrace)
        m_traceFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
}

QELStreamBuf::~QELStreamBuf()
{
    // The streams go back before the descriptors close; one that has since been given another
    // buffer is left alone.
    if (m_redirected) {
        std::ostream* streams[3] = {&std::cout, &std::cerr, &std::clog};
        for (int i = 0; i < 3; ++i)
            if (streams[i]->rdbuf() == this)
                streams[i]->rdbuf(m_saved[i]);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        writeLines(true);
    }
    if (m_fileFd >= 0)
        ::close(m_fileFd);
    if (m_traceFd >= 0)
        ::close(m_traceFd);
}

bool QELStreamBuf::is_open() const
{
    if (m_mode == Trace)
        return true;
    return m_fileFd >= 0;
}

void QELStreamBuf::redirectStandardStreams()
{
    std::ostream* streams[3] = {&std::cout, &std::cerr, &std::clog};
    for (int i = 0; i < 3; ++i) {
        streams[i]->flush();
        std::streambuf* old = streams[i]->rdbuf(this);
        // On a second call old can be this buffer itself, so only the first call's buffers are
        // kept.
        if (!m_redirected)
            m_saved[i] = old;
    }
    m_redirected = true;
}

void QELStreamBuf::emit(const char* s, size_t n)
{
    if (m_fileFd >= 0)
        writeFully(m_fileFd, s, n);
    if (m_traceFd >= 0)
        writeFully(m_traceFd, s, n);
}

void QELStreamBuf::writeLines(bool all)
{
    // A very long text without line breaks goes out as it is.
    const size_t kMaxPending = 65536;
    size_t end = m_pending.size();
    if (!all && end < kMaxPending) {
        size_t nl = m_pending.rfind('\n');
        if (nl == QELString::npos)
            return;
        // With "ab\ncd" pending, nl is 2 and end is 3: "ab\n" goes out and "cd" stays.
        end = nl + 1;
    }
    if (end == 0)
        return;
    emit(m_pending.c_str(), end);
    m_pending.erase(0, end);
}

std::streambuf::int_type QELStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize QELStreamBuf::xsputn(const char* s, std::streamsize n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.append(std::string_view(s, size_t(n)));
    writeLines(false);
    return n;
}

int QELStreamBuf::sync()
{
    // Whole lines only: a flush in the middle of a line (std::cerr flushes
    // after every insertion) keeps the line together.
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLines(false);
    return 0;
}
