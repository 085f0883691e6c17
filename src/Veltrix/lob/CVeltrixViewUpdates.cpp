// The LOB tree view's live updates: the watches on shown and physical
// objects, the model-thread callbacks that copy and post, and the handlers
// that change the tree, the overlays and the alert counters.
#include <QTreeView>
#include <algorithm>

#include "AlertNotificationData.h"
#include "CTreeCtrl.h"
#include "CWinApp.h"
#include "CountedRef.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "InitStepCopy.h"
#include "LOBTreeContexts.h"
#include "LobLog.h"
#include "LobNotices.h"
#include "ObjType.h"
#include "QELAbstractApp.h"
#include "QELClientTreeObj.h"
#include "QELGUIImage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLink.h"
#include "QELMetaRows.h"
#include "QELVField.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "WindowMessages.h"

namespace {

enum : UINT { IDS_CANNOT_FIND_OBJECT = 61448 };
const StringTable::Entries s_strings{
    {IDS_CANNOT_FIND_OBJECT, "Operation Failed: Cannot Find the object, objID<%s>."},
};

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Overlay numbers of the normal image list by the overlay picture.
int OverlayOfBitmap(unsigned int bitmap)
{
    switch (bitmap) {
    case 643: return 6;
    case 644: return 5;
    case 229: return 4;
    case 113: return 3;
    case 114: return 2;
    default: return 0;
    }
}

// Posts a model-thread copy to the view of a key; false (and logged) when
// the key or the view is gone.
template <class Notice>
void PostNotice(unsigned long key, UINT message, std::unique_ptr<Notice> notice, const char* name)
{
    OPAQUE_HGUINOTIFYDATA context;
    if (!LOBTreeContexts::Find(key, context)) {
        LobLog(2, __LINE__, [&] { return QELString("CVeltrixView::") + name + ": ERROR bad context. return."; });
        return;
    }
    if (!IsWindow(context.viewWnd) || !IsWindow(context.treeWnd)) {
        LobLog(2, __LINE__, [&] { return QELString("CVeltrixView::") + name + ": ERROR bad window. return."; });
        return;
    }
    notice->key = key;
    notice->watched = context.object;
    PostOwnedMessage(context.viewWnd, message, std::move(notice));
}

// The view loading child lists on this thread, if any, and where it keeps
// the link notices of the lists (CVeltrixView::OwnLoad).
thread_local HWND t_loadingView = 0;
thread_local std::vector<LobLinkNotice>* t_loadedLinks = nullptr;

}  // namespace

int CVeltrixView::AlertStateOfText(const QELString& text)
{
    // "GENC/STCR-1/ALRS-3/T/Desc": the number of the alert-state object.
    const size_t at = text.find("ALRS-");
    if (at == QELString::npos) return 1;
    const int state = std::atoi(text.c_str() + at + 5);
    return state == 2 || state == 3 ? state : 1;
}

// ------------------------------------------------------------ watches

void CVeltrixView::ReleaseObj::operator()(QELLOBObj* obj) const { obj->Release(); }

std::array<uint32_t, 6> CVeltrixView::WatchedIds(const AttributeIds& ids)
{
    return {ids.alertState, ids.hasOwnershipNote, ids.largeIcon, ids.smallIcon, ids.largeDeletedIcon,
            ids.smallDeletedIcon};
}

bool CVeltrixView::Watched(const AttributeIds& ids, uint32_t id)
{
    const auto watched = WatchedIds(ids);
    return id != QELMetaDatabase::kNoID && std::find(watched.begin(), watched.end(), id) != watched.end();
}

void CVeltrixView::RegisterFields(QELLOBObj* obj, unsigned long key, bool own, bool add)
{
    QELTreeObj* instance = own ? obj->instance() : obj->GetPhysicalObj()->instance();
    if (!instance) return;
    auto apply = [&](QELVField& field) {
        if (add) field.addCallback(QELVariant::updateCallback, &CVeltrixView::FieldUpdatedCallback, key);
        else field.removeCallback(QELVariant::updateCallback, &CVeltrixView::FieldUpdatedCallback, key);
    };
    // Of an entry all its own attributes (what it stands for, whether that
    // was deleted).
    if (own) {
        QELAttributeIterator fields(*instance);
        while (auto* field = static_cast<QELVField*>(fields())) apply(*field);
        return;
    }
    // Of a physical object only the attributes the tree shows, and of those
    // only the fields made already: a value still packed becomes its field
    // when first asked for (a notice's change of it asks), and the
    // postAttribLookup callback of the physical watch gives it the callback
    // then. Only a field made already can carry the callback to remove.
    QELLOBAppLock lock;
    for (uint32_t id : WatchedIds(m_ids)) {
        if (id == QELMetaDatabase::kNoID) continue;
        if (QELVField* field = instance->madeAttributes().find(id)) apply(*field);
    }
}

void CVeltrixView::CountAlerts(PhysicalWatch& watch, int state, bool ownership)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!app) return;
    if (watch.alertState != state) {
        if (watch.alertState == 3) app->AddRedAlertCount(-1);
        if (watch.alertState == 2) app->AddYellowAlertCount(-1);
        if (state == 3) app->AddRedAlertCount(1);
        if (state == 2) app->AddYellowAlertCount(1);
    }
    if (watch.ownership != ownership) app->AddOwnershipNoteCount(ownership ? 1 : -1);
    watch.alertState = state;
    watch.ownership = ownership;
}

std::shared_ptr<const CVeltrixView::AttributeIds> CVeltrixView::SharedIds()
{
    if (!m_sharedIds) m_sharedIds = std::make_shared<const AttributeIds>(m_ids);
    return m_sharedIds;
}

void CVeltrixView::Watch(QELLOBObj* obj)
{
    const ObjID id = obj->objID();
    if (m_objectWatches.count(id)) return;
    LobLog(0, __LINE__, [&] { return "CVeltrixView::SetObjNotifyData: begin." + id.asString() + ", " + obj->name(); });
    QELLOBAppLock lock;
    QELLOBObj* physical = obj->GetPhysicalObj();
    const ObjID physicalID = physical->objID();
    const HWND self = GetSafeHwnd();
    ObjectWatch watch;
    obj->AddRef();
    watch.obj.reset(obj);
    watch.physical = physicalID;
    watch.label = TreeItemLabels::Make(*obj, GetShowTypeNames());
    if (physical != obj) {
        watch.key = LOBTreeContexts::Add({self, self, id, SharedIds()});
        obj->addCallbacks({{QELAbstractObj::maintenanceNotify, &CVeltrixView::MaintenanceCallback, watch.key},
                           {QELAbstractObj::linkNotify, &CVeltrixView::LinkCallback, watch.key}});
        // An entry's own attributes (what it stands for, whether that was deleted).
        RegisterFields(obj, watch.key, true, true);
    }

    PhysicalWatch& p = m_physicalWatches[physicalID];
    p.shown.push_back(id);
    if (!p.key) {
        physical->AddRef();
        p.obj.reset(physical);
        p.key = LOBTreeContexts::Add({self, self, physicalID, SharedIds()});
        physical->addCallbacks({{QELAbstractObj::maintenanceNotify, &CVeltrixView::MaintenanceCallback, p.key},
                                {QELAbstractObj::linkNotify, &CVeltrixView::LinkCallback, p.key},
                                {QELClientTreeObj::postAttribLookup, &CVeltrixView::PostAttribLookupCallback, p.key}});
        RegisterFields(physical, p.key, false, true);
        int state = 1;
        QELVariant held;
        if (m_ids.alertState != QELMetaDatabase::kNoID)
            if (const QELVariant* v = physical->attributeValue(m_ids.alertState, held)) state = AlertStateOfText(v->asString());
        CountAlerts(p, state, HasOwnershipNote(physical) != 0);
    }
    // A physical object shown itself is watched once: its own watch has the
    // key (and the callbacks) of its physical watch.
    if (physical == obj) watch.key = p.key;
    m_objectWatches.emplace(id, std::move(watch));
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::SetObjNotifyData: return."); });
}

void CVeltrixView::Unwatch(const ObjID& id)
{
    auto found = m_objectWatches.find(id);
    if (found == m_objectWatches.end()) return;
    QELLOBAppLock lock;
    ObjectWatch watch = std::move(found->second);
    m_objectWatches.erase(found);
    m_labels.Forget(id);
    if (watch.physical != id) {
        LOBTreeContexts::Remove(watch.key);
        QELLOBObj* obj = watch.obj.get();
        obj->removeCallback(QELAbstractObj::maintenanceNotify, &CVeltrixView::MaintenanceCallback, watch.key);
        obj->removeCallback(QELAbstractObj::linkNotify, &CVeltrixView::LinkCallback, watch.key);
        RegisterFields(obj, watch.key, true, false);
    }

    auto pf = m_physicalWatches.find(watch.physical);
    if (pf == m_physicalWatches.end()) return;
    PhysicalWatch& p = pf->second;
    p.shown.removeAll(id);
    if (!p.shown.empty()) return;
    LOBTreeContexts::Remove(p.key);
    QELLOBObj* physical = p.obj.get();
    physical->removeCallback(QELAbstractObj::maintenanceNotify, &CVeltrixView::MaintenanceCallback, p.key);
    physical->removeCallback(QELAbstractObj::linkNotify, &CVeltrixView::LinkCallback, p.key);
    physical->removeCallback(QELClientTreeObj::postAttribLookup, &CVeltrixView::PostAttribLookupCallback, p.key);
    RegisterFields(physical, p.key, false, false);
    CountAlerts(p, 1, false);
    m_physicalWatches.erase(pf);
}

void CVeltrixView::Rewatch(const ObjID& id)
{
    auto w = m_objectWatches.find(id);
    if (w == m_objectWatches.end()) return;
    const RPQELLOBObj obj = Counted(w->second.obj.get());
    {
        QELLOBAppLock lock;
        if (obj->GetPhysicalObj()->objID() == w->second.physical) return;
    }
    Unwatch(id);
    Watch(obj.get());
    SetOverlayMask(obj.get());
}

void CVeltrixView::UnwatchAll()
{
    std::vector<ObjID> ids;
    ids.reserve(m_objectWatches.size());
    for (const auto& [id, watch] : m_objectWatches) ids.push_back(id);
    for (const ObjID& id : ids) Unwatch(id);
}

// ------------------------------------------------------------ overlays

BYTE CVeltrixView::HasOwnershipNote(QELLOBObj* obj)
{
    QELLOBApp* model = Model();
    if (!obj || !model || m_ids.hasOwnershipNote == QELMetaDatabase::kNoID) return 0;
    QELLOBAppLock lock;
    const ObjType* type = obj->GetPhysicalObj()->objType();
    if (!type || !model->objAttr(type->asString().c_str(), "HasOwnershipNote")) return 0;
    QELVariant held;
    const QELVariant* v = obj->attributeValue(m_ids.hasOwnershipNote, held);
    return v ? v->asByte() : 0;
}

int CVeltrixView::ComputeOverlay(QELLOBObj* obj)
{
    if (!obj) return 0;
    int state = 1;
    bool owned = false;
    auto watched = m_objectWatches.find(obj->objID());
    auto physical = watched == m_objectWatches.end() ? m_physicalWatches.end()
                                                      : m_physicalWatches.find(watched->second.physical);
    if (physical != m_physicalWatches.end()) {
        state = physical->second.alertState;
        owned = physical->second.ownership;
    } else {
        try {
            QELLOBAppLock lock;
            if (m_ids.alertState != QELMetaDatabase::kNoID)
                if (const QELVField* f = obj->findAttribute(m_ids.alertState)) state = AlertStateOfText(f->asString());
            owned = HasOwnershipNote(obj) != 0;
        } catch (...) {
            // What was read so far counts.
        }
    }
    return OverlayOfBitmap(GetOverlayIndex(static_cast<unsigned long>(state), owned));
}

BOOL CVeltrixView::SetOverlayMask(QELLOBObj* obj)
{
    if (!obj) return FALSE;
    LobLog(0, __LINE__, [&] { return "CVeltrixView::SetOverlayMask: begin. " + obj->objID().asString(); });
    const UINT overlay = INDEXTOOVERLAYMASK(static_cast<UINT>(ComputeOverlay(obj)));
    m_treeItemDict.forEachItem(obj->objID(),
                               [&](HTREEITEM item) { GetTreeCtrl().SetItemState(item, overlay, TVIS_OVERLAYMASK); });
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::SetOverlayMask: return TRUE"); });
    return TRUE;
}

// ------------------------------------------------------------ model-thread side

void CVeltrixView::FieldUpdatedCallback(unsigned long key, void* data, QELCallbackObj* source)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::FieldUpdatedCallback: begin."); });
    auto* field = dynamic_cast<QELVField*>(source);
    if (!field) field = static_cast<QELVField*>(data);
    if (!field) return;
    auto notice = std::make_unique<LobFieldNotice>();
    notice->attrID = field->id();
    // The value as it is: reading it through value() could ask the server.
    notice->value = static_cast<const QELVariant&>(*field);
    if (auto* owner = dynamic_cast<QELAbstractObj*>(field->getContainer())) notice->owner = owner->objID();
    PostNotice(key, QELM_FIELDUPDATEDCALLBACK, std::move(notice), "FieldUpdatedCallback");
}

void CVeltrixView::MaintenanceCallback(unsigned long key, void* data, QELCallbackObj*)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::MaintenanceCallback: begin."); });
    const auto* record = static_cast<const MaintenanceNotifyData*>(data);
    if (!record) return;
    auto notice = std::make_unique<LobMaintenanceNotice>();
    notice->record = *record;
    PostNotice(key, QELM_MAINTENANCECALLBACK, std::move(notice), "MaintenanceCallback");
}

void CVeltrixView::LinkCallback(unsigned long key, void* data, QELCallbackObj*)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::LinkCallback: begin."); });
    const auto* record = static_cast<const QELLinkNotifyData*>(data);
    if (!record || !record->link) return;
    auto notice = std::make_unique<LobLinkNotice>();
    notice->op = record->op;
    notice->linkType = record->link->linkType();
    notice->src = record->link->src();
    notice->dst = record->link->dst();
    notice->flags = record->link->flags();
    // A link a list the view is loading brought: kept for the view, which
    // applies it once the list's items are in.
    if (t_loadedLinks && record->op == LINK_CREATE) {
        OPAQUE_HGUINOTIFYDATA context;
        if (LOBTreeContexts::Find(key, context) && context.viewWnd == t_loadingView) {
            notice->key = key;
            notice->watched = context.object;
            t_loadedLinks->push_back(std::move(*notice));
            return;
        }
    }
    PostNotice(key, QELM_LINKCALLBACK, std::move(notice), "LinkCallback");
}

void CVeltrixView::PostAttribLookupCallback(unsigned long key, void* data, QELCallbackObj*)
{
    auto* field = static_cast<QELVField*>(data);
    OPAQUE_HGUINOTIFYDATA context;
    if (field && LOBTreeContexts::Find(key, context) && context.ids && Watched(*context.ids, field->id()))
        field->addCallback(QELVariant::updateCallback, &CVeltrixView::FieldUpdatedCallback, key);
}

// ------------------------------------------------------------ GUI-thread side

LRESULT CVeltrixView::OnFieldUpdatedCallback(std::unique_ptr<LobFieldNotice> notice)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnFieldUpdatedCallback: begin."); });
    if (!notice || m_closing) return 0;
    ++m_noticesApplied;
    try {
        const uint32_t id = notice->attrID;
        LobLog(0, __LINE__, [&] { return "CVeltrixView::OnFieldUpdatedCallback: QELID=" + std::to_string(id); });
        if (auto watch = OwnWatch(*notice); watch != m_objectWatches.end() && watch->second.physical != notice->watched) {
            // An entry's own attribute: what it stands for may have changed.
            RelabelObject(notice->watched);
            CvtObjToImageIndex(watch->second.obj.get(), 1);
            return 1;
        }
        auto pf = PhysicalWatchOf(*notice);
        if (pf == m_physicalWatches.end()) return 0;  // no longer watched
        PhysicalWatch& p = pf->second;
        const std::vector<ObjID> shown(p.shown.begin(), p.shown.end());
        auto overlays = [&] {
            for (const ObjID& s : shown)
                if (auto w = m_objectWatches.find(s); w != m_objectWatches.end()) SetOverlayMask(w->second.obj.get());
        };
        if (id == m_ids.alertState) {
            const int state = AlertStateOfText(notice->value.asString());
            const int before = p.alertState;
            CountAlerts(p, state, p.ownership);
            if (state != before && state > 1) AlertStateChanged(p.obj.get(), state);
            overlays();
        } else if (id == m_ids.hasOwnershipNote) {
            CountAlerts(p, p.alertState, notice->value.asLong() != 0);
            overlays();
        } else if (id == m_ids.largeIcon || id == m_ids.largeDeletedIcon || id == m_ids.smallIcon ||
                   id == m_ids.smallDeletedIcon) {
            for (const ObjID& s : shown)
                if (auto w = m_objectWatches.find(s); w != m_objectWatches.end())
                    CvtObjToImageIndex(w->second.obj.get(), 1);
        }
    } catch (...) {
        LobLog(2, __LINE__, [] { return QELString("CVeltrixView::OnFieldUpdatedCallback: return=0"); });
        return 0;
    }
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnFieldUpdatedCallback: return."); });
    return 1;
}

void CVeltrixView::AlertStateChanged(QELLOBObj* obj, int state)
{
    const bool red = state == 3;
    if (!((red && m_alerts.redAlerts) || (state == 2 && m_alerts.yellowAlerts))) return;
    auto pf = m_physicalWatches.find(obj->objID());
    if (pf == m_physicalWatches.end()) return;
    bool post = false;
    if (m_alerts.objectGroup == 0) {
        for (const ObjID& s : pf->second.shown) post = post || m_treeItemDict.contains(s);
    } else if (m_alerts.objectGroup == 1) {
        QRect rect;
        for (const ObjID& s : pf->second.shown)
            for (HTREEITEM item : m_treeItemDict.items(s)) post = post || GetTreeCtrl().GetItemRect(item, rect, FALSE);
    }
    if (!post) return;
    CWnd* mainWnd = AfxGetMainWnd();
    const HWND main = mainWnd ? mainWnd->GetSafeHwnd() : 0;
    if (!main) return;
    auto alert = std::make_unique<AlertNotificationData>();
    {
        QELLOBAppLock lock;
        alert->warningText = "Warning: object '" + obj->fullName() + " (" + obj->objID().asString() + ")' has just turned " +
                             (red ? "Red" : "Yellow") + ".";
    }
    alert->alertLevel = state;
    alert->flags = AlertNotificationData::LevelValid;
    alert->objID = obj->objID();
    alert->activateApp = m_alerts.activateApp != 0;
    alert->sound = m_alerts.sound != 0;
    alert->background = m_alerts.background != 0;
    alert->exePathname = m_alerts.exePathname;
    alert->exeArguments = m_alerts.exeArguments;
    AlertNotificationData* raw = alert.release();
    ::PostMessage(main, QELM_ONNOTIFYUSER_ALERTSTATECHANGE, 0, reinterpret_cast<LPARAM>(raw), [raw] { delete raw; });
}

std::vector<HTREEITEM> CVeltrixView::ItemsListingChildrenOf(const ObjID& parent)
{
    std::vector<HTREEITEM> items;
    auto pf = m_physicalWatches.find(parent);
    if (pf == m_physicalWatches.end()) return items;
    QELLOBApp* model = Model();
    const ObjType* lob = model ? model->objTypeLOB() : nullptr;
    for (const ObjID& s : pf->second.shown) {
        // An entry lists its physical object's children unless it stands
        // for another entry.
        const ObjType* type = pf->second.obj->instance() ? pf->second.obj->instance()->objType() : nullptr;
        if (s != parent && lob && type == lob) continue;
        m_treeItemDict.forEachItem(s, [&](HTREEITEM item) { items.push_back(item); });
    }
    return items;
}

void CVeltrixView::InsertCreated(const ObjID& parent, const ObjID& child, bool reportMissing)
{
    QELLOBApp* model = Model();
    if (!model) return;
    QELLOBAppLock lock;
    auto* obj = dynamic_cast<QELLOBObj*>(model->findObjInMemory(child));
    if (!obj) {
        // A link to an object not loaded yet (the model learns the links of
        // child lists ahead of their objects): the parent's button may show.
        if (reportMissing) Notice(FormatStringV(IDS_CANNOT_FIND_OBJECT, child.asString().c_str()));
        for (HTREEITEM item : ItemsListingChildrenOf(parent)) GetTreeCtrl().InvalidateItem(item);
        return;
    }
    const ObjType* type = obj->objType();
    if (!type || !model->isBusinessObj(*type)) {
        LobLog(2, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: end. OBJA_CREATE ERROR not business object."); });
        return;
    }
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item : ItemsListingChildrenOf(parent)) {
        if (!tree.IsItem(item)) continue;
        if (!tree.GetChildItem(item) && !(tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) {
            // Never expanded: its children come when it is; its button shows now.
            tree.InvalidateItem(item);
            continue;
        }
        // Shown already (the link came with the child list the item shows): nothing changes.
        if (ChildItemOf(item, child)) continue;
        if (InsertItem(obj, item)) tree.SetItemText(item, LPSTR_TEXTCALLBACK);
        else Notice(FormatStringV(IDS_CANNOT_CREATE_OBJECT, child.asString().c_str()));
    }
}

void CVeltrixView::RelabelObject(const ObjID& id)
{
    auto w = m_objectWatches.find(id);
    if (w == m_objectWatches.end()) return;
    UpdateDisplayName(w->second.obj.get());
    m_treeItemDict.forEachItem(id, [this](HTREEITEM item) { GetTreeCtrl().SetItemText(item, LPSTR_TEXTCALLBACK); });
    CVeltrixDoc* doc = GetDocument();
    if (doc && doc->GetRootObjID() == id) doc->SetTitle(CVeltrixDoc::TitleOf(w->second.obj.get()));
}

void CVeltrixView::RelabelPhysical(const ObjID& physical)
{
    QELLOBAppLock lock;
    auto pf = m_physicalWatches.find(physical);
    if (pf == m_physicalWatches.end()) return;
    // Every shown object that stands for it, and the entries the model
    // knows in memory (their labels carry its name as their system name).
    std::vector<ObjID> ids;
    BuildLOBLLinkedObjIDV(pf->second.obj.get(), ids, true);
    for (const ObjID& s : pf->second.shown)
        if (std::find(ids.begin(), ids.end(), s) == ids.end()) ids.push_back(s);
    for (const ObjID& id : ids) RelabelObject(id);
}

LRESULT CVeltrixView::OnMaintenanceCallback(std::unique_ptr<LobMaintenanceNotice> notice)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: begin."); });
    if (!notice || m_closing) return 0;
    ++m_noticesApplied;
    const MaintenanceNotifyData& r = notice->record;
    try {
        if (auto w = OwnWatch(*notice); w != m_objectWatches.end()) {
            const ObjID id = notice->watched;
            if (r.action == OBJA_DELETE && r.obj == id) {
                LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: begin. OBJA_DELETE."); });
                DeleteGUIItem(id);
                LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: end. OBJA_DELETE."); });
                return 1;
            }
            if (w->second.physical != id) {
                // An entry renamed (a physical object's renames come to its physical watch).
                if (r.action == OBJA_RENAME && r.obj == id) RelabelObject(id);
                return 1;
            }
            // A physical object shown itself: the rest is its physical watch's.
        }
        if (PhysicalWatchOf(*notice) == m_physicalWatches.end()) return 0;  // no longer watched
        const ObjID& physical = notice->watched;
        if (r.action == OBJA_RENAME && r.obj == physical) {
            RelabelPhysical(physical);
            LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: end. OBJA_RENAME."); });
        } else if (r.action == OBJA_CREATE) {
            LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: OBJA_CREATE begin."); });
            InsertCreated(physical, r.obj, true);
            LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: end. OBJA_CREATE"); });
        }
    } catch (...) {
        return 0;
    }
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnMaintenanceCallback: return."); });
    return 1;
}

LRESULT CVeltrixView::OnLinkCallback(std::unique_ptr<LobLinkNotice> notice)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnLinkCallback: begin."); });
    if (!notice || m_closing) return 0;
    ++m_noticesApplied;
    return ApplyLinkNotice(*notice);
}

bool CVeltrixView::IsNewChildLink(const LobLinkNotice& n)
{
    if (n.op != LINK_CREATE || !(n.flags & 2) || n.src != n.watched) return false;
    // Of an object shown itself: not an entry's (its child links are its
    // physical watch's), and not what an entry stands for.
    if (auto w = OwnWatch(n); w != m_objectWatches.end() && (n.linkType == "LOBL" || w->second.physical != n.watched))
        return false;
    return PhysicalWatchOf(n) != m_physicalWatches.end();
}

LRESULT CVeltrixView::ApplyLinkNotice(const LobLinkNotice& n)
{
    try {
        if (IsNewChildLink(n)) {
            InsertCreated(n.src, n.dst, false);
            return 1;
        }
        if (auto w = OwnWatch(n); w != m_objectWatches.end()) {
            const bool entry = w->second.physical != n.watched;
            // What an entry stands for changed: what it follows, its label
            // and picture.
            if (n.linkType == "LOBL" && n.src == n.watched) {
                Rewatch(n.watched);
                RelabelObject(n.watched);
                if (auto again = m_objectWatches.find(n.watched); again != m_objectWatches.end())
                    CvtObjToImageIndex(again->second.obj.get(), 1);
            }
            // A physical object shown itself: its child links are its physical watch's.
            if (entry) return 1;
        }
        if (PhysicalWatchOf(n) == m_physicalWatches.end() || !(n.flags & 2) || n.src != n.watched) return 0;
        if (n.op == LINK_CREATE) {
            // A shown physical object's child link named as an entry's (its
            // label changed above): the child comes in as well.
            InsertCreated(n.src, n.dst, false);
        } else if (n.op == LINK_DELETE) {
            // The destination's items below items that list the source's children.
            const std::vector<HTREEITEM> parents = ItemsListingChildrenOf(n.src);
            std::vector<HTREEITEM> gone;
            for (HTREEITEM item : m_treeItemDict.items(n.dst))
                if (std::find(parents.begin(), parents.end(), GetTreeCtrl().GetParentItem(item)) != parents.end())
                    gone.push_back(item);
            for (HTREEITEM item : gone) DeleteGUIItem(item);
        }
    } catch (...) {
        return 0;
    }
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnLinkCallback: return."); });
    return 1;
}

CVeltrixView::OwnLoad::OwnLoad(CVeltrixView& view, HTREEITEM filled)
    : m_view(view), m_filled(filled), m_outerView(t_loadingView), m_outerLinks(t_loadedLinks)
{
    t_loadingView = view.GetSafeHwnd();
    t_loadedLinks = &m_links;
}

CVeltrixView::OwnLoad::~OwnLoad()
{
    t_loadingView = m_outerView;
    t_loadedLinks = m_outerLinks;
    try {
        m_view.ApplyOwnLoadLinks(m_links, m_filled);
    } catch (...) {
        // What was applied so far stays.
    }
}

void CVeltrixView::ApplyOwnLoadLinks(const std::vector<LobLinkNotice>& links, HTREEITEM filled)
{
    CTreeCtrl& tree = GetTreeCtrl();
    auto closed = [&tree](HTREEITEM item) {
        return !tree.GetChildItem(item) && !(tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED);
    };
    // By parent: whether its new children need no more than what was done
    // at its first link (every item listing its children, but the one just
    // filled, waits for its first expansion and was drawn again), and
    // whether the filled item lists them.
    struct Parent {
        bool done = false;
        bool listsFilled = false;
    };
    std::unordered_map<ObjID, Parent> parents;
    for (const LobLinkNotice& n : links) {
        if (m_closing) return;
        ++m_noticesApplied;
        // A new child link as a posted notice applies it (InsertCreated),
        // the items looked at once a parent; any other as posted.
        if (!IsNewChildLink(n)) {
            ApplyLinkNotice(n);
            continue;
        }
        auto [at, first] = parents.try_emplace(n.src);
        Parent& p = at->second;
        if (first) {
            const std::vector<HTREEITEM> items = ItemsListingChildrenOf(n.src);
            p.done = true;
            for (HTREEITEM item : items) {
                if (!tree.IsItem(item)) continue;
                if (item == filled) p.listsFilled = true;
                else if (!closed(item)) p.done = false;
            }
            if (p.done)
                for (HTREEITEM item : items)
                    if (item != filled && tree.IsItem(item)) tree.InvalidateItem(item);
        }
        // The filled item shows the list the link came with: only a child
        // it lacks is put in.
        try {
            if (!p.done || (p.listsFilled && !ChildItemOf(filled, n.dst))) InsertCreated(n.src, n.dst, false);
        } catch (...) {
            // As a posted notice that fails: the next one still counts.
        }
    }
}

void CVeltrixView::Notice(const QELString& text)
{
    QELLog::Write(2, "Veltrix", __LINE__, "CVeltrixView: " + text);
    CWnd* mainWnd = AfxGetMainWnd();
    const HWND main = mainWnd ? mainWnd->GetSafeHwnd() : 0;
    if (!main) return;
    auto* step = new InitStepCopy;
    step->text = text;
    ::PostMessage(main, QELM_UPDATE_STATUSBAR, 0, reinterpret_cast<LPARAM>(step), [step] { delete step; });
}
