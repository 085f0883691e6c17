#pragma once
// A model object as the console, the control library and the automation
// layer see it: a reference-counted facade in front of one server-backed
// tree object, its instance (a QELClientTreeObj). The application facade
// (QELLOBApp) makes the facades and keeps one per ObjID in its dictionary;
// windows hold them through RPQELLOBObj.
//
// Nearly every operation takes the model lock (QELLOBAppLock) and forwards
// to a target: the instance; the physical instance (for a line-of-business
// entry, the instance of the object it stands for); or the application.
// Attributes are read from the physical instance, callbacks and links live
// on the instance.
//
// LOB entries: an object of the type "LOB" with exactly one "LOBL" source
// link stands for the object at the other end (its physical object); chains
// of entries resolve to their last member. Its type is that of the linked
// object, or of the deleted object once the linked object was deleted
// ("LinkedCID", "DeletedID", "DeletedCID").
//
// References: the facade holds one reference on its instance, one on its
// cached parent and one on each facade in its loaded child list. The last
// Release destroys it.
#include <cstdint>
#include <memory>

#include "QELLinkV.h"
#include "QELTreeObj.h"
#include "QELTreeObjV.h"

struct IDispatch;
class QELLOBApp;
class ObjTypeV;

class QELLOBObj : public QELTreeObj {
public:
    // The automation layer installs the factory that turns a facade into a
    // new automation object (holding its own reference on the facade).
    using DispatchFactory = IDispatch* (*)(QELLOBObj* obj);
    static void SetDispatchFactory(DispatchFactory factory);
    // A new automation object for this facade; null while no automation
    // layer is installed or when it cannot make one. No lock.
    IDispatch* toDispatch();

    // ---- the instance (no lock) ----
    QELTreeObj* instance() const { return m_instance; }

    // ---- identity and names ----
    const ObjID& objID() const override;
    const ObjType* objType() const override;
    ObjTypeID objTypeID() const override;
    const QELString& name() const override;
    // The name of the physical object's instance.
    virtual QELString systemName() const;
    // The instance's full name; for a LOB entry that stands for another
    // object, followed by "-->" and that object's full name.
    QELString fullName() const override;
    virtual bool isTempObj() const;
    // A LOB entry whose linked object was deleted.
    virtual bool isInstanceDeleted() const;
    // The object this facade stands for (itself unless a LOB entry).
    virtual QELLOBObj* GetPhysicalObj();
    const QELLOBObj* GetPhysicalObj() const { return const_cast<QELLOBObj*>(this)->GetPhysicalObj(); }
    const QELString& GetDisplayName() const;
    void SetDisplayName(const QELString& name);

    // ---- parent and children ----
    // The parent facade, found through the application (and the server)
    // and cached.
    const QELAbstractObj* parent() const override;
    // The same from what is loaded in memory only.
    virtual const QELAbstractObj* parentInMemory() const;
    unsigned long numChildren() const override;
    // The facade's child list was loaded (getChildList); until then
    // numChildren knows only the child links the model met elsewhere.
    bool childListLoaded() const { return m_childrenLoaded; }
    // The facade's child list (as getChildList hands it out) from the
    // children that the instance's list in memory holds, without asking the
    // server: a list loaded before (getChildList, QELLOBApp::loadChildLists)
    // and kept up to date since by the model. FALSE when no list was loaded.
    int getLoadedChildList(QELTreeObjV*& children);
    // The facade's own child list (refilled from the instance on each call;
    // the caller must not free it). TRUE with the list.
    int getChildList(QELTreeObjV*& children) override;
    QELTreeObj* createChild(const char* name, const ObjType& type, QELVFieldV& fields, QELLinkArgV& linkArgs) override;
    QELTreeObj* createChild(const char* name, const ObjType& type) override;
    virtual int findDescendents(const ObjTypeV& types, const char* pattern, QELTreeObjV& result);

    // ---- object operations ----
    bool renameObj(const char* newName) override;
    // The copy or moved object as the instance answers it (a tree object).
    QELTreeObj* copyObjTo(QELAbstractObj* newParent) override;
    bool moveObjTo(QELAbstractObj* newParent) override;
    bool canCopyObjTo(const QELAbstractObj* newParent) const override;
    bool canMoveObjTo(const QELAbstractObj* newParent) const override;
    bool canInsertChild(const ObjType& type) const override;
    // Through the application (deleteObj, purgeObj).
    bool deleteObj() override;
    bool purgeObj() override;

    // ---- attributes (of the physical instance) ----
    QELVField* findAttribute(uint32_t id) const override;
    // Of the physical object's instance, as findAttribute.
    bool packedValue(uint32_t id, QELVariant& value) const override;
    QELVField* findAttribute(const char* name) const override;
    QELVField* findAttribute(const QELVField& field) const override;
    QELVField& operator[](uint32_t id) const override;
    QELVField& operator[](const char* name) const override;
    unsigned numAttributes() const override;
    QELAttributeIterator attributeIterator() const;
    // On the instance, no lock; FALSE without an instance.
    bool insertAttribute(QELVField* field) override;
    bool holdPackedFields(QELFieldPack::Ptr& pack) override;
    bool removeAttribute(uint32_t id) override;

    // ---- links (of the instance) ----
    void insertSourceLink(const QELLinkPtr& link) override;
    bool removeSourceLink(const QELLink& link) override;
    const std::vector<QELLinkPtr>& sourceLinks() const override;
    unsigned numSourceLinks() const override;
    void insertTargetLink(const QELLinkPtr& link) override;
    bool removeTargetLink(const QELLink& link) override;
    const std::vector<QELLinkPtr>& targetLinks() const override;
    unsigned numTargetLinks() const override;
    // The links of one type (null or ".*": any) that start or end here.
    QELLinkV sourceLinks(const char* linkType) const;
    QELLinkV targetLinks(const char* linkType) const;
    unsigned numSourceLinks(const char* linkType) const;
    unsigned numTargetLinks(const char* linkType) const;

    // ---- callbacks (the instance's lists) ----
    int addCallback(const QELString& name, QELCallbackFunc fn, unsigned long word) override;
    int addCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn, unsigned long word) override;
    int addCallbacks(std::initializer_list<Registration> all) override;
    using QELCallbackObj::addCallback;
    int removeCallback(const QELString& name, QELCallbackFunc fn, unsigned long word) override;
    int removeCallback(const QELString& name, QELCallbackObj* obj, QELCallbackMemberFunc fn,
                       unsigned long word) override;
    using QELCallbackObj::removeCallback;
    int removeAllCallbacks(const QELString& name) override;
    int callCallbacks(const QELString& name, void* data) override;
    void enableCallbacks() override;
    void disableCallbacks() override;
    int callbacksEnabled() const override;

    // ---- identity as a collectable ----
    // The instances' comparison of their ids.
    virtual int compareTo(const QELLOBObj* other) const;
    virtual bool isEqual(const QELLOBObj* other) const;
    size_t hash() const { return objID().hash(); }

protected:
    friend class QELLOBApp;
    friend class NotifyHandlerServer;

    QELLOBObj();
    // The arguments are not used.
    QELLOBObj(const char* name, const ObjType& type, const ObjID& id);
    QELLOBObj(const QELLOBObj&) = delete;
    QELLOBObj& operator=(const QELLOBObj&) = delete;
    ~QELLOBObj() override;

    // Moves the facade's reference to another tree object (no lock).
    void setInstance(QELTreeObj* instance);
    // Caches the parent facade (adds a reference) and sets the instance's
    // parent to the parent's instance.
    void setParent(QELAbstractObj* parent) override;
    void invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                          unsigned long* status, QELString* message) override;

    // The instance of the physical object.
    QELTreeObj* physicalInstance() const;
    // The facade's loaded child list, or null.
    QELChildObjV* lobChildren() const { return m_childrenLoaded ? m_lobChildren : nullptr; }
    // The instance whose children this facade lists (numChildren,
    // getChildList): its own, unless it stands for another object that is
    // not itself an entry of the LOB type.
    QELTreeObj* childSource();
    // Refills the facade's child list with the facades of the instance's
    // children (no duplicates) and marks it loaded. FALSE when they cannot
    // be had.
    int refillChildList(const QELTreeObjV& instanceChildren);
    // Adds a facade to the loaded child list (with a reference).
    void insertChild(QELLOBObj* child);
    // Takes a facade out of the child list (giving back its reference).
    bool removeChild(const QELTreeObj* child);
    // Empties the child list (it is loaded again when next asked for) and
    // lets the children forget this facade as their cached parent.
    void dropChildList();

private:
    static QELLOBApp* app();
    const ObjType* resolveLOBType() const;

    // Few facades are given a display name: the text is kept apart, and
    // only when there is one.
    std::unique_ptr<QELString> m_displayName;
    QELTreeObj* m_instance = nullptr;
    QELLOBObj* m_lobParent = nullptr;
    QELChildObjV* m_lobChildren = nullptr;
    bool m_childrenLoaded = false;
};
