/*
 * Turns the text of a link attribute into an object id and attribute id once, on assignment, and
 * looks up the field itself anew at each conversion.
 */
#include "QELLinkAttribute.h"

#include "QELAbstractApp.h"
#include "QELAbstractObj.h"
#include "QELException.h"
#include "QELLinkPath.h"

QELLinkAttribute& QELLinkAttribute::operator=(const QELString& text)
{
    // The text is kept even when it does not resolve; the rest is reset first, so each early
    // return leaves an invalid value without remains of the former one.
    m_text = text;
    m_ref = ObjID();
    m_attr = kNoID;
    m_valid = false;
    const auto path = QELLinkPath::parse(std::string_view(text));
    if (!path || !path->namesObject())
        return *this;
    const ObjClassRow* cls =
        g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().objClass(path->dstCode.c_str()) : nullptr;
    if (!cls)
        return *this;
    // namesObject() was checked above, so dstNum holds a number here.
    m_ref = ObjID(*path->dstNum, cls->cno);
    if (!path->attr.empty())
        m_attr = g_theQELAbstractApp->stringToId(path->attr.c_str());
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
