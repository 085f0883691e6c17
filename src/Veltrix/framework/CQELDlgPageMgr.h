#pragma once
// Owns the forms (CQELDlgPage) of one dialog: numbers them 0, 1, 2 ... in
// the order they are added, creates a form's window when it is first shown,
// places it, and shows one form at a time.
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <unordered_map>

#include "CCmdTarget.h"

class CQELDlgPage;

class CQELDlgPageMgr : public CCmdTarget {
public:
    CQELDlgPageMgr();
    ~CQELDlgPageMgr() override;

    // false for a null page. The position (x, y) in the dialog's client
    // coordinates applies to every later placement; the manager owns the page.
    bool AddPage(CQELDlgPage* pPage, QWidget* pInsertAfter, int x, int y);
    bool ShowPage(int index);
    bool ShowPageWnd(CQELDlgPage* pPage);
    // -1: the current page; null when no page has the index.
    CQELDlgPage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(m_indexToPage.size()); }

    // Destroys the pages' windows; the page objects stay.
    virtual void DestroyPages();
    // Deletes every page object.
    virtual void DeleteAllPages();

private:
    CQELDlgPage* m_pCurrentPage = nullptr;
    QPointer<QWidget> m_pInsertAfter;
    QPoint m_ptPosition;
    std::unordered_map<int, CQELDlgPage*> m_indexToPage;
    std::unordered_map<CQELDlgPage*, int> m_pageToIndex;
};
