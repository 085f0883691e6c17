#pragma once
// The exception raised for failures: built from the source file, line, class
// and function where it arose, with a formatted text; it carries a list of
// messages (outer handlers may add theirs) that reporters show and log.
#include <exception>
#include <vector>

#include "QELString.h"

class QELException : public std::exception {
public:
    struct Entry {
        QELString file;
        int line = 0;
        QELString className;
        QELString function;
        QELString text;
    };

    QELException() = default;
    QELException(const char* file, int line, const char* className, const char* function,
                 const QELString& text);
    // printf-style text.
    static QELException format(const char* file, int line, const char* className,
                               const char* function, const char* fmt, ...)
        __attribute__((format(printf, 5, 6)));

    void addMessage(const char* file, int line, const char* className, const char* function,
                    const QELString& text);

    const std::vector<Entry>& messages() const { return m_entries; }
    size_t entries() const { return m_entries.size(); }
    // Text of the last (outermost) message, or "" when there is none.
    const QELString& lastText() const;
    // Every message, one a line: "file(line): Class::function: text".
    QELString fullText() const;

    const char* what() const noexcept override;

private:
    std::vector<Entry> m_entries;
    mutable QELString m_what;
};

#define QEL_THROW(cls, fn, text) throw QELException(__FILE__, __LINE__, cls, fn, text)
