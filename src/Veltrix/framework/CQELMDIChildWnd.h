#pragma once
// The MDI child frame of the object views. A kind of view with one view
// class gets that view as the frame's client; a kind with several gets all
// of them at once, stacked top to bottom in the template's order in a
// static splitter, each pane as high as the others.
#include "CMDIChildWnd.h"

class CSplitterWnd;

class CQELMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQELMDIChildWnd)
public:
    CQELMDIChildWnd();
    ~CQELMDIChildWnd() override;

    BOOL OnCreateClient(CCreateContext* pContext) override;
    // At its first showing a frame of several panes that cannot give each
    // pane's form its whole height shrinks the search areas of its method
    // views, from the bottom pane up, until the forms fit, so that every
    // pane shows its results; then each pane gets its form's height and an
    // equal share of what is left. Made lower later (cascaded, resized), a
    // frame whose panes no longer get what their forms need does the same.
    void ActivateFrame(int nCmdShow = -1) override;
    // Null while the frame holds one view.
    CSplitterWnd* GetSplitter() const { return m_pSplitter; }

protected:
    bool FilterEvent(QObject* watched, QEvent* event) override;

private:
    // first: the frame's first showing; else only a frame whose panes lack
    // the height their forms need shares its height out again.
    void FitPanes(bool first);
    CSplitterWnd* m_pSplitter = nullptr;
    bool m_bPanesFitted = false;
    bool m_bFitPending = false;
};
