#pragma once
// Base of the model application object: the object and link operations,
// the object types, the meta database and the names of attribute ids that
// the rest of the system reaches through the process's one application,
// g_theQELAbstractApp. QELApp implements it over an in-memory store;
// server-backed applications derive from QELApp.
#include <cstdint>
#include <mutex>

#include "ObjID.h"
#include "QELCallbackObj.h"
#include "QELLinkPtr.h"
#include "QELLinkV.h"
#include "QELMetaDatabase.h"

class ObjType;
class QELAbstractObj;
class QELTreeObj;
class QELVFieldV;
class QELLinkArgV;

enum LINK_OPCODE : int32_t { LINK_CREATE = 1, LINK_DELETE = 2 };

// The data of a QELAbstractObj::linkNotify callback.
struct QELLinkNotifyData {
    LINK_OPCODE op;      // made or dropped
    const QELLink* link; // the link (valid during the callback)
};

class QELAbstractApp : public QELCallbackObj {
public:
    // Callback name of the login progress reports.
    static const char* const InitializeCallback;

    QELAbstractApp() = default;
    ~QELAbstractApp() override = default;

    // The application that does the work (a facade answers the object
    // behind it); this one by default.
    virtual QELAbstractApp* instance() { return this; }
    // The model lock (recursive).
    std::recursive_mutex& mutex() const { return m_mutex; }

    virtual const QELMetaDatabase& metaDatabase() const = 0;
    virtual QELMetaDatabase& metaDatabase() = 0;

    // Objects.
    virtual QELAbstractObj* findObj(const ObjID& id) = 0;
    virtual QELAbstractObj* findObjInMemory(const ObjID& id) = 0;
    virtual ObjType* findObjType(int32_t objTypeID) const = 0;
    virtual ObjType* findObjType(const char* code) const = 0;
    virtual QELAbstractObj* createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                                      const QELLinkArgV& linkArgs) = 0;
    virtual bool deleteObj(QELTreeObj* obj) = 0;
    virtual bool purgeObj(QELAbstractObj* obj) = 0;
    virtual QELTreeObj* rootObj() const = 0;

    // Links.
    virtual QELLinkPtr createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags) = 0;
    virtual bool deleteLink(const QELLinkPtr& link) = 0;
    virtual QELLinkPtr findLink(const char* linkType, const ObjID& src, const ObjID& dst) = 0;
    // The links of a type (null or empty: any) whose source and destination
    // match the object names (null or empty: any; else "CODE-number", the
    // class code and the decimal object number), appended to links.
    virtual bool findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links) = 0;
    virtual bool purgeLink(QELLink& link) = 0;
    // Fires linkNotify on the object with the operation and the link.
    virtual bool notifyLinkOp(const QELAbstractObj& obj, QELLink& link, LINK_OPCODE op) const;

    // Names of attribute ids and meta rows (from the meta database).
    virtual const char* idToString(uint32_t id) const { return metaDatabase().idToString(id); }
    virtual uint32_t stringToId(const char* name) const { return metaDatabase().stringToId(name); }
    virtual const MethodRow* method(const char* name) const { return metaDatabase().method(name); }
    virtual const MethodRow* method(int32_t id) const { return metaDatabase().method(id); }
    virtual const ObjMethodRow* objMethod(const char* cid, int32_t methodID) const
    {
        return metaDatabase().objMethod(cid, methodID);
    }
    virtual uint32_t methodAndParamNameToID(const char* methodName, const char* paramName) const
    {
        return metaDatabase().methodAndParamNameToID(methodName, paramName);
    }
    virtual const ObjClassRow* objClass(const char* cid) const { return metaDatabase().objClass(cid); }

private:
    mutable std::recursive_mutex m_mutex;
};

// The process's application object.
extern QELAbstractApp* g_theQELAbstractApp;
