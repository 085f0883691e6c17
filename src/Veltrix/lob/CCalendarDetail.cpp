/*
 * Builds a property sheet from a caption resource or a text, with null counting as empty, and
 * makes it close-only after the base's initialisation.
 */
#include "CCalendarDetail.h"

CCalendarDetail::CCalendarDetail(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CQELPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CCalendarDetail::CCalendarDetail(const char* pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CQELPropertySheet(QELString(pszCaption ? pszCaption : ""), pParentWnd, iSelectPage)
{
}

BOOL CCalendarDetail::OnInitDialog()
{
    const BOOL result = CQELPropertySheet::OnInitDialog();
    SetCloseOnly(TRUE);
    return result;
}
