#pragma once
// The MDI child frame of a LOB tree document: a dynamic splitter that lets
// the operator split the tree into up to two rows and two columns of tree
// views on the same document (command "Split" of the Window menu).
#include "CMDIChildWnd.h"
#include "CSplitterWnd.h"

enum : UINT { ID_WINDOW_SPLIT = 57653 };

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL OnCreateClient(CCreateContext* pContext) override;
    CSplitterWnd& GetSplitter() { return m_wndSplitter; }
    // Red text on the button-face colour for the controls of the frame.
    BOOL OnCtlColor(ControlColors& colors) override;

private:
    // A second row, else a second column, each half of the frame.
    void OnWindowSplit();

    CSplitterWnd m_wndSplitter;
};
