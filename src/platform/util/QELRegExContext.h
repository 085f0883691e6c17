#pragma once
// A regular-expression matcher over POSIX basic expressions: `\(` and `\)`
// delimit numbered sub-expressions, counted from 1 in the order of their
// opening parentheses.
//
//   QELRegExContext re;
//   re.compile("\\([A-Z]*\\)/\\([0-9]*\\)", 0);
//   if (re.exec(text, 0) == 0 && re.count() > 2) {
//       char* first = re[1];            // a copy: delete[] it
//       size_t n; const char* at = re(2, n);   // into `text`, n characters
//   }
//
// count() after a match is one more than the number of the last
// sub-expression that took part in it (the whole match is 0): an optional
// group at the end that matched nothing does not count. 0 without a match.
// The text given to exec must live while its matches are read.
#include <regex.h>

#include <cstddef>
#include <vector>

class QELRegExContext {
public:
    QELRegExContext() = default;
    ~QELRegExContext();
    QELRegExContext(const QELRegExContext&) = delete;
    QELRegExContext& operator=(const QELRegExContext&) = delete;

    // Compiles a pattern; flags are kept for the caller's bookkeeping (none
    // changes the dialect). 0 on success, else the regcomp error.
    int compile(const char* pattern, unsigned flags);
    // 0 when the pattern matches somewhere in text; anything else otherwise
    // (also without a compiled pattern or a text).
    int exec(const char* text, int flags);
    int count() const { return m_count; }
    // A new copy of sub-match n (empty for one that took no part), null past count().
    char* operator[](int n) const;
    // Where sub-match n begins in the text, with its length; null past
    // count() or for a sub-match that took no part.
    const char* operator()(int n, size_t& length) const;

private:
    regex_t m_re{};
    bool m_compiled = false;
    unsigned m_flags = 0;
    const char* m_text = nullptr;
    std::vector<regmatch_t> m_matches;
    int m_count = 0;
};
