#pragma once
// A model object kept in memory: id, name, type, parent, loaded child list,
// links and attributes. Its tree operations change memory only (through the
// application's store, g_theQELAbstractApp); server-backed objects override
// them to ask the server as well.
#include "ObjType.h"
#include "QELAbstractObj.h"
#include "QELTreeObjV.h"

class QELTreeObj : public QELAbstractObj {
public:
    // When 0, the store announces no new objects to their parents
    // (maintenanceNotify with OBJA_CREATE).
    static int m_bEnableNotification;

    QELTreeObj() = default;
    QELTreeObj(const char* name, const ObjType& type, const ObjID& id);
    // A copy has the name, type, id and attribute values; no parent, child
    // list, links or callbacks.
    QELTreeObj(const QELTreeObj& other);
    QELTreeObj& operator=(const QELTreeObj& other);
    ~QELTreeObj() override;

    const ObjID& objID() const override { return m_id; }
    void setObjID(const ObjID& id) { m_id = id; }
    const ObjType* objType() const override { return m_type; }
    void setObjType(const ObjType* type) { m_type = type; }
    const QELString& name() const override { return m_name; }
    void setName(const QELString& name) { m_name = name; }
    const QELAbstractObj* parent() const override { return m_parent; }
    void setParent(QELAbstractObj* parent) override { m_parent = parent; }
    unsigned long numChildren() const override;

    // Removes the object from memory (the store's deleteObj).
    bool deleteObj() override;
    // Drops the object from memory without notices (the store's purgeObj).
    bool purgeObj() override;
    // Renames in memory; fires maintenanceNotify with OBJA_RENAME.
    bool renameObj(const char* newName) override;
    // Copying needs the server: the base answers null.
    QELTreeObj* copyObjTo(QELAbstractObj* newParent) override;
    // Moves in memory: the parent pointer and the loaded child lists.
    bool moveObjTo(QELAbstractObj* newParent) override;
    // The loaded child list; the base builds it from the destinations of
    // the object's source links that are in memory. TRUE with the list.
    int getChildList(QELTreeObjV*& children) override;
    // The list when it is loaded, else null (no load).
    QELChildObjV* childList() const { return m_children; }
    // Drops the loaded child list; the next getChildList loads it anew.
    void resetChildList();
    // Creates a child through the application (createObj) with a link from
    // this object of the first permitted link type between the two classes.
    QELTreeObj* createChild(const char* name, const ObjType& type, QELVFieldV& fields,
                            QELLinkArgV& linkArgs) override;
    QELTreeObj* createChild(const char* name, const ObjType& type) override;

protected:
    ObjID m_id;
    QELString m_name;
    const ObjType* m_type = nullptr;
    QELAbstractObj* m_parent = nullptr;
    QELChildObjV* m_children = nullptr;
};
