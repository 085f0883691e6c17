/*
 * Carries a modeless dialog from creation to self-deletion. OK destroys the window only when
 * SaveDialogData succeeds and Cancel destroys it outright; either way OnDestroy notifies the
 * opener and PostNcDestroy frees the object. SaveOrSay wraps a save and reports its failure once.
 */
#include "CObjectEditDialog.h"

#include "CVeltrixApp.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "ReportedCall.h"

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

// The object must come from new, and nothing may touch it after this call.
void CObjectEditDialog::PostNcDestroy() { delete this; }

bool CObjectEditDialog::SaveOrSay(const QELString& operation, const QELString& failedText,
                                  const std::function<bool()>& save)
{
    // Drops an earlier refusal, so Last() below can only speak of this save.
    QELCallResult::Clear();
    bool ran = false;
    if (ReportedCall([&]() -> BOOL {
            const bool saved = save();
            // Reached only when save() returned, so a plain false differs from an exception.
            ran = true;
            return saved ? TRUE : FALSE;
        }))
        return true;
    if (!ran) return false;  // an exception, reported
    if (QELCallResult::Last().refused())
        ReportServerRefusal(operation);
    else
        AfxMessageBox(failedText, MB_OK);
    return false;
}
