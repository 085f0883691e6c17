#pragma once
// The widget of a tree control (CTreeCtrl): a QTreeView over a
// TreeItemModel. It draws each row as the control does (state image,
// image with its overlay, label), sends the control's notifications to its
// notify window, and does every expansion, collapse and selection itself so
// that each one is announced: the view's own expansion by mouse and keys is
// turned off.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTreeView>

#include "CTreeCtrl.h"

class TreeItemModel;

class TreeCtrlWidget : public QTreeView {
public:
    // Where the parts of a row are, in viewport coordinates.
    struct RowLayout {
        QRect state;  // empty without a state image
        QRect icon;   // empty without a normal image list
        QRect label;
    };

    explicit TreeCtrlWidget(QWidget* parent = nullptr);
    ~TreeCtrlWidget() override;

    TreeItemModel& Items() const { return *m_items; }
    // Null: the window attached to the widget itself (a tree view).
    void SetNotifyWindow(HWND hwnd) { m_notify = hwnd; }
    HWND NotifyTarget() const;
    // Sends a notification to the notify window (0 without one).
    LRESULT Notify(NMHDR& hdr, UINT code) const;

    BOOL ExpandItem(HTREEITEM item, UINT code);
    BOOL SelectTreeItem(HTREEITEM item, UINT action);
    BOOL RemoveItem(HTREEITEM item);
    BOOL RemoveAll();
    BOOL SetDropTarget(HTREEITEM item);
    HTREEITEM DropTarget() const;
    HTREEITEM Current() const;
    // TRUE when every ancestor of the item is expanded.
    bool Reachable(uint32_t slot) const;
    // The layout of a row whose cell (the part right of the indentation) is given.
    RowLayout LayoutOf(uint32_t slot, const QRect& cell) const;
    HTREEITEM HitTestAt(QPoint point, UINT& flags) const;
    BOOL ItemRect(HTREEITEM item, QRect& rect, bool textOnly);
    void EnsureShown(HTREEITEM item);
    void ShowFirst(HTREEITEM item);

    CImageList* ImageList(int which) const { return which == TVSIL_STATE ? m_stateList : m_normalList; }
    CImageList* SetImageListOf(int which, CImageList* list);
    void SetTreeFont(const QFont& font);
    // Makes the rows take the height of the images and the font again.
    void Relayout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    bool event(QEvent* event) override;

private:
    // Sends a mouse message to the notify window; true when it handled it.
    bool MouseMessage(UINT message, QPoint point) const;
    void FillItem(TVITEM& item, uint32_t slot) const;

    TreeItemModel* m_items;
    HWND m_notify = 0;
    CImageList* m_normalList = nullptr;
    CImageList* m_stateList = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    HTREEITEM m_pressed = nullptr;  // pressed with the left button: may start a drag
    QPoint m_pressPoint;
    UINT m_selectAction = TVC_BYKEYBOARD;
    bool m_rightHandled = false;
    bool m_gone = false;
    // The widget's control id (CWnd::ControlId), read again whenever one of
    // its properties changes: every notification carries it.
    int m_controlId = 0;
};
