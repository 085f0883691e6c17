/*
 * Lets the user pick a view from a directory tree and a list beside it. CTreeOpenDir fills the
 * tree and maps its items to held model objects, while COpenLob receives the tree's notifications,
 * passes them on and refills the list for the container being opened. Model reads are mostly made
 * under QELLOBAppLock, and references are held so that objects outlive the lock. The tree must be
 * bound before CTreeOpenDir::Init, and m_views must stay in step with the list's rows, because a
 * row number is used as its index.
 */
#include "COpenLob.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QTreeView>
#include <algorithm>
#include <unordered_set>

#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "LobLog.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "QELTreeObjV.h"
#include "ResourceIds.h"

namespace {

enum : UINT {
    IDC_OPENLOB_TREE = 1000,
    IDC_OPENLOB_READONLY = 1040,
    IDC_OPENLOB_DIRECTORY = 1088,
    IDC_OPENLOB_VIEWTYPE = 1136,
    IDB_OPENLOB_STATES = 195,
};
// Edge of one state image in pixels. The drawn strip, the image list and the tree's indent use it,
// so they change together.
constexpr int kStateSize = 16;
const char* const kLastOpened = "LastFileOpenObjID";
// Also a marker: the TVN_GETDISPINFO branch compares the text with it to decide that an item has
// no children.
const char* const kDeletedView = "<Deleted View>";

void BuildOpenLob(DialogTemplate& t)
{
    t.Caption("Open LOB View");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "View &Name:");
    t.Edit(IDC_OPENLOB_VIEWNAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.BeginRow();
    t.BeginColumn();
    t.Static(IDC_OPENLOB_DIRECTORY, "&Directories:");
    t.TreeView(IDC_OPENLOB_TREE, WS_TABSTOP | DWORD{TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT});
    t.End();
    t.BeginColumn();
    t.Static(IDC_STATIC, "&Views:");
    t.ListBox(IDC_OPENLOB_VIEWS);
    t.End();
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "List Views of &Type:");
    t.Combo(IDC_OPENLOB_VIEWTYPE, false, WS_TABSTOP | WS_DISABLED);
    t.Static(IDC_STATIC, "Open As:");
    t.Combo(IDC_OPENLOB_OPENAS);
    t.End();
    t.End();
    t.BeginColumn();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Check(IDC_OPENLOB_READONLY, "&Read Only", WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED);
    t.Stretch();
    t.End();
    t.End();
}

const DialogTemplate::Registrar s_template(IDD_OPEN_LOB, &BuildOpenLob);

// The state images of the directory tree: none, a folder, a folder with
// sub-folders, and both selected (open).
QImage DirectoryStates()
{
    // Five cells side by side, 80 by 16 pixels. Cell 0 stays blank because a tree view takes state
    // image index 0 to mean no image.
    QImage strip(5 * kStateSize, kStateSize, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    for (int i = 1; i <= 4; ++i) {
        const int x = i * kStateSize;
        // The index carries two facts: 3 and 4 are selected, 2 and 4 have children. Cell 4 is thus
        // the bright folder with a plus mark, and cell 1 the dull one without. OnSelChanged relies
        // on this numbering.
        const bool selected = i >= 3;
        const bool children = i % 2 == 0;
        p.setPen(QColor(120, 90, 20));
        p.setBrush(selected ? QColor(255, 225, 120) : QColor(235, 195, 80));
        p.drawRect(x + 1, 4, 13, 10);
        p.drawRect(x + 1, 2, 6, 2);
        if (children) {
            p.setPen(QColor(60, 60, 60));
            p.drawLine(x + 5, 9, x + 10, 9);
            p.drawLine(x + 7, 7, x + 7, 11);
        }
    }
    return strip;
}
const ImageResources::Entries s_images{{IDB_OPENLOB_STATES, &DirectoryStates}};

// Null when the global application object is missing or of another type, so callers test the
// result.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

QELLOBObj* RootObj()
{
    QELLOBApp* model = Model();
    return model ? dynamic_cast<QELLOBObj*>(model->rootObj()) : nullptr;
}

RPQELLOBObj Hold(QELLOBObj* obj)
{
    // The count is raised by hand before the pointer goes into the holder; a null object gets no
    // AddRef.
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

// The model's child list copied (it is refilled by the next request).
bool Children(QELLOBObj* obj, std::vector<RPQELLOBObj>& out)
{
    QELTreeObjV* list = nullptr;
    // False means there was no object or no list; an empty list still gives true. Found children
    // are appended to out, which is not cleared, and children of another class are skipped.
    if (!obj || !obj->getChildList(list) || !list) return false;
    for (QELTreeObj* c : *list)
        if (auto* child = dynamic_cast<QELLOBObj*>(c)) out.push_back(Hold(child));
    return true;
}

// The user's own settings key of the console.
QELRegKey UserKey() { return QELRegKey(HKEY_CURRENT_USER, CVeltrixApp::kWorkstationKey, 1); }

}  // namespace

// ------------------------------------------------------------ the directory tree

BOOL CTreeOpenDir::Init()
{
    // Bind has to come first. Without a tree nothing is loaded and the result is FALSE.
    if (!m_pTree) return FALSE;
    m_stateImages.Create(kStateSize, kStateSize, ILC_MASK, 5, 12);
    m_stateImages.Add(ImageResources::LoadBitmap(IDB_OPENLOB_STATES, kTransparentKey), kTransparentKey);
    m_pTree->SetImageList(&m_stateImages, TVSIL_STATE);
    m_pTree->SetIndent(std::max(5, kStateSize));
    m_initialized = true;
    return TRUE;
}

HTREEITEM CTreeOpenDir::InsertObject(QELLOBObj* obj, HTREEITEM parent)
{
    if (!m_pTree || !obj) return nullptr;
    TVINSERTSTRUCT insert;
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_STATE | TVIF_PARAM;
    // Text and child count are not stored in the item. The tree asks for them with
    // TVN_GETDISPINFO, which COpenLob::OnNotify answers from the object kept in m_objects.
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.state = INDEXTOSTATEIMAGEMASK(1);
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    insert.item.lParam = 1;  // the object is kept here, by item
    HTREEITEM item = m_pTree->InsertItem(insert);
    // This reference keeps the object alive as long as the item exists; Forget releases it when
    // TVN_DELETEITEM arrives.
    if (item) m_objects[item] = Hold(obj);
    return item;
}

QELLOBObj* CTreeOpenDir::GetItemObject(HTREEITEM item) const
{
    auto found = item ? m_objects.find(item) : m_objects.end();
    return found == m_objects.end() ? nullptr : found->second.get();
}

int CTreeOpenDir::FillChildren(HTREEITEM item)
{
    CWaitCursor wait;
    return LobGuarded("CTreeOpenDir::FillChildren", [&] { return FillChildrenOf(item); });
}

int CTreeOpenDir::FillChildrenOf(HTREEITEM item)
{
    QELLOBAppLock lock;
    QELLOBObj* obj = GetItemObject(item);
    bool rootInserted = false;
    // An item without an object, null included, means a start from the top: the root is inserted
    // and becomes the item whose children are filled below.
    if (!obj) {
        obj = RootObj();
        item = InsertObject(obj, nullptr);
        if (!item) return 0;
        rootInserted = true;
    }
    std::vector<RPQELLOBObj> children;
    if (!Children(obj, children)) return 0;
    for (const RPQELLOBObj& child : children) {
        // Only containers: children without children of their own are views.
        if (child->numChildren() == 0) continue;
        // A refused insertion ends the fill with 0; the items inserted before it stay in the tree.
        if (!InsertObject(child.get(), item)) return 0;
    }
    // Expanded after its children are in, so that OnItemExpanding finds them and does not fill a
    // second time.
    if (rootInserted) m_pTree->Expand(item, TVE_EXPAND);
    return 1;
}

int CTreeOpenDir::OnItemExpanding(HTREEITEM item)
{
    // OpenPath sets m_busy while it expands items it has already filled. The 0 keeps OnNotify from
    // refilling the view list for each ancestor on the way down.
    if (m_busy) return 0;
    // Children already in the tree are kept as they are, and the items beside this one stay too.
    if (m_pTree->GetChildItem(item)) return 1;
    if (!GetItemObject(item)) return 0;
    // Only the path to the item stays open: the items beside it go, with
    // what was open below them.
    HTREEITEM parent = m_pTree->GetParentItem(item);
    // Collected first and deleted afterwards, because the walk needs GetNextSiblingItem on items
    // that still exist.
    std::vector<HTREEITEM> beside;
    for (HTREEITEM i = parent ? m_pTree->GetChildItem(parent) : m_pTree->GetRootItem(); i; i = m_pTree->GetNextSiblingItem(i))
        if (i != item) beside.push_back(i);
    for (HTREEITEM i : beside) m_pTree->DeleteItem(i);
    const int result = FillChildren(item);
    m_pTree->SetItemState(item, INDEXTOSTATEIMAGEMASK(4), TVIS_STATEIMAGEMASK);
    return result;
}

int CTreeOpenDir::RefillExpanded(HTREEITEM item)
{
    // Used after a collapse. Replacing the children drops whatever was open below them, and the
    // item is then expanded again, so it ends up open one level deep. An item with no children in
    // the tree is left alone.
    std::vector<HTREEITEM> children;
    for (HTREEITEM c = m_pTree->GetChildItem(item); c; c = m_pTree->GetNextSiblingItem(c)) children.push_back(c);
    if (children.empty()) return 0;
    for (HTREEITEM c : children) m_pTree->DeleteItem(c);
    const int result = FillChildren(item);
    if (!(m_pTree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) m_pTree->Expand(item, TVE_EXPAND);
    m_pTree->SetItemState(item, INDEXTOSTATEIMAGEMASK(4), TVIS_STATEIMAGEMASK);
    return result;
}

void CTreeOpenDir::OnSelChanged(HTREEITEM oldItem, HTREEITEM newItem)
{
    // Either handle may be null or already deleted, for instance when an expansion dropped the
    // items beside it, hence the IsItem tests. The image depends on children present in the tree,
    // not in the model: an unselected item with some gets 2, without any 1; a selected one gets 4
    // or 3.
    if (m_pTree->IsItem(oldItem))
        m_pTree->SetItemState(oldItem, INDEXTOSTATEIMAGEMASK(m_pTree->GetChildItem(oldItem) ? 2 : 1), TVIS_STATEIMAGEMASK);
    if (m_pTree->IsItem(newItem))
        m_pTree->SetItemState(newItem, INDEXTOSTATEIMAGEMASK(m_pTree->GetChildItem(newItem) ? 4 : 3), TVIS_STATEIMAGEMASK);
}

int CTreeOpenDir::OpenPath(const ObjID& id)
{
    QELLOBApp* model = Model();
    QELLOBObj* root = RootObj();
    // The root needs no path. The 0 makes OnInitDialog fall back to filling the tree from the top.
    if (!model || !root || id == root->objID()) return 0;
    std::vector<RPQELLOBObj> chain;
    chain.reserve(64);
    {
        // The lock covers just the walk up the parents. The chain holds references, so its objects
        // can still be used after the block.
        QELLOBAppLock lock;
        auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(id));
        std::unordered_set<ObjID> seen;
        // Climbs from the object to the root, comparing ids. The root itself is not put in the
        // chain, and running out of parents means the object is not below it.
        while (obj && obj->objID() != root->objID()) {
            if (!seen.insert(obj->objID()).second) return 0;  // a cycle of parents
            chain.push_back(Hold(obj));
            obj = const_cast<QELLOBObj*>(dynamic_cast<const QELLOBObj*>(obj->parent()));
        }
        if (!obj) return 0;  // not below the root
    }
    if (chain.empty()) return 0;
    // Reached only once the whole path is known, so a failed lookup leaves the tree's items
    // untouched.
    m_pTree->DeleteAllItems();
    HTREEITEM item = InsertObject(root, nullptr);
    std::vector<HTREEITEM> path{item};
    // The chain runs from the deepest object upwards, so it is walked backwards. For C inside B
    // inside the root, chain is {C, B} and path becomes {root, B, C}. A refused insertion makes
    // item null and stops the loop.
    for (auto it = chain.rbegin(); it != chain.rend() && item; ++it) path.push_back(item = InsertObject(it->get(), item));
    if (!item) return 0;
    m_busy = true;
    // The last element is left out: it is expanded below with m_busy off, so that OnItemExpanding
    // can fill in its sub-containers.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        m_pTree->Expand(path[i], TVE_EXPAND);
        m_pTree->SetItemState(path[i], INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    }
    m_busy = false;
    HTREEITEM deepest = path.back();
    m_pTree->Expand(deepest, TVE_EXPAND);
    // Puts the item two levels above the deepest one at the top of the tree. With a path of {root,
    // A, B, C} that is index 1, A; paths of fewer than three items have no such ancestor.
    if (path.size() >= 3) m_pTree->SelectSetFirstVisible(path[path.size() - 3]);
    m_pTree->EnsureVisible(deepest);
    m_pTree->SelectItem(deepest);
    return 1;
}

// ------------------------------------------------------------ the dialog

const tagHELPTOPIC_ENTRY COpenLob::m_HelpTopicEntries[] = {
    {IDC_OPENLOB_VIEWTYPE, 4547}, {IDC_OPENLOB_VIEWS, 4548}, {IDC_OPENLOB_VIEWNAME, 4546},
    {IDC_OPENLOB_READONLY, 4550}, {IDC_OPENLOB_TREE, 4551},   {0, 0}};
const tagHELPTOPIC_MAP COpenLob::m_HelpTopicMap = {&CQELDialog::m_HelpTopicMap, COpenLob::m_HelpTopicEntries};

COpenLob::COpenLob(CWnd* pParent) : CQELDialog(static_cast<UINT>(IDD_OPEN_LOB), pParent, nullptr, nullptr)
{
    m_filler.Bind(&m_tree);
    AddNotifyHandler(IDC_OPENLOB_VIEWS, LBN_SELCHANGE, [this] { OnSelectView(); });
    AddNotifyHandler(IDC_OPENLOB_OPENAS, CBN_SELCHANGE, [this] {
        // Copied on each change, so GetOpenAsIndex does not have to read the control.
        if (auto* combo = GetDlgItemAs<QComboBox>(IDC_OPENLOB_OPENAS)) m_nOpenAs = combo->currentIndex();
    });
    AddMessageHandler(WM_NOTIFY, [this](WPARAM, LPARAM l) { return OnNotify(reinterpret_cast<NMHDR*>(l)); });
}

COpenLob::~COpenLob() = default;

QELString COpenLob::NameOf(QELLOBObj* obj)
{
    QELLOBApp* model = Model();
    if (!obj || !model) return kDeletedView;
    QELLOBAppLock lock;
    // An object the model no longer holds cannot be read any more.
    if (model->findObjInMemory(obj->objID()) != obj) return kDeletedView;
    return obj->name();
}

BOOL COpenLob::OnInitDialog()
{
    CWaitCursor wait;
    CQELDialog::OnInitDialog();
    // The control is attached before Init, which sets the images and the indent on it.
    m_tree.Bind(GetDlgItemAs<QTreeView>(IDC_OPENLOB_TREE), this);
    m_filler.Init();
    if (auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS))
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { OnOK(); });
    QELString last;
    bool opened = false;
    // The conditions run left to right and each needs the one before: a value is stored, it is not
    // empty, it parses as an id, and the tree opens along its path.
    if (UserKey().GetValue(kLastOpened, last) && !last.empty() && m_currentContainer.set(last.c_str()) &&
        m_filler.OpenPath(m_currentContainer)) {
        QELLOBApp* model = Model();
        QELLOBObj* obj = nullptr;
        if (model) {
            QELLOBAppLock lock;
            obj = dynamic_cast<QELLOBObj*>(model->findObj(m_currentContainer));
        }
        FillViewList(obj);
        opened = obj != nullptr;
    }
    if (!opened) {
        // Drops an id that could not be opened, so that OnOK does not write it back unless a
        // container is set later.
        m_currentContainer = ObjID();
        m_filler.FillChildren(nullptr);
        FillViewList(nullptr);
    }
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_OPENLOB_OPENAS)) {
        combo->clear();
        combo->addItems({"Tree View", "HyperView"});
        combo->setCurrentIndex(0);
        m_nOpenAs = 0;
    }
    return TRUE;
}

void COpenLob::FillViewList(QELLOBObj* container)
{
    CWaitCursor wait;
    auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    if (!list) return;
    // The list and m_views are emptied together, since OnSelectView and OnOK use the row as an
    // index into m_views.
    list->clear();
    m_views.clear();
    LobGuarded("COpenLob::FillViewList", [&]() -> int {
        QELLOBAppLock lock;
        QELLOBObj* root = RootObj();
        if (!container) container = root;
        if (!container) return 0;
        // The root gets special treatment: it is listed itself, and of its children only those
        // with code LOBC or BUSC. For any other container no code is filtered out, and the
        // container itself is not listed.
        const bool atRoot = root && container->objID() == root->objID();
        if (atRoot) m_views.push_back(Hold(root));
        std::vector<RPQELLOBObj> children;
        Children(container, children);
        for (const RPQELLOBObj& child : children) {
            const ObjType* type = child->objType();
            // A child without a type gets an empty code, so it is dropped at the root and kept
            // elsewhere.
            const QELString code = type ? type->asString() : QELString();
            if (atRoot && code != "LOBC" && code != "BUSC") continue;
            m_views.push_back(child);
        }
        return 0;
    });
    // By name, case counting, as the list sorts.
    std::vector<std::pair<QELString, RPQELLOBObj>> named;
    // Each name is read once and paired with its object, so the sort makes no further model calls.
    // Equal names keep the order they had, thanks to the stable sort.
    for (const RPQELLOBObj& v : m_views) named.emplace_back(NameOf(v.get()), v);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Rebuilt in sorted order along with the rows, so that row n shows m_views[n].
    m_views.clear();
    for (auto& [name, obj] : named) {
        list->addItem(QString::fromStdString(name));
        m_views.push_back(obj);
    }
}

void COpenLob::OnSelectView()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    const int row = list ? list->currentRow() : -1;
    // With no current row the index is -1; the previous choice and the name shown then stay as
    // they are.
    if (row < 0 || static_cast<size_t>(row) >= m_views.size()) return;
    m_pChosen = m_views[static_cast<size_t>(row)];
    SetDlgItemText(IDC_OPENLOB_VIEWNAME, NameOf(m_pChosen.get()));
}

void COpenLob::SetCurrentContainer(QELLOBObj* obj)
{
    // A null object keeps the current container, but the chosen view is dropped in either case.
    if (obj) m_currentContainer = obj->objID();
    m_pChosen = RPQELLOBObj();
}

LRESULT COpenLob::OnNotify(NMHDR* hdr)
{
    if (!hdr || hdr->idFrom != IDC_OPENLOB_TREE) return 0;
    switch (hdr->code) {
    case TVN_ITEMEXPANDING: {
        auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
        HTREEITEM item = note->itemNew.hItem;
        // This answer only decides whether the view list is refilled for the item. The expansion
        // itself goes on whatever OnItemExpanding returns.
        int yes = 0;
        if (note->action == TVE_COLLAPSE) yes = 1;
        else if (note->action == TVE_EXPAND) yes = m_filler.OnItemExpanding(item);
        // The tree may have changed during the call above, so the handle is checked before its
        // object is looked up.
        if (yes && m_tree.IsItem(item))
            if (QELLOBObj* obj = m_filler.GetItemObject(item)) FillViewList(obj);
        SetDlgItemText(IDC_OPENLOB_VIEWNAME, QELString());
        return FALSE;  // allowed
    }
    case TVN_ITEMEXPANDED: {
        auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
        HTREEITEM item = note->itemNew.hItem;
        if (note->action == TVE_COLLAPSE) m_filler.RefillExpanded(item);
        // Expansions made while the window is still hidden, as during OnInitDialog, do not change
        // the container set there.
        if (IsWindowVisible() && m_tree.IsItem(item)) SetCurrentContainer(m_filler.GetItemObject(item));
        return 0;
    }
    case TVN_SELCHANGED: {
        auto* note = reinterpret_cast<NMTREEVIEW*>(hdr);
        m_filler.OnSelChanged(note->itemOld.hItem, note->itemNew.hItem);
        return 0;
    }
    case TVN_GETDISPINFO: {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(hdr);
        TVITEM& item = info->item;
        // Only text and child count are answered; a request that asks for anything else as well is
        // left unanswered.
        if (item.mask & ~(TVIF_TEXT | TVIF_CHILDREN)) return 0;
        QELLOBObj* obj = m_filler.GetItemObject(item.hItem);
        // Kept in a member because pszText points into it after this handler has returned. The
        // next request overwrites it.
        m_dispText = NameOf(obj);
        const bool gone = m_dispText == kDeletedView;
        if (item.mask & TVIF_TEXT) item.pszText = m_dispText.c_str();
        if (item.mask & TVIF_CHILDREN) {
            // The deleted case must be tested first: NameOf gives that text for a null object, and
            // the later branches dereference obj. The root reports 1 without its children being
            // counted.
            QELLOBObj* root = RootObj();
            if (gone) item.cChildren = 0;
            else if (root && obj->objID() == root->objID()) item.cChildren = 1;
            else {
                QELLOBAppLock lock;
                item.cChildren = static_cast<int>(obj->numChildren());
            }
        }
        return 0;
    }
    case TVN_DELETEITEM:
        // Releases the object with its item. A stale entry would otherwise keep the object
        // referenced and could be found under a handle used again.
        m_filler.Forget(reinterpret_cast<NMTREEVIEW*>(hdr)->itemOld.hItem);
        return 0;
    default:
        return 0;
    }
}

void COpenLob::OnOK()
{
    // With no view chosen, OK opens or closes the selected directory instead, and the dialog stays
    // up.
    if (!m_pChosen) {
        if (HTREEITEM item = m_tree.GetSelectedItem()) m_tree.Expand(item, TVE_TOGGLE);
        return;
    }
    auto* list = GetDlgItemAs<QListWidget>(IDC_OPENLOB_VIEWS);
    const int row = list ? list->currentRow() : -1;
    // The choice alone is not enough: the list must also have a current row that matches an entry
    // of m_views. After a refill with no row selected, OK does nothing.
    if (row < 0 || static_cast<size_t>(row) >= m_views.size() || !m_views[static_cast<size_t>(row)]) return;
    EndDialog(IDOK);
    // Stored only when the dialog ends with OK. A null id is not written, so the value from an
    // earlier run stays.
    if (!m_currentContainer.isNull()) UserKey().SetValue(kLastOpened, m_currentContainer.asString());
}

void COpenLob::OnCancel()
{
    // Cleared so that GetSelectedContainer gives null after a cancel, even if a view had been
    // clicked.
    m_pChosen = RPQELLOBObj();
    CQELDialog::OnCancel();
}
