/*
 * Splits the specifier text into link type and class codes, has the callbacks fill the link vector
 * on request, and tests whether a given link belongs to it.
 */
#include "QELLinkVAttribute.h"

#include "QELAttributeContainer.h"
#include "QELMetaDatabase.h"

const char* const QELLinkVAttribute::iteratorCallback = "QELLinkVAttribute::iteratorCallback";

QELLinkVAttribute::QELLinkVAttribute(QELAttributeContainer* owner, const QELString& text) : m_owner(owner)
{
    *this = text;
}

// The fetched links are not copied; the copy's vector stays empty until its own iterator() runs.
QELLinkVAttribute::QELLinkVAttribute(const QELLinkVAttribute& other)
    : QELCallbackObj(other), m_owner(other.m_owner), m_text(other.m_text), m_spec(other.m_spec)
{
}

QELLinkVAttribute& QELLinkVAttribute::operator=(const QELString& text)
{
    m_text = text;
    m_spec = Specifier();
    // "GENC:STCR:ALRS" has its colons at 4 and 9, giving "GENC", "STCR" and "ALRS". With "GENC"
    // alone both class codes stay empty.
    size_t a = text.find(':');
    size_t b = a == std::string::npos ? std::string::npos : text.find(':', a + 1);
    m_spec.linkType = text.substr(0, a);
    if (a != std::string::npos)
        m_spec.srcCid = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos)
        m_spec.dstCid = text.substr(b + 1);
    // These were fetched for the former specifier.
    m_links.clear();
    return *this;
}

std::recursive_mutex* QELLinkVAttribute::callbackOuterMutex(const QELString& name) const
{
    return name == iteratorCallback && m_owner ? m_owner->fieldsMutex() : nullptr;
}

QELLinkVIterator QELLinkVAttribute::iterator()
{
    // Cleared first so that callbacks which append do not add to the links of the previous call.
    m_links.clear();
    callCallbacks(iteratorCallback, &m_links);
    return QELLinkVIterator(m_links, ".*");
}

bool QELLinkVAttribute::holds(const QELMetaDatabase& meta, const char* linkType, uint16_t srcClass,
                              uint16_t dstClass) const
{
    auto kindOf = [&meta](uint16_t cno, const QELString& cid) {
        // Answered before the lookup, so an empty code accepts even a class number the meta
        // database does not know.
        if (cid.empty()) return true;
        const ObjClassRow* row = meta.objClass(cno);
        return row && meta.isKindOf(row->cid.c_str(), cid.c_str());
    };
    return m_spec.linkType == (linkType ? linkType : "") && kindOf(srcClass, m_spec.srcCid) &&
           kindOf(dstClass, m_spec.dstCid);
}
