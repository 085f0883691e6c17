#pragma once
// A frame window: the window around one or more views of a document (or,
// for the main frame, around the MDI area). Its client is a view or a
// splitter holding views, placed in the frame's QMainWindow, where bars can
// dock around it.
//
// Command route: the active view (then its document and template), the
// frame itself, then the application.
//
// Keyboard accelerators: the frame loads the table of its resource id with
// its window (AcceleratorTables). A key of the table pressed anywhere in
// the frame's top-level window sends the command along the route, as the
// menu item would, unless the route's update handler disables it; the key
// then does nothing. Other top-level windows (dialogs, open menus) keep
// their keys.
#include <QKeyCombination>
#include <QPointer>
#include <vector>

#include "AcceleratorTables.h"
#include "CWnd.h"

class CDocument;
class CView;
class QMainWindow;
struct CCreateContext;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame's window and its client (OnCreateClient). FALSE when
    // either fails; the frame is then destroyed (and deleted, when it
    // deletes itself).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwStyle, CWnd* pParentWnd, CCreateContext* pContext);
    // The base makes one view of the context's class as the client.
    virtual BOOL OnCreateClient(CCreateContext* pContext);
    // A view of the context's view class as the frame's client; null when
    // it cannot be made.
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    CView* GetActiveView() const;
    void SetActiveView(CView* pView, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The views inside this frame, top to bottom, left to right.
    std::vector<CView*> GetViews() const;

    // After the document is ready: the first view becomes the active one,
    // and, when the frame is to be shown, the views get their initial
    // update and the frame is shown and activated.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    // The caption: the active document's title.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // The window that holds the client and the bars.
    virtual QMainWindow* GetClientWindow() const;
    // Puts a window (a view, a splitter) in the client area.
    void SetClient(QWidget* client);
    UINT GetResourceID() const { return m_nIDResource; }

    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;
    // Accelerators arrive as WM_COMMAND with code 1 and no control.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The table of the resource id becomes the frame's (LoadFrame loads the
    // frame's own); FALSE when none is registered under the id.
    BOOL LoadAccelTable(UINT nIDResource);
    const AcceleratorTable& GetAccelTable() const { return m_accelTable; }
    // The table the keys of this frame's window go through; the base's is
    // its own.
    virtual const AcceleratorTable& GetDefaultAccelerator() const { return m_accelTable; }
    // TRUE when the key is in the default table: its command has been sent
    // (and has run when enabled).
    BOOL TranslateAccelerator(QKeyCombination key);

    // Frames made by document templates delete themselves when their
    // window goes.
    BOOL m_bAutoDelete = FALSE;

protected:
    // The frame's own window; the base makes a top-level QMainWindow.
    virtual QWidget* CreateFrameWidget(CWnd* pParentWnd);
    // The route of this frame: view, frame, and (toApp) the application.
    BOOL RouteCmdMsg(UINT id, CCmdUI* pCmdUI, bool toApp);
    void PostNcDestroy() override;

    UINT m_nIDResource = 0;
    AcceleratorTable m_accelTable;

private:
    void TrackFocus();

    HWND m_hViewActive = 0;
};
