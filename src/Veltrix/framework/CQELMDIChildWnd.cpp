#include "CQELMDIChildWnd.h"

#include <QRect>

#include "CCreateContext.h"
#include "CQELMultiDocTemplate.h"
#include "CSplitterWnd.h"

IMPLEMENT_DYNCREATE(CQELMDIChildWnd, CMDIChildWnd)

CQELMDIChildWnd::CQELMDIChildWnd() = default;

CQELMDIChildWnd::~CQELMDIChildWnd() { delete m_pSplitter; }

BOOL CQELMDIChildWnd::OnCreateClient(CCreateContext* pContext)
{
    auto* tmpl = dynamic_cast<CQELMultiDocTemplate*>(pContext ? pContext->m_pNewDocTemplate : nullptr);
    const int n = tmpl ? tmpl->GetViewClassCount() : 1;
    if (n == 1) return CMDIChildWnd::OnCreateClient(pContext);

    const QRect rect = GetWindowRect();
    m_pSplitter = new CSplitterWnd;
    if (!m_pSplitter->CreateStatic(this, n, 1, WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    BOOL ok = TRUE;
    // Every pane gets the same height; the rest of the division is left over.
    for (int i = 0; i < n && ok; ++i) {
        CRuntimeClass* cls = tmpl->GetViewClass(i);
        if (!cls) continue;
        ok = m_pSplitter->CreateView(i, 0, cls, QSize(rect.width(), rect.height() / n), pContext);
    }
    return ok;
}
