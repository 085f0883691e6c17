#include "QELLinkAttribute.h"

#include <cstdlib>

#include "QELAbstractApp.h"
#include "QELAbstractObj.h"
#include "QELException.h"

QELLinkAttribute& QELLinkAttribute::operator=(const QELString& text)
{
    m_text = text;
    m_ref = ObjID();
    m_attr = kNoID;
    m_valid = false;
    size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0)
        return *this;
    size_t dot = text.find('.', dash);
    std::string code = text.substr(0, dash);
    std::string num = text.substr(dash + 1, dot == std::string::npos ? std::string::npos : dot - dash - 1);
    if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos)
        return *this;
    const ObjClassRow* cls = g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().objClass(code.c_str()) : nullptr;
    if (!cls)
        return *this;
    m_ref = ObjID(static_cast<uint32_t>(std::strtoul(num.c_str(), nullptr, 10)), cls->cno);
    if (dot != std::string::npos)
        m_attr = g_theQELAbstractApp->stringToId(text.c_str() + dot + 1);
    m_valid = true;
    return *this;
}

QELLinkAttribute::operator const QELVField&() const
{
    QELAbstractObj* obj = m_valid && g_theQELAbstractApp ? g_theQELAbstractApp->findObj(m_ref) : nullptr;
    QELVField* f = obj && m_attr != kNoID ? obj->findAttribute(m_attr) : nullptr;
    if (!f)
        throw QELException::format(__FILE__, __LINE__, "QELLinkAttribute", "operator const QELVField&",
                                   "cannot resolve link attribute \"%s\"", m_text.c_str());
    return *f;
}
