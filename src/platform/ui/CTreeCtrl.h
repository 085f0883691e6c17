#pragma once
// A tree control: items with a text, a normal, a selected and a state
// image, an overlay, a child count and a data word, shown by a TreeCtrlWidget
// (a QTreeView over the control's own item store, rows of equal height).
//
// Items on demand. An item's text, its two images and its child count may
// be "callbacks" (LPSTR_TEXTCALLBACK, I_IMAGECALLBACK, I_CHILDRENCALLBACK):
// the control asks its notify window for them with TVN_GETDISPINFO each time
// it needs them (painting, hit tests, ItemHasChildren), and keeps nothing of
// the answer; setting a field back to the callback repaints the item, which
// asks again.
//
// Handles. An HTREEITEM names one item for as long as the item lives; a
// handle of a removed item is recognised as stale by every operation (which
// then fails or answers nothing) and is never given to another item.
//
// Notifications go to the notify window as WM_NOTIFY (wParam the control
// id, lParam the NMHDR at the start of the record): TVN_GETDISPINFO,
// TVN_ITEMEXPANDING (answer TRUE to refuse) and TVN_ITEMEXPANDED for every
// expansion, collapse and toggle, the operator's and Expand's;
// TVN_SELCHANGING/TVN_SELCHANGED; TVN_BEGINDRAG when an item is dragged with
// the left button; TVN_DELETEITEM for every item that goes (children
// first), before it goes; NM_RETURN for the Return key, NM_DBLCLK and
// NM_RCLICK. Mouse presses go to the notify window first as WM_LBUTTONDOWN,
// WM_LBUTTONDBLCLK and WM_RBUTTONDOWN (lParam the point, PointToLParam): a
// handler that answers non-zero has handled the press and the control does
// nothing more with it.
//
// Overlays and state images. Bits 8 to 11 of an item's state hold its
// overlay number (INDEXTOOVERLAYMASK), drawn over its image from the normal
// image list; bits 12 to 15 its state image (INDEXTOSTATEIMAGEMASK), image n
// of the state image list drawn left of the image (0: none).
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "CWnd.h"

class QFont;
class QTreeView;
class CImageList;
class TreeCtrlWidget;

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;

// Where InsertItem puts an item.
extern const HTREEITEM TVI_ROOT;
extern const HTREEITEM TVI_FIRST;
extern const HTREEITEM TVI_LAST;

// Values that make a field a callback.
extern const char* const LPSTR_TEXTCALLBACK;
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_CHILDRENCALLBACK = -1;

// Fields of TVITEM.
enum : UINT {
    TVIF_TEXT = 0x0001, TVIF_IMAGE = 0x0002, TVIF_PARAM = 0x0004, TVIF_STATE = 0x0008, TVIF_HANDLE = 0x0010,
    TVIF_SELECTEDIMAGE = 0x0020, TVIF_CHILDREN = 0x0040,
};
// Item states.
enum : UINT {
    TVIS_SELECTED = 0x0002, TVIS_CUT = 0x0004, TVIS_DROPHILITED = 0x0008, TVIS_BOLD = 0x0010,
    TVIS_EXPANDED = 0x0020, TVIS_EXPANDEDONCE = 0x0040, TVIS_OVERLAYMASK = 0x0F00, TVIS_STATEIMAGEMASK = 0xF000,
};
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
// Expand actions.
enum : UINT { TVE_COLLAPSE = 0x0001, TVE_EXPAND = 0x0002, TVE_TOGGLE = 0x0003 };
// What a selection change came from.
enum : UINT { TVC_UNKNOWN = 0x0000, TVC_BYMOUSE = 0x0001, TVC_BYKEYBOARD = 0x0002 };
// GetNextItem relations.
enum : UINT {
    TVGN_ROOT = 0x0000, TVGN_NEXT = 0x0001, TVGN_PREVIOUS = 0x0002, TVGN_PARENT = 0x0003, TVGN_CHILD = 0x0004,
    TVGN_FIRSTVISIBLE = 0x0005, TVGN_NEXTVISIBLE = 0x0006, TVGN_PREVIOUSVISIBLE = 0x0007, TVGN_DROPHILITE = 0x0008,
    TVGN_CARET = 0x0009,
};
// Image lists of the control.
enum : int { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };
// Hit-test answers.
enum : UINT {
    TVHT_NOWHERE = 0x0001, TVHT_ONITEMICON = 0x0002, TVHT_ONITEMLABEL = 0x0004, TVHT_ONITEMINDENT = 0x0008,
    TVHT_ONITEMBUTTON = 0x0010, TVHT_ONITEMRIGHT = 0x0020, TVHT_ONITEMSTATEICON = 0x0040,
    TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON, TVHT_ABOVE = 0x0100,
    TVHT_BELOW = 0x0200, TVHT_TORIGHT = 0x0400, TVHT_TOLEFT = 0x0800,
};
// Styles.
enum : DWORD {
    TVS_HASBUTTONS = 0x0001, TVS_HASLINES = 0x0002, TVS_LINESATROOT = 0x0004, TVS_EDITLABELS = 0x0008,
    TVS_DISABLEDRAGDROP = 0x0010, TVS_SHOWSELALWAYS = 0x0020,
};
// Notification codes.
enum : UINT {
    NM_CLICK = 0u - 2u, NM_DBLCLK = 0u - 3u, NM_RETURN = 0u - 4u, NM_RCLICK = 0u - 5u,
    TVN_SELCHANGING = 0u - 401u, TVN_SELCHANGED = 0u - 402u, TVN_GETDISPINFO = 0u - 403u,
    TVN_ITEMEXPANDING = 0u - 405u, TVN_ITEMEXPANDED = 0u - 406u, TVN_BEGINDRAG = 0u - 407u,
    TVN_BEGINRDRAG = 0u - 408u, TVN_DELETEITEM = 0u - 409u,
};

struct NMHDR {
    HWND hwndFrom = 0;
    UINT idFrom = 0;
    UINT code = 0;
};

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    // In: the text or LPSTR_TEXTCALLBACK. A TVN_GETDISPINFO answer points
    // it at text that lives until the handler returns (the control copies it).
    const char* pszText = nullptr;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;  // TVE_ for expansion, TVC_ for selection
    TVITEM itemOld;
    TVITEM itemNew;
    QPoint ptDrag;
};

struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

struct TVHITTESTINFO {
    QPoint pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // Works on a tree widget owned elsewhere (a tree view's window, a
    // dialog's control); its notifications go to notifyWnd, or without one
    // to the window attached to the widget itself.
    void Bind(QTreeView* tree, CWnd* notifyWnd);
    QTreeView* GetTree() const;

    // --- items
    HTREEITEM InsertItem(const TVINSERTSTRUCT& insert);
    HTREEITEM InsertItem(const QELString& text, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // Removes the item and its subtree (TVN_DELETEITEM for each, children first).
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    // FALSE for a stale handle.
    BOOL IsItem(HTREEITEM hItem) const;
    unsigned GetCount() const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT code) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetFirstVisibleItem() const;
    // The item has child items, or its child count (asked for when a
    // callback) is not 0.
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    // --- fields (a callback field is asked for)
    BOOL GetItem(TVITEM& item) const;
    BOOL SetItem(const TVITEM& item);
    QELString GetItemText(HTREEITEM hItem) const;
    // LPSTR_TEXTCALLBACK makes the text a callback again.
    BOOL SetItemText(HTREEITEM hItem, const char* text);
    BOOL SetItemText(HTREEITEM hItem, const QELString& text) { return SetItemText(hItem, text.c_str()); }
    LPARAM GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, LPARAM data);
    BOOL GetItemImage(HTREEITEM hItem, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int image, int selectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT stateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT state, UINT stateMask);

    // --- expansion, selection, position
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE, with the notifications; FALSE
    // when refused or for a stale handle.
    BOOL Expand(HTREEITEM hItem, UINT code = TVE_EXPAND);
    BOOL SelectItem(HTREEITEM hItem);
    // Scrolls so that the item is the first row shown.
    BOOL SelectSetFirstVisible(HTREEITEM hItem);
    // Marks an item as the drop target (null: none).
    BOOL SelectDropTarget(HTREEITEM hItem);
    HTREEITEM GetDropHilightItem() const;
    // Expands the item's ancestors and scrolls it into view.
    BOOL EnsureVisible(HTREEITEM hItem);
    // The item's row (or, textOnly, its label) in the control's client
    // coordinates; FALSE inside a collapsed branch or for a stale handle.
    BOOL GetItemRect(HTREEITEM hItem, QRect& rect, BOOL textOnly) const;
    HTREEITEM HitTest(QPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO& info) const;
    // Repaints the item (nothing for a stale handle).
    void InvalidateItem(HTREEITEM hItem);

    // --- look
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;
    void SetIndent(int pixels);
    int GetIndent() const;
    // The control's own font; the rows take its height.
    void SetFont(const QFont& font);
    QFont GetFont() const;

private:
    TreeCtrlWidget* Widget() const;

    // A widget: while it is being destroyed it is no longer a tree view.
    QPointer<QWidget> m_pTree;
};
