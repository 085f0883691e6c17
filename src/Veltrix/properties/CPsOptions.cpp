/*
 * Builds the options sheet around one optional page, which the installed maker creates during
 * construction and the sheet object owns.
 */
#include "CPsOptions.h"

#include "CQELPropertyPage.h"
#include "PromptService.h"

namespace {
CPsOptions::PageMaker g_alertsMaker = nullptr;
}  // namespace

void CPsOptions::SetAlertsPageMaker(PageMaker maker) { g_alertsMaker = maker; }

CPsOptions::CPsOptions(const QELString& caption, CWnd* parent, UINT firstPage)
    : CQELPropertySheet(caption, parent, firstPage), m_alerts(g_alertsMaker ? g_alertsMaker() : nullptr)
{
    if (m_alerts) AddPage(m_alerts.get());
}

CPsOptions::~CPsOptions()
{
    // The member frees the page before the base destructor runs, so the sheet must let go of it
    // first.
    if (m_alerts) RemovePage(m_alerts.get());
}

INT_PTR CPsOptions::DoModal()
{
    if (GetPageCount() == 0) {
        MessageBeep(MB_OK);
        return 0;
    }
    return CQELPropertySheet::DoModal();
}
