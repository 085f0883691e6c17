/*
 * Wraps POSIX regcomp and regexec: compile prepares the pattern, exec records the match offsets,
 * and the call and subscript operators read those offsets from the caller's text, which is
 * borrowed, not copied.
 */
#include "QELRegExContext.h"

#include <cstring>

QELRegExContext::~QELRegExContext()
{
    if (m_compiled)
        regfree(&m_re);
}

int QELRegExContext::compile(const char* pattern, unsigned flags)
{
    if (m_compiled)
        regfree(&m_re);
    m_compiled = false;
    m_count = 0;
    m_flags = flags;
    if (!pattern)
        return REG_BADPAT;
    int r = regcomp(&m_re, pattern, 0);
    m_compiled = r == 0;
    return r;
}

int QELRegExContext::exec(const char* text, int)
{
    m_count = 0;
    m_text = text;
    if (!m_compiled || !text)
        return REG_NOMATCH;
    // One slot for the whole match plus one per group. For \(a\)\(b\)* on "a" that is 3 slots;
    // group 2 stays at -1, so count becomes 2.
    m_matches.assign(m_re.re_nsub + 1, regmatch_t{-1, -1});
    int r = regexec(&m_re, text, m_matches.size(), m_matches.data(), 0);
    if (r != 0)
        return r;
    for (size_t i = 0; i < m_matches.size(); ++i)
        if (m_matches[i].rm_so >= 0)
            m_count = static_cast<int>(i) + 1;
    return 0;
}

const char* QELRegExContext::operator()(int n, size_t& length) const
{
    length = 0;
    if (n < 0 || n >= m_count || m_matches[n].rm_so < 0)
        return nullptr;
    length = static_cast<size_t>(m_matches[n].rm_eo - m_matches[n].rm_so);
    return m_text + m_matches[n].rm_so;
}

char* QELRegExContext::operator[](int n) const
{
    // A skipped group below the count gives an empty copy, since at is null and length 0.
    if (n < 0 || n >= m_count)
        return nullptr;
    size_t length = 0;
    const char* at = (*this)(n, length);
    char* copy = new char[length + 1];
    if (at)
        std::memcpy(copy, at, length);
    copy[length] = 0;
    return copy;
}
