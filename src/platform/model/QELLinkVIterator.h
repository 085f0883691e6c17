#pragma once
// Walks the links of a link vector that pass its filters: a link-type
// pattern (an ECMAScript regular expression matched against the whole type
// name; null or ".*" for any), patterns for the class codes of the source and
// the destination (null for any; the codes come from the meta database of
// g_theQELAbstractApp) and a flag test (flags & mask == value; mask 0 for
// any). operator() answers the next matching link, null at the end.
#include <memory>
// The standard regex headers trip a false uninitialised-use warning of GCC
// at -O1 with sanitizers; clang knows no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "QELLinkV.h"

class QELLinkVIterator {
public:
    QELLinkVIterator(const QELLinkV& links, const char* typePattern = ".*", const char* srcPattern = nullptr,
                     const char* dstPattern = nullptr, int32_t flagMask = 0, int32_t flagValue = 0);
    QELLinkVIterator(const QELLinkVIterator& other);
    QELLinkVIterator& operator=(const QELLinkVIterator&) = delete;

    const QELLink* operator()();
    // The link operator() answered last, or null.
    const QELLink* key() const { return m_key; }
    void reset();

private:
    struct Pattern {
        bool any = true;
        std::regex re;
    };
    static Pattern compile(const char* p);
    bool matches(const Pattern& p, const std::string& text) const;
    bool passes(const QELLink& l) const;

    const QELLinkV& m_links;
    QELString m_texts[3];
    bool m_given[3];
    Pattern m_type, m_src, m_dst;
    int32_t m_mask, m_value;
    size_t m_next = 0;
    const QELLink* m_key = nullptr;
};
