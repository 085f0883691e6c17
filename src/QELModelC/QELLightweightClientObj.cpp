/*
 * Builds a tree object out of one set of server fields and answers reads from those fields. The
 * constructor copies them in and uses the class metadata to derive id and type; the class row it
 * finds there later decides whether a failed lookup gives null or throws. The findAttribute
 * overloads try the held fields first and hand a miss to missing(), and parent() is built on top
 * of them. The ids of the field names are shared by the whole process behind a mutex, while tree
 * and link operations go straight to the throw.
 */
#include "QELLightweightClientObj.h"

#include <atomic>
#include <mutex>

#include "LightweightObjectException.h"
#include "QELClientApp.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"

namespace {
std::mutex s_idsMutex;
// Set once all eight names resolved; from then on s_ids is no longer written. Both are touched
// only under s_idsMutex.
bool s_idsKnown = false;
QELLightweightClientObj::FieldIDs s_ids{};

// Being noreturn, it lets the value-returning overrides below consist of this call alone.
[[noreturn]] void needFullObject() { throw LightweightObjectException(); }
} // namespace

QELLightweightClientObj::FieldIDs QELLightweightClientObj::fieldIDs()
{
    FieldIDs ids{};
    {
        std::lock_guard<std::mutex> lock(s_idsMutex);
        if (s_idsKnown)
            return s_ids;
        ids = s_ids;
    }
    QELClientApp* app = clientApp();
    if (!app)
        return ids;
    // Looked up without the cache's lock: the lookup takes the client lock,
    // which callers holding the model lock hold before they come here.
    bool all = false;
    try {
        uint32_t* slots[] = {&ids.cid, &ids.id, &ids.name, &ids.parentCid,
                             &ids.srcCid, &ids.parentId, &ids.srcId, &ids.nchild};
        const char* names[] = {"cid", "id", "name", "parent_cid", "src_cid", "parent_id", "src_id", "nchild"};
        all = true;
        // Stops at the first unknown name. If "parent_cid" is unknown, cid, id and name are set,
        // parentCid holds 0xFFFFFFFF, and the four slots after it keep what the last attempt left,
        // 0 at first.
        for (size_t i = 0; i < 8 && all; ++i) {
            *slots[i] = app->stringToId(names[i]);
            all = *slots[i] != 0xFFFFFFFFu;
        }
    } catch (...) {
        all = false;
    }
    std::lock_guard<std::mutex> lock(s_idsMutex);
    // Another thread may have finished its lookup while the mutex was free; its complete set must
    // not be overwritten by a partial one.
    if (s_idsKnown)
        return s_ids;
    s_ids = ids;
    s_idsKnown = all;
    return s_ids;
}

QELLightweightClientObj::QELLightweightClientObj(QELVFieldV& fields)
{
    // The fields came from the server: the object exists there.
    SetPendingCreate(0);
    const FieldIDs ids = fieldIDs();
    const QELVField* nameField = nullptr;
    const QELVField* cidField = nullptr;
    const QELVField* idField = nullptr;
    for (const QELVField& f : fields) {
        // The three pointers kept in this loop refer to the copies, not to the vector's elements,
        // so they stay valid after the clear below.
        auto* own = new QELVField(f);
        QELAttributeContainer::insertAttribute(own);
        if (f.id() == ids.name)
            nameField = own;
        else if (f.id() == ids.cid)
            cidField = own;
        else if (f.id() == ids.id)
            idField = own;
        addAttrCallbacks(*own);
    }
    fields.clear();
    if (nameField)
        setName(nameField->asString());
    QELClientApp* app = clientApp();
    if (cidField && idField && app) {
        const QELString cid = cidField->asString();
        // An unknown class leaves m_class null: id and type are then not set here, and lenient()
        // is true for the object.
        m_class = app->metaDatabase().objClass(cid.c_str());
        if (m_class) {
            uint32_t number = 0;
            try {
                // A signed value keeps its bit pattern, so -1 becomes 4294967295. If the
                // conversion throws, the number stays 0.
                number = idField->type() == QELV_LONG ? static_cast<uint32_t>(idField->asLong()) : idField->asULong();
            } catch (...) {
            }
            setObjID(ObjID(number, m_class->cno));
            setObjType(app->findObjType(cid.c_str()));
        }
    }
}

// The null test comes first, so a false result also guarantees that m_class can be dereferenced;
// missing() relies on this.
bool QELLightweightClientObj::lenient() const { return !m_class || (m_class->flags & 1) != 0; }

QELVField* QELLightweightClientObj::missing(const char* attrName) const
{
    if (lenient() || !attrName)
        return nullptr;
    QELClientApp* app = clientApp();
    if (app && app->metaDatabase().objAttr(m_class->cid.c_str(), attrName))
        needFullObject(); // the class has it, the row did not deliver it
    return nullptr;
}

QELVField* QELLightweightClientObj::findAttribute(uint32_t id) const
{
    if (QELVField* f = heldAttribute(id))
        return f;
    QELClientApp* app = clientApp();
    // The metadata is searched by attribute name, hence the translation from the id. Without an
    // application the name is null and the miss reads as null.
    return missing(app ? app->idToString(id) : nullptr);
}

QELVField* QELLightweightClientObj::findAttribute(const char* name) const
{
    if (QELVField* f = QELAttributeContainer::findAttribute(name))
        return f;
    return missing(name);
}

QELVField* QELLightweightClientObj::findAttribute(const QELVField& field) const
{
    if (QELVField* f = heldAttribute(field.id()))
        return f;
    // A name carried by the field saves translating the id back.
    if (!field.name().empty())
        return missing(field.name().c_str());
    return findAttribute(field.id());
}

const QELAbstractObj* QELLightweightClientObj::parent() const
{
    if (m_parent)
        return m_parent;
    const FieldIDs ids = fieldIDs();
    // In a strict class that defines parent_cid, a row without it throws right here. The src_cid
    // fallback is reached only when the class lacks parent_cid or is lenient; the id pair below
    // works the same way.
    const QELVField* cid = findAttribute(ids.parentCid);
    if (!cid)
        cid = findAttribute(ids.srcCid);
    const QELVField* id = findAttribute(ids.parentId);
    if (!id)
        id = findAttribute(ids.srcId);
    if (!cid || !id) {
        if (lenient())
            return nullptr;
        needFullObject();
    }
    QELClientApp* app = clientApp();
    const ObjClassRow* cls = app ? app->metaDatabase().objClass(cid->asString().c_str()) : nullptr;
    if (!cls)
        return nullptr;
    int32_t number = 0;
    try {
        number = id->asLong();
    } catch (...) {
        return nullptr;
    }
    QELAbstractObj* p = app->findObj(ObjID(static_cast<uint32_t>(number), cls->cno));
    // A null result is stored too, but the test at the top does not count it as cached, so the
    // next call searches again.
    const_cast<QELLightweightClientObj*>(this)->m_parent = p;
    return p;
}

bool QELLightweightClientObj::canCopyObjTo(const QELAbstractObj*) const { needFullObject(); }
bool QELLightweightClientObj::canMoveObjTo(const QELAbstractObj*) const { needFullObject(); }
QELTreeObj* QELLightweightClientObj::copyObjTo(QELAbstractObj*) { needFullObject(); }
bool QELLightweightClientObj::moveObjTo(QELAbstractObj*) { needFullObject(); }
int QELLightweightClientObj::getChildList(QELTreeObjV*&) { needFullObject(); }
QELTreeObj* QELLightweightClientObj::createChild(const char*, const ObjType&, QELVFieldV&, QELLinkArgV&)
{
    needFullObject();
}
QELTreeObj* QELLightweightClientObj::createChild(const char*, const ObjType&) { needFullObject(); }
void QELLightweightClientObj::insertSourceLink(const QELLinkPtr&) { needFullObject(); }
bool QELLightweightClientObj::removeSourceLink(const QELLink&) { needFullObject(); }
const std::vector<QELLinkPtr>& QELLightweightClientObj::sourceLinks() const { needFullObject(); }
// Throws instead of answering 0, which a caller could not tell from an object without links.
unsigned QELLightweightClientObj::numSourceLinks() const { needFullObject(); }
void QELLightweightClientObj::insertTargetLink(const QELLinkPtr&) { needFullObject(); }
bool QELLightweightClientObj::removeTargetLink(const QELLink&) { needFullObject(); }
const std::vector<QELLinkPtr>& QELLightweightClientObj::targetLinks() const { needFullObject(); }
unsigned QELLightweightClientObj::numTargetLinks() const { needFullObject(); }
