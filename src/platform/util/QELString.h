#pragma once
// The counted text type used throughout: a std::string with the operations
// the system relies on (appending text and numbers, hashing, case-insensitive
// comparison). Texts are UTF-8.
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QELString : public std::string {
public:
    QELString() = default;
    QELString(const char* s) : std::string(s ? s : "") {}
    QELString(const char* s, size_t n) : std::string(s, n) {}
    QELString(std::string s) : std::string(std::move(s)) {}
    QELString(std::string_view s) : std::string(s) {}
    QELString(size_t n, char c) : std::string(n, c) {}

    const char* data() const { return c_str(); }
    bool isNull() const { return empty(); }

    QELString& append(std::string_view s) { std::string::append(s); return *this; }
    QELString& append(const char* s) { if (s) std::string::append(s); return *this; }
    QELString& append(char c) { push_back(c); return *this; }
    QELString& append(long v) { std::string::append(std::to_string(v)); return *this; }
    QELString& append(unsigned long v) { std::string::append(std::to_string(v)); return *this; }
    QELString& append(int v) { return append(static_cast<long>(v)); }
    QELString& append(unsigned v) { return append(static_cast<unsigned long>(v)); }
    QELString& append(double v);

    QELString& operator<<(std::string_view s) { return append(s); }
    QELString& operator<<(const char* s) { return append(s); }
    QELString& operator<<(char c) { return append(c); }
    QELString& operator<<(long v) { return append(v); }
    QELString& operator<<(unsigned long v) { return append(v); }
    QELString& operator<<(int v) { return append(v); }
    QELString& operator<<(unsigned v) { return append(v); }
    QELString& operator<<(double v) { return append(v); }

    unsigned Hash() const;
    static unsigned Hash(const QELString& s) { return s.Hash(); }

    // Case-insensitive (ASCII) comparison and folding.
    static bool equalsNoCase(std::string_view a, std::string_view b);
    bool equalsNoCase(std::string_view other) const { return equalsNoCase(*this, other); }
    QELString toLower() const;
    QELString toUpper() const;
    QELString strip() const;          // blanks removed at both ends
    QELString stripTrailing() const;  // blanks removed at the end only

    // Words of a command text: blanks and tabs separate, double quotes group
    // words and are dropped.
    static std::vector<QELString> splitWords(std::string_view text);

    // printf-style formatting.
    static QELString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static QELString vformat(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));
};

template <> struct std::hash<QELString> {
    size_t operator()(const QELString& s) const noexcept { return std::hash<std::string>()(s); }
};
