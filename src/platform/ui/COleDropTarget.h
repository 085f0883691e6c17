#pragma once
// A window that accepts drops: once registered, the drags that enter,
// move over, leave and drop on the window reach the virtual handlers, with
// the key state (MK_ bits) and the point in the window. The effect the
// handlers answer decides what the dragging side shows and what a drop does.
#include <QPoint>
#include <memory>

#include "UiDefs.h"

class CWnd;
class COleDataObject;
class QObject;

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // The window from now on takes drops through this target.
    BOOL Register(CWnd* pWnd);
    void Revoke();

    // The base hands each call to the window when it is a view.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, QPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point);

private:
    friend class DropEventFilter;
    HWND m_hWnd = 0;
    std::unique_ptr<QObject> m_pFilter;
};
