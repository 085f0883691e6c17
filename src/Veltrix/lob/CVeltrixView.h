#pragma once
// The LOB tree view: a tree of model objects from the root object of its
// document (CVeltrixDoc) down, built from the model when the view opens and
// when the operator expands an item, and kept live by the model's callbacks.
//
// Items. Each item carries an HTREEITEM_DATA (the ObjID of its object) and
// asks for its text, images and child count on demand (TVN_GETDISPINFO),
// answered from the model and the view's own labels and pictures
// (TreeItemLabels, ObjectImageRecords). An object may stand at several
// places; the GUITreeItemDictionary maps objects to items and back. An
// item's children are loaded when it is first expanded and then kept up to
// date by the live updates.
//
// Read-ahead. Expanding an item whose children were not read ahead loads,
// in the same exchange with the server, the child lists of the items that
// follow it in the tree as shown (collapsed and never expanded):
// expanding those next takes their lists from the model without asking the
// server again (the model keeps loaded lists up to date). A read-ahead
// takes 16 items, twice as many as the last one while items of the last
// one are expanded (up to 128), and serves for 30 seconds.
//
// Live updates. The view watches each object it shows (its maintenance,
// link and attribute-lookup callbacks) and each physical object that an
// item stands for (its attributes: alert state, ownership note, pictures;
// creations below it; renames); a physical object shown itself is watched
// once, under one key for both. Registration words are keys of the
// process's LOBTreeContexts, never pointers: a callback whose key is gone
// posts nothing. The callbacks copy what they need and post it to the view;
// the handlers change the tree on the GUI thread. An object's watches, its
// alert and ownership counts and its label go with its last item; all of
// them go when the view closes. A red or yellow alert is counted once per
// physical object and reported once per change.
//
// Source files: CVeltrixView.cpp (items, pictures, expansion, mouse),
// CVeltrixViewUpdates.cpp (live updates), CVeltrixViewWorkspace.cpp
// (workspace streams, removal of items, going to objects).
#include <QVarLengthArray>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CImageList.h"
#include "CQELObjectView.h"
#include "CQELTreeView.h"
#include "GUITreeItemDictionary.h"
#include "LOBTreeContexts.h"
#include "ObjID.h"
#include "ObjectImageRecords.h"
#include "QELString.h"
#include "QELVariant.h"
#include "RPQELLOBObj.h"
#include "TreeImageIndexes.h"
#include "TreeItemLabels.h"
#include "ViewType.h"

class CQELDragDropTarget;
class CVeltrixDoc;
class ObjClipData;
class QELCallbackObj;
class QELRegKey;
class QELTreeObjV;
struct NMHDR;
struct LobFieldNotice;
struct LobMaintenanceNotice;
struct LobLinkNotice;

// Registered messages of the LOB tree.
extern const UINT QELM_FIELDUPDATEDCALLBACK;
extern const UINT QELM_MAINTENANCECALLBACK;
extern const UINT QELM_LINKCALLBACK;
extern const UINT QELM_REQUESTOBJCHANGE;
extern const UINT QELM_SMSJOBDONE;

class CVeltrixView : public CQELTreeView, public CQELObjectView {
    DECLARE_DYNCREATE(CVeltrixView)
public:
    // The settings of the user's "Options\Alerts" key that the live updates use.
    struct AlertSettings {
        int objectGroup = -1;
        int redAlerts = 0;
        int yellowAlerts = 0;
        int activateApp = 0;
        int sound = 0;
        int background = 0;
        QELString exePathname;
        QELString exeArguments;
    };
    using AttributeIds = LOBTreeAttributeIds;
    // An attribute whose changes the tree shows (alert state, ownership, pictures).
    static bool Watched(const AttributeIds& ids, uint32_t id);
    // Their ids (kNoID for one the meta database does not know).
    static std::array<uint32_t, 6> WatchedIds(const AttributeIds& ids);

    CVeltrixView();
    ~CVeltrixView() override;

    CVeltrixDoc* GetDocument() const;

    // ---- items, pictures, expansion
    void OnInitialUpdate() override;
    // The item of the object under the parent: the one there, else a new
    // one; null when it cannot be made.
    HTREEITEM InsertItem(QELLOBObj* obj, HTREEITEM parent);
    const TreeImageIndexes* CvtObjToImageIndex(QELLOBObj* obj, int refresh);
    // Recomputes the object's label (the view's own).
    const QELString& UpdateDisplayName(QELLOBObj* obj);
    // Calls fn on the items below start, each before its children; a
    // false answer ends that level. Then on start itself.
    void WalkChildren(HTREEITEM start, const std::function<BOOL(CTreeCtrl&, HTREEITEM)>& fn);
    // Selects the item and gives its object to the main frame as the
    // toolbars' object; the selection's result. No item clears the
    // selection and answers FALSE.
    BOOL SelectTreeItem(HTREEITEM item);

    // ---- the object-view part
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID& id) override;
    void RefreshCurObj() override;
    void OnObjProperties();

    // ---- commands (CVeltrixViewCommands.cpp)
    // The font command: the right "wkspcFont_modify", then the font and
    // colour dialog; OK sets both.
    void OnFont();
    // "Take Ownership..." applies to an object whose alert state is red, or
    // yellow while the yellow-ownership setting is on.
    BOOL CanTakeOwnership(QELLOBObj* obj) const;
    int GetYellowOwnership() const { return m_yellowOwnership; }
    void SetYellowOwnership(int on) { m_yellowOwnership = on; }

    // ---- live updates
    // Overlay 0 to 6 of the object (alert state and ownership note).
    int ComputeOverlay(QELLOBObj* obj);
    BOOL SetOverlayMask(QELLOBObj* obj);
    BYTE HasOwnershipNote(QELLOBObj* obj);
    // The alert state (1 to 3) that an "AlertState" link text names.
    static int AlertStateOfText(const QELString& text);

    // ---- workspace, removal, going to objects
    BOOL StoreWorkspace(IStorage* storage) override;
    BOOL RestoreWorkspace(IStorage* storage) override;
    BOOL RestoreFromRegistry(QELRegKey* key);
    void ExpandRestoredItems();
    BOOL ExpandItemOfObj(const ObjID& id);
    // Removes every item of the object, with their subtrees.
    BOOL DeleteGUIItem(const ObjID& id);
    // Removes the item and its subtree.
    BOOL DeleteGUIItem(HTREEITEM item);
    // The ObjIDs of the object's physical object and of the LOB entries
    // that stand for it (through "LOBL" links), each once.
    static BOOL BuildLOBLLinkedObjIDV(QELLOBObj* obj, std::vector<ObjID>& ids, bool inMemoryOnly);
    static BOOL WalkLOBLLinks(QELLOBObj* obj, std::vector<ObjID>& ids, bool inMemoryOnly);
    // Goes to the object (expanding down to it, or opening a view that
    // holds it); takes the ObjID over. -1 for the null ObjID, else 0.
    virtual LRESULT GotoObject(ObjID* id, LPARAM unused);
    LRESULT OnOwnershipUpdate(WPARAM wParam, LPARAM lParam);

    // ---- state, for the application and the tests
    GUITreeItemDictionary& GetTreeItemDict() { return m_treeItemDict; }
    const std::deque<QELString>& GetExpandedList() const { return m_expanded; }
    // What a restore queued for ExpandRestoredItems.
    const std::deque<QELString>& GetRestoreQueue() const { return m_restoreQueue; }
    const QELString& GetRestoreSelection() const { return m_restoreSelection; }
    const AlertSettings& GetAlertSettings() const { return m_alerts; }
    void SetAlertSettings(const AlertSettings& s) { m_alerts = s; }
    const AttributeIds& GetAttributeIds() const { return m_ids; }
    CImageList& GetImageList() { return m_images; }
    // Watches kept: shown objects and physical objects.
    size_t WatchedObjectCount() const { return m_objectWatches.size(); }
    size_t WatchedPhysicalCount() const { return m_physicalWatches.size(); }
    // The label the view shows for an object ("" when none).
    QELString LabelOf(const ObjID& id) const;
    QELLOBObj* GetRootObj() const;
    // How many times the children of objects were asked of the model.
    int ChildListRequests() const { return m_childListRequests; }
    // How many of the model's change notices the view has applied.
    uint64_t NoticesApplied() const { return m_noticesApplied; }

    // The attribute ids, each name resolved on its own.
    static AttributeIds ResolveAttributeIds();
    // Reads the "Options\Alerts" values of the key (missing ones keep theirs).
    static void ReadAlertSettings(QELRegKey* userKey, AlertSettings& settings);

    // Model-thread callbacks; the word is a key of LOBTreeContexts.
    static void FieldUpdatedCallback(unsigned long key, void* data, QELCallbackObj* source);
    static void MaintenanceCallback(unsigned long key, void* data, QELCallbackObj* source);
    static void LinkCallback(unsigned long key, void* data, QELCallbackObj* source);
    static void PostAttribLookupCallback(unsigned long key, void* data, QELCallbackObj* source);

    // The view's own text colour (black unless the font dialog chose
    // another), whatever its frame gives its other controls.
    BOOL OnCtlColor(ControlColors& colors) override;

    // ---- drag and drop (CVeltrixViewDragDrop.cpp)
    // The record a drag of the item's object offers; null for no object
    // and for the containers ("LOBC", "BUSC"), which are never dragged.
    QByteArray CreateDragData(HTREEITEM item);
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point) override;
    // The dragged object (by the record's ObjID) and the item's object.
    BOOL GetDropObjects(const ObjClipData& record, HTREEITEM item, RPQELLOBObj& source, RPQELLOBObj& target);
    HTREEITEM GetDropHighlight() const { return m_dropHighlight; }
    // Starts the SMS job tool for a package dropped on an SMS target; its
    // outcome is shown when the tool ends, the GUI goes on meanwhile. FALSE
    // when no tool was started (the reason was shown).
    BOOL CreateSmsJob(QELLOBObj* package, QELLOBObj* target);
    // SMS jobs whose tool has not ended yet.
    int SmsJobsRunning() const { return m_smsJobsRunning; }

    // ---- the filter, query, destination and note-list commands (CVeltrixViewDialogs.cpp)
    void OnFilter();
    void OnQuery();
    void OnMoveTo(UINT id);
    void OnCopyTo(UINT id);
    void OnNoteList();
    // The recipient lists of the current object (modal); nothing without one.
    void OnRecipientList();
    // The Options sheet (modal); after OK the view takes the alert values over.
    void OnOptions();
    void BuildEditMenu(QMenu* popup, UINT index, BOOL bSysMenu) override;
    // The View menu: the mix-in's items, then (with a current object) its
    // notes, the note list and its status views.
    void BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu) override;
    // The File menu (the frame's or the server's) with "&Print..." before
    // the print set-up.
    void BuildFileMenu(QMenu* popup, UINT index, BOOL bSysMenu) override;

protected:
    void OnDestroy() override;

private:
    // A reference the view holds on a model object (a pointer's size).
    struct ReleaseObj {
        void operator()(QELLOBObj* obj) const;
    };
    using HeldObj = std::unique_ptr<QELLOBObj, ReleaseObj>;
    // What the view watches of one shown object, and of one physical object.
    struct ObjectWatch {
        HeldObj obj;
        ObjID physical;
        unsigned long key = 0;
        QELString label;  // the view's own
    };
    struct PhysicalWatch {
        HeldObj obj;
        unsigned long key = 0;
        QVarLengthArray<ObjID, 1> shown;  // the shown objects that stand for it (mostly itself)
        int alertState = 1;        // as counted in the application's counters
        bool ownership = false;
    };

    // ---- items (CVeltrixView.cpp)
    LRESULT OnNotify(NMHDR* hdr);
    void OnGetDispInfo(NMHDR* hdr);
    void OnItemExpanding(NMHDR* hdr);
    void OnDeleteItem(NMHDR* hdr);
    LRESULT OnLButtonDown(LPARAM point);
    LRESULT OnLButtonDblClk(LPARAM point);
    LRESULT OnRButtonDown(LPARAM point);
    BOOL CreateImages();
    BOOL CreateStateImages();
    QELLOBObj* ObjectOfItem(HTREEITEM item);
    void SetItemImages(HTREEITEM item, QELLOBObj* obj, bool open);
    // Inserts the children of the object under the item (each once).
    int InsertChildren(QELLOBObj* obj, HTREEITEM item);
    // The children of the item's object when they were read ahead; else
    // reads them ahead with those of the items that follow it and answers
    // them; null when neither could be done (the caller asks the object).
    QELTreeObjV* ReadAheadChildren(QELLOBObj* obj, HTREEITEM item);
    void RelabelAll();
    void ShowTypeNames(bool show);
    void AddViewCommands();
    // Opens a status view of the current object (update: the type has the
    // method and the view kind has a window).
    void AddStatusViewCommand(UINT id, ViewType type, UINT failureId, const char* method);
    void InvalidateItemsOf(const ObjID& id);

    // ---- live updates (CVeltrixViewUpdates.cpp)
    // The attribute ids as the keys of the view's watches carry them.
    std::shared_ptr<const AttributeIds> SharedIds();
    void Watch(QELLOBObj* obj);
    void Unwatch(const ObjID& id);
    void UnwatchAll();
    // Watches a shown entry again when the object it stands for is no
    // longer the one it was watched for (its link came after its item).
    void Rewatch(const ObjID& id);
    // Adds (or removes) the field callbacks of the key on the object's own
    // instance or on its physical object's.
    void RegisterFields(QELLOBObj* obj, unsigned long key, bool own, bool add);
    void CountAlerts(PhysicalWatch& watch, int state, bool ownership);
    // The watch a notice's key belongs to (a key of a watch that went
    // belongs to none): the shown object's own, or the physical object's.
    template <class Notice>
    std::unordered_map<ObjID, ObjectWatch>::iterator OwnWatch(const Notice& n)
    {
        auto w = m_objectWatches.find(n.watched);
        return w != m_objectWatches.end() && w->second.key == n.key ? w : m_objectWatches.end();
    }
    template <class Notice>
    std::unordered_map<ObjID, PhysicalWatch>::iterator PhysicalWatchOf(const Notice& n)
    {
        auto p = m_physicalWatches.find(n.watched);
        return p != m_physicalWatches.end() && p->second.key == n.key ? p : m_physicalWatches.end();
    }
    LRESULT OnFieldUpdatedCallback(std::unique_ptr<LobFieldNotice> notice);
    LRESULT OnMaintenanceCallback(std::unique_ptr<LobMaintenanceNotice> notice);
    LRESULT OnLinkCallback(std::unique_ptr<LobLinkNotice> notice);
    LRESULT ApplyLinkNotice(const LobLinkNotice& n);
    // A new child link of a physical object the view watches, which a notice
    // applies by putting the child in (InsertCreated) and nothing else.
    bool IsNewChildLink(const LobLinkNotice& n);
    // While it lives, the link notices of the child lists the view loads
    // itself on this thread are kept instead of posted; they are applied
    // when it ends, once the items they came for are in (`filled`: the item
    // just given the children of one of the lists, if any). The items that
    // list one parent's children are looked at once for all its new links.
    class OwnLoad {
    public:
        OwnLoad(CVeltrixView& view, HTREEITEM filled);
        ~OwnLoad();
        OwnLoad(const OwnLoad&) = delete;
        OwnLoad& operator=(const OwnLoad&) = delete;
        void SetFilled(HTREEITEM item) { m_filled = item; }

    private:
        CVeltrixView& m_view;
        HTREEITEM m_filled;
        std::vector<LobLinkNotice> m_links;
        HWND m_outerView;
        std::vector<LobLinkNotice>* m_outerLinks;
    };
    void ApplyOwnLoadLinks(const std::vector<LobLinkNotice>& links, HTREEITEM filled);
    void AlertStateChanged(QELLOBObj* obj, int state);
    // The items under which the children of the object stand: the items
    // of the object and of every shown entry that lists its children.
    std::vector<HTREEITEM> ItemsListingChildrenOf(const ObjID& parent);
    // The new child under every item that lists the parent's children and
    // has them loaded; an object not in memory is reported when asked to.
    void InsertCreated(const ObjID& parent, const ObjID& child, bool reportMissing);
    // The item of the object directly below `parent`, or null.
    HTREEITEM ChildItemOf(HTREEITEM parent, const ObjID& id);
    void RelabelObject(const ObjID& id);
    void RelabelPhysical(const ObjID& physical);
    // A notice the operator should see without being stopped: logged and
    // shown in the status bar.
    void Notice(const QELString& text);

    // ---- drag and drop, dialogs
    void InstallDragDrop();
    void InstallDialogCommands();
    void OnBeginDrag(NMHDR* hdr);
    void SetDropHighlight(HTREEITEM item);
    // The parent type of the current object's type for a command of a
    // destination submenu; null when none.
    const ObjType* DestinationTypeOf(UINT id, UINT first);

    // ---- workspace, removal (CVeltrixViewWorkspace.cpp)
    void RemoveItem(HTREEITEM item);
    void ClosePosted();
    LRESULT OnRequestObjChange(WPARAM wParam, LPARAM lParam);

    GUITreeItemDictionary m_treeItemDict;
    CImageList m_images;
    CImageList m_stateImages;
    TreeImageIndexes m_fixed[8];  // two state pictures, six object pictures
    ObjectImageRecords m_pictures;
    TreeItemLabels m_labels;  // of objects asked for without a watch (a watch keeps its own)
    std::deque<QELString> m_expanded;
    std::deque<QELString> m_restoreQueue;
    QELString m_restoreSelection;
    COLORREF m_textColor;
    int m_yellowOwnership = 1;
    AlertSettings m_alerts;
    AttributeIds m_ids;
    std::shared_ptr<const AttributeIds> m_sharedIds;
    std::unordered_map<ObjID, ObjectWatch> m_objectWatches;
    std::unordered_map<ObjID, PhysicalWatch> m_physicalWatches;
    int m_childListRequests = 0;
    // The objects whose child lists were read ahead and not taken yet, with
    // the time they were read; the size of the last read-ahead and how many
    // lists were taken since.
    std::unordered_map<ObjID, std::chrono::steady_clock::time_point> m_readAhead;
    size_t m_readAheadSize = 0;
    size_t m_readAheadUsed = 0;
    // The next read-ahead, asked of the server as soon as the last one was
    // loaded, and the item of its last object (where the one after it starts).
    std::vector<RPQELLOBObj> m_nextReadAhead;
    HTREEITEM m_nextReadAheadEnd = nullptr;
    uint64_t m_noticesApplied = 0;
    bool m_closing = false;
    std::unique_ptr<CQELDragDropTarget> m_dropTarget;
    HTREEITEM m_dropHighlight = nullptr;
    int m_smsJobsRunning = 0;
};
