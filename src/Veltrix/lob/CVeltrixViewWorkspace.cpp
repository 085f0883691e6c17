// The LOB tree view's workspace streams (and the older registry form), the
// removal of items, the LOB entries of a physical object, going to an
// object, the ownership update and the end of the view.
#include <QTreeView>
#include <memory>
#include <unordered_set>

#include "CFrameWnd.h"
#include "CTreeCtrl.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "IStorage.h"
#include "LobLog.h"
#include "LogFont.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLink.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"
#include "WindowMessages.h"

namespace {

enum : UINT { IDS_NO_OPEN_RIGHT = 61547, IDS_ACCESS_DENIED = 61548 };
const StringTable::Entries s_strings{
    {IDS_NO_OPEN_RIGHT, "Object is not in the current view and your user id does not have permission to open new views."},
    {IDS_ACCESS_DENIED, "Access Denied"},
};
const UINT WM_QEL_SETNEWOBJECT = RegisterWindowMessage("WM_QEL_SETNEWOBJECT");

// Bounds of what a workspace may hold.
constexpr uint32_t kMaxObjIDText = 64;
constexpr uint32_t kMaxFaceText = 256;
constexpr int32_t kMaxQueued = 100000;
// The smallest stored text: its length and the terminating NUL.
constexpr uint64_t kMinTextBytes = 5;

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

bool WriteFont(IStream* s, const LogFont& f)
{
    for (int32_t v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
        if (!writeStreamInt32(s, v)) return false;
    for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                      f.lfQuality, f.lfPitchAndFamily})
        if (!writeStreamInt32(s, b)) return false;
    return writeStreamText(s, f.lfFaceName);
}

bool ReadFont(IStream* s, LogFont& f)
{
    int32_t head[5];
    int32_t bytes[8];
    for (int32_t& v : head)
        if (!readStreamInt32(s, v)) return false;
    for (int32_t& v : bytes)
        if (!readStreamInt32(s, v)) return false;
    std::string face;
    if (!readStreamText(s, face, kMaxFaceText)) return false;
    f.lfHeight = head[0];
    f.lfWidth = head[1];
    f.lfEscapement = head[2];
    f.lfOrientation = head[3];
    f.lfWeight = head[4];
    uint8_t* fields[] = {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet,
                         &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i) *fields[i] = static_cast<uint8_t>(bytes[i] & 0xFF);
    f.setFaceName(face);
    return true;
}

// The display name of the object's class; null without a class row.
const ObjClassRow* ClassOf(QELLOBObj* obj)
{
    QELLOBApp* model = Model();
    const ObjType* type = obj ? obj->objType() : nullptr;
    return model && type ? model->objClass(type->asString().c_str()) : nullptr;
}

}  // namespace

// ------------------------------------------------------------ workspace streams

BOOL CVeltrixView::StoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELTreeView::StoreWorkspace(storage);
    IStream* own = OpenForWriting(storage, "CVeltrixView");
    IStream* font = own ? OpenForWriting(storage, "Font") : nullptr;
    IStream* queue = font ? OpenForWriting(storage, "Queue") : nullptr;
    if (!queue) {
        Release(own);
        Release(font);
        return FALSE;
    }
    WriteFont(font, LogFont::fromQFont(GetTreeCtrl().GetFont()));
    QELLOBObj* root = GetRootObj();
    writeStreamInt32(own, GetShowTypeNames() ? 1 : 0);
    QELString viewName;
    if (root) {
        QELLOBAppLock lock;
        writeStreamText(own, root->objID().asString());
        const ObjClassRow* row = ClassOf(root);
        if (row) writeStreamText(own, row->label);
        else writeStreamInt32(own, 0);
        writeStreamText(own, root->name());
        writeStreamText(own, root->fullName());
        viewName = (row ? row->label : QELString()) + " " + root->name() + " (" + root->objID().asString() + ")";
    }
    if (root) {
        if (IStream* name = OpenForWriting(storage, "ViewName")) {
            writeStreamText(name, viewName);
            CommitAndRelease(name);
        }
    }
    writeStreamInt32(queue, static_cast<int32_t>(m_expanded.size()));
    for (const QELString& text : m_expanded) writeStreamText(queue, text);
    const ObjID selected = m_treeItemDict.findObjID(GetTreeCtrl().GetSelectedItem());
    if (!selected.isNull()) writeStreamText(queue, selected.asString());
    else writeStreamInt32(queue, 0);
    CommitAndRelease(own);
    CommitAndRelease(font);
    CommitAndRelease(queue);
    return TRUE;
}

BOOL CVeltrixView::RestoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELTreeView::RestoreWorkspace(storage);
    if (!storage) return FALSE;
    // Read only: a missing stream is as good as an empty one, and nothing
    // is made in (or written to) the workspace being read.
    if (IStream* own = OpenForReading(storage, "CVeltrixView")) {
        int32_t flag = 0;
        if (readStreamInt32(own, flag)) ShowTypeNames(flag != 0);
        Release(own);
    }
    if (IStream* font = OpenForReading(storage, "Font")) {
        LogFont f;
        if (ReadFont(font, f)) GetTreeCtrl().SetFont(f.toQFont());
        Release(font);
    }
    if (IStream* queue = OpenForReading(storage, "Queue")) {
        int32_t count = 0;
        if (readStreamInt32(queue, count) && count > 0) {
            // Each entry takes at least a length and its NUL.
            const uint64_t fits = streamBytesLeft(queue) / kMinTextBytes;
            const int32_t n = static_cast<int32_t>(std::min<uint64_t>({static_cast<uint64_t>(count), fits,
                                                                        static_cast<uint64_t>(kMaxQueued)}));
            for (int32_t i = 0; i < n; ++i) {
                std::string text;
                if (!readStreamText(queue, text, kMaxObjIDText)) break;
                m_restoreQueue.push_back(text);
            }
            if (static_cast<int64_t>(m_restoreQueue.size()) < count) {
                Release(queue);
                return TRUE;  // a damaged queue: what was read stands, the selection is lost with the rest
            }
        }
        std::string selection;
        if (readStreamText(queue, selection, kMaxObjIDText) && !selection.empty()) m_restoreSelection = selection;
        Release(queue);
    }
    return TRUE;
}

BOOL CVeltrixView::RestoreFromRegistry(QELRegKey* key)
{
    CWaitCursor wait;
    if (!key || !key->isValid()) return TRUE;
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return FALSE;
    QELRegKey position(*key, "Position");
    if (position.isValid()) {
        unsigned long v[6] = {};
        const char* names[] = {"x", "y", "cx", "cy", "IsIconic", "IsZoomed"};
        bool have[6] = {};
        for (int i = 0; i < 6; ++i) have[i] = position.GetValue(names[i], v[i]);
        ViewWorkspace::Position p{};
        p[4] = have[4] && v[4] ? 1 : 0;
        p[5] = have[5] && v[5] ? 1 : 0;
        for (int i = 0; i < 4; ++i) p[static_cast<size_t>(i)] = static_cast<int32_t>(v[i]);
        CVeltrixApp* app = CVeltrixApp::Instance();
        const bool placed = have[0] && have[1] && have[2] && have[3] && v[2] && v[3];
        if (p[4] || p[5] || (placed && app && app->UseSavedWindowPositions())) ViewWorkspace::PlaceFrame(frame, p);
    }
    unsigned long flag = 0;
    if (key->GetValue("ShowObjTypeNames", flag)) ShowTypeNames(flag != 0);
    QELRegKey fontKey(*key, "Font");
    if (fontKey.isValid()) {
        LogFont f;
        unsigned long v = 0;
        int32_t* words[] = {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight};
        const char* wordNames[] = {"Height", "Width", "Escapement", "Orientation", "Weight"};
        for (int i = 0; i < 5; ++i)
            if (fontKey.GetValue(wordNames[i], v)) *words[i] = static_cast<int32_t>(v);
        uint8_t* bytes[] = {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet,
                            &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily};
        const char* byteNames[] = {"Italic", "Underline", "StrikeOut", "CharSet",
                                   "OutPrecision", "ClipPrecision", "Quality", "PitchAndFamily"};
        for (int i = 0; i < 8; ++i)
            if (fontKey.GetValue(byteNames[i], v)) *bytes[i] = static_cast<uint8_t>(v & 0xFF);
        QELString face;
        if (fontKey.GetValue("FaceName", face)) f.setFaceName(face);
        GetTreeCtrl().SetFont(f.toQFont());
    }
    return TRUE;
}

void CVeltrixView::ExpandRestoredItems()
{
    QELLOBApp* model = Model();
    while (!m_restoreQueue.empty()) {
        const QELString text = m_restoreQueue.front();
        m_restoreQueue.pop_front();
        ObjID id;
        if (!model || !id.set(text.c_str())) continue;
        bool known = false;
        {
            QELLOBAppLock lock;
            known = model->findObj(id) != nullptr;
        }
        if (known) ExpandItemOfObj(id);
    }
    if (!m_restoreSelection.empty()) {
        ObjID id;
        if (id.set(m_restoreSelection.c_str()))
            if (HTREEITEM item = m_treeItemDict.firstItem(id)) SelectTreeItem(item);
        m_restoreSelection.clear();
    }
}

BOOL CVeltrixView::ExpandItemOfObj(const ObjID& id)
{
    HTREEITEM item = m_treeItemDict.firstItem(id);
    if (!item) return FALSE;
    GetTreeCtrl().Expand(item, TVE_EXPAND);
    return TRUE;
}

// ------------------------------------------------------------ removal of items

void CVeltrixView::RemoveItem(HTREEITEM item)
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM parent = tree.GetParentItem(item);
    // The item's subtree goes with it; each removed item takes its data,
    // its dictionary entry and, as the last of its object, the object's
    // watches with it (OnDeleteItem). The same objects shown elsewhere stay.
    tree.DeleteItem(item);
    if (parent && tree.IsItem(parent) && !tree.ItemHasChildren(parent)) tree.Expand(parent, TVE_COLLAPSE);
}

BOOL CVeltrixView::DeleteGUIItem(const ObjID& id)
{
    LobLog(0, __LINE__, [&] { return "DeleteGUIItem(" + id.asString() + "): begin."; });
    for (HTREEITEM item : m_treeItemDict.items(id)) {
        if (!GetTreeCtrl().IsItem(item)) continue;  // went with an earlier subtree
        LobLog(0, __LINE__, [&] { return "DeleteGUIItem(" + id.asString() + "): Deleting item " + ItemText(item) + "."; });
        RemoveItem(item);
    }
    m_treeItemDict.removeObjID(id);
    CVeltrixDoc* doc = GetDocument();
    if (doc && doc->GetRootObjID() == id) {
        LobLog(1, __LINE__, [] { return QELString("CVeltrixView::DeleteGUIItem: destroying the view."); });
        ClosePosted();
    }
    LobLog(1, __LINE__, [] { return QELString("DeleteGUIItem: return."); });
    return TRUE;
}

BOOL CVeltrixView::DeleteGUIItem(HTREEITEM item)
{
    LobLog(0, __LINE__, [&] { return "DeleteGUIItem(" + ItemText(item) + "): begin."; });
    if (!GetTreeCtrl().IsItem(item)) return FALSE;
    RemoveItem(item);
    LobLog(0, __LINE__, [&] { return "DeleteGUIItem(" + ItemText(item) + "): return."; });
    return TRUE;
}

void CVeltrixView::ClosePosted()
{
    // Never inside the handler that found it out: the frame closes when
    // the handlers have returned.
    m_closing = true;
    if (CFrameWnd* frame = GetParentFrame()) ::PostMessage(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

void CVeltrixView::OnDestroy()
{
    m_closing = true;
    DestroyOwnedDialogs();
    UnwatchAll();
    m_treeItemDict.clear();
    CQELTreeView::OnDestroy();
}

// ------------------------------------------------------------ the LOB entries of an object

BOOL CVeltrixView::BuildLOBLLinkedObjIDV(QELLOBObj* obj, std::vector<ObjID>& ids, bool inMemoryOnly)
{
    LobLog(0, __LINE__, [] { return QELString("BuildLOBLLinkedObjIDV: begin."); });
    if (!obj) return FALSE;
    QELLOBAppLock lock;
    QELLOBObj* physical = obj->GetPhysicalObj();
    if (std::find(ids.begin(), ids.end(), physical->objID()) == ids.end()) ids.push_back(physical->objID());
    WalkLOBLLinks(physical, ids, inMemoryOnly);
    LobLog(0, __LINE__, [] { return QELString("BuildLOBLLinkedObjIDV: return."); });
    return TRUE;
}

BOOL CVeltrixView::WalkLOBLLinks(QELLOBObj* obj, std::vector<ObjID>& ids, bool inMemoryOnly)
{
    LobLog(0, __LINE__, [] { return QELString("WalkLOBLLinks: begin."); });
    QELLOBApp* model = Model();
    if (!obj || !model) return FALSE;
    QELLOBAppLock lock;
    for (const QELLink& link : obj->targetLinks("LOBL")) {
        // An entry met before ends the walk there: a cycle of entries stops.
        if (std::find(ids.begin(), ids.end(), link.src()) != ids.end()) continue;
        QELAbstractObj* found = inMemoryOnly ? model->findObjInMemory(link.src()) : model->findObj(link.src());
        auto* source = dynamic_cast<QELLOBObj*>(found);
        if (!source) continue;
        ids.push_back(link.src());
        WalkLOBLLinks(source, ids, inMemoryOnly);
    }
    LobLog(0, __LINE__, [] { return QELString("WalkLOBLLinks: return."); });
    return TRUE;
}

// ------------------------------------------------------------ going to an object

LRESULT CVeltrixView::OnRequestObjChange(WPARAM wParam, LPARAM lParam)
{
    // lParam non-zero: the request of the document that opened this view to
    // go to an object; it may not open yet another view.
    return GotoObject(reinterpret_cast<ObjID*>(wParam), lParam);
}

LRESULT CVeltrixView::GotoObject(ObjID* idParam, LPARAM fromOpening)
{
    const std::unique_ptr<ObjID> owned(idParam);
    if (!idParam || idParam->isNull()) return -1;
    QELLOBApp* model = Model();
    if (!model) return 0;
    CTreeCtrl& tree = GetTreeCtrl();
    return LobGuarded("CVeltrixView::GotoObject", [&]() -> LRESULT {
        // The item of an object: its own, else that of an entry of this view
        // that stands for it (a line of business shows its objects as entries).
        // The entries are those that stand for it now, as the links in
        // memory say, beside those the view watches for it.
        auto itemOf = [&](const ObjID& id) -> HTREEITEM {
            if (HTREEITEM own = m_treeItemDict.firstItem(id)) return own;
            if (auto* obj = dynamic_cast<QELLOBObj*>(model->findObjInMemory(id))) {
                std::vector<ObjID> entries;
                WalkLOBLLinks(obj, entries, true);
                for (const ObjID& entry : entries)
                    if (HTREEITEM item = m_treeItemDict.firstItem(entry)) return item;
            }
            if (auto p = m_physicalWatches.find(id); p != m_physicalWatches.end())
                for (const ObjID& shown : p->second.shown)
                    if (HTREEITEM entry = m_treeItemDict.firstItem(shown)) return entry;
            return nullptr;
        };
        // Up from the object to the first ancestor that has an item.
        std::vector<ObjID> stack;
        std::unordered_set<ObjID> seen;
        HTREEITEM item = nullptr;
        {
            QELLOBAppLock lock;
            ObjID current = *idParam;
            while (!(item = itemOf(current))) {
                if (!seen.insert(current).second) break;  // a cycle of parents
                stack.push_back(current);
                auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(current));
                const QELAbstractObj* parent = obj ? obj->parent() : nullptr;
                if (!parent) break;
                current = parent->objID();
            }
        }
        // Down again, expanding each level, to the object's item.
        while (item && !stack.empty()) {
            tree.Expand(item, TVE_EXPAND);
            const ObjID next = stack.back();
            stack.pop_back();
            HTREEITEM below = nullptr;
            for (HTREEITEM child = tree.GetChildItem(item); child && !below; child = tree.GetNextSiblingItem(child))
                if (m_treeItemDict.findObjID(child) == next) below = child;
            item = below ? below : itemOf(next);
        }
        if (item) {
            SelectTreeItem(item);
            tree.EnsureVisible(item);
            const ObjID at = m_treeItemDict.findObjID(item);
            if (at.isNull()) return -1;
            // The sheet gets the item's id (owned by the message), never a
            // pointer that a change of the tree may free before it arrives.
            if (CWnd* sheet = GetPropertySheet())
                if (ObjectOfItem(item))
                    PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(at));
            return 0;
        }
        if (fromOpening) return 0;  // the view that was opened for it does not open another
        if (model->getAuthorization("document_open") != 0) {
            MessageBox(LoadString(IDS_NO_OPEN_RIGHT), LoadString(IDS_ACCESS_DENIED), MB_ICONEXCLAMATION);
            return 0;
        }
        RPQELLOBObj container;
        QELString unreachable;  // why the object has no place in a tree view
        {
            QELLOBAppLock lock;
            auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(*idParam));
            const ObjClassRow* own = ClassOf(obj);
            const ObjClassRow* lob = model->objClass("LOB");
            const ObjClassRow* lobc = model->objClass("LOBC");
            const ObjClassRow* busc = model->objClass("BUSC");
            if (!obj || !own || !lob || !lobc || !busc) {
                unreachable = "The object " + idParam->asString() + " is not known to the server.";
            } else {
                const bool view = own->cid == "LOB" || own->cid == "LOBC";
                // Any other object opens with the business container when
                // physical containment leads to its class.
                if (view || model->objLinkIterator("PHYC", nullptr, own->cid.c_str())()) {
                    auto* found = dynamic_cast<QELLOBObj*>(model->findObj(ObjID(1, view ? lobc->cno : busc->cno)));
                    if (found) found->AddRef();
                    container = RPQELLOBObj(found);
                }
                if (!container)
                    unreachable = "The " + own->label + " \"" + obj->name() +
                                  "\" is not contained in any business view, so it cannot be shown in a tree.";
            }
        }
        if (!unreachable.empty()) {
            MessageBox(unreachable, QELString(), MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        CVeltrixApp* app = CVeltrixApp::Instance();
        if (container && app) app->OpenLOBView(container.get(), *idParam);
        // This view's open sheet turns to the object as well.
        if (CWnd* sheet = GetPropertySheet())
            PostOwnedMessage(sheet->GetSafeHwnd(), WM_QEL_SETNEWOBJECT, std::make_unique<ObjID>(*idParam));
        return 0;
    });
}

// ------------------------------------------------------------ ownership update

LRESULT CVeltrixView::OnOwnershipUpdate(WPARAM wParam, LPARAM lParam)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnOwnershipUpdate: begin."); });
    QELLOBApp* model = Model();
    auto* id = reinterpret_cast<const ObjID*>(wParam);
    auto* obj = reinterpret_cast<QELLOBObj*>(lParam);
    if (!obj && id && model) {
        QELLOBAppLock lock;
        obj = dynamic_cast<QELLOBObj*>(model->findObjInMemory(*id));
    }
    if (!obj) {
        LobLog(2, __LINE__, [] { return QELString("CVeltrixView::OnOwnershipUpdate: ERROR return."); });
        return 0;
    }
    const ObjID physical = obj->GetPhysicalObj()->objID();
    if (auto p = m_physicalWatches.find(physical); p != m_physicalWatches.end()) {
        CountAlerts(p->second, p->second.alertState, HasOwnershipNote(obj) != 0);
        for (const ObjID& s : std::vector<ObjID>(p->second.shown.begin(), p->second.shown.end()))
            if (auto w = m_objectWatches.find(s); w != m_objectWatches.end()) SetOverlayMask(w->second.obj.get());
    } else {
        SetOverlayMask(obj);
    }
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnOwnershipUpdate: return."); });
    return 1;
}
