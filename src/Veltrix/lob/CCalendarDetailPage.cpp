/*
 * Runs the base's initialisation first, then makes the page read-only with the note text taken
 * from CCalendars.
 */
#include "CCalendarDetailPage.h"

#include "CCalendars.h"
#include "ReadOnlyForm.h"
#include "ResourceIds.h"

IMPLEMENT_DYNAMIC(CCalendarDetailPage, CQELPropertyPage)

BOOL CCalendarDetailPage::OnInitDialog()
{
    const BOOL result = CQELPropertyPage::OnInitDialog();
    ShowPageAsReadOnly(*this, IDC_READONLY_NOTE, CCalendars::kReadOnlyNote);
    return result;
}
