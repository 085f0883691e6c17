#pragma once
// The base of the console's plain views (the ActiveX and web views): the
// object the view shows, a busy counter, and the workspace streams
// "DocType", "ViewName", "CQELView" (the document title and the text form
// of the view object's ObjID) and "Position"; it draws nothing itself.
#include "CView.h"
#include "RPQELLOBObj.h"

class IStorage;
class QELLOBObj;

class CQELView : public CView {
    DECLARE_DYNAMIC(CQELView)
public:
    CQELView();

    virtual BOOL RestoreWorkspace(IStorage* storage);
    virtual BOOL StoreWorkspace(IStorage* storage);

    // The view object is held (counted) while the view shows it.
    QELLOBObj* GetViewObject() const { return m_viewObj; }
    void SetViewObject(QELLOBObj* obj);
    int& BusyCounter() { return m_nBusy; }
    void OnDraw(QPainter&) override {}

private:
    RPQELLOBObj m_viewObj;
    int m_nBusy = 0;
};
