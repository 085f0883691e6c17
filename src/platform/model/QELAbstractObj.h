#pragma once
// Base of model objects: identity, type, name, parent and children, the
// links that start and end at the object, its attributes (as an attribute
// container), tree operations and server methods. QELTreeObj keeps all of
// this in memory; server-backed objects derive from it and add the server.
//
// Objects are reference counted (QELObject, thread-safe counts): the maker
// holds the first reference; the store holds one while the object is in it.
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "ObjID.h"
#include "ObjTypeID.h"
#include "QELAttributeContainer.h"
#include "QELLinkPtr.h"
#include "QELXmitRecords.h"

class ObjType;
class QELTreeObj;
class QELTreeObjV;
class QELLinkArgV;
struct MethodRow;

class QELAbstractObj : public QELAttributeContainer {
public:
    // Callback names fired on an object: a MaintenanceNotifyData when it is
    // renamed or deleted and, on a parent, when a child appears; a
    // QELLinkNotifyData when one of its links is made or dropped; the new
    // ObjID when the server replaces a new object's temporary id.
    static const char* const maintenanceNotify;
    static const char* const linkNotify;
    static const char* const updateObjIDNotify;

    ~QELAbstractObj() override = default;

    virtual const ObjID& objID() const = 0;
    virtual const ObjType* objType() const = 0;
    virtual ObjTypeID objTypeID() const;
    virtual const QELString& name() const = 0;
    // The names from the root down to this object, joined by "/".
    virtual QELString fullName() const;
    virtual const QELAbstractObj* parent() const = 0;
    virtual void setParent(QELAbstractObj* parent) = 0;
    virtual unsigned long numChildren() const;

    virtual bool canCopyObjTo(const QELAbstractObj* newParent) const;
    virtual bool canMoveObjTo(const QELAbstractObj* newParent) const;
    virtual bool canInsertChild(const ObjType& type) const;
    virtual bool deleteObj() = 0;
    virtual bool purgeObj() = 0;
    virtual bool renameObj(const char* newName) = 0;
    virtual QELTreeObj* copyObjTo(QELAbstractObj* newParent) = 0;
    virtual bool moveObjTo(QELAbstractObj* newParent) = 0;
    virtual int getChildList(QELTreeObjV*& children) = 0;
    virtual QELTreeObj* createChild(const char* name, const ObjType& type, QELVFieldV& fields,
                                    QELLinkArgV& linkArgs) = 0;
    virtual QELTreeObj* createChild(const char* name, const ObjType& type) = 0;
    virtual bool isChild(const QELAbstractObj* obj) const;
    virtual bool isChild(const char* name) const;

    // Links that start (source) and end (target) at the object.
    virtual void insertSourceLink(const QELLinkPtr& link);
    virtual bool removeSourceLink(const QELLink& link);
    virtual const std::vector<QELLinkPtr>& sourceLinks() const { return m_sourceLinks; }
    virtual unsigned numSourceLinks() const { return static_cast<unsigned>(m_sourceLinks.size()); }
    virtual void insertTargetLink(const QELLinkPtr& link);
    virtual bool removeTargetLink(const QELLink& link);
    virtual const std::vector<QELLinkPtr>& targetLinks() const { return m_targetLinks; }
    virtual unsigned numTargetLinks() const { return static_cast<unsigned>(m_targetLinks.size()); }

    // Server methods. The result list (out) belongs to the caller, who
    // releases it with XCMETHOD_PARAMS::release. A method the meta database
    // does not know, and any failure of the call, raise
    // QELInvokeMethodException.
    virtual void invokeMethod(uint32_t methodID, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                              unsigned long* status = nullptr, QELString* message = nullptr);
    virtual void invokeMethod(const char* methodName, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                              unsigned long* status = nullptr, QELString* message = nullptr);
    // By name, with pairs of parameter number (unsigned) and value (const
    // QELVariant*) after the message, ended by a parameter number 0.
    virtual void invokeMethod(const char* methodName, tagMETHOD_PARAMS** out, unsigned long* status,
                              QELString* message, ...);
    virtual void vinvokeMethod(const char* methodName, tagMETHOD_PARAMS** out, unsigned long* status,
                               QELString* message, va_list args);

    size_t hash() const { return objID().hash(); }
    friend bool operator==(const QELAbstractObj& a, const QELAbstractObj& b) { return a.objID() == b.objID(); }

protected:
    // Runs a method; the base has no server and raises
    // QELInvokeMethodException.
    virtual void invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                  unsigned long* status, QELString* message);

    std::vector<QELLinkPtr> m_sourceLinks;
    std::vector<QELLinkPtr> m_targetLinks;
};
