#pragma once
// What a print job tells the view it prints: the pages, the page being
// printed, where it draws, and whether the job is a preview.
#include <QRect>

#include "UiDefs.h"

class QPrinter;

struct CPrintInfo {
    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;
    // A view may end the job early by clearing it.
    BOOL m_bContinuePrinting = TRUE;
    // The printable area of the page in device units.
    QRect m_rectDraw;
    // The printer chosen by DoPreparePrinting; not the job's to delete.
    QPrinter* m_pPrinter = nullptr;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
};
