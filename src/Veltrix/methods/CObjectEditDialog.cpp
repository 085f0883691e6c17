#include "CObjectEditDialog.h"

#include "CVeltrixApp.h"
#include "QELException.h"

CObjectEditDialog::CObjectEditDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT closedMessage)
    : CQELDialog(nIDTemplate, pParentWnd, nullptr, nullptr),
      m_nIDTemplate(nIDTemplate),
      m_closedMessage(closedMessage),
      m_hOwner(pParentWnd ? pParentWnd->GetSafeHwnd() : 0)
{
}

BOOL CObjectEditDialog::Create() { return CDialog::Create(m_nIDTemplate, GetParent()); }

void CObjectEditDialog::OnOK()
{
    if (SaveDialogData()) DestroyWindow();
}

void CObjectEditDialog::OnCancel() { DestroyWindow(); }

void CObjectEditDialog::OnDestroy()
{
    CQELDialog::OnDestroy();
    if (m_hOwner) ::SendMessage(m_hOwner, m_closedMessage, 0, 0);
}

void CObjectEditDialog::PostNcDestroy() { delete this; }

bool CObjectEditDialog::ReportedSave(const std::function<bool()>& save)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    try {
        return save();
    } catch (const QELException& e) {
        if (app) app->ReportException(e);
    } catch (...) {
        if (app) app->ReportUnknownException();
    }
    return false;
}
