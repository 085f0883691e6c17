/*
 * Runs a storage page from a layout by handing the work to m_parts, which OnInitDialog prepares,
 * LoadPage fills and SavePage writes. The layout is held by reference, so it must outlive the
 * page.
 */
#include "CPgStorage.h"

#include "PromptService.h"
#include "QELLOBObj.h"

IMPLEMENT_DYNAMIC(CPgStorage, CQELPropertyPage)

CPgStorage::CPgStorage(UINT nIDTemplate, const StorageLayout& layout)
    : CQELPropertyPage(nIDTemplate, 0), m_layout(layout), m_parts(*this, layout, [this] { SetPageModified(); })
{
}

BOOL CPgStorage::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    m_parts.Init();
    if (m_layout.list && m_layout.list->fillOnce) m_parts.LoadList();
    return TRUE;
}

BOOL CPgStorage::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        m_parts.LoadFields(*obj);
        for (size_t i = 0; i < m_layout.gotos.size(); ++i) m_parts.FindLinked(i);
        // A fillOnce list was already loaded in OnInitDialog and is left alone on reloads; for
        // other lists a failed fill fails the whole load.
        if (m_layout.list && !m_layout.list->fillOnce && !m_parts.LoadList()) return FALSE;
        return TRUE;
    });
    // What the page just showed is no edit of the operator's.
    SetPageModified(FALSE);
    return result;
}

BOOL CPgStorage::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    return !obj || m_parts.SaveFields(*obj) ? TRUE : FALSE;
}
