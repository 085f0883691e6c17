/*
 * Adds layout-driven storage fields to a CPgJob page: the base class loads and saves first, and
 * m_parts follows only if that succeeded. The layout is held by reference and must outlive the
 * page.
 */
#include "CPgStorageAttribute.h"

#include "PromptService.h"
#include "QELLOBObj.h"

IMPLEMENT_DYNAMIC(CPgStorageAttribute, CPgJob)

CPgStorageAttribute::CPgStorageAttribute(UINT nIDTemplate, const StorageLayout& layout)
    : CPgJob(nIDTemplate), m_layout(layout), m_parts(*this, layout, [this] { SetPageModified(); })
{
}

BOOL CPgStorageAttribute::OnInitDialog()
{
    CPgJob::OnInitDialog();
    m_parts.Init();
    return TRUE;
}

BOOL CPgStorageAttribute::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    const BOOL result = Guarded([&]() -> BOOL {
        m_parts.LoadFields(*obj);
        for (size_t i = 0; i < m_layout.gotos.size(); ++i) m_parts.FindLinked(i);
        if (!m_layout.list) return TRUE;
        // A list with a link type is filled by m_parts; one without is left to LoadOwnList, which
        // a derived page overrides to fill it.
        return (m_layout.list->link.linkType ? m_parts.LoadList() : LoadOwnList()) ? TRUE : FALSE;
    });
    SetPageModified(FALSE);
    return result;
}

BOOL CPgStorageAttribute::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    return !obj || m_parts.SaveFields(*obj) ? TRUE : FALSE;
}
