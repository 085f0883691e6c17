/*
 * Keeps a document and its views linked both ways and ends them together. Closing can start at
 * either end: OnCloseDocument destroys the frames around the views, and removing the last view
 * calls OnCloseDocument. m_bClosing keeps the two from nesting.
 */
#include "CDocument.h"

#include <algorithm>

#include "CDocTemplate.h"
#include "CFrameWnd.h"
#include "CView.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::CDocument()
{
    AddCommand(ID_FILE_CLOSE, [this](UINT) { OnCloseDocument(); });
}

CDocument::~CDocument()
{
    // Views whose windows are still on their way out forget the document.
    for (CView* v : m_views) v->m_pDocument = nullptr;
    m_views.clear();
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const QELString& title)
{
    m_strTitle = title;
    UpdateFrameTitles();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames below can lead back here through a view or a command.
    if (m_bClosing) return;
    m_bClosing = true;
    // The frames of the views, each once; destroying a frame destroys its views.
    std::vector<HWND> frames;
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), f->GetSafeHwnd()) == frames.end())
                frames.push_back(f->GetSafeHwnd());
    // Handles are looked up afresh, because destroying one frame may already have taken another
    // with it.
    for (HWND h : frames)
        if (CWnd* f = CWnd::FromHandle(h)) f->DestroyWindow();
    DeleteContents();
    // No member may be touched after the delete. A document that stays alive clears the flag so
    // that it can be closed again.
    if (m_bAutoDelete) delete this;
    else m_bClosing = false;
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    m_views.erase(it);
    // Cleared before the close below, which may delete this document.
    pView->m_pDocument = nullptr;
    // The last view gone: so is the document.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterates over a copy, since an OnUpdate that adds or removes a view would invalidate
    // iterators into m_views.
    std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (v != pSender) v->OnUpdate(pSender, lHint, pHint);
}

void CDocument::UpdateFrameTitles()
{
    for (CView* v : m_views)
        if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (OnOwnCmdMsg(id, pCmdUI)) return TRUE;
    return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(id, pCmdUI) : FALSE;
}
