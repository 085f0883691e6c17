/*
 * Collects error messages in the order they are added, innermost first, and renders them as the
 * last text alone or as a full listing. The text for what() is built on demand from the newest
 * entry and kept in the object, because the caller receives a bare pointer into it.
 */
#include "QELException.h"

#include <cstdarg>
#include <cstdio>

QELException::QELException(const char* file, int line, const char* className,
                           const char* function, const QELString& text)
{
    addMessage(file, line, className, function, text);
}

QELException QELException::format(const char* file, int line, const char* className,
                                  const char* function, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    QELString text = QELString::vformat(fmt, ap);
    va_end(ap);
    return QELException(file, line, className, function, text);
}

void QELException::addMessage(const char* file, int line, const char* className,
                              const char* function, const QELString& text)
{
    m_entries.push_back(Entry{file ? file : "", line, className ? className : "",
                              function ? function : "", text});
    // The cached text belongs to the previous last message; left in place, what() would go on
    // answering it after an outer handler added its own.
    m_what.clear();
}

const QELString& QELException::lastText() const
{
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const QELString empty;
    return m_entries.empty() ? empty : m_entries.back().text;
}

QELString QELException::fullText() const
{
    QELString r;
    for (const auto& e : m_entries) {
        if (!r.empty())
            r << "\n";
        r << e.file << "(" << e.line << "): ";
        if (!e.className.empty())
            r << e.className << "::";
        r << e.function << ": " << e.text;
    }
    return r;
}

const char* QELException::what() const noexcept
{
    if (m_what.empty())
        m_what = lastText();
    return m_what.c_str();
}
