/*
 * Keeps a dialog's forms in two maps, one for each direction between index and form, and swaps the
 * visible one. AddPage only records a form; ShowPageWnd makes its window when needed, hides the
 * previous form and remembers the new one as current.
 */
#include "CQELDlgPageMgr.h"

#include "CQELDlgPage.h"

CQELDlgPageMgr::CQELDlgPageMgr() {
    m_indexToPage.reserve(64);
    m_pageToIndex.reserve(64);
}

CQELDlgPageMgr::~CQELDlgPageMgr() { DeleteAllPages(); }

bool CQELDlgPageMgr::AddPage(CQELDlgPage* pPage, QWidget* pInsertAfter, int x, int y) {
    if (!pPage) return false;
    m_ptPosition = QPoint(x, y);
    // Forms are removed only all together, so the map's size is the next free index. Add a form
    // once only: DeleteAllPages deletes one per index.
    int index = static_cast<int>(m_indexToPage.size());
    m_indexToPage[index] = pPage;
    m_pageToIndex[pPage] = index;
    // A null anchor keeps the one given earlier.
    if (pInsertAfter) m_pInsertAfter = pInsertAfter;
    return true;
}

bool CQELDlgPageMgr::ShowPage(int index) { return ShowPageWnd(GetPage(index)); }

bool CQELDlgPageMgr::ShowPageWnd(CQELDlgPage* pPage) {
    if (!pPage) return false;
    if (!pPage->GetWidget()) {
        // On failure the current form stays shown.
        if (!pPage->CreatePage()) return false;
        pPage->SetWindowPos(m_pInsertAfter, m_ptPosition.x(), m_ptPosition.y());
    }
    // Hiding comes before showing, so a form that is already current ends up visible and enabled.
    if (m_pCurrentPage && m_pCurrentPage->GetWidget()) {
        m_pCurrentPage->ShowWindow(SW_HIDE);
        m_pCurrentPage->EnableWindow(FALSE);
    }
    pPage->ShowWindow(SW_SHOWNORMAL);
    pPage->EnableWindow(TRUE);
    pPage->SetFocusFirst();
    m_pCurrentPage = pPage;
    return true;
}

CQELDlgPage* CQELDlgPageMgr::GetPage(int index) const {
    if (index == -1) return m_pCurrentPage;
    auto it = m_indexToPage.find(index);
    return it == m_indexToPage.end() ? nullptr : it->second;
}

void CQELDlgPageMgr::DestroyPages() {
    for (auto& [index, page] : m_indexToPage)
        if (page->GetWidget()) page->DestroyWindow();
}

void CQELDlgPageMgr::DeleteAllPages() {
    for (auto& [index, page] : m_indexToPage) delete page;
    m_indexToPage.clear();
    m_pageToIndex.clear();
    m_pCurrentPage = nullptr;
}
