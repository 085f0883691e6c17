#pragma once
// The hyper view: the objects below one model object as a tree in the tree
// browser, drawn hyperbolically or as a layered tree. The view runs its
// tree method on its object ("GetDescendents", or the method its text
// names, such as "GetDependencies"), keeps the rows in its node table,
// shows the nodes that pass its alert-state and priority filter, and loads
// the children of a node when the node is expanded.
//
// Nothing of the view points into its tables across a rebuild: the current
// node is kept by key and object id, the visible table is asked of the node
// table each time. While a build runs (its method call may show messages),
// the browser's events are ignored.
#include <memory>
#include <vector>

#include "CQELFormView.h"
#include "CQELObjectView.h"
#include "ObjID.h"
#include "QELEditCtrl.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CHyperViewData;
class CHyperViewDialogBar;
class DialogTemplate;
class CHyperViewDataItem;
class HyperViewPictureCache;
class QELCallbackObj;
class TreeBrowser;
struct tagMETHOD_PARAMS;

class CHyperView : public CQELFormView, public CQELObjectView {
    DECLARE_DYNCREATE(CHyperView)
public:
    static constexpr const char* kDescendents = "GetDescendents";
    static constexpr const char* kDependencies = "GetDependencies";
    static constexpr int kSliderMin = -20, kSliderMax = 20;
    static constexpr int kMaxSearchLength = 255;

    CHyperView();
    ~CHyperView() override;

    // The filter area, the same on the form and on the frame's control bar.
    static void BuildFilterArea(DialogTemplate& t);

    void OnInitialUpdate() override;
    void OnDraw(QPainter&) override {}
    void OnDestroy() override;
    BOOL StoreWorkspace(IStorage* storage) override;
    BOOL RestoreWorkspace(IStorage* storage) override;

    // The object-view part.
    QELLOBObj* GetCurObj(ObjType** ppType = nullptr, LPARAM item = 0) override;
    ObjType* GetCurObjType(int index, const ObjTypeID* typeID) override;
    CWnd* GetWnd() override { return this; }
    void RequestObjChange(const ObjID& id) override;
    // Makes the object's node current and brings it into focus, opening
    // the nodes on its way from the nearest shown ancestor (and loading
    // their children); an open property sheet follows. 0 when done, -1
    // when the object is not in the tree.
    LRESULT GoToObject(const ObjID& id);
    void RefreshCurObj() override {}
    // The object views' View menu with "Show Control Bar" and "Dockable
    // Control Bar" first.
    void BuildViewMenu(QMenu* popup, UINT index, BOOL bSysMenu) override;

    // Loads the whole tree again; FALSE (an "Error" root) when the method
    // gave no table.
    virtual BOOL BuildTree();
    // Runs the tree method on the object; depth above 1 goes as its
    // parameter 1 (0: the method's own), the objects whose trees are wanted
    // in place of the object's as parameter 2 (ids in text form separated by
    // blanks; empty: the object's). The caller releases the result.
    BOOL InvokeTreeMethod(QELLOBObj* obj, tagMETHOD_PARAMS*& result, int depth,
                          const QELString& objects = QELString());
    // How often the view ran its tree method.
    int TreeRequests() const { return m_treeRequests; }
    // Rebuilds the visible table from the node table and shows it.
    void ApplyFilter();
    // Sets one filter flag (CHyperViewData's selectors) and applies it.
    void SetFilterFlag(int selector, bool shown);
    void SetCurrentNode(const CHyperViewDataItem* item);
    void ApplySearch();
    void SetNodeSpacing(int position);
    void SetLayout(int layout);
    // Labels with the type's name ("Object Type Names"), or names alone.
    void SetTypeNames(bool on);
    // Expands a node of the browser as a user would.
    void OnNodeExpanding(int nodeId);
    void OnNodeCollapsed(int nodeId);

    // "Show Control Bar": the form's filter area shrinks or grows, or in
    // dockable mode the frame's bar hides or shows.
    void OnShowControlBar();
    // "Dockable Control Bar": the filter area moves between the form and
    // the frame's bar, with the filter flags, slider and search texts.
    void OnDockableControlBar();
    bool Dockable() const { return m_dockable; }
    // Expand All: the visible nodes open level by level from the root, one
    // level per turn of the event loop, the children that a level's nodes
    // still wait for loaded with one request, so that the console stays
    // usable; pressing it again, Collapse All, Refresh or closing the view
    // stops it.
    void ExpandAll();
    void CancelExpandAll();
    bool ExpandingAll() const { return m_expandAll.running; }
    // Collapse All: every node below the root closes; the root stays open.
    void CollapseAll();
    bool ControlBarHidden() const { return m_hidden; }
    // The frame's bar; null when the frame has none.
    CHyperViewDialogBar* ControlBar() const;
    // The window whose filter controls are in use: the bar in dockable
    // mode, else the form.
    CWnd* FilterHost();

    TreeBrowser* Control() const { return m_pControl; }
    CHyperViewData* NodeTable() const { return m_pNodeTable.get(); }
    CHyperViewData* VisibleTable() const;
    CHyperViewDataItem* CurrentNode() const;
    const ObjID& CurrentObjID() const { return m_currentObjID; }
    const std::vector<ObjID>& ExpandedObjects() const { return m_expanded; }
    const QELString& MethodName() const { return m_methodName; }
    int StructureUpdates() const { return m_structureUpdates; }
    double SpacingFactor() const { return m_spacing; }
    int SliderPosition() const { return m_sliderPos; }
    int FilterFlag(int selector) const;
    // The object being dragged out of any hyper view (the null ObjID when
    // none). Kept by id: a live update or a rebuild may free its item.
    static const ObjID& DragSource();
    static void SetDragSource(const ObjID& id);

    // The visible item a browser node shows; null for none.
    CHyperViewDataItem* ItemOfNode(int nodeId) const;
    // The model object of an item; null when the model does not have it.
    QELLOBObj* GetNodeObj(const CHyperViewDataItem* item) const;

    // Live updates: the model's six notifications, registered after every
    // good build (once) and removed when the view goes.
    struct Notice;
    bool CallbacksRegistered() const { return m_callbackKey != 0; }
    static void OnObjAttrsChangeNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnRenameObjNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnCreateObjNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnDeleteObjNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnDeleteLinksNotify(unsigned long key, void* data, QELCallbackObj* source);
    static void OnCreateLinksNotify(unsigned long key, void* data, QELCallbackObj* source);

private:
    void RegisterCallbacks();
    void UnregisterCallbacks();
    void InstallUpdateHandlers();
    LRESULT OnObjAttrsChanged(Notice& n);
    LRESULT OnRenameObj(Notice& n);
    // "DeletedCID" of a line of business's entry: the class of the object
    // that went, or empty when it is there again.
    void OnDeletedCIDChanged(const ObjID& entry, const QELString& deletedClass);
    LRESULT OnCreateObj(Notice& n);
    LRESULT OnDeleteObj(Notice& n);
    LRESULT OnCreateLink(Notice& n);
    LRESULT OnDeleteLink(Notice& n);
    // Every item of the node table that shows the object: its own, and the
    // entries of a line of business that stand for it.
    std::vector<CHyperViewDataItem*> ItemsShowing(const ObjID& id) const;
    void RemoveShown(std::unique_ptr<CHyperViewDataItem> removed);
    void RefreshItem(const CHyperViewDataItem* full);
    void ShowOrHide(CHyperViewDataItem* full);
    void RemoveItem(CHyperViewDataItem* full);
    // A shown item of the object (its own or an entry standing for it),
    // the one below the item of `parentKey` when there is one.
    CHyperViewDataItem* ShownItemOf(const ObjID& id, const QELString& parentKey = QELString()) const;
    void AddUnder(QELLOBObj* obj, QELLOBObj* parent);

    void InitControlAppearance();
    // The frame grows to the size the form needs at least (at its first
    // size the filter area was squeezed).
    void FitFrameToForm();
    BOOL BuildNodeTable();
    BOOL LoadNodeImages();
    void FreeTables();
    void FillControl();
    void InsertNodes(CHyperViewData* table);
    void ShowError();
    void OnMouseDown(int button, int shift, float x, float y);
    void OnMouseUp(int button, int shift, float x, float y);
    bool OnStartDrag(DROPEFFECT& effect);
    // The visible LOB item under a point while a hyper view's drag is on.
    CHyperViewDataItem* DropTargetAt(int button, float x, float y) const;
    void OnFilterCheck(int id, int selector);
    void ShowFormControls(bool show);
    // The view's own menu, for a right click beside the nodes.
    void ShowViewPopup(QPoint screenPos);
    static void CopyFilterControls(CWnd& from, CWnd& to);
    void FocusItem(const CHyperViewDataItem* item);
    void ReadFilterChecks();

    TreeBrowser* m_pControl = nullptr;
    std::unique_ptr<CHyperViewData> m_pNodeTable;
    std::unique_ptr<HyperViewPictureCache> m_pPictures;
    tagMETHOD_PARAMS* m_pResult = nullptr;
    QELString m_methodName;
    RPQELLOBObj m_root;
    double m_spacing = 1.0;
    int m_sliderPos = 0;
    int m_structureUpdates = 1;
    int m_showTypeNames = 1;
    int m_filters[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool m_dblClickArmed = false;
    bool m_building = false;
    bool m_hidden = false;
    bool m_dockable = false;
    struct ExpandAllState {
        bool running = false;
        int level = 0;
        unsigned run = 0;  // a step of an earlier run finds another number
    } m_expandAll;
    void ScheduleExpandStep();
    void ExpandAllStep();
    CHyperViewData* VisibleLevel(int level) const;
    // Loads the children of visible items that wait for them (the others
    // are skipped) with one call of the tree method; false when it failed.
    bool LoadChildren(const std::vector<CHyperViewDataItem*>& shown);
    int m_treeRequests = 0;
    QELString m_currentKey;
    ObjID m_currentObjID;
    QELString m_nameSearch, m_typeSearch;
    // The search fields: Delete clears what is selected in them.
    QELEditCtrl m_nameEdit, m_typeEdit;
    unsigned long m_callbackKey = 0;
    // Objects whose nodes were expanded, in order; those a workspace names
    // for expansion at the next fill.
    std::vector<ObjID> m_expanded;
    std::vector<ObjID> m_reexpand;
    bool m_reexpandPending = false;
    void ReexpandNodes();
};
