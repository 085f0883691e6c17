/*
 * Fills an MDI child frame with a splitter and drives it from one menu command. The update handler
 * and the command test the same row and column limits, so the command is enabled just while it can
 * still add a pane.
 */
#include "CChildFrame.h"

#include <QSplitter>

#include "CCmdUI.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

CChildFrame::CChildFrame()
{
    AddCommand(ID_WINDOW_SPLIT, [this](UINT) { OnWindowSplit(); });
    AddUpdateHandler(ID_WINDOW_SPLIT, [this](CCmdUI* ui) {
        ui->Enable(m_wndSplitter.GetRowCount() < m_wndSplitter.GetMaxRowCount() ||
                   m_wndSplitter.GetColumnCount() < m_wndSplitter.GetMaxColumnCount());
    });
}

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::OnCreateClient(CCreateContext* pContext)
{
    return m_wndSplitter.Create(this, 2, 2, QSize(10, 10), pContext, WS_VISIBLE, AFX_IDW_PANE_FIRST);
}

BOOL CChildFrame::OnCtlColor(ControlColors& colors)
{
    colors.textColorSet = true;
    colors.textColor = RGB(255, 0, 0);
    return TRUE;
}

// Rows go first: from one pane the first call makes two rows, the second two columns, and a third
// does nothing.
void CChildFrame::OnWindowSplit()
{
    QSplitter* s = m_wndSplitter.GetSplitter();
    if (!s) return;
    if (m_wndSplitter.GetRowCount() < m_wndSplitter.GetMaxRowCount()) m_wndSplitter.SplitRow(s->height() / 2);
    else if (m_wndSplitter.GetColumnCount() < m_wndSplitter.GetMaxColumnCount()) m_wndSplitter.SplitColumn(s->width() / 2);
}
