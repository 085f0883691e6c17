/*
 * Answers the consoles' requests against the store: logins, objects, links, attributes, metadata
 * and object methods. A call on stored data first has check turn its token into a session and test
 * a right. It then converts the wire structures with ReqSvrXmit, applies the catalog's rules,
 * reads or changes the store and returns a RET_ code. A refusal can also leave a sentence for the
 * user, kept per thread by Refuse and read through Reason. Sessions, pending ids and the secret
 * key are shared between threads under m_mutex, which is released before the store is called.
 */
#include "ReqSvrService.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "LinkPathResolver.h"
#include "MetaSchema.h"
#include "NoteMethods.h"
#include "ScheduledTaskMethods.h"
#include "ObjID.h"
#include "ObjTypeID.h"
#include "QELLinkPath.h"
#include "QELLog.h"
#include "ReqSvrClient.h"
#include "ReqSvrXmit.h"
#include "SecretValues.h"
#include "TimePeriods.h"

namespace {
constexpr const char* kViewRight = "object_view";
constexpr const char* kGone = "The object is no longer on the server.";
constexpr const char* kUnreadableValue = "The value is of a type the server does not read.";
constexpr const char* kUnknownType = "The object type is not known to the server.";

// Turns 16 random bytes into 32 lowercase hex digits, high half of a byte first: 0xA7 becomes
// "a7". If the generator fails it throws, so no session gets a guessable token. Login calls this
// before it opens the store's session, so a throw leaves nothing half made.
std::string newToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random session token");
    static const char* digits = "0123456789abcdef";
    std::string t;
    for (unsigned char b : bytes) {
        t.push_back(digits[b >> 4]);
        t.push_back(digits[b & 15]);
    }
    return t;
}

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string str(const char* s) { return s ? s : ""; }

// A missing key gives nullopt, which FindLinks passes on as an open end. An unreadable key must
// not give nullopt as well, or a wrong key would widen the search to any object instead of finding
// none.
std::optional<StoreObjId> parseKey(const char* key) {
    if (!key || !*key) return std::nullopt;
    ObjID id;
    if (!id.set(key)) return StoreObjId{-1, -1};  // matches nothing
    return StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
}
}  // namespace

namespace {
// Per thread, so that calls running at the same time do not mix their reasons. It must be read on
// the thread that made the call, before that thread's next one. A successful call does not empty
// it; that takes ClearReason.
thread_local std::string t_reason;
}

ReqSvrService::ReqSvrService(ReqSvrStore& store, MethodRegistry methods)
    : m_store(store), m_methods(std::move(methods)) {}

const std::string& ReqSvrService::Reason() { return t_reason; }

void ReqSvrService::ClearReason() { t_reason.clear(); }

// Hands the result back unchanged, so a refusal can record its sentence and return its code in one
// statement.
int ReqSvrService::Refuse(int result, std::string reason) {
    t_reason = std::move(reason);
    return result;
}

// Gives a copy of the session, or nullopt with the code in result and the sentence in Reason. On
// success result is left untouched, which is why callers start it at RET_OK. A null right asks for
// nothing but a known session. The authority tested is the one granted at login; the store is not
// asked again.
std::optional<ReqSvrSession> ReqSvrService::check(const std::string& token, const char* right, int& result) const {
    std::optional<ReqSvrSession> s = session(token);
    if (!s) {
        result = Refuse(RET_REFUSED, "The session is not known to the server; log in again.");
        return std::nullopt;
    }
    if (right && !ServerRights::grants(s->authority, right)) {
        result = Refuse(RET_REFUSED, "The user \"" + s->user + "\" does not hold the right \"" + right + "\".");
        return std::nullopt;
    }
    return s;
}

// Empty when the store does not know the text "name"; a comparison with an attribute id is then
// false, and the id is treated as an ordinary attribute.
std::optional<int32_t> ReqSvrService::nameAttr() const { return m_store.stringToId("name"); }

// A type id counts as known only if it decodes to a class code and the store has a number for that
// code; callers need to test just the one optional.
std::optional<std::string> ReqSvrService::classOf(int32_t objTypeId) const {
    std::string cid = ObjTypeID(objTypeId).asString();
    if (cid.empty() || !m_store.classNumber(cid)) return std::nullopt;
    return cid;
}

// ---------------------------------------------------------------- sessions

int ReqSvrService::Login(const char* authority, const char* user, const char* password,
                         const char* multicasterBinding, const char* notifyBinding, int32_t& level,
                         std::string& message, std::string& token) {
    // Set before anything can fail, so a refused caller finds the refused level and an empty token
    // rather than whatever the variables held.
    level = kLoginRefused;
    token.clear();
    std::optional<int> granted;
    // A null or empty authority, or the text for none, is taken as this server's own. Any other
    // name leaves granted empty without asking the store about the password.
    const bool none = !authority || !*authority || std::strcmp(authority, kNoAuthorityText) == 0;
    if ((none || std::strcmp(authority, kAuthorityName) == 0) && user && password)
        granted = m_store.checkLogin(user, password);
    // A level of zero or below is refused like a wrong password. The message is the same for a
    // wrong authority, user or password, so the client is not told which it was; the log gets the
    // user name.
    if (!granted || *granted <= 0) {
        message = "Invalid user name or password";
        QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService::Login: refused for user \"" + str(user) + "\"");
        return RET_REFUSED;
    }
    ReqSvrSession s;
    s.token = newToken();
    s.user = user;
    s.authority = *granted;
    s.notifyBinding = str(notifyBinding);
    s.multicasterBinding = str(multicasterBinding);
    // Opened before the lock is taken, so other calls need not wait for the store to look up their
    // sessions. The returned storeId is what endSession later closes.
    s.storeId = m_store.openSession(s.user, s.authority, s.notifyBinding, s.multicasterBinding, now());
    {
        std::lock_guard lock(m_mutex);
        // A console that logs in again from the same endpoint replaces its
        // session; sessions without an endpoint (tools) are each their own.
        for (auto it = m_sessions.begin(); it != m_sessions.end() && !s.notifyBinding.empty();)
            it = it->second.user == s.user && it->second.notifyBinding == s.notifyBinding ? m_sessions.erase(it)
                                                                                            : std::next(it);
        m_sessions[s.token] = s;
    }
    level = s.authority;
    token = s.token;
    message = "Welcome, " + s.user;
    QELLog::Write(1, __FILE__, __LINE__,
                  "ReqSvrService::Login: user \"" + s.user + "\" level " + std::to_string(s.authority));
    return RET_OK;
}

// A user name, when given, must be the session's own; a null one is not compared. If another
// thread ends the session between the lookup and endSession, the false result is ignored and the
// logout still succeeds, since the session is gone either way.
int ReqSvrService::Logout(const std::string& token, const char* user, const char*, const char*) {
    auto s = session(token);
    if (!s || (user && s->user != user)) return RET_REFUSED;
    endSession(token);
    return RET_OK;
}

int ReqSvrService::LoginAuthorities(std::vector<std::string>& authorities) const {
    authorities = {kAuthorityName};
    return RET_OK;
}

// Copies the sessions under the lock, so a caller can walk the list slowly while logins and
// logouts go on. An entry may have ended by the time it is used.
std::vector<ReqSvrSession> ReqSvrService::sessions() const {
    std::lock_guard lock(m_mutex);
    std::vector<ReqSvrSession> out;
    for (const auto& [token, s] : m_sessions) out.push_back(s);
    return out;
}

// Returns a copy, because a reference into the map would dangle once another thread erased the
// entry.
std::optional<ReqSvrSession> ReqSvrService::session(const std::string& token) const {
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(token);
    if (it == m_sessions.end()) return std::nullopt;
    return it->second;
}

// The entry is taken out under the lock and the store's session closed after it. Of two threads
// ending the same token, one finds the entry and closes the store's session; the other gets false,
// so it is not closed twice.
bool ReqSvrService::endSession(const std::string& token) {
    ReqSvrSession s;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_sessions.find(token);
        if (it == m_sessions.end()) return false;
        s = it->second;
        m_sessions.erase(it);
    }
    m_store.closeSession(s.storeId);
    return true;
}

// Checks a value against the class's catalog entry and writes the accepted form to out. An
// attribute the class lacks, one held by the object itself and a value that does not fit share the
// refusal at the end, each with its own text in why. A non-empty link path must also resolve to a
// single object at this moment.
int ReqSvrService::fitField(const ModelCatalog& catalog, const std::string& cid, const StoreField& in,
                            StoreField& out) const {
    std::string why;
    const CatalogAttr* a = catalog.attr(cid, in.attrId);
    if (!a) {
        why = "class " + cid + " has no attribute " + std::to_string(in.attrId);
    } else if (a->heldByObject()) {
        why = "attribute \"" + a->name + "\" is the object's own";
    } else if (auto v = ModelCatalog::fit(*a, in.value, why)) {
        out = {in.attrId, *v};
        if (v->type != StoreValue::LinkAttr || v->s.empty()) return RET_OK;
        auto named = LinkPathResolver(m_store, catalog).resolve(v->s, why);
        if (named && named->object) return RET_OK;
        // Reached when the path resolves but not to a single object. If it does not resolve, the
        // text the resolver left in why is kept.
        if (named) why = "\"" + v->s + "\" names no single object";
    }
    QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService: value refused: " + why);
    return Refuse(RET_REFUSED, "The value was refused: " + why + ".");
}

// A declared length of zero or less means no limit. With a length of 40, a name of size 40 passes
// and one of 41 is refused.
int ReqSvrService::fitName(const ModelCatalog& catalog, const std::string& cid, const std::string& name) const {
    // The catalog knows the attribute by its name: no read of the store.
    const CatalogAttr* a = catalog.attr(cid, "name");
    if (!a || a->length <= 0 || name.size() <= static_cast<size_t>(a->length)) return RET_OK;
    const std::string why = "attribute \"" + a->name + "\" takes at most " + std::to_string(a->length) + " characters";
    QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService: name refused: " + why);
    return Refuse(RET_REFUSED, "The value was refused: " + why + ".");
}

// While an id is pending, FindObj and FindDescendents answer RET_PENDING for it before they look
// in the store, so the client hears "not yet" rather than "not found".
bool ReqSvrService::isPending(StoreObjId id) const {
    std::lock_guard lock(m_mutex);
    return m_pending.count(id) != 0;
}

void ReqSvrService::setPending(StoreObjId id, bool pending) {
    std::lock_guard lock(m_mutex);
    if (pending)
        m_pending.insert(id);
    else
        m_pending.erase(id);
}

// ---------------------------------------------------------------- objects

void ReqSvrService::setSecretKey(std::vector<unsigned char> key) {
    std::lock_guard lock(m_mutex);
    m_secretKey = std::move(key);
}

// Decided by the attribute's name, so the store is asked to turn the id into text. An id without a
// text counts as not secret.
bool ReqSvrService::isSecret(int32_t attrId) const {
    const auto name = m_store.idToString(attrId);
    return name && SecretValues::isSecret(*name);
}

// Replaces a secret text by its sealed form before it reaches the store; other attributes, other
// value types and empty texts pass as they are. A client that read an object holds the mask
// instead of the secret and may send it back. That is reported as unchanged, and the caller must
// then skip the write, or the mask itself would be sealed and replace the real secret.
int ReqSvrService::sealSecret(StoreField& field, bool& unchanged) const {
    unchanged = false;
    if (!isSecret(field.attrId) || field.value.type != StoreValue::String || field.value.s.empty()) return RET_OK;
    if (field.value.s == SecretValues::kMask) {
        unchanged = true;
        return RET_OK;
    }
    std::optional<std::string> sealed;
    {
        // Held while sealing, because setSecretKey may replace the key from another thread. An
        // empty key leaves sealed empty, and the value is refused instead of being stored in the
        // open.
        std::lock_guard lock(m_mutex);
        if (!m_secretKey.empty()) sealed = SecretValues::seal(m_secretKey, field.value.s);
    }
    if (!sealed) {
        QELLog::Write(1, __FILE__, __LINE__, "ReqSvrService: a password was refused: the server has no key to keep it");
        return Refuse(RET_REFUSED, "The server has no key to keep a password.");
    }
    field.value.s = *sealed;
    return RET_OK;
}

void ReqSvrService::maskSecrets(std::vector<StoreField>& fields) const {
    std::map<int32_t, bool> known;
    maskSecrets(fields, known);
}

// Known remembers the answer per attribute id, since isSecret asks the store. childListsOf shares
// one map over its children: 50 children with the same 10 secret text attributes cost 10 lookups,
// not 500. Empty texts stay empty, so a client can tell a secret that is not set from one that is.
void ReqSvrService::maskSecrets(std::vector<StoreField>& fields, std::map<int32_t, bool>& known) const {
    for (StoreField& f : fields) {
        if (f.value.type != StoreValue::String || f.value.s.empty()) continue;
        // Inserts false as a placeholder and reports fresh when the id was not there yet; the
        // store is asked just in that case.
        auto [at, fresh] = known.try_emplace(f.attrId, false);
        if (fresh) at->second = isSecret(f.attrId);
        if (at->second) f.value.s = SecretValues::kMask;
    }
}

int ReqSvrService::FindObj(const std::string& token, const tagSTRUCT_OBJID& id, tagLOB** out) {
    int r = RET_OK;
    // With a null out, check does not run and r is still RET_OK, so the answer is RET_FAILED.
    // Otherwise r holds the code check has set. The other reads use the same line.
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    *out = nullptr;
    if (isPending(ReqSvrXmit::id(id))) return RET_PENDING;
    auto o = m_store.findObj(ReqSvrXmit::id(id));
    if (!o) return RET_NOTFOUND;
    *out = ReqSvrXmit::newLob(*o);
    return RET_OK;
}

int ReqSvrService::CreateObj(const std::string& token, const char* name, int32_t objTypeId,
                             const tagQELVFIELDV* fields, const tagLINKARGV* links, const tagOBJID_CONTEXT*,
                             tagSTRUCT_OBJID& newId) {
    int r = RET_OK;
    // Just the session at first, because the right to be tested depends on the class, which is not
    // known yet.
    auto who = check(token, nullptr, r);
    if (!who) return r;
    auto cid = classOf(objTypeId);
    if (!cid) {
        // An unknown class is not told to whom may not create anything.
        return check(token, ServerRights::rightFor(ServerOp::CreateObj), r) ? RET_FAILED : r;
    }
    if (!check(token, ServerRights::createRight(*cid), r)) return r;
    auto given = ReqSvrXmit::fields(fields);
    if (!given || !name) return RET_FAILED;
    // One catalog serves the whole call, so the name, the given values and the defaults are judged
    // by the same definitions.
    auto catalog = m_catalog.get(m_store);
    if (int nr = fitName(*catalog, *cid, name); nr != RET_OK) return nr;
    std::vector<StoreField> f;
    for (const auto& in : *given) {
        StoreField fitted;
        if (int fr = fitField(*catalog, *cid, in, fitted); fr != RET_OK) return fr;
        bool unchanged = false;
        if (int sr = sealSecret(fitted, unchanged); sr != RET_OK) return sr;
        // The mask is no password for a new object. Left out here, the attribute gets its class
        // default in the loop below, like one that was not given.
        if (unchanged) continue;
        f.push_back(std::move(fitted));
    }
    // The stamps come after the client's values and before the defaults: an attribute they put
    // into f counts as present, so the loop below does not add a default beside it.
    if (*cid == NoteMethods::kNoteClass) NoteMethods::StampNewNote(m_store, who->user, f);
    if (*cid == ScheduledTaskMethods::kTaskClass) ScheduledTaskMethods::StampNewTask(m_store, who->user, f);
    // Every other attribute of the class, with its default.
    for (const CatalogAttr* a : catalog->attrs(*cid)) {
        if (a->heldByObject() || a->valueType == StoreValue::None) continue;
        // Keeps an attribute from appearing twice. For a class with attributes 5, 6 and 7 and a
        // request that gives 6, the defaults of 5 and 7 are appended behind it.
        if (std::none_of(f.begin(), f.end(), [&](const StoreField& x) { return x.attrId == a->id; }))
            f.push_back({a->id, a->defaultValue()});
    }
    std::vector<StoreLinkArg> args;
    if (links)
        for (uint32_t i = 0; i < links->count; ++i) {
            const tagLINKARG& a = links->args[i];
            StoreLinkArg arg{str(a.linkType), ReqSvrXmit::id(a.other), a.side, a.flags};
            if (arg.side != StoreLinkArg::NewIsSource && arg.side != StoreLinkArg::NewIsDestination) return RET_FAILED;
            // A link argument without a type takes the permitted link between the classes.
            if (arg.type.empty()) {
                // The other object is read for its class, which the search for a permitted link
                // needs. An argument that names its link type skips this step and goes to the
                // store as given.
                auto other = m_store.findObj(arg.other);
                if (!other) return Refuse(RET_FAILED, kGone);
                const std::string& src = arg.side == StoreLinkArg::NewIsSource ? *cid : other->cid;
                const std::string& dst = arg.side == StoreLinkArg::NewIsSource ? other->cid : *cid;
                // A row holds the link type, the source class and the destination class. For a new
                // A as the source and an existing B, the row (T, A, B) gives T, while (T, B, A)
                // does not match. The codes must be equal, so a row for a base class does not
                // count, and the first matching row wins.
                for (const auto& row : m_store.metaRows(MetaSchema::ObjLink))
                    if (row[1].s == src && row[2].s == dst) {
                        arg.type = row[0].s;
                        break;
                    }
                if (arg.type.empty())
                    return Refuse(RET_FAILED, "No link from a \"" + src + "\" to a \"" + dst + "\" is permitted.");
            }
            args.push_back(std::move(arg));
        }
    // Object, values and links go to the store in one call, after the checks above; a request
    // refused earlier has created no object.
    auto id = m_store.createObj(name, *cid, f, args);
    if (!id) return Refuse(RET_FAILED, "The object could not be created.");
    // Only a note changes whose objects are owned (and the new object is not
    // read again: that read would wait for the changes made since).
    if (*cid == NoteMethods::kNoteClass) NoteMethods::UpdateOwnership(m_store, NoteMethods::Annotated(m_store, *id));
    newId = ReqSvrXmit::id(*id);
    return RET_OK;
}

int ReqSvrService::DeleteObj(const std::string& token, const tagSTRUCT_OBJID& id) {
    int r = RET_OK;
    StoreObjId sid = ReqSvrXmit::id(id);
    if (!check(token, nullptr, r)) return r;
    // The right depends on the object's class, so the object is read first. If it is gone, the
    // general delete right is tested instead: a user without it hears of the missing right, not of
    // the missing object.
    auto obj = m_store.findObj(sid);
    if (!check(token, obj ? ServerRights::deleteRight(obj->cid) : ServerRights::rightFor(ServerOp::DeleteObj), r))
        return r;
    if (sid == ReqSvrStore::kRootId) return Refuse(RET_REFUSED, "The enterprise itself cannot be deleted.");
    // Asked before the deletion, because afterwards the note is gone and can no longer tell what
    // it annotates. UpdateOwnership has to run after it, to see the state without the note. For
    // other classes the list is empty.
    const auto annotated =
        obj && obj->cid == NoteMethods::kNoteClass ? NoteMethods::Annotated(m_store, sid) : std::vector<StoreObjId>();
    if (!m_store.deleteObj(sid)) return Refuse(RET_NOTFOUND, kGone);
    NoteMethods::UpdateOwnership(m_store, annotated);
    return RET_OK;
}

int ReqSvrService::RenameObj(const std::string& token, const tagSTRUCT_OBJID& id, const char* name) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::RenameObj), r)) return r;
    if (!name) return Refuse(RET_FAILED, "A new name is required.");
    // The id names the class: the object is not read before the change,
    // which finds it gone by itself. Renames are the hottest change.
    const StoreObjId sid = ReqSvrXmit::id(id);
    const auto catalog = m_catalog.get(m_store);
    const auto cid = catalog->classCode(sid.cls);
    if (!cid) return Refuse(RET_NOTFOUND, kGone);
    if (int nr = fitName(*catalog, *cid, name); nr != RET_OK) return nr;
    return m_store.renameObj(sid, name) ? RET_OK : Refuse(RET_NOTFOUND, kGone);
}

int ReqSvrService::MoveObjTo(const std::string& token, const tagSTRUCT_OBJID& id, const tagSTRUCT_OBJID& parent,
                             const char* name) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::MoveObj), r)) return r;
    const StoreObjId sid = ReqSvrXmit::id(id), to = ReqSvrXmit::id(parent);
    // Tested before the change so the user hears which of the two objects is missing, or that the
    // move would form a loop; the store's false below can say no more than that something is gone.
    if (int pr = placeable(sid, to, true); pr != RET_OK) return pr;
    return m_store.moveObj(sid, to, str(name)) ? RET_OK : Refuse(RET_NOTFOUND, kGone);
}

// Why an object cannot go below a parent: either is gone, or (for a move)
// the parent is the object or lies below it.
int ReqSvrService::placeable(StoreObjId obj, StoreObjId parent, bool moving) const {
    if (!m_store.findObj(obj).has_value()) return Refuse(RET_NOTFOUND, kGone);
    if (!m_store.findObj(parent).has_value()) return Refuse(RET_NOTFOUND, "The new parent is no longer on the server.");
    // A copy makes new objects, so placing it below its own source closes no loop, and the climb
    // is not needed.
    if (!moving) return RET_OK;
    // Climbs from the new parent to the top, starting with the parent itself. With A above B above
    // C, moving A below C visits C, B and A and is refused. Moving C below A visits A and what
    // lies above it, does not meet C and is allowed.
    for (std::optional<StoreObjId> p = parent; p; p = m_store.parentOf(*p))
        if (*p == obj) return Refuse(RET_REFUSED, "An object cannot be moved below itself or one of its descendants.");
    return RET_OK;
}

int ReqSvrService::CopyObjTo(const std::string& token, const tagSTRUCT_OBJID& id, const tagSTRUCT_OBJID& parent,
                             const char* name, const tagOBJID_CONTEXT*) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::CopyObj), r)) return r;
    const StoreObjId sid = ReqSvrXmit::id(id), to = ReqSvrXmit::id(parent);
    if (int pr = placeable(sid, to, false); pr != RET_OK) return pr;
    return m_store.copyObj(sid, to, str(name)) ? RET_OK : Refuse(RET_NOTFOUND, kGone);
}

int ReqSvrService::FindDescendents(const std::string& token, const tagSTRUCT_OBJID* start,
                                   const tagOBJTYPEIDV* types, const char* pattern, tagOBJIDV** ids,
                                   tagLOBLIST** objects) {
    int r = RET_OK;
    if (!ids || !objects || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    *ids = nullptr;
    *objects = nullptr;
    // Stays empty when the client names no start, so the search is not tied to one object. A start
    // that is pending or gone ends the call here instead of giving an empty result.
    std::optional<StoreObjId> from;
    if (start) {
        from = ReqSvrXmit::id(*start);
        if (isPending(*from)) return RET_PENDING;
        if (!m_store.findObj(*from)) return RET_NOTFOUND;
    }
    std::vector<std::string> cids;
    if (types)
        for (uint32_t i = 0; i < types->count; ++i) cids.push_back(ObjTypeID(types->ids[i]).asString());
    auto found = m_store.findDescendents(from, cids, str(pattern));
    *ids = QELXmit::alloc<tagOBJIDV>();
    // With no match the array is not allocated and the count is 0; a client must go by the count.
    // Both lists are filled from found in the same order, so entry i of one is the same object as
    // entry i of the other.
    if (!found.empty()) (*ids)->ids = QELXmit::alloc<tagSTRUCT_OBJID>(found.size());
    (*ids)->count = static_cast<uint32_t>(found.size());
    for (size_t i = 0; i < found.size(); ++i) (*ids)->ids[i] = ReqSvrXmit::id(found[i].id);
    *objects = ReqSvrXmit::newLobList(found);
    return RET_OK;
}

// Shared by GetChildList and GetChildLists. The objects and links of the asked ids are joined into
// one list each, and the returned parts say for an id whether it was found and what belongs to it.
// Both lists are allocated even if nothing was found, so the caller has to hand them on or release
// them.
std::vector<ReqSvrService::ChildListPart> ReqSvrService::childListsOf(const std::vector<StoreObjId>& ids,
                                                                      tagLOBLIST** objects, tagLINKV** links) const {
    // The children come with their attributes, read for all of them at
    // once: a client that shows them (their alert states, their pictures)
    // need not ask for each one.
    ReqSvrStore::ChildLists read = m_store.childLists(ids);
    std::map<int32_t, bool> secret;
    // Taken once, so the values that depend on the time are computed for the same moment in every
    // child.
    const std::time_t now = std::time(nullptr);
    for (size_t i = 0; i < read.objects.size(); ++i) {
        maskSecrets(read.fields[i], secret);
        TimePeriods::computeFields(m_store, read.objects[i], read.fields[i], now);
    }
    std::vector<ChildListPart> parts;
    parts.reserve(read.parts.size());
    for (const auto& p : read.parts)
        parts.push_back({p.found ? RET_OK : RET_NOTFOUND, static_cast<uint32_t>(p.objects), static_cast<uint32_t>(p.links)});
    *objects = ReqSvrXmit::newLobList(read.objects, &read.fields);
    *links = ReqSvrXmit::newLinkV(read.links);
    return parts;
}

int ReqSvrService::GetChildList(const std::string& token, const tagSTRUCT_OBJID& id, tagLOBLIST** objects,
                                tagLINKV** links) {
    int r = RET_OK;
    if (!objects || !links || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    *objects = nullptr;
    *links = nullptr;
    const auto parts = childListsOf({ReqSvrXmit::id(id)}, objects, links);
    // One id was asked, so there is one part. If the object is gone, the lists are released and
    // the pointers set to null again, or the caller would be left with freed memory.
    if (parts.front().result == RET_OK) return RET_OK;
    QELXmit::release(*objects);
    QELXmit::release(*links);
    *objects = nullptr;
    *links = nullptr;
    return RET_NOTFOUND;
}

// A missing object does not fail the whole call, unlike in GetChildList: the call returns RET_OK
// and that id's part carries RET_NOTFOUND.
int ReqSvrService::GetChildLists(const std::string& token, const tagOBJIDV& ids, std::vector<ChildListPart>& parts,
                                 tagLOBLIST** objects, tagLINKV** links) {
    if (!objects || !links) return RET_FAILED;
    *objects = nullptr;
    *links = nullptr;
    parts.clear();
    int r = RET_OK;
    if (!check(token, kViewRight, r)) return r;
    // The limit is tested before the array is read and before memory is reserved for it. A count
    // of 0 is accepted even without an array and gives empty lists.
    if (ids.count > ReqSvrClient::kMaxChildLists)
        return Refuse(RET_REFUSED,
                      "At most " + std::to_string(ReqSvrClient::kMaxChildLists) + " child lists are read at once.");
    if (ids.count && !ids.ids) return RET_FAILED;
    std::vector<StoreObjId> asked;
    asked.reserve(ids.count);
    for (uint32_t i = 0; i < ids.count; ++i) asked.push_back(ReqSvrXmit::id(ids.ids[i]));
    parts = childListsOf(asked, objects, links);
    return RET_OK;
}

// ---------------------------------------------------------------- links

int ReqSvrService::CreateLink(const std::string& token, const tagLINK& link) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::CreateLink), r)) return r;
    const StoreLink l = ReqSvrXmit::link(link);
    if (l.type.empty()) return Refuse(RET_FAILED, "A link needs a link type.");
    // The store refuses a link only when one of its objects is gone.
    return m_store.createLink(l) ? RET_OK : Refuse(RET_NOTFOUND, "An object of the link is no longer on the server.");
}

int ReqSvrService::DeleteLink(const std::string& token, const tagLINK& link) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::DeleteLink), r)) return r;
    return m_store.deleteLink(ReqSvrXmit::link(link)) ? RET_OK : RET_NOTFOUND;
}

int ReqSvrService::FindLink(const std::string& token, const char* type, const tagSTRUCT_OBJID& src,
                            const tagSTRUCT_OBJID& dst) {
    int r = RET_OK;
    if (!check(token, kViewRight, r)) return r;
    return m_store.findLink(str(type), ReqSvrXmit::id(src), ReqSvrXmit::id(dst)) ? RET_OK : RET_NOTFOUND;
}

int ReqSvrService::FindLinks(const std::string& token, const char* type, const char* src, const char* dst,
                             tagLINKV** out) {
    int r = RET_OK;
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    *out = nullptr;
    // A slash marks a link path rather than a link type. The path names its own objects, so a
    // source or destination beside it is refused, as is a path that does not parse. One that
    // parses but leads nowhere is RET_NOTFOUND.
    if (type && std::strchr(type, '/')) {
        if ((src && *src) || (dst && *dst) || !QELLinkPath::parse(type)) return RET_REFUSED;
        std::string why;
        auto catalog = m_catalog.get(m_store);
        auto named = LinkPathResolver(m_store, *catalog).resolve(type, why);
        if (!named) {
            QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService::FindLinks: " + why);
            return RET_NOTFOUND;
        }
        *out = ReqSvrXmit::newLinkV(named->links);
        return RET_OK;
    }
    // An end is an object key or a class code (every object of the class).
    auto classOf = [this](const char* key) -> std::optional<int16_t> {
        // Object keys go first: a text that reads as one is not looked up as a class code. A text
        // that is neither gives nullopt here and is then turned by parseKey into an id that
        // matches nothing.
        ObjID id;
        if (!key || !*key || id.set(key)) return std::nullopt;
        return m_store.classNumber(key);
    };
    const std::optional<int16_t> srcClass = classOf(src), dstClass = classOf(dst);
    // The store filters by object, not by class, so an end given as a class is asked for as open
    // and narrowed afterwards. With source "MNO2" and an object key as destination, the links to
    // that object are read and those whose source has the class number of MNO2 are kept. Derived
    // classes do not match.
    std::vector<StoreLink> links = m_store.findLinks(str(type), srcClass ? std::nullopt : parseKey(src),
                                                     dstClass ? std::nullopt : parseKey(dst));
    std::erase_if(links, [&](const StoreLink& l) {
        return (srcClass && l.src.cls != *srcClass) || (dstClass && l.dst.cls != *dstClass);
    });
    *out = ReqSvrXmit::newLinkV(links);
    return RET_OK;
}

// ---------------------------------------------------------------- attributes

int ReqSvrService::FindObjAttrs(const std::string& token, const tagSTRUCT_OBJID& id, tagQELVFIELDV** out) {
    int r = RET_OK;
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    StoreObjId sid = ReqSvrXmit::id(id);
    auto obj = m_store.findObj(sid);
    if (!obj) return RET_NOTFOUND;
    auto fields = m_store.objAttrs(sid);
    maskSecrets(fields);
    TimePeriods::computeFields(m_store, *obj, fields, std::time(nullptr));
    // The name travels as an attribute too.
    if (auto nameId = nameAttr()) fields.insert(fields.begin(), StoreField{*nameId, StoreValue::ofText(obj->name)});
    *out = ReqSvrXmit::newFieldV(fields);
    return RET_OK;
}

int ReqSvrService::FindObjAttr(const std::string& token, const tagSTRUCT_OBJID& id, int32_t attrId,
                               tagQELVARIANT** out) {
    int r = RET_OK;
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    StoreObjId sid = ReqSvrXmit::id(id);
    std::optional<StoreValue> v;
    if (attrId == nameAttr()) {
        if (auto obj = m_store.findObj(sid)) v = StoreValue::ofText(obj->name);
    } else {
        v = m_store.objAttr(sid, attrId);
        // Masked as in maskSecrets, so reading one attribute shows no more of a secret than
        // reading the whole object.
        if (v && v->type == StoreValue::String && !v->s.empty() && isSecret(attrId)) v->s = SecretValues::kMask;
        // Runs before the test for a missing value, so that the test judges what the computation
        // leaves in v, not just what the store held.
        if (auto obj = m_store.findObj(sid)) TimePeriods::computeField(m_store, *obj, attrId, std::time(nullptr), v);
    }
    if (!v) return RET_NOTFOUND;
    *out = ReqSvrXmit::newValue(*v);
    return RET_OK;
}

int ReqSvrService::SetObjAttr(const std::string& token, const tagSTRUCT_OBJID& id, const tagQELVFIELD& field,
                              int32_t) {
    int r = RET_OK;
    auto who = check(token, nullptr, r);
    if (!who) return r;
    const StoreObjId sid = ReqSvrXmit::id(id);
    auto obj = m_store.findObj(sid);
    // A missing object is reported after the rights: without the general right the user gets the
    // refusal instead. The class is needed first, since the right to modify depends on it.
    if (!check(token, obj ? ServerRights::modifyRight(obj->cid) : ServerRights::rightFor(ServerOp::SetObjAttr), r))
        return r;
    if (!obj) return Refuse(RET_NOTFOUND, kGone);
    StoreField f{field.attrID, {}};
    // No value in the request leaves f.value at none, which is a valid request here: it clears or
    // unsets the attribute further down.
    if (field.value) {
        auto v = ReqSvrXmit::value(*field.value);
        if (!v) return Refuse(RET_FAILED, kUnreadableValue);
        f.value = *v;
    }
    // The name lives with the object: a new name is a rename.
    if (f.attrId == nameAttr()) {
        if (f.value.type != StoreValue::String) return Refuse(RET_FAILED, "A name is a text.");
        // Renaming this way needs the rename right on top of the right to modify the class, so
        // that this call does not open a way around RenameObj. The length rule is applied as
        // there.
        if (!check(token, ServerRights::rightFor(ServerOp::RenameObj), r)) return r;
        if (int nr = fitName(*m_catalog.get(m_store), obj->cid, f.value.s); nr != RET_OK) return nr;
        return m_store.renameObj(sid, f.value.s) ? RET_OK : Refuse(RET_NOTFOUND, kGone);
    }
    const bool note = obj->cid == NoteMethods::kNoteClass;
    if (note && !NoteMethods::MayWrite(m_store, sid, f.attrId, who->user, who->authority)) {
        QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService::SetObjAttr: \"" + who->user + "\" may not change the note");
        return Refuse(RET_REFUSED, "The user \"" + who->user + "\" may not change this note.");
    }
    if (obj->cid == ScheduledTaskMethods::kTaskClass && !ScheduledTaskMethods::MayWrite(m_store, f.attrId)) {
        QELLog::Write(2, __FILE__, __LINE__, "ReqSvrService::SetObjAttr: a task's owner is kept");
        return Refuse(RET_REFUSED, "The owner of a scheduled task cannot be changed.");
    }
    StoreField fitted;
    if (int fr = fitField(*m_catalog.get(m_store), obj->cid, f, fitted); fr != RET_OK) return fr;
    bool unchanged = false;
    // For the mask sr is RET_OK, so the client is told of success although nothing is written; the
    // stored secret stays.
    if (int sr = sealSecret(fitted, unchanged); sr != RET_OK || unchanged) return sr;
    // Written without a value, an attribute that starts unset (a threshold) is unset again; any other is cleared.
    const CatalogAttr* declared = m_catalog.get(m_store)->attr(obj->cid, fitted.attrId);
    const bool kept = fitted.value.isNone() && declared && declared->unsetByDefault()
                          ? m_store.unsetObjAttr(sid, fitted.attrId)
                          : m_store.setObjAttr(sid, fitted);
    if (!kept) return Refuse(RET_NOTFOUND, kGone);
    // Runs after the write because the change may alter whether the note makes its objects owned;
    // the annotated objects are therefore asked for anew.
    if (note) NoteMethods::UpdateOwnership(m_store, NoteMethods::Annotated(m_store, sid));
    return RET_OK;
}

int ReqSvrService::FindObjTypeAttr(const std::string& token, int32_t objTypeId, int32_t attrId, tagQELVARIANT** out) {
    int r = RET_OK;
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    auto cid = classOf(objTypeId);
    if (!cid) return RET_NOTFOUND;
    auto v = m_store.objTypeAttr(*cid, attrId);
    if (!v) return RET_NOTFOUND;
    *out = ReqSvrXmit::newValue(*v);
    return RET_OK;
}

int ReqSvrService::SetObjTypeAttr(const std::string& token, int32_t objTypeId, const tagQELVFIELD& field, int32_t) {
    int r = RET_OK;
    if (!check(token, ServerRights::rightFor(ServerOp::SetObjTypeAttr), r)) return r;
    auto cid = classOf(objTypeId);
    if (!cid) return Refuse(RET_NOTFOUND, kUnknownType);
    // Unlike in SetObjAttr, a missing value does not clear anything here but is refused.
    if (!field.value) return Refuse(RET_FAILED, "A value is required.");
    auto v = ReqSvrXmit::value(*field.value);
    if (!v) return Refuse(RET_FAILED, kUnreadableValue);
    return m_store.setObjTypeAttr(*cid, {field.attrID, *v}) ? RET_OK : Refuse(RET_NOTFOUND, kUnknownType);
}

int ReqSvrService::FindObjTypeLinkVAttributeLinkV(const std::string& token, int32_t objTypeId, int32_t attrId,
                                                  tagLINKV** out) {
    int r = RET_OK;
    if (!out || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    auto cid = classOf(objTypeId);
    if (!cid) return RET_NOTFOUND;
    *out = ReqSvrXmit::newLinkV(m_store.objTypeAttrLinks(*cid, attrId));
    return RET_OK;
}

// A link-vector attribute's value names a link type and two classes
// ("ATRC:MNO2:NOTE", or "ATRC MNO2 NOTE"); its links are those of that type
// from the object to objects of the destination class (or a class derived
// from it).
int ReqSvrService::FindObjLinkVAttributeLinkV(const std::string& token, const tagSTRUCT_OBJID& id, int32_t attrId,
                                              tagLOBLIST** objects, tagLINKV** links) {
    int r = RET_OK;
    if (!objects || !links || !check(token, kViewRight, r)) return r ? r : RET_FAILED;
    StoreObjId sid = ReqSvrXmit::id(id);
    auto v = m_store.objAttr(sid, attrId);
    if (!v || v->type != StoreValue::LinkVAttr) return RET_NOTFOUND;
    std::vector<std::string> parts;
    // The condition is <=, so even an empty text yields one part and parts[0] below exists.
    // "ATRC:MNO2:NOTE" has its separators at 4 and 9: the parts start at 0, 5 and 10, the last
    // ends at 14, and at becomes 15, which ends the loop.
    for (size_t at = 0; at <= v->s.size();) {
        size_t next = v->s.find_first_of(" :", at);
        if (next == std::string::npos) next = v->s.size();
        parts.push_back(v->s.substr(at, next - at));
        at = next + 1;
    }
    // With fewer than three parts there is no destination class, and links to objects of any class
    // are kept. The source class in the second part is not looked at, since the source is the
    // object asked about.
    const std::string dstClass = parts.size() > 2 ? parts[2] : "";
    auto catalog = m_catalog.get(m_store);
    std::vector<StoreObject> objs;
    std::vector<StoreLink> ls;
    for (const auto& l : m_store.findLinks(parts[0], sid, std::nullopt)) {
        auto o = m_store.findObj(l.dst);
        // A link whose destination is gone is skipped in both lists, which keeps them in step:
        // object i is the destination of link i. An object reached by two links is listed twice.
        if (!o || (!dstClass.empty() && !catalog->isKindOf(o->cid, dstClass))) continue;
        objs.push_back(*o);
        ls.push_back(l);
    }
    *objects = ReqSvrXmit::newLobList(objs);
    *links = ReqSvrXmit::newLinkV(ls);
    return RET_OK;
}

// ---------------------------------------------------------------- meta data

int ReqSvrService::QELIDToString(const std::string& token, int32_t id, std::string* out) {
    int r = RET_OK;
    if (!out || !check(token, nullptr, r)) return r ? r : RET_FAILED;
    auto t = m_store.idToString(id);
    if (!t) return RET_NOTFOUND;
    *out = *t;
    return RET_OK;
}

int ReqSvrService::StringToQELID(const std::string& token, const char* text, uint32_t& out) {
    // The value for "no id", set first so that it stands after a refusal, a null text or an
    // unknown one.
    out = 0xFFFFFFFFu;
    int r = RET_OK;
    if (!check(token, nullptr, r)) return r;
    auto id = text ? m_store.stringToId(text) : std::nullopt;
    if (!id) return RET_NOTFOUND;
    out = static_cast<uint32_t>(*id);
    return RET_OK;
}

int ReqSvrService::GetQELDBTable(const std::string& token, int32_t tableClass, tagQELDBTABLE** out) {
    int r = RET_OK;
    if (!out || !check(token, nullptr, r)) return r ? r : RET_FAILED;
    *out = nullptr;
    const MetaTableDef* def = MetaSchema::byClass(tableClass);
    if (!def) return RET_NOTFOUND;
    MethodTable t;
    for (const auto& c : def->columns)
        t.columns.push_back({MetaSchema::wireName(tableClass, c.name), c.variantType(), c.dbType(), c.length()});
    t.rows = m_store.metaRows(tableClass);
    // A known table without rows is told apart from an unknown one, which gave RET_NOTFOUND above.
    // In both cases out stays null.
    if (t.rows.empty()) return RET_NOROWS;
    *out = ReqSvrXmit::newTable(t, tableClass);
    return RET_OK;
}

int ReqSvrService::InvokeObjectMethod(const std::string& token, const tagSTRUCT_OBJID& id, int32_t methodId,
                                      const tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out, uint32_t& status,
                                      std::string& message) {
    status = 0;
    int r = RET_OK;
    if (!out) return RET_FAILED;
    *out = nullptr;
    // Asks for a session without a particular right. The user and authority passed on to the
    // method come from this session, not from the client's parameters.
    auto s = check(token, nullptr, r);
    if (!s) return r;
    auto params = ReqSvrXmit::params(in);
    if (!params) return RET_FAILED;
    MethodCall call;
    call.session = token;
    call.user = s->user;
    call.authority = s->authority;
    call.obj = ReqSvrXmit::id(id);
    call.methodId = methodId;
    call.in = std::move(*params);
    r = m_methods.invoke(m_store, call);
    // Handed back on failure too, so the client can show what the method said about it.
    status = call.status;
    message = call.message;
    // A reason recorded during the call is kept, as it may be more exact; otherwise the method's
    // message takes its place. This relies on the reason being empty when the call began.
    if (r != RET_OK && Reason().empty()) Refuse(r, call.message);
    if (r == RET_OK) *out = ReqSvrXmit::newParams(call.out);
    return r;
}
