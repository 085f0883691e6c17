#pragma once
// The in-memory store of a model application: objects by ObjID, links by
// (type, source, destination) with indexes by either end, the object types
// and the meta database. Every operation takes the model lock.
//
// References: the store owns one reference of each object in it. insertObj
// (and so populateObj and the conversions) takes over the caller's
// reference; removeObj, deleteObj and purgeObj release it. Links live as
// long as the store holds them or a QELLinkPtr does.
//
// Removing an object from memory also drops every link that starts or ends
// at it, takes it off the other ends' link lists and out of its parent's
// loaded child list, and clears the parent of its children: nothing in the
// store points at it afterwards.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELTreeObj.h"
#include "QELTreeObjV.h"

class QELApp : public QELAbstractApp {
public:
    QELApp() = default;
    ~QELApp() override;
    QELApp(const QELApp&) = delete;
    QELApp& operator=(const QELApp&) = delete;

    const QELMetaDatabase& metaDatabase() const override { return m_meta; }
    QELMetaDatabase& metaDatabase() override { return m_meta; }

    // Object types: one per object class of the meta database except
    // "ROOT", each initialized (parent and child types). Replaces the list.
    virtual void initializeObjTypes();
    // Adds a type (the store owns it).
    void addObjType(ObjType* type);
    const ObjTypeList& objTypes() const { return m_types; }
    ObjType* findObjType(int32_t objTypeID) const override;
    ObjType* findObjType(const char* code) const override;

    QELAbstractObj* findObj(const ObjID& id) override { return findObjInMemory(id); }
    QELAbstractObj* findObjInMemory(const ObjID& id) override;
    size_t numObjects() const;
    QELTreeObj* rootObj() const override;
    void setRootObj(QELTreeObj* root) { m_root = root; }

    // Builds an object in memory with the next free object number of its
    // class, fills it (populateObj) and announces it to its parent.
    QELAbstractObj* createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                              const QELLinkArgV& linkArgs) override;
    // Removes the object from memory and fires maintenanceNotify with
    // OBJA_DELETE on it first. False when it is not in the store.
    bool deleteObj(QELTreeObj* obj) override;
    // Removes the object from memory without notices.
    bool purgeObj(QELAbstractObj* obj) override;

    // A link already present is answered as it is; a new one is put on the
    // link lists of the ends that are in memory, makes the destination a
    // child of the source when the meta database marks the link as a parent
    // link (flags with both low bits set), and fires linkNotify on both ends.
    QELLinkPtr createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags) override;
    bool deleteLink(const QELLinkPtr& link) override;
    QELLinkPtr findLink(const char* linkType, const ObjID& src, const ObjID& dst) override;
    bool findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links) override;
    bool purgeLink(QELLink& link) override { return removeLink(link); }
    size_t numLinks() const;
    // Releases the objects taken out of memory since the last sweep and
    // clears every parent pointer and loaded child list still naming them;
    // runs by itself every kSweepEvery removals and at the end.
    void sweepRemoved();
    static constexpr size_t kSweepEvery = 4096;

    // Puts the fields (copies) into the object, files it in the store and
    // makes the links of the link arguments; a link argument whose object
    // takes the destination side makes the other end its parent. False (the
    // object not filed) when another object holds its id.
    virtual bool populateObj(QELTreeObj* obj, const QELVFieldV& fields, const QELLinkArgV& linkArgs);

    // Object records. Without a target, an object already in the store is
    // answered as it is; else a new one is built (constructObj) from the
    // record (name, id, type by its id, fields, own and parent links) and
    // filed. With a target, the record is applied to it. False for a null
    // record or an unknown object type.
    virtual bool fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out);
    // Every record of the list; the objects are appended to target and,
    // when out is given, to a new vector stored there.
    virtual bool fromXmitToTarget(const tagLOBLIST* x, QELTreeObjV* target, QELTreeObjV** out);
    // Fills x, or a new record stored at out: name, id, type id, fields,
    // source links and target (parent) links.
    virtual bool fromTargetToXmit(const QELTreeObj* obj, tagLOB* x, tagLOB** out) const;
    virtual bool fromTargetToXmit(const QELTreeObjV* objs, tagLOBLIST* x, tagLOBLIST** out) const;
    // Releases the contents of x, and the record at *px (then null).
    virtual bool freeXmit(tagLOB* x, tagLOB** px) const;
    virtual bool freeXmit(tagLOBLIST* x, tagLOBLIST** px) const;
    // Forgets the members of v and deletes the vector at *pv (then null);
    // the objects stay in the store.
    virtual bool freeTarget(QELTreeObjV* v, QELTreeObjV** pv) const;
    // Releases an object that is not in the store (the one at *po too).
    virtual bool freeTarget(QELTreeObj* obj, QELTreeObj** po) const;

protected:
    // The factory of the application's objects.
    virtual QELTreeObj* constructObj(const char* name, const ObjType& type, const ObjID& id) const;
    // Files the object (taking over a reference) and attaches the links in
    // memory that end at it. False when its id is taken by another object.
    virtual bool insertObj(QELTreeObj* obj);
    // Takes the object out of memory (see above) and releases it. The
    // objects that can still point at it are found by its links; it is
    // released when removed objects are next swept (sweepRemoved), which
    // clears what else names them.
    virtual bool removeObj(QELTreeObj* obj);
    virtual bool removeLink(const QELLink& link);

private:
    // The links by their type and ends, read from each link itself: a key
    // beside every link would hold them twice.
    struct LinkKey {
        std::string_view type;
        const ObjID& src;
        const ObjID& dst;
    };
    struct LinkKeyHash {
        using is_transparent = void;
        size_t operator()(const LinkKey& k) const
        {
            return std::hash<std::string_view>()(k.type) ^ (k.src.hash() * 31) ^ (k.dst.hash() * 131);
        }
        size_t operator()(const std::shared_ptr<QELLink>& l) const { return (*this)(keyOf(l)); }
    };
    struct LinkKeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            const LinkKey x = keyOf(a), y = keyOf(b);
            return x.src == y.src && x.dst == y.dst && x.type == y.type;
        }
    };
    static LinkKey keyOf(const LinkKey& k) { return k; }
    static LinkKey keyOf(const std::shared_ptr<QELLink>& l) { return {l->linkType(), l->src(), l->dst()}; }
    using LinkList = std::vector<std::shared_ptr<QELLink>>;

    QELTreeObj* treeObj(const ObjID& id) const;
    bool isParentLink(const QELLink& link) const;
    void attachLink(const std::shared_ptr<QELLink>& link);
    void detachLink(const QELLink& link);
    bool applyRecord(const tagLOB& x, QELTreeObj& obj);
    bool matchesName(const ObjID& id, const char* name) const;

    QELMetaDatabase m_meta;
    ObjTypeList m_types;
    std::unordered_map<ObjID, QELTreeObj*> m_objects;
    std::unordered_set<std::shared_ptr<QELLink>, LinkKeyHash, LinkKeyEqual> m_links;
    std::unordered_map<ObjID, LinkList> m_bySrc;
    std::unordered_map<ObjID, LinkList> m_byDst;
    QELTreeObj* m_root = nullptr;
    std::vector<QELTreeObj*> m_removed;  // taken out of memory, not yet swept
};
