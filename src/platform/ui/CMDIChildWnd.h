#pragma once
// A child frame in the MDI area of the main frame: a sub-window holding a
// QMainWindow whose central widget is the frame's client (a view or a
// splitter). Closing the last frame of a document closes the document.
#include <QPointer>

#include "CFrameWnd.h"

class CMDIFrameWnd;
class QMdiSubWindow;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Makes the child in the MDI area of pParentWnd (of the application's
    // main window when null); FALSE when there is no MDI area.
    BOOL LoadFrame(UINT nIDResource, DWORD dwStyle, CWnd* pParentWnd, CCreateContext* pContext) override;

    CMDIFrameWnd* GetMDIFrame() const;
    QMdiSubWindow* GetSubWindow() const;
    QMainWindow* GetClientWindow() const override;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

    void ActivateFrame(int nCmdShow = -1) override;
    void OnClose() override;
    void OnDestroy() override;

    // The child's part of the main frame's command route: its active view
    // (document, template), then the child itself.
    BOOL RouteChildCmdMsg(UINT id, CCmdUI* pCmdUI) { return RouteCmdMsg(id, pCmdUI, false); }

protected:
    QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    QPointer<QMainWindow> m_pInner;
};
