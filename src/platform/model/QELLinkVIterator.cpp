/*
 * Filters a link vector that it refers to but does not own. The patterns are compiled once at
 * construction, and each call then resumes the scan after the link answered last. The vector must
 * outlive the iterator and stay unchanged during the walk, since the answers point into it.
 */
#include "QELLinkVIterator.h"

#include <cstring>

#include "QELAbstractApp.h"

QELLinkVIterator::Pattern QELLinkVIterator::compile(const char* p)
{
    Pattern out;
    // Null, empty and ".*" all leave any set, so no regular expression is run for them.
    if (!p || !*p || std::string_view(p) == ".*")
        return out;
    out.any = false;
    try {
        out.re = std::regex(p, std::regex::ECMAScript | std::regex::optimize);
    } catch (const std::regex_error&) {
        // A pattern that is no regular expression matches its own text only.
        std::string quoted;
        // Escapes each special character: "A[B" does not compile and becomes "A\[B".
        for (const char* c = p; *c; ++c) {
            if (std::strchr("\\^$.|?*+()[]{}", *c))
                quoted.push_back('\\');
            quoted.push_back(*c);
        }
        out.re = std::regex(quoted);
    }
    return out;
}

QELLinkVIterator::QELLinkVIterator(const QELLinkV& links, const char* typePattern, const char* srcPattern,
                                   const char* dstPattern, int32_t flagMask, int32_t flagValue)
    : m_links(links), m_type(compile(typePattern)), m_src(compile(srcPattern)), m_dst(compile(dstPattern)),
      m_mask(flagMask), m_value(flagValue)
{
    // The texts are kept because the copy constructor compiles from them again; m_given tells a
    // null pattern from an empty one.
    const char* given[3] = {typePattern, srcPattern, dstPattern};
    for (int i = 0; i < 3; ++i) {
        m_given[i] = given[i] != nullptr;
        m_texts[i] = QELString(given[i]);
    }
}

// The copy walks the same vector, but from its first link, not from where the other stands.
QELLinkVIterator::QELLinkVIterator(const QELLinkVIterator& o)
    : QELLinkVIterator(o.m_links, o.m_given[0] ? o.m_texts[0].c_str() : nullptr,
                       o.m_given[1] ? o.m_texts[1].c_str() : nullptr, o.m_given[2] ? o.m_texts[2].c_str() : nullptr,
                       o.m_mask, o.m_value)
{
}

bool QELLinkVIterator::matches(const Pattern& p, const std::string& text) const
{
    return p.any || std::regex_match(text, p.re);
}

static std::string classCode(const ObjID& id)
{
    if (g_theQELAbstractApp)
        if (const ObjClassRow* r = g_theQELAbstractApp->metaDatabase().objClass(id.classNum()))
            return r->cid;
    // With no application or an unknown class the pattern is matched against empty text.
    return std::string();
}

bool QELLinkVIterator::passes(const QELLink& l) const
{
    // With mask 6 and value 2, flags 3 pass (3 & 6 is 2) and flags 7 do not (7 & 6 is 6). A value
    // with bits outside a nonzero mask matches no link.
    if (m_mask && (l.flags() & m_mask) != m_value)
        return false;
    if (!matches(m_type, l.linkType()))
        return false;
    // Testing any first spares the class lookup.
    if (!m_src.any && !matches(m_src, classCode(l.src())))
        return false;
    if (!m_dst.any && !matches(m_dst, classCode(l.dst())))
        return false;
    return true;
}

const QELLink* QELLinkVIterator::operator()()
{
    while (m_next < m_links.size()) {
        // Advanced before the test, so the next call starts behind this link whether it passes or
        // not.
        const QELLink& l = m_links[m_next++];
        if (passes(l))
            return m_key = &l;
    }
    return m_key = nullptr;
}

void QELLinkVIterator::reset()
{
    m_next = 0;
    m_key = nullptr;
}
