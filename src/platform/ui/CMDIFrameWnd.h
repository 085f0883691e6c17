#pragma once
// The main window of an MDI application: a frame whose client is an MDI
// area holding the child frames (CMDIChildWnd) of the documents.
//
// Command route: the active child frame (its active view, document,
// template, then the child itself), then this frame, then the application.
// Keys go through the active child's accelerator table when it has one (the
// table of its document's resource, as the menu bar shows that resource's
// menu), through the frame's own otherwise.
#include <QMdiArea>
#include <QPointer>
#include <vector>

#include "CFrameWnd.h"

class CMDIChildWnd;

class QMenu;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const;
    // The active child frame while the operator sees it (shown, not
    // minimised); while the frame is not the active window, the child in
    // front that is in sight. Null when there is none: commands never reach
    // a child that is covered, minimised or hidden.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pChild);
    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    // The child frames in the order they were opened.
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    // Lists the open child frames at the end of the window menu: "&1 title"
    // to "&9 title", in the order they were opened, the active one checked;
    // choosing one activates it.
    void AppendWindowList(QMenu* popup);

    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    const AcceleratorTable& GetDefaultAccelerator() const override;

protected:
    // Takes the MDI area of the frame's window.
    void SetMdiArea(QMdiArea* area);
    // A child frame became the active one (null: none is).
    virtual void OnMDIActivated(CMDIChildWnd* pChild);

private:
    // The child window behind MDIGetActive, which Cascade and Tile put in
    // front: one the operator sees, never one the area merely remembers.
    QMdiSubWindow* ActiveSubWindowInSight() const;

    QPointer<QMdiArea> m_pMdiArea;
};
