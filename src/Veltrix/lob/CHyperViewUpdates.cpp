// The hyper view's live updates: the model-thread callbacks that copy the
// notification and post it to the view's window, and the handlers that
// apply it to the node tables and the browser on the GUI thread.
//
// A callback finds the view's window through a registry of the views that
// are registered, so a notice never goes to a window that has gone; a
// posted notice whose window went meanwhile is freed by the message layer.
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "CHyperView.h"
#include "CHyperViewData.h"
#include "CHyperViewDataItem.h"
#include "HyperViewPictureCache.h"
#include "QELAbstractApp.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "QELMetaRows.h"
#include "QELVariant.h"
#include "QELXmitRecords.h"
#include "TreeBrowser.h"
#include "WindowMessages.h"

const UINT QELM_HYPER_OBJATTRSCHANGED = RegisterWindowMessage("QELM_HYPER_OBJATTRSCHANGED");
const UINT QELM_HYPER_RENAMEOBJ = RegisterWindowMessage("QELM_HYPER_RENAMEOBJ");
const UINT QELM_HYPER_CREATEOBJ = RegisterWindowMessage("QELM_HYPER_CREATEOBJ");
const UINT QELM_HYPER_DELETEOBJ = RegisterWindowMessage("QELM_HYPER_DELETEOBJ");
const UINT QELM_HYPER_DELETELINK = RegisterWindowMessage("QELM_HYPER_DELETELINK");
const UINT QELM_HYPER_CREATELINK = RegisterWindowMessage("QELM_HYPER_CREATELINK");

// What one callback hands to its handler. Each message fills just the list it needs:
// OBJATTRSCHANGED attrs, RENAMEOBJ renames, CREATEOBJ created, DELETEOBJ deleted, and both link
// messages links. The texts and ids are copies, so nothing here points into the model's record
// once the callback has returned.
struct CHyperView::Notice {
    struct Attr {
        ObjID id;
        QELString name;   // the attribute's name
        QELVariant value;
    };
    struct Link {
        QELString type;
        ObjID src, dst;
    };
    std::vector<Attr> attrs;
    std::vector<std::pair<ObjID, QELString>> renames;
    std::vector<std::pair<ObjID, std::vector<ObjID>>> created;  // object, the objects linking to it
    std::vector<ObjID> deleted;
    std::vector<Link> links;
};

namespace {

// The link types that place an object in the tree the view draws.
bool IsTreeLinkType(const char* type)
{
    // A string_view must not be made from a null pointer, so a link without a type is turned away
    // first.
    if (!type) return false;
    const std::string_view t(type);
    return t == "PHYC" || t == "LOBC" || t == "LOBL";
}

// Guards g_views and g_nextKey, which the model's threads read through ViewOf while the GUI thread
// registers and unregisters views.
std::mutex g_viewsMutex;
std::map<unsigned long, HWND> g_views;
// Starts at 1 because a view's m_callbackKey of 0 means that it is not registered.
unsigned long g_nextKey = 1;

HWND ViewOf(unsigned long key)
{
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    auto it = g_views.find(key);
    return it == g_views.end() ? 0 : it->second;
}

// The number a link text gives after its marker ("GENC/STCR-1/ALRS-3/T/Desc"
// after "ALRS-" is 3); -1 without one.
long NumberAfter(const QELString& text, const char* marker)
{
    const size_t at = text.find(marker);
    if (at == QELString::npos)
        return -1;
    const char* start = text.c_str() + at + std::char_traits<char>::length(marker);
    char* end = nullptr;
    const long n = std::strtol(start, &end, 10);
    // strtol stops at the first character that is no digit, so "3/T/Desc" gives 3. When it reads
    // nothing, end stays at start and the answer is -1 rather than a misleading 0.
    return end == start ? -1 : n;
}

// Reads a whole number from a text or a numeric variant; -1 stands for null, for a text that does
// not begin with a number and for other types. The text "4" gives 4, "x4" gives -1, and a double
// of 2.9 is cut to 2.
long NumberOf(const QELVariant& v)
{
    if (v.isNull())
        return -1;
    if (v.type() == QELV_QELString || v.type() == QELV_QELLinkAttribute) {
        const QELString& t = v.text();
        char* end = nullptr;
        const long n = std::strtol(t.c_str(), &end, 10);
        return end == t.c_str() ? -1 : n;
    }
    // This range test relies on the numeric types lying between QELV_BYTE and QELV_DOUBLE in the
    // enumeration; a type added between them is read through asDouble too.
    if (v.type() >= QELV_BYTE && v.type() <= QELV_DOUBLE)
        return static_cast<long>(v.asDouble());
    return -1;
}

// Passes the notice on to the view's window. When the key is no longer registered, the notice is
// freed on return. ViewOf has released the mutex before the message is posted.
void Post(unsigned long key, UINT message, std::unique_ptr<CHyperView::Notice> notice)
{
    if (HWND view = ViewOf(key))
        PostOwnedMessage(view, message, std::move(notice));
}

}  // namespace

// ------------------------------------------------- model-thread callbacks

void CHyperView::OnObjAttrsChangeNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagOBJATTRCHANGEV*>(data);
    if (!rec || !g_theQELAbstractApp)
        return;
    auto n = std::make_unique<Notice>();
    for (uint32_t i = 0; i < rec->count; ++i) {
        Notice::Attr a;
        a.id = ObjID(rec->items[i].id);
        const char* name = g_theQELAbstractApp->idToString(static_cast<uint32_t>(rec->items[i].attrID));
        // An attribute number without a name becomes an empty name, which matches none of the
        // names OnObjAttrsChanged looks for and is skipped there.
        a.name = name ? name : "";
        if (rec->items[i].value)
            a.value.fromXmitToTarget(rec->items[i].value);
        n->attrs.push_back(std::move(a));
    }
    Post(key, QELM_HYPER_OBJATTRSCHANGED, std::move(n));
}

void CHyperView::OnRenameObjNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagRENAMEOBJNOTIFYV*>(data);
    if (!rec)
        return;
    auto n = std::make_unique<Notice>();
    for (uint32_t i = 0; i < rec->count; ++i)
        if (rec->items[i].newName)
            n->renames.emplace_back(ObjID(rec->items[i].id), rec->items[i].newName);
    Post(key, QELM_HYPER_RENAMEOBJ, std::move(n));
}

void CHyperView::OnCreateObjNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagCREATEOBJNOTIFYV*>(data);
    if (!rec)
        return;
    auto n = std::make_unique<Notice>();
    for (uint32_t i = 0; i < rec->count; ++i) {
        const tagLOB* lob = rec->items[i].lob;
        if (!lob)
            continue;
        // Only an object placed in the tree (the target of a containment, a
        // line-of-business or an entry's link) is shown under its parent.
        const ObjID created(lob->id);
        std::vector<ObjID> sources;
        // Links in either list may place the object, so both are searched, and a null list is
        // passed over. The check on dst drops links that lead away from the new object.
        for (const tagLINKV* v : {lob->parentLinks, lob->links})
            for (uint32_t l = 0; v && l < v->count; ++l) {
                const tagLINK& link = v->links[l];
                if (ObjID(link.dst) == created && IsTreeLinkType(link.linkType)) sources.push_back(ObjID(link.src));
            }
        // An object with no such source is passed on too; OnCreateObj then finds no parent for it
        // and adds nothing.
        n->created.emplace_back(created, std::move(sources));
    }
    Post(key, QELM_HYPER_CREATEOBJ, std::move(n));
}

void CHyperView::OnDeleteObjNotify(unsigned long key, void* data, QELCallbackObj*)
{
    auto* rec = static_cast<tagOBJIDV*>(data);
    if (!rec)
        return;
    auto n = std::make_unique<Notice>();
    for (uint32_t i = 0; i < rec->count; ++i)
        n->deleted.push_back(ObjID(rec->ids[i]));
    Post(key, QELM_HYPER_DELETEOBJ, std::move(n));
}

// Copies a link record for both link callbacks. A link without a type gets an empty one, because a
// string cannot be built from a null pointer.
static std::unique_ptr<CHyperView::Notice> LinksOf(const tagLINKV* rec)
{
    auto n = std::make_unique<CHyperView::Notice>();
    for (uint32_t i = 0; rec && i < rec->count; ++i)
        n->links.push_back({rec->links[i].linkType ? rec->links[i].linkType : "", ObjID(rec->links[i].src),
                            ObjID(rec->links[i].dst)});
    return n;
}

void CHyperView::OnDeleteLinksNotify(unsigned long key, void* data, QELCallbackObj*)
{
    if (data)
        Post(key, QELM_HYPER_DELETELINK, LinksOf(static_cast<tagLINKV*>(data)));
}

void CHyperView::OnCreateLinksNotify(unsigned long key, void* data, QELCallbackObj*)
{
    if (data)
        Post(key, QELM_HYPER_CREATELINK, LinksOf(static_cast<tagLINKV*>(data)));
}

// ------------------------------------------------------------ registration

void CHyperView::RegisterCallbacks()
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // The key doubles as the "registered" mark, so a second call adds no second set of callbacks.
    // Without a model nothing is registered and a later call can try again.
    if (m_callbackKey || !model)
        return;
    {
        // The window is entered before the first addCallback, so that a notice arriving at once
        // finds it. The lock ends with this block because a callback takes the same mutex in
        // ViewOf, and holding it across addCallback could block both sides.
        std::lock_guard<std::mutex> lock(g_viewsMutex);
        m_callbackKey = g_nextKey++;
        g_views[m_callbackKey] = GetSafeHwnd();
    }
    model->addCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &CHyperView::OnObjAttrsChangeNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyRenameObjCallback, &CHyperView::OnRenameObjNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyCreateObjCallback, &CHyperView::OnCreateObjNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyDeleteObjCallback, &CHyperView::OnDeleteObjNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyDeleteLinksCallback, &CHyperView::OnDeleteLinksNotify, m_callbackKey);
    model->addCallback(QELLOBApp::NotifyCreateLinksCallback, &CHyperView::OnCreateLinksNotify, m_callbackKey);
}

void CHyperView::UnregisterCallbacks()
{
    if (!m_callbackKey)
        return;
    {
        // The entry goes first: from here on, a callback still under way finds no window for its
        // key and its notice is dropped, even before the model has let go of the callbacks.
        std::lock_guard<std::mutex> lock(g_viewsMutex);
        g_views.erase(m_callbackKey);
    }
    if (auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp)) {
        // Each removal names the same event, function and key as its addCallback above; a callback
        // added there needs its counterpart here.
        model->removeCallback(QELLOBApp::NotifyObjAttrsChangeCallback, &CHyperView::OnObjAttrsChangeNotify,
                              m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyRenameObjCallback, &CHyperView::OnRenameObjNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyCreateObjCallback, &CHyperView::OnCreateObjNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyDeleteObjCallback, &CHyperView::OnDeleteObjNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyDeleteLinksCallback, &CHyperView::OnDeleteLinksNotify, m_callbackKey);
        model->removeCallback(QELLOBApp::NotifyCreateLinksCallback, &CHyperView::OnCreateLinksNotify, m_callbackKey);
    }
    // Back to 0, so the view can register again. It then gets a fresh key, and a late callback
    // with the old key does not reach it.
    m_callbackKey = 0;
}

void CHyperView::InstallUpdateHandlers()
{
    // Makes the message handler for one apply method, with the ownership, the checks and the
    // exception handling that all six share. structural marks the changes that add or remove
    // items.
    auto handler = [this](LRESULT (CHyperView::*apply)(Notice&), bool structural, const char* what) {
        return [this, apply, structural, what](WPARAM w, LPARAM) -> LRESULT {
            // Takes ownership before any check, so the notice is freed on each way out, the early
            // return and the exception included.
            std::unique_ptr<Notice> n(reinterpret_cast<Notice*>(w));
            // The apply methods use VisibleTable() without testing it, which is why a notice is
            // dropped here when there is none. Notices are also dropped while m_building is set,
            // and structural ones while m_structureUpdates is off.
            if (!n || !VisibleTable() || m_building || (structural && !m_structureUpdates))
                return 0;
            try {
                return (this->*apply)(*n);
            } catch (...) {
                QELLog::Write(4, "HyperView", __LINE__, QELString("Caught exception in ") + what + " callback in HyperView");
                // An exception may leave the tables and the browser half changed, so the control
                // is filled again instead of carrying on with the rest of the notice.
                FillControl();
                return 1;
            }
        };
    };
    AddMessageHandler(QELM_HYPER_OBJATTRSCHANGED, handler(&CHyperView::OnObjAttrsChanged, false, "OnObjAttrsChanged"));
    AddMessageHandler(QELM_HYPER_RENAMEOBJ, handler(&CHyperView::OnRenameObj, false, "OnRename"));
    AddMessageHandler(QELM_HYPER_CREATEOBJ, handler(&CHyperView::OnCreateObj, true, "OnCreate"));
    AddMessageHandler(QELM_HYPER_DELETEOBJ, handler(&CHyperView::OnDeleteObj, true, "OnDelete"));
    // The link handlers share their log names with the object handlers, so a log line with
    // "OnCreate" or "OnDelete" can come from either.
    AddMessageHandler(QELM_HYPER_CREATELINK, handler(&CHyperView::OnCreateLink, true, "OnCreate"));
    AddMessageHandler(QELM_HYPER_DELETELINK, handler(&CHyperView::OnDeleteLink, true, "OnDelete"));
}

// ---------------------------------------------------------------- handlers

std::vector<CHyperViewDataItem*> CHyperView::ItemsShowing(const ObjID& id) const
{
    std::vector<CHyperViewDataItem*> out;
    if (!m_pNodeTable)
        return out;
    out = m_pNodeTable->FindAllByObjID(id);
    // The entries of a line of business that stand for the object.
    for (CHyperViewData* t = m_pNodeTable.get(); t; t = t->childTable())
        for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            if (i->StandsFor() == id)
                out.push_back(i);
    return out;
}

// Takes a list of items already out of their table, removes their nodes from the browser and frees
// them. Callers must read what they need from the list beforehand.
void CHyperView::RemoveShown(std::unique_ptr<CHyperViewDataItem> removed)
{
    for (CHyperViewDataItem* c = removed.get(); c; c = c->next()) {
        // Items that were never drawn have node id 0, and the control may no longer hold a node by
        // the time its item is reached; both are passed over.
        if (!c->nodeId() || !m_pControl->Contains(c->nodeId()))
            continue;
        // The root node itself is not removed. Everything below it goes instead, the visible table
        // forgets its node ids and is drawn again; no single node of the list is left to remove,
        // hence the break.
        if (c->nodeId() == m_pControl->Root()) {
            m_pControl->RemoveAllButRoot();
            if (CHyperViewData* v = VisibleTable())
                v->ClearNodeIds();
            InsertNodes(VisibleTable());
            break;
        }
        m_pControl->RemoveNode(c->nodeId());
    }
    // Iteratively, so that a long list does not recurse.
    while (removed)
        removed = std::move(removed->nextOwner());
    m_pControl->Refresh();
}

void CHyperView::RefreshItem(const CHyperViewDataItem* full)
{
    CHyperViewData* v = VisibleTable();
    // full may come from the full table, whose items need not carry the node id; the counterpart
    // in the visible table is the one to recolour.
    CHyperViewDataItem* shown = v ? v->FindItem(full) : nullptr;
    if (shown && shown->nodeId())
        shown->ApplyColours(*m_pControl, m_pPictures.get(), shown->key() == m_currentKey);
    m_pControl->Refresh();
}

// Brings the visible table in line with the filter after a value of the item changed: it is added
// when it now passes, removed when it no longer does, and otherwise just redrawn.
void CHyperView::ShowOrHide(CHyperViewDataItem* full)
{
    CHyperViewData* v = VisibleTable();
    CHyperViewDataItem* shown = v->FindItem(full);
    if (!shown) {
        if (m_pNodeTable->PassesFilter(full) && m_pNodeTable->AddToFilterTable(full))
            InsertNodes(v);
        RefreshItem(full);
        return;
    }
    // An item that fails the filter stays as long as it has a child in the visible table, since
    // that child hangs below it.
    if (!m_pNodeTable->PassesFilter(shown) && !v->HasChildInTable(shown)) {
        // The current object and key are put aside before nodes are removed, so that they can be
        // compared and restored whatever the removal does to the members.
        const ObjID keep = m_currentObjID;
        const QELString keepKey = m_currentKey;
        std::unique_ptr<CHyperViewDataItem> removed = m_pNodeTable->RemoveFromFilterTable(full);
        // Must be settled before RemoveShown, which frees the list. The whole list is walked
        // because more than the item itself may have been taken out.
        bool currentGone = false;
        for (CHyperViewDataItem* c = removed.get(); c; c = c->next())
            currentGone |= c->key() == keepKey;
        RemoveShown(std::move(removed));
        // The current node stays current unless it went itself.
        if (currentGone) {
            m_currentKey.clear();
            m_currentObjID = ObjID();
        } else {
            m_currentObjID = keep;
        }
        return;
    }
    RefreshItem(full);
}

LRESULT CHyperView::OnObjAttrsChanged(Notice& n)
{
    for (const Notice::Attr& a : n.attrs) {
        // A null or empty DeletedCID means that the entry's object is there again; a text names
        // the class of the deleted one. Values of other types are ignored.
        if (a.name == "DeletedCID") {
            if (a.value.isNull() || a.value.type() == QELV_QELString)
                OnDeletedCIDChanged(a.id, a.value.isNull() ? QELString() : a.value.text());
            continue;
        }
        const bool alert = a.name == "AlertState" || a.name == "AlertStateID";
        const bool owned = a.name == "HasOwnershipNote";
        const bool priority = a.name == "Priority" || a.name == "PriorityID";
        if (!alert && !owned && !priority)
            continue;
        // -1 stands for a value that could not be read, and the check below drops it, so the items
        // keep what they had.
        long value = -1;
        // AlertState and Priority carry the number inside a link text, while the ID forms and
        // HasOwnershipNote hold it directly: a Priority text with "OPRI-2/" and a PriorityID of 2
        // both end up as 2.
        if (a.name == "AlertState")
            value = a.value.type() == QELV_QELString || a.value.type() == QELV_QELLinkAttribute
                        ? NumberAfter(a.value.text(), "ALRS-")
                        : -1;
        else if (a.name == "Priority")
            value = a.value.type() == QELV_QELString || a.value.type() == QELV_QELLinkAttribute
                        ? NumberAfter(a.value.text(), "OPRI-")
                        : -1;
        else
            value = NumberOf(a.value);
        if (value < 0)
            continue;
        for (CHyperViewDataItem* full : ItemsShowing(a.id)) {
            CHyperViewDataItem* shown = VisibleTable()->FindItem(full);
            int changed = 0;
            // Both copies are set so that they do not drift apart. The results are or-ed: if both
            // pointers name the same item, the second call reports no change and must not wipe out
            // the first.
            for (CHyperViewDataItem* item : {full, shown}) {
                if (!item)
                    continue;
                if (alert)
                    changed |= item->SetAlertState(static_cast<int32_t>(value));
                else if (owned)
                    changed |= item->SetHasOwnershipNote(value != 0);
                else
                    changed |= item->SetPriority(static_cast<int32_t>(value));
            }
            // A changed value can alter whether the item passes the filter, so a plain redraw
            // would not be enough.
            if (changed)
                ShowOrHide(full);
        }
    }
    return 0;
}

void CHyperView::OnDeletedCIDChanged(const ObjID& entry, const QELString& deletedClass)
{
    const bool deleted = !deletedClass.empty();
    for (CHyperViewDataItem* full : m_pNodeTable->FindAllByObjID(entry)) {
        // The other items of the object are left alone; only line-of-business entries have a
        // deleted look.
        if (full->classCode() != "LOB")
            continue;
        QELString typeClass = deletedClass;
        if (!deleted) {
            // There again: the class of the object the entry stands for, as
            // the model knows it, else as the entry was listed.
            QELLOBObj* obj = GetNodeObj(full);
            QELLOBAppLock lock;
            QELLOBObj* physical = obj ? obj->GetPhysicalObj() : nullptr;
            // If the model gives no physical object, or just the entry itself, the class noted
            // when the entry was listed is used.
            typeClass = physical && physical != obj ? physical->objTypeID().asString() : full->linkedClass();
        }
        if (!full->SetEntryDeleted(deleted, typeClass))
            continue;
        if (CHyperViewDataItem* shown = VisibleTable()->FindItem(full)) {
            // The visible copy takes over the finished picture and type text, so the "Deleted "
            // text is worked out once, on the full item.
            shown->SetIcon(full->iconNumber(), full->iconFromBlob());
            shown->SetTypeText(full->typeText().c_str());
        }
        RefreshItem(full);
    }
}

LRESULT CHyperView::OnRenameObj(Notice& n)
{
    for (const auto& [id, name] : n.renames)
        for (CHyperViewDataItem* full : ItemsShowing(id)) {
            // Entries that stand for the renamed object get the new name too, as ItemsShowing
            // includes them. RefreshItem then writes the texts to the node.
            full->SetName(name.c_str());
            if (CHyperViewDataItem* shown = VisibleTable()->FindItem(full))
                shown->SetName(name.c_str());
            RefreshItem(full);
        }
    return 0;
}

void CHyperView::RemoveItem(CHyperViewDataItem* full)
{
    // Read before the removal, as full may be gone after it; it is not touched again below.
    const bool wasCurrent = full->key() == m_currentKey;
    std::unique_ptr<CHyperViewDataItem> removed = m_pNodeTable->RemoveDeletedFromFilterTable(full);
    bool currentGone = wasCurrent;
    // rfind from position 0 finds the removed key only at the start of the current one: with "ab"
    // removed, a current "abc" is dropped as well. So the selection also goes when it lay below a
    // removed item.
    for (CHyperViewDataItem* c = removed.get(); c; c = c->next())
        currentGone |= !m_currentKey.empty() && m_currentKey.rfind(c->key(), 0) == 0;
    RemoveShown(std::move(removed));
    if (currentGone) {
        m_currentKey.clear();
        m_currentObjID = ObjID();
    }
}

LRESULT CHyperView::OnDeleteObj(Notice& n)
{
    for (const ObjID& id : n.deleted) {
        // Every place the object is shown goes; a place inside a subtree
        // that went already is skipped.
        std::vector<QELString> keys;
        // Keys are gathered instead of pointers because RemoveItem frees items, which would leave
        // later pointers dangling. Each key is looked up afresh.
        for (CHyperViewDataItem* i : m_pNodeTable->FindAllByObjID(id))
            keys.push_back(i->key());
        for (const QELString& k : keys)
            if (CHyperViewDataItem* full = m_pNodeTable->FindByKey(k))
                RemoveItem(full);
    }
    return 0;
}

// Adds the object below the parent in the full table, then brings its items that pass the filter
// into the visible table and draws them. A null object, or one that AddObject does not take,
// changes nothing.
void CHyperView::AddUnder(QELLOBObj* obj, QELLOBObj* parent)
{
    if (!obj || !m_pNodeTable->AddObject(obj, parent))
        return;
    for (CHyperViewDataItem* added : m_pNodeTable->FindAllByObjID(obj->objID())) {
        if (m_pPictures)
            m_pPictures->GetPicture(added, false);
        if (m_pNodeTable->PassesFilter(added))
            m_pNodeTable->AddToFilterTable(added);
    }
    // Both tables gained items, so the parent marks of both are renewed before the new nodes are
    // drawn.
    m_pNodeTable->MarkParents();
    VisibleTable()->MarkParents();
    InsertNodes(VisibleTable());
    m_pControl->Refresh();
}

LRESULT CHyperView::OnCreateObj(Notice& n)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model)
        return 0;
    for (const auto& [id, sources] : n.created) {
        QELLOBObj* parent = nullptr;
        QELLOBObj* obj = nullptr;
        {
            QELLOBAppLock lock;
            // The first source found in the table becomes the parent and later ones are not tried.
            // Without a parent, obj stays null and AddUnder returns at once.
            for (const ObjID& s : sources)
                if (m_pNodeTable->FindByObjID(s)) {
                    parent = dynamic_cast<QELLOBObj*>(model->findObjInMemory(s));
                    break;
                }
            obj = parent ? dynamic_cast<QELLOBObj*>(model->findObjInMemory(id)) : nullptr;
        }
        AddUnder(obj, parent);
    }
    return 0;
}

LRESULT CHyperView::OnCreateLink(Notice& n)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model)
        return 0;
    for (const Notice::Link& l : n.links) {
        const LinkTypeRow* type = model->linkType(l.type.c_str());
        // A link type counts here if either of its two lowest flag bits is set: flags of 6 pass (6
        // & 3 is 2), flags of 4 do not. The source must already be in the table, or there is no
        // place to add the target under.
        if (!type || !(type->flags & 0x3) || !m_pNodeTable->FindByObjID(l.src))
            continue;
        QELLOBObj *src = nullptr, *dst = nullptr;
        {
            QELLOBAppLock lock;
            src = dynamic_cast<QELLOBObj*>(model->findObjInMemory(l.src));
            dst = dynamic_cast<QELLOBObj*>(model->findObjInMemory(l.dst));
        }
        if (src && dst)
            AddUnder(dst, src);
    }
    return 0;
}

LRESULT CHyperView::OnDeleteLink(Notice& n)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model)
        return 0;
    for (const Notice::Link& l : n.links) {
        const LinkTypeRow* type = model->linkType(l.type.c_str());
        if (!type || !(type->flags & 0x3))
            continue;
        std::vector<QELString> keys;
        // Only the places directly below the link's source go; the same object under another
        // parent stays. As in OnDeleteObj, keys are gathered first because the removal frees
        // items.
        for (CHyperViewDataItem* dst : m_pNodeTable->FindAllByObjID(l.dst))
            if (CHyperViewDataItem* p = m_pNodeTable->FindParent(dst); p && p->GetObjID() == l.src)
                keys.push_back(dst->key());
        for (const QELString& k : keys)
            if (CHyperViewDataItem* full = m_pNodeTable->FindByKey(k))
                RemoveItem(full);
    }
    return 0;
}
