#pragma once
// The server-backed model object: one instance stands for one object of the
// application server that the client knows in memory. The in-memory state
// (identity, name, type, parent, children, links, attributes) is that of
// QELTreeObj; this class adds the request server:
//
// - the child list is asked of the server whenever it is wanted; the list
//   object is kept between calls and only grown;
// - attributes are loaded lazily: the first miss reloads every attribute of
//   the object; the values a record brings are kept packed and each field
//   is made, with its callbacks, when first asked for (postAttribLookup
//   fires then); a change of a field is written to the server at once (a
//   refused write puts the server's value back); fields marked in the meta
//   data are refreshed before every read; link-vector values fetch their
//   links when they are walked;
// - rename, move, copy, delete and create-child ask the server first and
//   change memory only when it agrees;
// - an object that this client created may still be pending creation on
//   the server: its server operations first ask whether it exists yet and,
//   while the server says it is pending, ask the operator to retry or cancel
//   (QELPendingCreatePrompt), holding no model or client lock meanwhile;
// - server methods run through invokeMethodImpl.
//
// Every operation holds the client lock (QELClientAppLock) but method
// invocation, which takes it only for its log lines. Objects are made by
// the client application (QELClientApp::constructObj, the record
// conversion) and reached by the console through the facade.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "QELLinkVAttribute.h"
#include "QELTreeObj.h"

class QELClientApp;
class ReqSvrClient;
struct ObjAttrRow;

class QELClientTreeObj : public QELTreeObj {
public:
    // Callback name fired on the object, with the field as data, when a
    // field has been given its callbacks.
    static const char* const postAttribLookup;

    QELClientTreeObj(const QELClientTreeObj& other);
    QELClientTreeObj& operator=(const QELClientTreeObj& other);

    // Nonzero while the object may still be pending creation on the server.
    int IsPendingCreate() const { return m_bPendingCreate; }

    // Asks the server for the children (destinations of child links, flag
    // 2, from this object). TRUE with the list; FALSE when the pending check
    // refuses (children untouched) or the server call fails.
    int getChildList(QELTreeObjV*& children) override;
    // Child links known in memory; no server call.
    unsigned long numChildren() const override;
    // The parent in memory, else the source of the first parent link (flag
    // 1) ending here, found through the client application.
    const QELAbstractObj* parent() const override;

    // Deletes the object on the server and then in memory.
    bool deleteObj() override;
    // Renames on the server, then in memory; FALSE (name unchanged) when
    // the server refuses.
    bool renameObj(const char* newName) override;
    // Moves under newParent (and renames when a name is given) on the
    // server, then in memory; null when refused. The object stays where the
    // server has it.
    QELTreeObj* moveObjTo(QELAbstractObj* newParent, const char* name);
    bool moveObjTo(QELAbstractObj* newParent) override { return moveObjTo(newParent, nullptr) != nullptr; }
    // Copies the object (named `name`, or its own name) under newParent on
    // the server and answers the copy as the server made it; null when
    // refused.
    QELTreeObj* copyObjTo(QELAbstractObj* newParent, const char* name);
    QELTreeObj* copyObjTo(QELAbstractObj* newParent) override { return copyObjTo(newParent, nullptr); }
    // Creates a child on the server with a parent link from this object
    // (appended to linkArgs): the link type and flags of the meta data's
    // object link between the two classes, else no type and flags 1.
    QELTreeObj* createChild(const char* name, const ObjType& type, QELVFieldV& fields,
                            QELLinkArgV& linkArgs) override;
    QELTreeObj* createChild(const char* name, const ObjType& type) override;

    // Reloads every attribute from the server as a miss of the attribute
    // would; answers the number of attributes afterwards (0 for no id).
    virtual int reloadAttributes(unsigned long attributeId, ...);
    virtual int reloadAttributes(const char* attributeName, ...);

    // Stores a field as it is (taking it over) without writing it to the
    // server, and gives it its callbacks. Always true.
    bool insertAttribute(QELVField* field) override;
    // Keeps a record's values packed as a plain container does, and takes
    // the name from the "name" attribute among them as a field of it would
    // give it. Without a client application the fields go in one by one.
    bool holdPackedFields(QELFieldPack::Ptr& pack) override;

    // The link-vector value of a field of type 12 (walk its iterator() to
    // fetch the links), or null.
    QELLinkVAttribute* linkVAttribute(uint32_t attrID);

    // Merges a child-list answer of the server into memory: objects become
    // known, the destinations of child links from this object join the
    // child list, every link is made in memory. When the list's size equals
    // the answer's object count nothing is converted. TRUE with the list.
    int mergeChildList(const tagLOBLIST* objects, const tagLINKV* links, QELTreeObjV*& children);

    // The text a log line shows for a value of an attribute: "(hidden)" when
    // the attribute's name (its own, else the meta database's for its id)
    // holds "password" (any case). Every log line that prints an attribute
    // value goes through one of these: the field form, and the transmit form
    // of the notification records.
    static QELString valueForLog(const QELVField& field);
    static QELString valueForLog(uint32_t attrID, const tagQELVARIANT* value);

protected:
    friend class QELClientApp;

    QELClientTreeObj();
    QELClientTreeObj(const char* name, const ObjType& type, const ObjID& id);
    explicit QELClientTreeObj(const QELTreeObj& other);
    ~QELClientTreeObj() override;

    void SetPendingCreate(int pending) { m_bPendingCreate = pending; }
    // TRUE: the operation may go on; FALSE: the operator cancelled or the
    // server could not be asked. The callbacks of fields and of the
    // container pass mayAsk false: they run with callback lists held that a
    // notification thread may wait for, so a pending object fails them
    // without a question.
    int CheckForPendingCreate(bool mayAsk = true);

    // Gives a field the object's callbacks (see the class comment).
    void addAttrCallbacks(QELVField& field);
    // Gives them to every field made so far (those still packed get them
    // when they are made).
    void addMadeFieldCallbacks();
    // A field made from a packed value gets them as a field read from the
    // server does.
    void packedFieldMade(QELVField& field) override { addAttrCallbacks(field); }
    // The fields are guarded by the client lock.
    std::recursive_mutex* fieldsMutex() const override;
    virtual void attributeLookupCallback(unsigned long word, void* request, QELCallbackObj* source);
    virtual void fieldUpdatedCallback(unsigned long word, void* data, QELCallbackObj* field);
    virtual void fieldPreCastCallback(unsigned long word, void* data, QELCallbackObj* field);
    virtual void linkVAttrIteratorCallback(unsigned long word, void* links, QELCallbackObj* linkVAttribute);

    // Runs a server method. *out must be null; it receives the result list
    // (the caller's, released with XCMETHOD_PARAMS::release), or null for a
    // method without results. Raises QELInvokeMethodException.
    void invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                          unsigned long* status, QELString* message) override;

    static QELClientApp* clientApp();

private:
    // The callbacks every field of a client object carries: they pass the
    // call to the object that holds the field (its container), so that the
    // fields of all objects share one callback list.
    static void fieldUpdated(unsigned long word, void* data, QELCallbackObj* field);
    static void fieldPreCast(unsigned long word, void* data, QELCallbackObj* field);
    // Registers on `o` the callbacks a field of a client object gets (with
    // or without the pre-read one).
    static void addFieldCallbacks(QELCallbackObj& o, bool preCast);
    // Holds those callbacks, made once, for the fields to share.
    static const QELCallbackObj& fieldCallbacks(bool preCast);
    void registerLookup();
    // Puts the server's value of a field back after a refused write; the
    // value is not written again. When the server cannot be asked (out of
    // reach), the field takes `confirmed`, the value it held before the
    // write, when that is known.
    void restoreServerValue(QELVField& field, ReqSvrClient& rpc, const std::optional<QELVariant>& confirmed);
    void assignSilently(QELVField& field, const QELVariant& value);
    // A field the server sent without a value (an attribute nobody set)
    // becomes a null of its attribute's declared type, so that a value
    // given to it later goes to the server as the attribute takes it.
    void typeUnsetField(QELVField& field, const ObjAttrRow* row) const;
    // True when the field's attribute starts without a value (its default
    // is "NULL"): such an attribute may be unset again.
    bool startsUnset(const QELVField& field) const;
    // Makes the link-vector value of a field of type 12 (replacing one made
    // before) with its iterator callback.
    QELLinkVAttribute* makeLinkVValue(QELVField& field);

    int m_bPendingCreate = 1;
    // The link-vector values of fields of type 12 that were asked for, by
    // attribute id; made with the first (few objects are asked).
    std::unique_ptr<std::map<uint32_t, std::unique_ptr<QELLinkVAttribute>>> m_linkVValues;
};
