/*
 * Implements the longer text operations: number formatting, hashing, ASCII case folding, trimming,
 * printf-style formatting and word splitting. Folding and trimming return a new text and leave the
 * object unchanged, whereas append() changes it in place. format() only wraps its arguments for
 * vformat(), which does the work.
 */
#include "QELString.h"

#include <cstdarg>
#include <cstdio>

QELString& QELString::append(double v)
{
    // %g keeps six significant digits, so 1234567.0 is appended as 1.23457e+06.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string::append(buf);
    return *this;
}

unsigned QELString::Hash() const
{
    // FNV-1a: stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Unsigned bytes, so that UTF-8 text hashes alike whether or not char is signed.
    for (unsigned char c : *this) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Bytes outside A to Z, including those of multi-byte UTF-8 characters, pass through unchanged.
static inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
static inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool QELString::equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

QELString QELString::toLower() const
{
    QELString r(*this);
    for (auto& c : r)
        c = lowerAscii(c);
    return r;
}

QELString QELString::toUpper() const
{
    QELString r(*this);
    for (auto& c : r)
        c = upperAscii(c);
    return r;
}

QELString QELString::strip() const
{
    size_t b = find_first_not_of(" \t");
    if (b == npos)
        return QELString();
    size_t e = find_last_not_of(" \t");
    return QELString(substr(b, e - b + 1));
}

QELString QELString::stripTrailing() const
{
    size_t e = find_last_not_of(" \t");
    if (e == npos)
        return QELString();
    return QELString(substr(0, e + 1));
}

QELString QELString::format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    QELString r = vformat(fmt, ap);
    va_end(ap);
    return r;
}

QELString QELString::vformat(const char* fmt, va_list ap)
{
    // The first pass only measures. Each pass uses up a va_list, so each gets its own copy; a
    // negative n, meaning a formatting error, gives an empty text.
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap2);
    va_end(ap2);
    QELString r;
    if (n > 0) {
        r.resize(size_t(n));
        va_copy(ap2, ap);
        std::vsnprintf(r.std::string::data(), size_t(n) + 1, fmt, ap2);
        va_end(ap2);
    }
    return r;
}

std::vector<QELString> QELString::splitWords(std::string_view text)
{
    std::vector<QELString> words;
    QELString word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            // A quote also starts a word, so a lone "" yields an empty one, while "b c"d becomes
            // the single word b cd.
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}
