#pragma once
// The frame of a graph view: the graph toolbar (tools, alert filter and
// layout styles) docked at the top of the frame, and a dockable bar that
// carries the document's title, made once when the view attaches itself.
// The toolbar's commands go to the attached view first.
#include <QPointer>
#include <QToolBar>
#include <memory>

#include "CQELMDIChildWnd.h"

class CGraphView;
class CGraphViewDialogBar;

class CGraphViewChildWnd : public CQELMDIChildWnd {
    DECLARE_DYNCREATE(CGraphViewChildWnd)
public:
    // The toolbar's buttons in order (0: a separator).
    static const UINT kToolBarButtons[];
    static const int kToolBarButtonCount;

    CGraphViewChildWnd();
    ~CGraphViewChildWnd() override;

    // Makes the graph toolbar, then the view; FALSE without a window to hold it.
    BOOL OnCreateClient(CCreateContext* pContext) override;
    // Shows the dialog bar when hidden, hides it when shown; TRUE when it
    // is now shown, FALSE when now hidden or when there is no bar.
    virtual BOOL ToggleDialogBar();
    // Titles the toolbar with the view's document and makes the dialog bar
    // unless it exists; TRUE when the bar exists. A failed creation is
    // tried again at the next attach.
    virtual BOOL AttachView(CGraphView* view);
    // The dialog bar once made, else null.
    virtual CGraphViewDialogBar* GetDialogBar() const;
    QToolBar* GetGraphToolBar() const { return m_pToolBar.data(); }
    // The toolbar's buttons enabled and checked as the view's commands say.
    void UpdateGraphToolBar();

    // The attached view's commands, then the frame's route.
    BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI) override;

private:
    std::unique_ptr<CGraphViewDialogBar> m_pBar;
    QPointer<QToolBar> m_pToolBar;
    HWND m_hView = 0;
    bool m_barCreated = false;
};
