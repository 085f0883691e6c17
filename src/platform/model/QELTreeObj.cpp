/*
 * Implements an in-memory node of the object tree, with identity, a parent pointer and a child
 * list that is made only when first asked for. getChildList builds that list from the source
 * links, and until then numChildren counts the links themselves. Deleting, purging and creating
 * are handed to g_theQELAbstractApp; without one they answer false or null. Renaming and moving
 * change the node directly, and a rename then tells the listeners.
 */
#include "QELTreeObj.h"

#include "MaintenanceNotifyData.h"
#include "QELAbstractApp.h"
#include "QELLinkArgV.h"
#include "QELMetaDatabase.h"

int QELTreeObj::m_bEnableNotification = 1;

QELTreeObj::QELTreeObj(const char* name, const ObjType& type, const ObjID& id)
    : m_id(id), m_name(name), m_type(&type)
{
}

QELTreeObj::QELTreeObj(const QELTreeObj& other)
    : QELAbstractObj(), m_id(other.m_id), m_name(other.m_name), m_type(other.m_type)
{
    QELAttributeContainer::operator=(other);
}

QELTreeObj& QELTreeObj::operator=(const QELTreeObj& other)
{
    if (this != &other) {
        QELAttributeContainer::operator=(other);
        m_id = other.m_id;
        m_name = other.m_name;
        m_type = other.m_type;
    }
    return *this;
}

QELTreeObj::~QELTreeObj() { resetChildList(); }

unsigned long QELTreeObj::numChildren() const
{
    // The count can drop once the list is loaded, since getChildList leaves out linked objects
    // that are not in memory and repeated ids.
    return m_children ? m_children->entries() : numSourceLinks();
}

bool QELTreeObj::deleteObj() { return g_theQELAbstractApp && g_theQELAbstractApp->deleteObj(this); }

bool QELTreeObj::purgeObj() { return g_theQELAbstractApp && g_theQELAbstractApp->purgeObj(this); }

bool QELTreeObj::renameObj(const char* newName)
{
    if (!newName)
        return false;
    // The name is set before the callbacks run, so listeners already see the new one.
    m_name = newName;
    MaintenanceNotifyData d;
    d.action = OBJA_RENAME;
    d.obj = m_id;
    d.text = m_name;
    callCallbacks(maintenanceNotify, &d);
    return true;
}

QELTreeObj* QELTreeObj::copyObjTo(QELAbstractObj*) { return nullptr; }

bool QELTreeObj::moveObjTo(QELAbstractObj* newParent)
{
    if (!canMoveObjTo(newParent))
        return false;
    // Only lists already loaded are adjusted; a parent without one needs no change here.
    if (auto* old = dynamic_cast<QELTreeObj*>(m_parent))
        if (old->m_children)
            old->m_children->remove(this);
    m_parent = newParent;
    if (auto* p = dynamic_cast<QELTreeObj*>(newParent))
        if (p->m_children && !p->m_children->findValue(m_id))
            p->m_children->insert(this);
    return true;
}

int QELTreeObj::getChildList(QELTreeObjV*& children)
{
    if (!m_children) {
        m_children = new QELChildObjV(this);
        if (g_theQELAbstractApp)
            for (const QELLinkPtr& l : m_sourceLinks) {
                auto* c = dynamic_cast<QELTreeObj*>(g_theQELAbstractApp->findObjInMemory(l->dst()));
                // Two links may lead to the same object, which is listed once.
                if (c && !m_children->findValue(c->objID()))
                    m_children->insert(c);
            }
    }
    children = m_children;
    return 1;
}

void QELTreeObj::resetChildList()
{
    // Pointers handed out by getChildList or childList are dead after this.
    delete m_children; // the list holds no references
    m_children = nullptr;
}

QELTreeObj* QELTreeObj::createChild(const char* name, const ObjType& type, QELVFieldV& fields, QELLinkArgV& linkArgs)
{
    if (!g_theQELAbstractApp || !m_type)
        return nullptr;
    // The parent link: the first permitted link from this class to the child's.
    QELString myCode = m_type->asString(), childCode = type.asString();
    auto links = g_theQELAbstractApp->metaDatabase().objLinkIterator(nullptr, myCode.c_str(), childCode.c_str());
    // When no link type is permitted, the child is still requested, but without a parent link.
    if (const ObjLinkRow* row = links())
        linkArgs.insert(QELLinkArg(row->linkType, QELLinkArg::DST, m_id, row->flags));
    return dynamic_cast<QELTreeObj*>(g_theQELAbstractApp->createObj(name, type, fields, linkArgs));
}

QELTreeObj* QELTreeObj::createChild(const char* name, const ObjType& type)
{
    QELVFieldV fields;
    QELLinkArgV args;
    return createChild(name, type, fields, args);
}
