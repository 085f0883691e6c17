/*
 * Gives a property page its tab text and the default answers to its sheet's calls. The sheet and
 * the page point at each other, so whichever is destroyed first clears the other's pointer.
 */
#include "CPropertyPage.h"

#include <QWidget>

#include "CPropertySheet.h"
#include "DialogTemplate.h"
#include "StringTable.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CWnd)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate, nullptr), m_nIDCaption(nIDCaption)
{
    m_bChildForm = true;
}

CPropertyPage::~CPropertyPage()
{
    if (m_pSheet) m_pSheet->RemovePage(this);
}

QELString CPropertyPage::GetTabText() const
{
    // The caption resource comes first, then the live window's title; the cached template caption
    // serves only while no window exists.
    if (m_nIDCaption) return LoadString(m_nIDCaption);
    if (GetWidget()) return GetWidget()->windowTitle().toStdString();
    if (!m_bTabTextKnown) {
        // The template's caption, from a scratch copy of its window.
        CWnd scratch;
        QWidget target;
        scratch.Attach(&target, false);
        DialogTemplate::Build(m_nIDTemplate, scratch);
        // Detached before target, a local widget, goes out of scope.
        scratch.Detach();
        m_strTabText = target.windowTitle().toStdString();
        m_bTabTextKnown = true;
    }
    return m_strTabText;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    // Virtual, so a page that overrides only OnOK still takes part in Apply.
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bChanged = bChanged != FALSE;
    if (m_pSheet) m_pSheet->UpdateApplyButton();
}
