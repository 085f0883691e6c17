#pragma once
// The stream buffer behind the standard output, error and log streams once
// the log is set up:
//   mode 1  trace only: the process's original standard error
//   mode 2  the log file
//   mode 3  the log file and the trace
// The file is opened for appending (created with mode 0640). Output is
// collected per line and each whole line is written at once, so lines of
// several threads or processes never mix; a partial line is written when the
// buffer goes. Safe to use from several threads.
//
//   QELStreamBuf* buf = new QELStreamBuf(2, "/var/log/veltrix/WKS202612141300.log");
//   if (buf->is_open())
//       buf->redirectStandardStreams();   // std::cout, std::cerr, std::clog
//   ...
//   delete buf;                          // puts the streams back
#include <mutex>
#include <streambuf>

#include "QELString.h"

class QELStreamBuf : public std::streambuf {
public:
    enum Mode { Trace = 1, File = 2, FileAndTrace = 3 };

    explicit QELStreamBuf(int mode, const char* fileName = nullptr);
    ~QELStreamBuf() override;
    QELStreamBuf(const QELStreamBuf&) = delete;
    QELStreamBuf& operator=(const QELStreamBuf&) = delete;

    int mode() const { return m_mode; }
    const QELString& fileName() const { return m_fileName; }
    // The file is open (modes 2 and 3); mode 1 has no file and is always open.
    bool is_open() const;

    // Points std::cout, std::cerr and std::clog at this buffer; the
    // destructor gives them their earlier buffers back.
    void redirectStandardStreams();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void emit(const char* s, size_t n);
    void writeLines(bool all);

    std::mutex m_mutex;
    int m_mode;
    QELString m_fileName;
    int m_fileFd = -1;
    int m_traceFd = -1;
    QELString m_pending;  // output not yet ended by a line break
    std::streambuf* m_saved[3] = {nullptr, nullptr, nullptr};
    bool m_redirected = false;
};
