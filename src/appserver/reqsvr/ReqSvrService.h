#pragma once
// The request server's calls on transmit records: login and sessions, the
// object, link, attribute and meta-table operations, and method invocation.
// Every call but Alive, Login and LoginAuthorities names its session by the
// token that Login handed out; every change is checked against the
// session's rights first, and a refused call changes nothing. Values are
// checked against the meta data: an attribute must belong to the object's
// class and a value must fit its type; a link path must name an object of
// the model. A new object gets every attribute of its class, with the
// defaults of those not given. Results are
// those of ReqSvrResult.h. Records handed out belong to the caller (release
// them with QELXmit::release, parameter lists with XCMETHOD_PARAMS::release).
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MethodRegistry.h"
#include "ModelCatalog.h"
#include "QELXmitRecords.h"
#include "ReqSvrResult.h"
#include "ReqSvrStore.h"
#include "ServerRights.h"

struct ReqSvrSession {
    std::string token;
    std::string user;
    int authority = 0;
    std::string notifyBinding;
    std::string multicasterBinding;
    int64_t storeId = 0;
};

class ReqSvrService {
public:
    // The login authority every user of this server belongs to.
    static constexpr const char* kAuthorityName = "Veltrix";
    // What a console sends when it has no authority to choose from: no authority.
    static constexpr const char* kNoAuthorityText = "<No Login Authorities Defined>";
    // The level written for a refused login.
    static constexpr int32_t kLoginRefused = -4;

    ReqSvrService(ReqSvrStore& store, MethodRegistry methods);

    int Alive() const { return RET_OK; }
    // On success: the user's level, a session token and RET_OK. A wrong
    // password, an unknown user or authority: level -4, a message, RET_REFUSED.
    int Login(const char* authority, const char* user, const char* password, const char* multicasterBinding,
              const char* notifyBinding, int32_t& level, std::string& message, std::string& token);
    int Logout(const std::string& token, const char* user, const char* multicasterBinding,
               const char* notifyBinding);
    int LoginAuthorities(std::vector<std::string>& authorities) const;

    int FindObj(const std::string& token, const tagSTRUCT_OBJID& id, tagLOB** out);
    int CreateObj(const std::string& token, const char* name, int32_t objTypeId, const tagQELVFIELDV* fields,
                  const tagLINKARGV* links, const tagOBJID_CONTEXT* context, tagSTRUCT_OBJID& newId);
    int DeleteObj(const std::string& token, const tagSTRUCT_OBJID& id);
    int RenameObj(const std::string& token, const tagSTRUCT_OBJID& id, const char* name);
    int MoveObjTo(const std::string& token, const tagSTRUCT_OBJID& id, const tagSTRUCT_OBJID& parent, const char* name);
    int CopyObjTo(const std::string& token, const tagSTRUCT_OBJID& id, const tagSTRUCT_OBJID& parent, const char* name,
                  const tagOBJID_CONTEXT* context);
    int FindDescendents(const std::string& token, const tagSTRUCT_OBJID* start, const tagOBJTYPEIDV* types,
                        const char* pattern, tagOBJIDV** ids, tagLOBLIST** objects);
    int GetChildList(const std::string& token, const tagSTRUCT_OBJID& id, tagLOBLIST** objects, tagLINKV** links);
    // The child lists of many objects in one call. For each id, in order, a
    // part: what GetChildList answers for it (RET_OK, or RET_NOTFOUND for an
    // object that is not there) and how many of the objects and links are
    // its own; the parts' objects and links follow each other in `objects`
    // and `links`. More ids than the interface carries at once
    // (ReqSvrClient::kMaxChildLists) are refused.
    struct ChildListPart {
        int result;
        uint32_t objects;
        uint32_t links;
    };
    int GetChildLists(const std::string& token, const tagOBJIDV& ids, std::vector<ChildListPart>& parts,
                      tagLOBLIST** objects, tagLINKV** links);

    int CreateLink(const std::string& token, const tagLINK& link);
    int DeleteLink(const std::string& token, const tagLINK& link);
    int FindLink(const std::string& token, const char* type, const tagSTRUCT_OBJID& src, const tagSTRUCT_OBJID& dst);
    // Source and destination keys are object ids in their text form
    // (ObjID::asString) or class codes; null or empty for any. A type that
    // is a link path ("GENC/STCR-1/OPRI") answers the links it names, with
    // no keys: RET_NOTFOUND when it names nothing, RET_REFUSED when it is
    // no path.
    int FindLinks(const std::string& token, const char* type, const char* src, const char* dst, tagLINKV** out);

    int FindObjAttrs(const std::string& token, const tagSTRUCT_OBJID& id, tagQELVFIELDV** out);
    int FindObjAttr(const std::string& token, const tagSTRUCT_OBJID& id, int32_t attrId, tagQELVARIANT** out);
    int SetObjAttr(const std::string& token, const tagSTRUCT_OBJID& id, const tagQELVFIELD& field, int32_t flags);
    int FindObjTypeAttr(const std::string& token, int32_t objTypeId, int32_t attrId, tagQELVARIANT** out);
    int SetObjTypeAttr(const std::string& token, int32_t objTypeId, const tagQELVFIELD& field, int32_t flags);
    int FindObjTypeLinkVAttributeLinkV(const std::string& token, int32_t objTypeId, int32_t attrId, tagLINKV** out);
    int FindObjLinkVAttributeLinkV(const std::string& token, const tagSTRUCT_OBJID& id, int32_t attrId,
                                   tagLOBLIST** objects, tagLINKV** links);

    // The text of an id, or null; the id of a text, or 0xFFFFFFFF.
    int QELIDToString(const std::string& token, int32_t id, std::string* out);
    int StringToQELID(const std::string& token, const char* text, uint32_t& out);
    // RET_NOROWS for a known table without rows.
    int GetQELDBTable(const std::string& token, int32_t tableClass, tagQELDBTABLE** out);
    int InvokeObjectMethod(const std::string& token, const tagSTRUCT_OBJID& id, int32_t methodId,
                           const tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out, uint32_t& status, std::string& message);

    // Why the calling thread's last call was not carried out ("" when no
    // reason was given); the interface sends it with the result.
    static const std::string& Reason();
    static void ClearReason();

    std::vector<ReqSvrSession> sessions() const;
    // The methods of the service (the server's scheduler runs tasks through them).
    const MethodRegistry& methods() const { return m_methods; }
    std::optional<ReqSvrSession> session(const std::string& token) const;
    // Ends a session (a console that no longer answers); true when it existed.
    bool endSession(const std::string& token);
    // Marks an object as still being created (a creation this server has not
    // finished): FindObj of it, and FindDescendents from it, answer
    // RET_PENDING until it is marked done.
    void setPending(StoreObjId id, bool pending);

    ReqSvrStore& store() { return m_store; }
    // The key that seals the "...Password" attributes (SecretValues); without
    // one such attributes can be cleared but not set.
    void setSecretKey(std::vector<unsigned char> key);

private:
    // The child lists of the ids as GetChildLists answers them: a part for
    // each, the objects with their attributes and the links.
    std::vector<ChildListPart> childListsOf(const std::vector<StoreObjId>& ids, tagLOBLIST** objects,
                                            tagLINKV** links) const;
    // Keeps `reason` as the calling thread's reason and answers `result`.
    static int Refuse(int result, std::string reason);
    // RET_OK when `obj` may go below `parent`; else the refusal with its reason.
    int placeable(StoreObjId obj, StoreObjId parent, bool moving) const;
    // The session of `token` when it holds `right` (null right: any session).
    std::optional<ReqSvrSession> check(const std::string& token, const char* right, int& result) const;
    std::optional<std::string> classOf(int32_t objTypeId) const;
    // The id of the "name" attribute, which the object itself holds.
    std::optional<int32_t> nameAttr() const;
    bool isPending(StoreObjId id) const;
    // The field as the class's attribute takes it; RET_REFUSED (logged with
    // the reason) when the class has no such attribute or the value does
    // not fit.
    int fitField(const ModelCatalog& catalog, const std::string& cid, const StoreField& in, StoreField& out) const;
    // RET_OK, or a refusal with the reason when the name is longer than the
    // class's "name" attribute holds.
    int fitName(const ModelCatalog& catalog, const std::string& cid, const std::string& name) const;
    bool isSecret(int32_t attrId) const;
    // A secret's value sealed for the store: RET_REFUSED without a key;
    // `unchanged` when a client sent the mask back.
    int sealSecret(StoreField& field, bool& unchanged) const;
    // Secrets as clients see them: the mask. `known` keeps the answer for
    // each attribute id over the fields of many objects.
    void maskSecrets(std::vector<StoreField>& fields) const;
    void maskSecrets(std::vector<StoreField>& fields, std::map<int32_t, bool>& known) const;

    ReqSvrStore& m_store;
    MethodRegistry m_methods;
    mutable std::mutex m_mutex;
    std::map<std::string, ReqSvrSession> m_sessions;
    std::set<StoreObjId> m_pending;
    ModelCatalogCache m_catalog;
    std::vector<unsigned char> m_secretKey;
};
