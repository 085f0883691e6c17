// The LOB tree view: construction, the image lists and the font, the
// insertion of items, their texts, pictures and child counts on demand,
// lazy expansion, the current object and the mouse.
#include "CVeltrixView.h"

#include <QKeyEvent>
#include <QTreeView>

#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QTreeView>

#include "CMainFrame.h"
#include "CQELDragDropTarget.h"
#include "CTreeCtrl.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "HTREEITEM_DATA.h"
#include "LOBTreeContexts.h"
#include "LobLog.h"
#include "LobNotices.h"
#include "LobToolsCommands.h"
#include "MenuTables.h"
#include "PopupMenu.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "QELTreeObjV.h"
#include "ResourceIds.h"
#include "WindowMessages.h"

IMPLEMENT_DYNCREATE(CVeltrixView, CQELTreeView)

const UINT QELM_FIELDUPDATEDCALLBACK = RegisterWindowMessage("QELM_FIELDUPDATEDCALLBACK");
const UINT QELM_MAINTENANCECALLBACK = RegisterWindowMessage("QELM_MAINTENANCECALLBACK");
const UINT QELM_LINKCALLBACK = RegisterWindowMessage("QELM_LINKCALLBACK");
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");

namespace {

constexpr int kImageSize = 45;
constexpr int kStateImageWidth = 15;
enum : UINT { IDB_STATE_BLANK = 187, IDB_STATE_BUSY = 188 };
// The small menu of empty space: its commands go to the main frame.
enum : UINT { ID_LARGE_ICONS = 32805 };

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// The state images: blank and an hourglass, 15 x 45 each.
QImage StateStrip()
{
    QImage strip(2 * kStateImageWidth, kImageSize, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setPen(QColor(60, 60, 60));
    const int x = kStateImageWidth + 3;
    p.drawLine(x, 14, x + 8, 14);
    p.drawLine(x, 30, x + 8, 30);
    p.drawLine(x + 1, 15, x + 7, 29);
    p.drawLine(x + 7, 15, x + 1, 29);
    return strip;
}

}  // namespace

// The constructor hooks up the handlers and reads settings, while pictures, font and items wait
// for OnInitialUpdate. The order of the calls counts: ID_VIEW_OBJTYPE_NAMES has to be added after
// the shared commands whose handler it replaces.
CVeltrixView::CVeltrixView() : m_textColor(RGB(0, 0, 0))
{
    InstallObjectViewHandlers(*this);
    AddViewCommands();
    // Type names change every label: the view's own handler replaces the part's.
    AddCommand(ID_VIEW_OBJTYPE_NAMES, [this](UINT) { ShowTypeNames(!GetShowTypeNames()); });
    InstallLobToolsCommands(*this);
    AddMessageHandler(WM_NOTIFY, [this](WPARAM, LPARAM l) { return OnNotify(reinterpret_cast<NMHDR*>(l)); });
    AddMessageHandler(WM_LBUTTONDOWN, [this](WPARAM, LPARAM l) { return OnLButtonDown(l); });
    AddMessageHandler(WM_LBUTTONDBLCLK, [this](WPARAM, LPARAM l) { return OnLButtonDblClk(l); });
    AddMessageHandler(WM_RBUTTONDOWN, [this](WPARAM, LPARAM l) { return OnRButtonDown(l); });
    InstallDragDrop();
    InstallDialogCommands();
    // wParam carries a notice that the sender allocated; the unique_ptr takes it over and passes
    // it to the handler, so it is freed exactly once. A sender must not keep or free the pointer
    // after posting. The next two messages work the same way.
    AddMessageHandler(QELM_FIELDUPDATEDCALLBACK, [this](WPARAM w, LPARAM) {
        return OnFieldUpdatedCallback(std::unique_ptr<LobFieldNotice>(reinterpret_cast<LobFieldNotice*>(w)));
    });
    AddMessageHandler(QELM_MAINTENANCECALLBACK, [this](WPARAM w, LPARAM) {
        return OnMaintenanceCallback(
            std::unique_ptr<LobMaintenanceNotice>(reinterpret_cast<LobMaintenanceNotice*>(w)));
    });
    AddMessageHandler(QELM_LINKCALLBACK, [this](WPARAM w, LPARAM) {
        return OnLinkCallback(std::unique_ptr<LobLinkNotice>(reinterpret_cast<LobLinkNotice*>(w)));
    });
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM l) { return OnRequestObjChange(w, l); });
    AddMessageHandler(QELM_OWNERSHIPUPDATE, [this](WPARAM w, LPARAM l) { return OnOwnershipUpdate(w, l); });
    for (TreeImageIndexes& r : m_fixed) r = TreeImageIndexes();
    if (CVeltrixApp* app = CVeltrixApp::Instance()) {
        ReadAlertSettings(app->GetUserRegKey(), m_alerts);
        unsigned long yellow = 0;
        if (QELRegKey* key = app->GetModelRegKey(); key && key->GetValue("YellowOwnership", yellow))
            m_yellowOwnership = static_cast<int>(yellow);
    }
    m_treeItemDict.SetOwner(&GetTreeCtrl());
}

CVeltrixView::~CVeltrixView()
{
    UnwatchAll();
    m_treeItemDict.clear();
}

CVeltrixDoc* CVeltrixView::GetDocument() const { return dynamic_cast<CVeltrixDoc*>(CQELTreeView::GetDocument()); }

QELLOBObj* CVeltrixView::GetRootObj() const
{
    CVeltrixDoc* doc = GetDocument();
    if (doc && doc->GetRootObj()) return doc->GetRootObj();
    QELLOBApp* model = Model();
    return model ? dynamic_cast<QELLOBObj*>(model->rootObj()) : nullptr;
}

// Fills only what the key holds: a missing key or value leaves the member of s as the caller set
// it, so defaults must be in place before the call.
void CVeltrixView::ReadAlertSettings(QELRegKey* userKey, AlertSettings& s)
{
    if (!userKey || !userKey->isValid()) return;
    QELRegKey key(*userKey, "Options\\Alerts");
    if (!key.isValid()) return;
    auto number = [&](const char* name, int& into) {
        unsigned long v = 0;
        // The stored number is unsigned and goes through int32_t to get its sign back: 4294967295
        // (0xFFFFFFFF) becomes -1, also where unsigned long has 64 bits.
        if (key.GetValue(name, v)) into = static_cast<int>(static_cast<int32_t>(v));
    };
    number("ObjectGroup", s.objectGroup);
    number("RedAlerts", s.redAlerts);
    number("YellowAlerts", s.yellowAlerts);
    number("ActiveAppOnAlert", s.activateApp);
    number("Sound", s.sound);
    QELString text;
    if (key.GetValue("ExePathname", text)) s.exePathname = text;
    if (key.GetValue("ExeArguments", text)) s.exeArguments = text;
    number("ExecAsBackgroundTask", s.background);
}

CVeltrixView::AttributeIds CVeltrixView::ResolveAttributeIds()
{
    QELLOBApp* model = Model();
    auto id = [model](const char* name) {
        return model ? model->stringToId(name) : QELMetaDatabase::kNoID;
    };
    // Each name on its own: one the meta data lacks loses only its own id.
    AttributeIds ids;
    ids.alertState = id("AlertState");
    ids.hasOwnershipNote = id("HasOwnershipNote");
    ids.largeIcon = id("LargeIconName");
    ids.smallIcon = id("SmallIconName");
    ids.largeDeletedIcon = id("LargeDeletedIconName");
    ids.smallDeletedIcon = id("SmallDeletedIconName");
    ids.folderID = id("FolderID");
    ids.folderType = id("FolderType");
    ids.notes = id("Notes");
    ids.type = id("Type");
    ids.status = id("Status");
    return ids;
}

// ------------------------------------------------------------ image lists and font

BOOL CVeltrixView::CreateImages()
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::CreateImages: begin."); });
    std::vector<QPixmap> fixed;
    if (CVeltrixApp* app = CVeltrixApp::Instance()) app->LoadStateImages(fixed);
    fixed.resize(6);
    m_images.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, static_cast<int>(fixed.size()), 5);
    // One strip of 6 x 45 = 270 pixels holds all six pictures and goes into the image list with a
    // single Add, which cuts it into images 45 wide, numbered 0 to 5.
    QImage strip(kImageSize * 6, kImageSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        QPainter dc(&strip);
        for (int i = 0; i < 6; ++i) {
            if (!fixed[static_cast<size_t>(i)].isNull()) dc.drawPixmap(i * kImageSize, 0, fixed[static_cast<size_t>(i)]);
            // Slots 0 and 1 belong to the state images, so picture i goes to slot i + 2: picture 0
            // to m_fixed[2], picture 5 to m_fixed[7].
            m_fixed[2 + i] = ObjectImageRecords::Spread(i, 1);
        }
    }
    LobLog(0, __LINE__, [] {
        return QELString("CVeltrixView::CreateImages: begin. Adding busines objects bitmaps to image list.");
    });
    m_images.Add(QPixmap::fromImage(strip), kTransparentKey);
    // Overlay n uses slot n + 1: overlay 2 takes m_fixed[3], which is picture 1, and overlay 6
    // takes m_fixed[7], picture 5. Picture 0 is no overlay. The Add has to come first, since an
    // overlay refers to an image already in the list.
    for (int overlay = 2; overlay <= 6; ++overlay) m_images.SetOverlayImage(m_fixed[overlay + 1].closed, overlay);
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::CreateImages: return."); });
    return TRUE;
}

BOOL CVeltrixView::CreateStateImages()
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::CreateStateImages: begin."); });
    m_stateImages.Create(kStateImageWidth, kImageSize, ILC_MASK, 2, 1);
    m_stateImages.Add(QPixmap::fromImage(StateStrip()), kTransparentKey);
    m_fixed[0] = ObjectImageRecords::Spread(0, 1);
    m_fixed[1] = ObjectImageRecords::Spread(1, 1);
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::CreateStateImages: return."); });
    return TRUE;
}

// ------------------------------------------------------------ initial update

namespace {

// The Delete key on the tree deletes the selected object, as the menu's
// "Delete...\tDel" does.
class DeleteKey : public QObject {
public:
    static constexpr const char* kName = "DeleteKey";
    // The tree widget is the filter's parent, so Qt deletes the filter with it. The view is held
    // by window handle and looked up at each key press, which avoids a dangling pointer when the
    // view goes first.
    DeleteKey(QObject* tree, HWND view) : QObject(tree), m_view(view)
    {
        setObjectName(kName);
        tree->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the bare key counts: Shift+Del or Ctrl+Del goes on to the tree. Delete on the
        // numeric keypad does too, because Qt reports it with KeypadModifier.
        if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::NoModifier) return false;
        if (auto* view = CWnd::FromHandleAs<CVeltrixView>(m_view)) view->OnObjDelete();
        return true;
    }

private:
    HWND m_view;
};

}  // namespace

// Sets up the attribute IDs, image lists and font first, because inserting an item already looks
// up its picture and overlay. Then the root's first level goes in, and last come the saved
// expansions and the request to go to an object. Without a model it stops after the font; without
// a root object it inserts nothing but still runs the last two steps.
void CVeltrixView::OnInitialUpdate()
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnInitialUpdate: begin."); });
    CQELTreeView::OnInitialUpdate();
    if (m_dropTarget) m_dropTarget->Register(this);
    ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    CTreeCtrl& tree = GetTreeCtrl();
    if (QWidget* widget = tree.GetTree(); widget && !widget->findChild<QObject*>(DeleteKey::kName, Qt::FindDirectChildrenOnly))
        new DeleteKey(widget, GetSafeHwnd());
    m_ids = ResolveAttributeIds();
    m_sharedIds.reset();  // the keys made from here on carry these
    CreateImages();
    tree.SetImageList(&m_images, TVSIL_NORMAL);
    CreateStateImages();
    tree.SetImageList(&m_stateImages, TVSIL_STATE);
    m_pictures.SetImageList(&m_images);
    QFont font("Arial");
    font.setPixelSize(14);
    font.setBold(true);
    tree.SetFont(font);

    QELLOBApp* model = Model();
    CVeltrixDoc* doc = GetDocument();
    if (!model) return;
    LobGuarded("CVeltrixView::OnInitialUpdate", [&]() -> LRESULT {
        QELLOBAppLock lock;
        QELLOBObj* root = GetRootObj();
        if (!root) return 0;
        if (doc && doc->GetStorage()) RestoreWorkspace(doc->GetStorage());
        else if (doc && doc->GetRegKey() && doc->GetRegKey()->isValid()) RestoreFromRegistry(doc->GetRegKey());
        HTREEITEM parent = TVI_ROOT;
        // The model's own root gets no item: its children stand at the top level and the first of
        // them is selected. Any other root gets an item of its own, which is selected and then
        // expanded with the children below it.
        const bool modelRoot = root->objID() == OBJID_ROOT;
        if (!modelRoot) {
            parent = InsertItem(root, TVI_ROOT);
            if (!parent) return 0;
            SelectTreeItem(parent);
        }
        ++m_childListRequests;
        OwnLoad load(*this, modelRoot ? nullptr : parent);
        QELTreeObjV* list = nullptr;
        if (!root->getChildList(list) || !list) {
            LobLog(2, __LINE__, [] {
                return QELString("CVeltrixView::OnInitialUpdate: end. failed to get top-level objects. return.");
            });
            return 0;
        }
        // The list is the model's and is refilled by the next request: copied first.
        std::vector<RPQELLOBObj> children;
        for (QELTreeObj* c : *list)
            if (auto* child = dynamic_cast<QELLOBObj*>(c)) {
                // emplace_back takes over this reference, so the child outlives a refill of the
                // model's list while the items are being made.
                child->AddRef();
                children.emplace_back(child);
            }
        bool first = true;
        for (const RPQELLOBObj& child : children) {
            HTREEITEM item = InsertItem(child.get(), parent);
            if (modelRoot && first && item) SelectTreeItem(item);
            first = false;
        }
        // With children in place, OnItemExpanding finds them and only changes the picture instead
        // of loading the list again.
        if (!modelRoot) GetTreeCtrl().Expand(parent, TVE_EXPAND);
        return 0;
    });
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnInitialUpdate: return."); });
    ExpandRestoredItems();
    // The object the view was opened for; lParam 1: a view opened to go to
    // an object opens no further view when it cannot reach it.
    if (doc && !doc->GetGotoObjID().isNull())
        PostOwnedMessage(GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::make_unique<ObjID>(doc->GetGotoObjID()), 1);
}

// ------------------------------------------------------------ items

const TreeImageIndexes* CVeltrixView::CvtObjToImageIndex(QELLOBObj* obj, int refresh)
{
    if (!obj) return nullptr;
    QELLOBAppLock lock;
    const TreeImageIndexes* record = m_pictures.Find(*obj, refresh != 0);
    // Items are made with I_IMAGECALLBACK and ask for their picture when they are painted, so
    // after a refresh each item of the object is marked for repainting.
    if (record && refresh) InvalidateItemsOf(obj->objID());
    return record;
}

// The reference points into the stored label, not to a temporary: OnGetDispInfo passes its c_str()
// on to the tree. It holds until the label is made anew or its entry is removed.
const QELString& CVeltrixView::UpdateDisplayName(QELLOBObj* obj)
{
    QELLOBAppLock lock;
    // A watched object's label is kept with its watch, any other's apart.
    if (auto w = m_objectWatches.find(obj->objID()); w != m_objectWatches.end())
        return w->second.label = TreeItemLabels::Make(*obj, GetShowTypeNames());
    return m_labels.Update(*obj, GetShowTypeNames());
}

QELString CVeltrixView::LabelOf(const ObjID& id) const
{
    if (auto w = m_objectWatches.find(id); w != m_objectWatches.end()) return w->second.label;
    const QELString* label = m_labels.Find(id);
    return label ? *label : QELString();
}

// Makes an item that holds little more than the object's ID: text, pictures and child count are
// callbacks that OnGetDispInfo answers when the tree asks. Returns the item already there when the
// object stands under this parent, and null when there is no object, no picture record or the tree
// refuses the item.
HTREEITEM CVeltrixView::InsertItem(QELLOBObj* obj, HTREEITEM parent)
{
    if (!obj) return nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    const ObjID id = obj->objID();
    LobLog(0, __LINE__, [&] {
        return "CVeltrixView::InsertItem: begin." + id.asString() + ", " + obj->name() + ", " + ItemText(parent);
    });
    // An object stands at most once under one parent.
    if (HTREEITEM item = ChildItemOf(parent, id)) return item;
    QELLOBAppLock lock;
    if (!CvtObjToImageIndex(obj, 0)) {
        LobLog(2, __LINE__, [] { return QELString("CVeltrixView::InsertItem: ERROR CvtObjToImageIndex() return=0"); });
        return nullptr;
    }
    // Watched first (the watch keeps the object's label): the item is made with its overlay.
    UINT overlay = 0;
    LobGuarded("CVeltrixView::SetObjNotifyData", [&]() -> LRESULT {
        Watch(obj);
        overlay = INDEXTOOVERLAYMASK(static_cast<UINT>(ComputeOverlay(obj)));
        return 0;
    });
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.iImage = insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.state = overlay;
    // The mask also covers the state image bits while state holds just the overlay, so a new item
    // starts without a state image.
    insert.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK;
    // The dictionary holds the item's data from here on and releases it
    // with the item, or with the view.
    auto data = std::make_unique<HTREEITEM_DATA>(id);
    // The tree gets the bare pointer, but the unique_ptr stays the owner until release() hands the
    // data to the dictionary. When the insertion fails, the data is freed on return.
    insert.item.lParam = reinterpret_cast<LPARAM>(data.get());
    HTREEITEM item = tree.InsertItem(insert);
    if (!item) {
        // An object without items is not watched.
        if (!m_treeItemDict.contains(id)) Unwatch(id);
        return nullptr;
    }
    m_treeItemDict.insert(id, item, data.release());
    LobLog(1, __LINE__, [&] { return "CVeltrixView::InsertItem: return=" + ItemText(item); });
    return item;
}

HTREEITEM CVeltrixView::ChildItemOf(HTREEITEM parent, const ObjID& id)
{
    CTreeCtrl& tree = GetTreeCtrl();
    return m_treeItemDict.findItem(id, [&](HTREEITEM x) { return tree.GetParentItem(x) == parent; });
}

// A watched object comes straight from its watch; otherwise the application resolves the item's
// data. The pointer is borrowed, so code that removes items while using it needs a reference of
// its own, as RefreshCurObj takes.
QELLOBObj* CVeltrixView::ObjectOfItem(HTREEITEM item)
{
    const ObjID id = m_treeItemDict.findObjID(item);
    auto watched = m_objectWatches.find(id);
    if (watched != m_objectWatches.end()) return watched->second.obj.get();
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && item ? app->LPARAMToQELLOBObj(GetTreeCtrl().GetItemData(item)) : nullptr;
}

// Returns the number of children in the list, not of new items: a child that already had an item
// counts too. 0 means that no children were found and -1 that the list could not be had, and
// OnItemExpanding treats the two differently.
int CVeltrixView::InsertChildren(QELLOBObj* obj, HTREEITEM item)
{
    ++m_childListRequests;
    OwnLoad load(*this, item);
    std::vector<RPQELLOBObj> children;
    {
        QELLOBAppLock lock;
        QELTreeObjV* list = ReadAheadChildren(obj, item);
        // A null from the read-ahead is no error yet; the list is then asked for directly, and
        // only that failure ends the call.
        if (!list && (!obj->getChildList(list) || !list)) return -1;
        for (QELTreeObj* c : *list)
            if (auto* child = dynamic_cast<QELLOBObj*>(c)) {
                child->AddRef();
                children.emplace_back(child);
            }
    }
    for (const RPQELLOBObj& child : children) {
        QELLOBAppLock lock;
        InsertItem(child.get(), item);
    }
    return static_cast<int>(children.size());
}

// Loads the child list of obj together with those of unexpanded items further down the tree, so
// that opening these soon after needs no load of its own. Returns obj's list, which belongs to the
// model, or null when the caller has to ask for it. A call that loads also asks ahead for the
// batch to follow.
QELTreeObjV* CVeltrixView::ReadAheadChildren(QELLOBObj* obj, HTREEITEM item)
{
    // Batches grow while they are used: 16, 32, 64, 128 and no further. A batch of which no list
    // was used sets the size back to 16. A list older than 30 seconds is not used.
    constexpr size_t kFirst = 16, kMost = 128;
    constexpr auto kLife = std::chrono::seconds(30);
    QELLOBApp* model = Model();
    if (!model) return nullptr;
    QELLOBAppLock lock;
    const auto now = std::chrono::steady_clock::now();
    QELTreeObjV* list = nullptr;
    if (auto ahead = m_readAhead.find(obj->objID()); ahead != m_readAhead.end()) {
        const bool fresh = now - ahead->second <= kLife;
        // Taken out whether fresh or not, so a list read ahead serves one expansion and a stale
        // one falls through to a new load.
        m_readAhead.erase(ahead);
        if (fresh && obj->getLoadedChildList(list)) {
            ++m_readAheadUsed;
            return list;
        }
    }
    // A new read-ahead: twice the last one when that one served, else the
    // first size. What is read ahead already and still fresh is not asked again.
    m_readAheadSize = m_readAheadUsed ? std::min(m_readAheadSize * 2, kMost) : kFirst;
    m_readAheadUsed = 0;
    // Has to run before collect, which stops at an object still in this map; a stale entry would
    // cut the batch short.
    std::erase_if(m_readAhead, [&](const auto& ahead) { return now - ahead.second > kLife; });
    CTreeCtrl& tree = GetTreeCtrl();
    auto expanded = [&tree](HTREEITEM x) { return (tree.GetItemState(x, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    // The item below in the tree as shown.
    auto below = [&](HTREEITEM x) -> HTREEITEM {
        // An expanded item is followed by its first child. Otherwise the loop below climbs: from
        // the last child of A it goes up to A and gives A's next sibling, and null after the last
        // item of the tree.
        if (HTREEITEM child = expanded(x) ? tree.GetChildItem(x) : nullptr) return child;
        for (; x; x = tree.GetParentItem(x))
            if (HTREEITEM next = tree.GetNextSiblingItem(x)) return next;
        return nullptr;
    };
    // The objects of the items below `from` not expanded yet, up to those
    // read ahead already, until the batch holds `size`; answers the item of
    // the last one taken (or `from`).
    std::unordered_set<ObjID> asked;
    auto collect = [&](HTREEITEM from, size_t size, std::vector<QELLOBObj*>& batch) {
        HTREEITEM x = from, last = from;
        // The second limit bounds the walk where many items are loaded already: for size 16 at
        // most 8 * 16 = 128 items are looked at.
        for (size_t looked = 0; batch.size() < size && looked < 8 * size; ++looked) {
            if (!(x = below(x))) break;
            if (tree.GetChildItem(x) || expanded(x)) continue;
            QELLOBObj* o = ObjectOfItem(x);
            if (!o) continue;
            // Stops here rather than skipping, as an object already read ahead marks the start of
            // a part that an earlier batch covered.
            if (m_readAhead.count(o->objID())) break;
            // One object may have several items, and the set is shared by both calls of collect,
            // so an object is asked for once across both batches.
            if (asked.insert(o->objID()).second) {
                batch.push_back(o);
                last = x;
            }
        }
        return last;
    };
    // The read-ahead asked for at the last one when it starts with this
    // object (the server may have read it already), else the items below.
    std::vector<QELLOBObj*> batch{obj};
    // obj stands at index 0 of the batch and counts toward its size: with size 16, collect adds at
    // most 15 others. Entered here, it cannot be added twice.
    asked.insert(obj->objID());
    HTREEITEM end = item;
    std::vector<RPQELLOBObj> next;
    // The swap empties the member for the next batch, while next keeps its references to the end
    // of the call, so the bare pointers in batch stay valid.
    next.swap(m_nextReadAhead);
    // The prepared batch fits only when this object is its first and the item it ended at still
    // exists; otherwise there is no position to go on from and a new batch is collected.
    if (!next.empty() && next.front()->objID() == obj->objID() && tree.IsItem(m_nextReadAheadEnd)) {
        for (const RPQELLOBObj& o : next)
            if (asked.insert(o->objID()).second) batch.push_back(o.get());
        end = m_nextReadAheadEnd;
    } else {
        end = collect(item, m_readAheadSize, batch);
    }
    const std::vector<bool> loaded = model->loadChildLists(batch);
    // Starts at 1 because obj's own list is returned below and used at once. Only lists that were
    // really loaded are entered.
    for (size_t i = 1; i < batch.size(); ++i)
        if (loaded[i]) m_readAhead.emplace(batch[i]->objID(), now);
    // The one after it, as it will be when this one serves, asked for now:
    // the server reads it while the items of this one are shown.
    std::vector<QELLOBObj*> after;
    m_nextReadAheadEnd = collect(end, std::min(m_readAheadSize * 2, kMost), after);
    for (QELLOBObj* o : after) {
        // The member list outlives this call, so each object needs a reference of its own.
        o->AddRef();
        m_nextReadAhead.emplace_back(o);
    }
    if (!after.empty()) model->askChildListsAhead(after);
    return loaded[0] && obj->getLoadedChildList(list) ? list : nullptr;
}

void CVeltrixView::SetItemImages(HTREEITEM item, QELLOBObj* obj, bool open)
{
    const TreeImageIndexes* r = CvtObjToImageIndex(obj, 0);
    if (r) GetTreeCtrl().SetItemImage(item, open ? r->open : r->closed, open ? r->openSelected : r->selected);
}

LRESULT CVeltrixView::OnNotify(NMHDR* hdr)
{
    if (!hdr) return 0;
    switch (hdr->code) {
    case TVN_GETDISPINFO:
        OnGetDispInfo(hdr);
        return 0;
    case TVN_ITEMEXPANDING:
        LobGuarded("CVeltrixView::OnItemexpanding", [&]() -> LRESULT {
            OnItemExpanding(hdr);
            return 0;
        });
        return FALSE;  // never refused
    case TVN_DELETEITEM:
        OnDeleteItem(hdr);
        return 0;
    case NM_RETURN:
        // Return toggles the selected item of the view's own tree (the
        // view's window is its tree's).
        if (!hdr->hwndFrom || (hdr->hwndFrom != GetSafeHwnd() && hdr->hwndFrom != GetTreeCtrl().GetSafeHwnd()))
            return 0;
        if (HTREEITEM item = GetTreeCtrl().GetSelectedItem()) GetTreeCtrl().Expand(item, TVE_TOGGLE);
        return 1;
    case TVN_BEGINDRAG:
        OnBeginDrag(hdr);
        return 0;
    default:
        return 0;
    }
}

void CVeltrixView::OnGetDispInfo(NMHDR* hdr)
{
    auto* info = reinterpret_cast<NMTVDISPINFO*>(hdr);
    TVITEM& item = info->item;
    // 0x9C is 0x80 + 0x10 + 0x08 + 0x04; within one byte that leaves TVIF_TEXT (0x01), TVIF_IMAGE
    // (0x02), TVIF_SELECTEDIMAGE (0x20) and TVIF_CHILDREN (0x40), the four answered below. A
    // request with any other bit, or for an item without data, is left unanswered.
    if (item.mask > 255 || (item.mask & 0x9C) || !item.lParam) return;
    LobGuarded("CVeltrixView::OnGetDispInfo", [&]() -> LRESULT {
        // The item's data names its object (the dictionary keeps it while the item lives).
        const ObjID& id = reinterpret_cast<const HTREEITEM_DATA*>(item.lParam)->objID;
        auto watched = m_objectWatches.find(id);
        QELLOBObj* obj = watched != m_objectWatches.end() ? watched->second.obj.get() : ObjectOfItem(item.hItem);
        if (!obj) return 0;
        if (item.mask & TVIF_TEXT) {
            const QELString* label =
                watched != m_objectWatches.end() ? &watched->second.label : m_labels.Find(obj->objID());
            // Both branches name a stored label, so the pointer stays good after this call
            // returns. A label is made here only when an unwatched object has none yet.
            item.pszText = (label ? *label : UpdateDisplayName(obj)).c_str();
        }
        if (item.mask & TVIF_CHILDREN) {
            QELLOBAppLock lock;
            item.cChildren = static_cast<int>(obj->numChildren());
            // An entry lists its physical object's children, which the model
            // knows only once they are loaded: until then it may have some.
            if (!item.cChildren && !obj->childListLoaded() && obj->GetPhysicalObj() != obj) item.cChildren = 1;
        }
        if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
            if (const TreeImageIndexes* r = CvtObjToImageIndex(obj, 0)) {
                item.iImage = r->closed;
                item.iSelectedImage = r->selected;
            }
        }
        return 0;
    });
}

void CVeltrixView::OnItemExpanding(NMHDR* hdr)
{
    CWaitCursor wait;
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnItemexpanding: begin."); });
    auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
    HTREEITEM item = note->itemNew.hItem;
    CTreeCtrl& tree = GetTreeCtrl();
    if (!item) {
        LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnItemexpanding: ERROR to obtain parent HTREEITEM. return."); });
        return;
    }
    QELLOBObj* obj = GetCurObj(nullptr, reinterpret_cast<LPARAM>(item));
    if (!obj) {
        LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnItemexpanding: ERROR to obtain parent object. return."); });
        return;
    }
    const TreeImageIndexes* r = CvtObjToImageIndex(obj, 0);
    if (!r) {
        LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnItemexpanding: ERROR to CvtObjToImageIndex. return."); });
        return;
    }
    const QELString text = obj->objID().asString();
    if (note->action == TVE_COLLAPSE) {
        tree.SetItemImage(item, r->closed, r->selected);
        // Each expansion adds an entry, so an ID can be in the list more than once; erase removes
        // them all.
        std::erase(m_expanded, text);
        return;
    }
    if (note->action != TVE_EXPAND) return;
    m_expanded.push_back(text);
    if (tree.GetChildItem(item)) {
        // Loaded once; the live updates keep the children.
        tree.SetItemImage(item, r->open, r->openSelected);
        return;
    }
    LobLog(0, __LINE__, [&] { return "CVeltrixView::OnItemexpanding Pre-getChildList(" + text + ")" + ItemText(item); });
    const int count = InsertChildren(obj, item);
    if (count < 0) {
        LobLog(4, __LINE__, [&] { return "CVeltrixView::OnItemexpanding(): call to getChildList() failed" + ItemText(item); });
        return;
    }
    LobLog(0, __LINE__, [&] { return "CVeltrixView::OnItemexpanding Post-getChildList()" + ItemText(item); });
    if (count > 0 && tree.IsItem(item)) tree.SetItemImage(item, r->open, r->openSelected);
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::OnItemexpanding: return."); });
}

void CVeltrixView::OnDeleteItem(NMHDR* hdr)
{
    // Every item that goes, however it goes: its dictionary entry with its
    // data, and with the object's last item the object's watches.
    auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
    HTREEITEM item = note->itemOld.hItem;
    // Copied before the entry goes, because the ID can no longer be found from the item
    // afterwards. The test for remaining items has to follow the removal, or it would count the
    // item being deleted.
    const ObjID id = m_treeItemDict.findObjID(item);
    m_treeItemDict.remove(item);
    if (!id.isNull() && !m_treeItemDict.contains(id)) Unwatch(id);
}

void CVeltrixView::InvalidateItemsOf(const ObjID& id)
{
    m_treeItemDict.forEachItem(id, [this](HTREEITEM item) { GetTreeCtrl().InvalidateItem(item); });
}

void CVeltrixView::ShowTypeNames(bool show)
{
    if (show != GetShowTypeNames()) ToggleShowTypeNames();
    RelabelAll();
}

void CVeltrixView::RelabelAll()
{
    QELLOBAppLock lock;
    for (auto& [id, watch] : m_objectWatches) watch.label = TreeItemLabels::Make(*watch.obj, GetShowTypeNames());
    if (QWidget* w = GetWidget()) w->update();
    if (QTreeView* tree = GetTreeCtrl().GetTree()) tree->viewport()->update();
}

// Visits each child before its own children and start itself last: for S with A (A1, A2) and B the
// order is A, A1, A2, B, S. When fn returns FALSE, the rest of that level is skipped, not the
// levels above: FALSE at A1 leaves out A2, but B and S still follow.
void CVeltrixView::WalkChildren(HTREEITEM start, const std::function<BOOL(CTreeCtrl&, HTREEITEM)>& fn)
{
    LobLog(0, __LINE__, [&] { return "CVeltrixView::WalkChildren: " + ItemText(start); });
    CTreeCtrl& tree = GetTreeCtrl();
    std::function<void(HTREEITEM)> level = [&](HTREEITEM parent) {
        for (HTREEITEM child = tree.GetChildItem(parent); child;) {
            HTREEITEM next = tree.GetNextSiblingItem(child);
            if (fn && !fn(tree, child)) return;
            level(child);
            child = next;
        }
    };
    level(start);
    if (fn && start) fn(tree, start);
    LobLog(1, __LINE__, [] { return QELString("CVeltrixView::WalkChildren: return."); });
}

BOOL CVeltrixView::OnCtlColor(ControlColors& colors)
{
    colors.textColorSet = true;
    colors.textColor = m_textColor;
    return TRUE;
}

// TRUE means that an item is now selected, so clearing the selection returns FALSE although
// nothing failed. The main frame hears only of an item whose object is found; clearing posts
// nothing.
BOOL CVeltrixView::SelectTreeItem(HTREEITEM item)
{
    // No item clears the selection.
    const BOOL selected = GetTreeCtrl().SelectItem(item);
    // The main frame's hosted-control toolbars follow the selected object.
    if (QELLOBObj* obj = item ? ObjectOfItem(item) : nullptr) PostToMainFrame(nullptr, obj);
    return item ? selected : FALSE;
}

// ------------------------------------------------------------ the object-view part

QELLOBObj* CVeltrixView::GetCurObj(ObjType** ppType, LPARAM itemParam)
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::GetCurObj: begin."); });
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM item = itemParam ? reinterpret_cast<HTREEITEM>(itemParam) : tree.GetSelectedItem();
    if (!item || !tree.IsItem(item)) {
        LobLog(2, __LINE__, [] { return QELString("CVeltrixView::GetCurObj FAILED. Could not CTreeCtrl::GetItem()"); });
        return nullptr;
    }
    QELLOBObj* obj = ObjectOfItem(item);
    if (!obj) {
        LobLog(2, __LINE__, [&] { return "CVeltrixView::GetCurObj FAILED. lParam=" + std::to_string(tree.GetItemData(item)); });
        return nullptr;
    }
    // The type is filled in only where the caller's pointer is still null, so a type set
    // beforehand is kept.
    if (ppType && !*ppType) {
        QELLOBAppLock lock;
        QELLOBApp* model = Model();
        *ppType = model ? model->findObjType(obj->objTypeID().id()) : nullptr;
    }
    LobLog(1, __LINE__, [&] { return "CVeltrixView::GetCurObj: return=" + obj->objID().asString(); });
    return obj;
}

ObjType* CVeltrixView::GetCurObjType(int index, const ObjTypeID* typeID)
{
    return TypeAtIndexOrOfCurObj(index, typeID);
}

void CVeltrixView::RequestObjChange(const ObjID& id)
{
    if (id.isNull()) return;
    // Posted, so the change runs after the current handler has finished. The message carries its
    // own copy of the ID, since the caller's may be gone by then.
    PostOwnedMessage(GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::make_unique<ObjID>(id));
}

// Loads the child list anew before it removes anything, so a failed request leaves the items as
// they were. Then the child items go and new ones are made from the list, which means that nodes
// opened below them are closed again.
void CVeltrixView::RefreshCurObj()
{
    CWaitCursor wait;
    LobGuarded("CQELObjectView::RefreshCurObj", [&]() -> LRESULT {
        CTreeCtrl& tree = GetTreeCtrl();
        HTREEITEM item = tree.GetSelectedItem();
        QELLOBObj* obj = GetCurObj(nullptr, 0);
        const TreeImageIndexes* r = obj ? CvtObjToImageIndex(obj, 0) : nullptr;
        if (!obj || !r) return 0;
        // The reference added next is the one that held gives back. It keeps the object alive
        // should its watch go with the removed items.
        RPQELLOBObj held(obj);
        obj->AddRef();
        std::vector<RPQELLOBObj> children;
        {
            QELLOBAppLock lock;
            ++m_childListRequests;
            QELTreeObjV* list = nullptr;
            if (!obj->getChildList(list) || !list) return 0;
            for (QELTreeObj* c : *list)
                if (auto* child = dynamic_cast<QELLOBObj*>(c)) {
                    child->AddRef();
                    children.emplace_back(child);
                }
        }
        if (!children.empty()) tree.SetItemImage(item, r->open, r->openSelected);
        // Each child's object goes with all its items; a child that stays
        // (its removal failed) ends the loop instead of meeting it again.
        for (HTREEITEM child = tree.GetChildItem(item); child;) {
            const ObjID childID = m_treeItemDict.findObjID(child);
            if (childID.isNull()) tree.DeleteItem(child);
            else DeleteGUIItem(childID);
            // Read afresh instead of remembering the next sibling, because DeleteGUIItem may have
            // removed that one too.
            HTREEITEM next = tree.GetChildItem(item);
            if (next == child) break;
            child = next;
        }
        for (const RPQELLOBObj& child : children) {
            QELLOBAppLock lock;
            InsertItem(child.get(), item);
        }
        return 0;
    });
}

void CVeltrixView::OnObjProperties()
{
    LobLog(0, __LINE__, [] { return QELString("CVeltrixView::OnObjProperties: begin."); });
    OnProperties();
}

// ------------------------------------------------------------ the mouse

LRESULT CVeltrixView::OnLButtonDown(LPARAM point)
{
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(PointFromLParam(point), &flags);
    // TVHT_ONITEM covers icon, label and state icon; a click on the expand button or the indent
    // leaves the selection alone.
    if (item && (flags & TVHT_ONITEM)) SelectTreeItem(item);
    return 0;  // the control's own handling follows
}

LRESULT CVeltrixView::OnLButtonDblClk(LPARAM point)
{
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(PointFromLParam(point), &flags);
    if (!item || !(flags & TVHT_ONITEM)) return 0;
    SelectTreeItem(item);
    LobGuarded("CVeltrixView::OnLButtonDblClk", [&]() -> LRESULT {
        OnObjProperties();
        return 0;
    });
    return 1;  // properties, not expansion
}

LRESULT CVeltrixView::OnRButtonDown(LPARAM point)
{
    UINT flags = 0;
    HTREEITEM item = GetTreeCtrl().HitTest(PointFromLParam(point), &flags);
    if (item && (flags & TVHT_ONITEM)) {
        // The menu's commands act on the selected object, so the item under the mouse is selected
        // before the menu opens.
        SelectTreeItem(item);
        LobGuarded("CVeltrixView::OnRButtonDown", [&]() -> LRESULT {
            ShowObjectMenu(QCursor::pos());
            return 0;
        });
        return 1;
    }
    // Empty space: the small menu, its commands to the main frame, each item
    // enabled as the frame's route says (a tree has no icon sizes to change:
    // "Large Icons" has no handler there and is shown disabled).
    CWnd* main = AfxGetMainWnd();
    QMenu menu;
    MenuTables::AppendItem(&menu, ID_FONTS, "&Font...", main);
    MenuTables::AppendItem(&menu, ID_LARGE_ICONS, "&Large Icons", main);
    menu.addSeparator();
    MenuTables::AppendItem(&menu, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter", main);
    PopupMenu::TrackMenu(menu, QCursor::pos(), main);
    return 1;
}
