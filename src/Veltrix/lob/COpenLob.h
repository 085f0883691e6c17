#pragma once
// File Open of LOB views ("Open LOB View"): the model's containers as a
// directory tree from the root object (only the path to the container in
// use and that container's sub-containers are in the tree; expanding
// another item drops the items beside it), the objects of the current
// container that open as views in a list beside it, sorted by name, the
// name of the chosen one, and "Open As:" a tree view or a hyper view.
//
// The last container the operator opened from is kept per user (the value
// "LastFileOpenObjID" of the user's "Workstation" key); the next run opens
// the tree along its path. The tree's items and the list's entries hold
// counted references to their objects; an object the model no longer has
// shows as "<Deleted View>".
#include <unordered_map>
#include <vector>

#include "CImageList.h"
#include "CQELDialog.h"
#include "CTreeCtrl.h"
#include "ObjID.h"
#include "RPQELLOBObj.h"

class QListWidgetItem;

// Fills and expands the dialog's directory tree.
class CTreeOpenDir {
public:
    void Bind(CTreeCtrl* tree) { m_pTree = tree; }
    // The state images (from bitmap 195) and the indent of the tree.
    BOOL Init();
    // A new item at the end of the parent's children (top level for null):
    // text and child count on demand, state image 1. Null when refused.
    HTREEITEM InsertObject(QELLOBObj* obj, HTREEITEM parent);
    QELLOBObj* GetItemObject(HTREEITEM item) const;
    // Inserts the item's children that have children of their own; for
    // null, the root object as the top item first. 1, or 0 on failure.
    int FillChildren(HTREEITEM item);
    // The answer to an expansion: 1 when it may go on.
    int OnItemExpanding(HTREEITEM item);
    // After a collapse: the children again.
    int RefillExpanded(HTREEITEM item);
    void OnSelChanged(HTREEITEM oldItem, HTREEITEM newItem);
    // The tree holds the path from the root to the object, expanded; 0
    // for the root itself, an unknown object, or a path that cannot be
    // walked (a cycle of parents).
    int OpenPath(const ObjID& id);
    void Forget(HTREEITEM item) { m_objects.erase(item); }
    bool IsBusy() const { return m_busy; }

private:
    int FillChildrenOf(HTREEITEM item);

    CTreeCtrl* m_pTree = nullptr;
    CImageList m_stateImages;
    bool m_initialized = false;
    bool m_busy = false;
    std::unordered_map<HTREEITEM, RPQELLOBObj> m_objects;
};

class COpenLob : public CQELDialog {
public:
    explicit COpenLob(CWnd* pParent = nullptr);
    ~COpenLob() override;

    // The chosen LOB view after OK; null when none was chosen.
    QELLOBObj* GetSelectedContainer() const { return m_pChosen.get(); }
    // 0: tree view, 1: hyper view.
    int GetOpenAsIndex() const { return m_nOpenAs; }
    const ObjID& GetCurrentContainer() const { return m_currentContainer; }
    CTreeCtrl& GetTree() { return m_tree; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

    // The text a list entry or a tree item shows for an object.
    static QELString NameOf(QELLOBObj* obj);

private:
    LRESULT OnNotify(NMHDR* hdr);
    // The objects of the container (the root when null) that open as views.
    void FillViewList(QELLOBObj* container);
    void OnSelectView();
    void SetCurrentContainer(QELLOBObj* obj);

    CTreeCtrl m_tree;
    CTreeOpenDir m_filler;
    std::vector<RPQELLOBObj> m_views;  // the list's objects
    RPQELLOBObj m_pChosen;
    int m_nOpenAs = 0;
    ObjID m_currentContainer;
    QELString m_dispText;  // the last text handed to the tree
};
