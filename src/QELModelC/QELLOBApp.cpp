// The application facade: creation, the model lock, the session face and
// the rights check. The dictionary is in QELLOBAppDictionary.cpp, object and
// link operations in QELLOBAppObjects.cpp, meta-data lookups in
// QELLOBAppMetaData.cpp.
#include "QELLOBApp.h"

#include <atomic>
#include <mutex>

#include "NotifyHandlerServer.h"
#include "QELAuthorization.h"
#include "QELClientApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

const char* const QELLOBApp::NotifyCreateObjCallback = "co";
const char* const QELLOBApp::NotifyDeleteObjCallback = "do";
const char* const QELLOBApp::NotifyRenameObjCallback = "ro";
const char* const QELLOBApp::NotifyCopyObjToCallback = "cot";
const char* const QELLOBApp::NotifyMoveObjToCallback = "mot";
const char* const QELLOBApp::NotifyCreateLinksCallback = "cl";
const char* const QELLOBApp::NotifyDeleteLinksCallback = "dl";
const char* const QELLOBApp::NotifyObjAttrsChangeCallback = "oac";
const char* const QELLOBApp::NotifyObjTypeAttrsChangeCallback = "otac";
const char* const QELLOBApp::NotifyObjsInvalidateCallback = "oi";
const char* const QELLOBApp::NotifyObjAttrsInvalidateCallback = "oai";

namespace {
// Read by the first login that finds both.
std::atomic<uint32_t> s_cidAttrID{0};
std::atomic<uint32_t> s_idAttrID{0};
// Set once both ids have been read as real values. The three atomics are shared by the whole
// process, so a second facade finds the ids the first one read.
std::atomic<bool> s_attrIDsRead{false};
} // namespace

uint32_t QELLOBApp::cidAttrID() { return s_cidAttrID.load(); }
uint32_t QELLOBApp::idAttrID() { return s_idAttrID.load(); }

// Exceptions thrown while the facade is built end here as null, so none crosses the C linkage
// boundary to the caller.
extern "C" QELLOBApp* NewQELLOBApp()
{
    try {
        return new QELLOBApp;
    } catch (...) {
        return nullptr;
    }
}

QELLOBApp::QELLOBApp()
    : m_clientApp(std::make_unique<QELClientApp>()), m_authorization(std::make_unique<QELAuthorization>())
{
    m_nativeTypes.reserve(64);
    // The login starts the notification server; its handlers apply pushed
    // changes to this facade's model.
    QELClientApp* client = m_clientApp.get();
    // Runs later, when the client application wants its server. The lambda keeps a plain pointer
    // to the client, which is also the object that holds the lambda. The handler is registered
    // only after Create succeeds; on failure the unique_ptr destroys the server and the client
    // never sees a pointer to it.
    client->SetNotifyServerFactory([client]() -> std::unique_ptr<ServerBase> {
        auto server = std::make_unique<NotifyHandlerServer>();
        if (!server->Create("NotifyHandler", nullptr))
            return nullptr;
        client->SetNotifyHandler(server.get());
        return server;
    });
}

QELLOBApp::~QELLOBApp()
{
    // No notification may reach the model while it is taken down.
    m_clientApp->SetNotifyHandler(nullptr);
    // Stopped before the model lock is taken below: handlers hold that lock while they work, so
    // stopping under it could leave both sides waiting if Stop waits for a running handler.
    if (ServerBase* server = m_clientApp->NotifyServer())
        server->Stop();
    {
        QELLOBAppLock lock;
        // Break the references facades hold on each other, then give back
        // the dictionary's.
        std::vector<QELLOBObj*> facades;
        for (const auto& [id, obj] : m_dictionary)
            facades.push_back(static_cast<QELLOBObj*>(obj));
        // A reference of our own keeps each facade alive through the next loop. Dropping child
        // lists gives back references between facades, and without this one a facade could be
        // freed while the loop still has to visit it.
        for (QELLOBObj* f : facades)
            f->AddRef();
        for (QELLOBObj* f : facades) {
            f->dropChildList();
            f->setParent(nullptr);
        }
        // Emptied before the releases, so the dictionary holds no pointer to a facade that is
        // already freed. Clearing gives back no references; the loop below does that by hand.
        m_dictionary.clear();
        for (QELLOBObj* f : facades) {
            f->Release(); // the dictionary's
            f->Release(); // ours
        }
    }
    // The notification server and the polling thread stop with the client
    // application, before the facade is gone.
    m_clientApp.reset();
    m_authorization.reset();
    // Another facade may have been made the global one since, and then it stays.
    if (g_theQELAbstractApp == this)
        g_theQELAbstractApp = nullptr;
}

// ---- basics --------------------------------------------------------------------------

QELAbstractApp* QELLOBApp::instance() { return m_clientApp.get(); }

const QELMetaDatabase& QELLOBApp::metaDatabase() const { return m_clientApp->metaDatabase(); }

QELMetaDatabase& QELLOBApp::metaDatabase() { return m_clientApp->metaDatabase(); }

bool QELLOBApp::initialize(const char* keyName, int argc, char** argv, const QELRegKey& parent)
{
    QELLOBAppLock lock;
    return m_clientApp->initialize(keyName, argc, argv, parent);
}

bool QELLOBApp::initializeRPCClients(const char* keyName, int argc, char** argv, const QELRegKey& parent)
{
    return m_clientApp->initializeRPCClients(keyName, argc, argv, parent);
}

QELRegKey* QELLOBApp::regKey()
{
    QELLOBAppLock lock;
    return m_clientApp->regKey();
}

// The login makes the root facade; before that, or if the tree root appeared another way, it is
// made here on first request. That is why a const method casts its own constness away. Null while
// the client application has no root.
QELTreeObj* QELLOBApp::rootObj() const
{
    QELLOBAppLock lock;
    QELTreeObj* root = m_clientApp->QELApp::rootObj();
    if (!root)
        return nullptr;
    // The root's facade (made by the login, or now).
    return const_cast<QELLOBApp*>(this)->updateLOBInstance(root);
}

// Nested calls on one thread are normal, for instance rootObj, then updateLOBInstance, then
// insertObj, so each successful Lock needs its own Unlock.
bool QELLOBApp::Lock()
{
    std::lock(mutex(), m_clientApp->mutex());
    return true;
}

// The facade's mutex is given back whatever the client application answers; the result reports
// only the client's part.
bool QELLOBApp::Unlock()
{
    bool ok = m_clientApp->Unlock();
    mutex().unlock();
    return ok;
}

// ---- session -------------------------------------------------------------------------

bool QELLOBApp::login(const char* authority, const char* user, const char* password, int32_t& level,
                      QELString& message)
{
    // Talks to the server without the model lock held by this method. A refusal returns before the
    // model, the business types or the rights are touched.
    bool result = m_clientApp->login(authority, user, password, level, message);
    if (!result)
        return false;
    // The root facade.
    {
        QELLOBAppLock lock;
        if (QELTreeObj* root = m_clientApp->QELApp::rootObj())
            updateLOBInstance(root);
    }
    fillBusinessTypes();
    readAttributeIDs();
    {
        QELLOBAppLock lock;
        // The level is the one the client's login has just filled in, so this step must come after
        // it.
        m_authorization->authorize(level);
    }
    return result;
}

// Two passes over the permitted "PHYC" links collect first the source classes, then the
// destination classes, and the fixed codes follow. For a single row from LOB to DSN, the first
// pass adds LOB, the second adds DSN, and the last loop appends both again, because only the
// passes check for types already listed.
void QELLOBApp::fillBusinessTypes()
{
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = m_clientApp->metaDatabase();
    const ObjType* rootType = m_clientApp->findObjType("ROOT");
    auto addFrom = [&](bool source) {
        auto rows = meta.objLinkIterator("PHYC", nullptr, nullptr);
        while (const ObjLinkRow* row = rows()) {
            const ObjType* t = m_clientApp->findObjType((source ? row->srcCid : row->dstCid).c_str());
            // Classes without a known type are skipped, and so is ROOT, which can be an end of
            // such a link without being a business object.
            if (!t || (rootType && *t == *rootType))
                continue;
            // Compared by type id rather than by pointer, so two ObjType objects for one type
            // count as the same.
            bool known = false;
            for (const ObjType* b : m_businessTypes)
                known = known || b->objTypeID() == t->objTypeID();
            if (!known)
                m_businessTypes.push_back(t);
        }
    };
    addFrom(true);
    addFrom(false);
    // Always business objects; a later login appends them again.
    for (const char* code : {"LOBC", "LOB", "TRAN", "DSN", "FILE"})
        if (const ObjType* t = m_clientApp->findObjType(code))
            m_businessTypes.push_back(t);
}

void QELLOBApp::readAttributeIDs()
{
    if (s_attrIDsRead.load())
        return;
    // 0xFFFFFFFF counts as an id not found. Each value is stored as soon as it is read, but the
    // flag is set only when both are usable. If "cid" gives 12 and "id" gives 0xFFFFFFFF, the flag
    // stays false and the next login asks for both again.
    try {
        uint32_t cid = m_clientApp->stringToId("cid");
        s_cidAttrID = cid;
        uint32_t id = m_clientApp->stringToId("id");
        s_idAttrID = id;
        if (cid != 0xFFFFFFFFu && id != 0xFFFFFFFFu)
            s_attrIDsRead = true;
    } catch (...) {
        // Read again by the next login.
    }
}

bool QELLOBApp::logout()
{
    // The client logs out before the model lock is taken; the rights are then withdrawn under it,
    // so getAuthorization never sees them half withdrawn.
    m_clientApp->logout();
    QELLOBAppLock lock;
    m_authorization->unAuthorize();
    return true;
}

bool QELLOBApp::isAlive() const { return m_clientApp->isAlive(); }

bool QELLOBApp::loginAuthorities(std::vector<QELString*>& authorities) const
{
    return m_clientApp->loginAuthorities(authorities);
}

const QELString& QELLOBApp::GetUsername() const { return m_clientApp->GetUsername(); }
const QELString& QELLOBApp::GetPassword() const { return m_clientApp->GetPassword(); }
const QELString& QELLOBApp::GetServer() const { return m_clientApp->GetServer(); }
const QELString& QELLOBApp::GetAuthorityName() const { return m_clientApp->GetAuthorityName(); }
int32_t QELLOBApp::GetLoginAuthority() const { return m_clientApp->GetLoginAuthority(); }
bool QELLOBApp::LoggedIn() const { return m_clientApp->LoggedIn(); }

// ---- rights --------------------------------------------------------------------------

unsigned long QELLOBApp::getAuthorization(const char* opCode, QELString* reason, const ObjID* obj) const
{
    QELLOBAppLock lock;
    if (!m_authorization)
        return QELAUTH_E_NOTINSTANTIATED;
    // The object travels as an untyped char pointer with its const cast away; it still points to
    // an ObjID, not to text, and a null obj stays null.
    return m_authorization->getAuthorization(opCode, reason,
                                             reinterpret_cast<char*>(const_cast<ObjID*>(obj)));
}

QELAuthDescrIterator QELLOBApp::authorizationIterator(const ObjID* obj) const
{
    // Without an authorization object the caller still gets an iterator, built from the object id
    // alone.
    if (!m_authorization)
        return QELAuthDescrIterator(obj);
    return m_authorization->authorizationIterator(obj);
}

// ---- notification switch ---------------------------------------------------------------

int QELLOBApp::EnableNotification(int enable) { return m_clientApp->EnableNotification(enable); }

int QELLOBApp::IsNotificationEnabled() const { return m_clientApp->IsNotificationEnabled(); }
