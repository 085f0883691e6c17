#pragma once
// The model application as the console and the control library see it: the
// process's one g_theQELAbstractApp. It owns the server-connected client
// application (QELClientApp) and adds of its own:
//
// - the model lock: its own mutex, always taken together with the client
//   application's (Lock/Unlock, QELLOBAppLock);
// - the object dictionary: one QELLOBObj facade per ObjID in front of the
//   client application's tree objects. The dictionary holds one reference
//   on each facade it keeps; lookups answer borrowed pointers, valid while
//   the caller holds the model lock or a reference (RPQELLOBObj);
// - object and link operations in terms of facades, meta-data lookups under
//   the model lock, the business object types and the native types of
//   method parameters;
// - the names of the change callbacks fired by the notification handlers;
// - the session face (login, logout, login data) and the rights check.
//
//   QELLOBApp app;                        // the console makes exactly one
//   g_theQELAbstractApp = &app;
//   app.initialize("SOFTWARE\\...\\Workstation", argc, argv, QELRegKey(HKEY_LOCAL_MACHINE));
//   int32_t level; QELString msg;
//   while (!app.login(nullptr, user, password, level, msg)) ...
//   if (app.getAuthorization("object_rename") == QELAUTH_OK) ...
//
// Lock order: the model lock, then the client lock, then the log lock.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ObjTypeV.h"
#include "QELAbstractApp.h"
#include "QELAuthDescrIterator.h"
#include "QELTreeObjDictionary.h"
#include "QELTreeObjV.h"
#include "RPQELLOBObj.h"

class QELAuthorization;
class QELClientApp;
class QELClientTreeObj;
class QELLOBObj;
class QELRegKey;
class QELVFieldV;
class QELLinkArgV;

class QELLOBApp : public QELAbstractApp {
public:
    // Change callbacks fired on the application by the notification
    // handlers, with the received record as data, before the change is
    // applied and with the model lock held.
    static const char* const NotifyCreateObjCallback;          // "co"
    static const char* const NotifyDeleteObjCallback;          // "do"
    static const char* const NotifyRenameObjCallback;          // "ro"
    static const char* const NotifyCopyObjToCallback;          // "cot"
    static const char* const NotifyMoveObjToCallback;          // "mot"
    static const char* const NotifyCreateLinksCallback;        // "cl"
    static const char* const NotifyDeleteLinksCallback;        // "dl"
    static const char* const NotifyObjAttrsChangeCallback;     // "oac"
    static const char* const NotifyObjTypeAttrsChangeCallback; // "otac"
    static const char* const NotifyObjsInvalidateCallback;     // "oi" (never fired)
    static const char* const NotifyObjAttrsInvalidateCallback; // "oai" (never fired)

    // Makes the client application; the notification server is made by its
    // first login.
    QELLOBApp();
    ~QELLOBApp() override;
    QELLOBApp(const QELLOBApp&) = delete;
    QELLOBApp& operator=(const QELLOBApp&) = delete;

    // ---- basics ----
    QELAbstractApp* instance() override;
    QELClientApp* clientApp() const { return m_clientApp.get(); }
    const QELMetaDatabase& metaDatabase() const override;
    QELMetaDatabase& metaDatabase() override;
    virtual bool initialize(const char* keyName, int argc, char** argv, const QELRegKey& parent);
    virtual bool initializeRPCClients(const char* keyName, int argc, char** argv, const QELRegKey& parent);
    QELRegKey* regKey();
    // The root facade after the first login.
    QELTreeObj* rootObj() const override;
    std::recursive_mutex& SyncHandle() const { return mutex(); }
    // Takes both mutexes at once (no order between them can deadlock).
    bool Lock();
    // Gives back the client application's mutex, then the facade's.
    bool Unlock();

    // ---- session (no model lock) ----
    bool login(const char* authority, const char* user, const char* password, int32_t& level, QELString& message);
    // Always TRUE; the dictionary and the root facade stay.
    bool logout();
    bool isAlive() const;
    bool loginAuthorities(std::vector<QELString*>& authorities) const;
    const QELString& GetUsername() const;
    const QELString& GetPassword() const;
    const QELString& GetServer() const;
    const QELString& GetAuthorityName() const;
    int32_t GetLoginAuthority() const;
    bool LoggedIn() const;

    // ---- rights ----
    // 0 when the right is granted (QELAuthorization); obj is the object asked about.
    unsigned long getAuthorization(const char* opCode, QELString* reason = nullptr, const ObjID* obj = nullptr) const;
    QELAuthDescrIterator authorizationIterator(const ObjID* obj) const;
    QELAuthorization* authorization() const { return m_authorization.get(); }

    // ---- the dictionary ----
    // The dictionary's facade, else the client application's object (from
    // memory or the request server) as a facade; null when none.
    QELAbstractObj* findObj(const ObjID& id) override;
    // The same without the server.
    QELAbstractObj* findObjInMemory(const ObjID& id) override;
    // Temporary ids are not used: FALSE for every id.
    bool isTempObjID(const ObjID&) const { return false; }
    // Builds an object in memory only (no server call); null when the
    // fields or link arguments cannot be applied.
    QELLOBObj* createObjInMemory(const char* name, const ObjType& type, const QELVFieldV& fields,
                                 const QELLinkArgV& linkArgs, const ObjID& id);
    // Tells the parent in memory of a new object (maintenanceNotify,
    // OBJA_CREATE) while notification is enabled. TRUE.
    bool notifyOfCreateObj(QELLOBObj* obj, QELLOBObj* other) const;
    // Drops an object deleted elsewhere: a delete notice on the object
    // (while notification is enabled), out of its parent's child lists, then
    // purgeObj.
    bool deleteObjInMemory(QELLOBObj* obj);
    // Drops a facade and its tree object from memory without a server call.
    bool purgeObj(QELAbstractObj* obj) override;
    bool purgeLink(QELLink& link) override;
    // Drops from memory the links of a link-vector attribute and the objects
    // at their far ends. TRUE when the object has no such attribute; FALSE
    // for an attribute that is not a link vector.
    virtual bool purgeQELLinkV(QELAbstractObj& obj, uint32_t attrID);
    size_t numFacades() const;

    // ---- objects and links ----
    QELAbstractObj* createObj(const char* name, const ObjType& type, const QELVFieldV& fields,
                              const QELLinkArgV& linkArgs) override;
    // An object from a row of attribute fields (a method result): the facade
    // in memory with the row's fields put into it (the caller's vector is
    // left empty), or a lightweight object. Empty without "cid" and "id"
    // fields or for an unknown class. No model lock of its own.
    virtual RPQELLOBObj createObjFromAttributes(QELVFieldV& fields);
    // Loads the child lists of many facades in one exchange with the
    // server, into their instances as each one's getChildList would: each
    // loaded facade's getLoadedChildList then answers its children without
    // asking the server. Lightweight facades, objects pending creation, and
    // all of them when the server cannot answer so, are left as they were
    // (their getChildList asks for them). Answers, for each facade, whether
    // its list was loaded.
    std::vector<bool> loadChildLists(const std::vector<QELLOBObj*>& objs);
    // Asks the server now for what a later loadChildLists of the same
    // facades (in the same order) loads: the server reads the lists while
    // the caller does other work (QELClientApp::askChildListsAhead).
    void askChildListsAhead(const std::vector<QELLOBObj*>& objs);
    // Deletes on the server, then drops the loaded subtree from memory. A
    // refusal of the server (or a server that cannot be asked) answers FALSE
    // and leaves memory as it was: the facade, its children and its
    // dictionary entry stay.
    bool deleteObj(QELTreeObj* obj) override;
    QELLinkPtr createLink(const char* linkType, const ObjID& src, const ObjID& dst, uint32_t flags) override;
    bool deleteLink(const QELLinkPtr& link) override;
    QELLinkPtr findLink(const char* linkType, const ObjID& src, const ObjID& dst) override;
    bool findLinks(const char* linkType, const char* srcName, const char* dstName, QELLinkV& links) override;
    bool notifyLinkOp(const QELAbstractObj& obj, QELLink& link, LINK_OPCODE op) const override;
    const char* idToString(uint32_t id) const override;
    uint32_t stringToId(const char* name) const override;

    // Object records, in terms of facades.
    bool fromXmitToTarget(const tagLOB* x, QELTreeObj* target, QELTreeObj** out);
    bool fromXmitToTarget(const tagLOBLIST* x, QELTreeObjV* target, QELTreeObjV** out);
    bool fromTargetToXmit(const QELTreeObj* obj, tagLOB* x, tagLOB** out) const;
    bool fromTargetToXmit(const QELTreeObjV* objs, tagLOBLIST* x, tagLOBLIST** out) const;
    bool freeXmit(tagLOB* x, tagLOB** px) const;
    bool freeXmit(tagLOBLIST* x, tagLOBLIST** px) const;
    bool freeTarget(QELTreeObjV* v, QELTreeObjV** pv) const;

    // ---- object types and meta data ----
    ObjType* findObjType(int32_t objTypeID) const override;
    ObjType* findObjType(const char* code) const override;
    const ObjType* findObjTypeAt(unsigned index) const;
    const ObjType* objTypeOf(const ObjID& id) const;
    ObjTypeList objTypeIterator() const;
    // The position of a type in the type list; the list's size when absent.
    unsigned objTypeIndex(const ObjType* type) const;
    // The type "LOB", looked up once it exists and kept.
    const ObjType* objTypeLOB() const;
    bool isBusinessObj(const ObjType& type) const;
    // The business types in the order the login found them.
    const ObjTypeV& businessObjTypeIterator() const { return m_businessTypes; }
    // Appends the business types: the classes at either end of a permitted
    // "PHYC" link, then "LOBC", "LOB", "TRAN", "DSN" and "FILE". The login
    // does it; a model whose meta data came another way calls it itself.
    void fillBusinessTypes();

    const AttrTypeRow* attrType(int32_t id, const char* name) const;
    const LinkTypeRow* linkType(const char* code) const;
    const MethodRow* method(const char* name) const override;
    const MethodRow* method(int32_t id) const override;
    const MethodParamRow* methodParam(int32_t methodID, const char* name) const;
    const MethodParamRow* methodParam(int32_t methodID, int16_t position) const;
    const MethodParamTypeRow* methodParamType(const char* name) const;
    const ObjAttrRow* objAttr(const char* cid, const char* name) const;
    const ObjClassRow* objClass(uint16_t cno) const;
    const ObjClassRow* objClass(const char* cid) const override;
    const ObjLinkRow* objLink(const char* linkType, const char* srcCid, const char* dstCid) const;
    const ObjMethodRow* objMethod(const char* cid, int32_t methodID) const override;
    const ObjAttrRow* objStatic(const char* cid, const char* name) const;
    QELMetaRowIterator<AttrTypeRow> attrTypeIterator() const;
    QELMetaRowIterator<LinkTypeRow> linkTypeIterator() const;
    QELMetaRowIterator<MethodRow> methodIterator() const;
    QELMetaRowIterator<MethodParamRow> methodParamIterator(int32_t methodID) const;
    QELMetaRowIterator<MethodParamTypeRow> methodParamTypeIterator() const;
    QELMetaRowIterator<ObjAttrRow> objAttrIterator(const char* cid) const;
    QELMetaRowIterator<ObjClassRow> objClassIterator() const;
    QELMetaRowIterator<ObjLinkRow> objLinkIterator(const char* linkType, const char* srcCid, const char* dstCid) const;
    QELMetaRowIterator<ObjMethodRow> objMethodIterator(const char* cid, int32_t methodID = -1) const;
    QELMetaRowIterator<ObjAttrRow> objStaticIterator(const char* cid) const;
    // The native type the server's meta data gives for a method's parameter
    // (asked once, then kept); -1 when it gives none or cannot be asked.
    int32_t methodParamNativeType(uint32_t methodID, uint32_t paramID);

    // ---- notification switch (the client application's) ----
    virtual int EnableNotification(int enable);
    virtual int IsNotificationEnabled() const;

    // Attribute ids of "cid" and "id" read by the first login (0 before).
    static uint32_t cidAttrID();
    static uint32_t idAttrID();
    // Reads them (done by login) unless a login found both already.
    void readAttributeIDs();

protected:
    friend class QELLOBObj;
    friend class QELLightweightLOBObj;
    friend class NotifyHandlerServer;

    // The facade of a tree object: the dictionary's (given this tree object
    // as its instance), else a new one entered into the dictionary.
    QELLOBObj* updateLOBInstance(QELTreeObj* treeObj);
    // Enters a new facade (taking over its reference) and files its instance.
    bool insertObj(QELTreeObj* facade);
    // Takes a facade (not the root) out of the dictionary and its instance
    // out of the client application's store.
    bool removeObj(QELTreeObj* facade);
    // Appends the facades of the tree objects to result.
    bool CvtObjVToLOBV(const QELTreeObjV& treeObjs, QELTreeObjV& result);
    void OnUpdateObjIDCallback(unsigned long word, void* data, QELCallbackObj* source);
    virtual bool findDescendents(const QELAbstractObj* start, const ObjTypeV& types, const char* pattern,
                                 QELTreeObjV& result);
    // deleteObj, or (inMemoryOnly) the same drop from memory without asking
    // the server, for objects the server has deleted already.
    virtual bool deleteObjImpl(QELTreeObj* facade, bool inMemoryOnly);

private:
    // The server-backed objects whose child lists the facades show (null
    // for a lightweight facade).
    static std::vector<QELClientTreeObj*> childSources(const std::vector<QELLOBObj*>& objs);
    // Takes a facade out of the dictionary and gives back its reference.
    void dropFromDictionary(QELLOBObj* facade);
    // The facade whose child list may hold this one: the cached parent, else
    // the dictionary's facade of the tree object's parent in memory.
    QELLOBObj* listingParent(QELLOBObj* facade) const;

    std::unique_ptr<QELClientApp> m_clientApp;
    QELTreeObjDictionary m_dictionary;
    ObjTypeV m_businessTypes;
    mutable const ObjType* m_lobType = nullptr;
    std::unique_ptr<QELAuthorization> m_authorization;
    struct ParamKey {
        uint32_t method, param;
        bool operator==(const ParamKey& o) const { return method == o.method && param == o.param; }
    };
    struct ParamKeyHash {
        size_t operator()(const ParamKey& k) const { return (size_t(k.method) << 32) ^ k.param; }
    };
    std::unordered_map<ParamKey, int32_t, ParamKeyHash> m_nativeTypes;
};

// A new facade (null when memory runs out).
extern "C" QELLOBApp* NewQELLOBApp();
