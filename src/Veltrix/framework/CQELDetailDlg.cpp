/*
 * Connects a detail window that deletes itself to the list it steps through, using window messages
 * alone. Next and Previous ask the owner for its list afresh, have that list move, and set the
 * buttons from the row status it writes back. A posted row passes through CurrentRow before the
 * virtual handler sees it, so subclasses get the row that is current now. OK and Cancel notify the
 * owner and then destroy the window, which ends in PostNcDestroy.
 */
#include "CQELDetailDlg.h"

#include <cstdint>

#include "CQELListCtrl.h"
#include "PromptService.h"
#include "WindowMessages.h"

const UINT QELM_DETAIL_ONOK = RegisterWindowMessage("QELM_DETAIL_ONOK");
const UINT QELM_DETAIL_ONCANCEL = RegisterWindowMessage("QELM_DETAIL_ONCANCEL");
const UINT QELM_DETAIL_CLOSED = RegisterWindowMessage("QELM_DETAIL_CLOSED");

CQELDetailDlg::CQELDetailDlg(const char* lpszTemplateName, UINT nNotifyID, CWnd* pParentWnd)
    : CQELDialog(lpszTemplateName, pParentWnd, nullptr, nullptr), m_nNotifyID(nNotifyID)
{
    if (pParentWnd) m_hOwner = pParentWnd->GetSafeHwnd();
    Wire();
}

CQELDetailDlg::CQELDetailDlg(UINT nIDTemplate, UINT nNotifyID, CWnd* pParentWnd)
    : CQELDialog(nIDTemplate, pParentWnd, nullptr, nullptr), m_nNotifyID(nNotifyID)
{
    if (pParentWnd) m_hOwner = pParentWnd->GetSafeHwnd();
    Wire();
}

void CQELDetailDlg::Wire()
{
    AddNotifyHandler(IDC_NEXT, BN_CLICKED, [this] { OnNext(); });
    AddNotifyHandler(IDC_PREVIOUS, BN_CLICKED, [this] { OnPrevious(); });
    // CurrentRow runs before OnDisplayNewData has stored a new owner, so it gets wParam too and
    // asks that owner's list instead of the one behind m_hOwner.
    AddMessageHandler(QELM_DISPLAYNEWDATA, [this](WPARAM w, LPARAM l) { return OnDisplayNewData(w, CurrentRow(w, l)); });
}

BOOL CQELDetailDlg::Create() { return CDialog::Create(m_nIDTemplate, m_pParentWnd); }

HWND CQELDetailDlg::OwnerList()
{
    if (!m_hOwner) return 0;
    return static_cast<HWND>(::SendMessage(m_hOwner, QELM_GETOWNER_LISTCTRL, reinterpret_cast<WPARAM>(this), 0));
}

void CQELDetailDlg::EnableNavButtons(UINT status)
{
    EnableDlgItem(IDC_NEXT, status == ROW_FIRST || status == ROW_MIDDLE ? TRUE : FALSE);
    EnableDlgItem(IDC_PREVIOUS, status == ROW_LAST || status == ROW_MIDDLE ? TRUE : FALSE);
}

BOOL CQELDetailDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    const HWND list = OwnerList();
    if (!list) return TRUE;
    ::SendMessage(list, QELM_LC_SETNOTIFYWND, static_cast<WPARAM>(GetSafeHwnd()), 0);
    // A list that writes nothing leaves ROW_NOSTEP here, which disables both buttons.
    int32_t status = 0;
    ::SendMessage(list, QELM_LC_GETROWSTATUS, reinterpret_cast<WPARAM>(&status), 0);
    EnableNavButtons(static_cast<UINT>(status));
    return TRUE;
}

LPARAM CQELDetailDlg::CurrentRow(WPARAM newOwner, LPARAM posted) const
{
    // The row a list posted may have gone with a refresh before the message
    // arrived: the row is the list's current one as it is now, and none when
    // the owner or its list is gone.
    const HWND owner = newOwner ? static_cast<HWND>(newOwner) : m_hOwner;
    if (!owner) return 0;
    const auto list = static_cast<HWND>(
        ::SendMessage(owner, QELM_GETOWNER_LISTCTRL, reinterpret_cast<WPARAM>(this), 0));
    if (auto* control = CWnd::FromHandleAs<CQELListCtrl>(list))
        return reinterpret_cast<LPARAM>(control->AttributeContainer(-1));
    // A list of another kind posts what it shows as a value of its own.
    return list ? posted : 0;
}

LRESULT CQELDetailDlg::Step(UINT message)
{
    const HWND list = OwnerList();
    if (!list) return 0;
    int32_t status = 0;
    // When the list did not move, the buttons keep the state of the row still shown.
    if (!::SendMessage(list, message, reinterpret_cast<WPARAM>(&status), 0)) return 0;
    EnableNavButtons(static_cast<UINT>(status));
    return 1;
}

LRESULT CQELDetailDlg::OnNext() { return Step(QELM_LC_NEXTROW); }

LRESULT CQELDetailDlg::OnPrevious() { return Step(QELM_LC_PREVROW); }

LRESULT CQELDetailDlg::OnDisplayNewData(WPARAM wParam, LPARAM)
{
    if (wParam) {
        const HWND next = static_cast<HWND>(wParam);
        // The old owner is told while m_hOwner still names it. A repeated post from the same owner
        // sends nothing, so that owner keeps its pointer.
        if (m_hOwner && m_hOwner != next)
            ::SendMessage(m_hOwner, QELM_DETAIL_CLOSED, 0, reinterpret_cast<LPARAM>(this));
        m_hOwner = next;
    }
    // OnInitDialog registered this window with the first owner's list only, so a list taken over
    // later has to be told here.
    if (const HWND list = OwnerList()) {
        ::SendMessage(list, QELM_LC_SETNOTIFYWND, static_cast<WPARAM>(GetSafeHwnd()), 0);
        int32_t status = 0;
        ::SendMessage(list, QELM_LC_GETROWSTATUS, reinterpret_cast<WPARAM>(&status), 0);
        EnableNavButtons(static_cast<UINT>(status));
    }
    return 1;
}

void CQELDetailDlg::Finish(UINT message)
{
    // A second OK or Cancel, even one that arrives while the owner handles the first, does
    // nothing: the owner gets one notice and DestroyWindow is called here once.
    if (m_bFinished) return;
    m_bFinished = true;
    {
        // The block ends the wait cursor before DestroyWindow, after which this object may be gone
        // and no member may be used.
        CWaitCursor wait;
        if (m_hOwner) ::SendMessage(m_hOwner, message, m_nNotifyID, reinterpret_cast<LPARAM>(this));
    }
    DestroyWindow();
}

void CQELDetailDlg::OnOK() { Finish(QELM_DETAIL_ONOK); }

void CQELDetailDlg::OnCancel() { Finish(QELM_DETAIL_ONCANCEL); }

void CQELDetailDlg::PostNcDestroy()
{
    CQELDialog::PostNcDestroy();
    // The owner is told before the delete because the message carries this pointer. Deleting
    // itself means the dialog must be created with new.
    if (m_hOwner) ::SendMessage(m_hOwner, QELM_DETAIL_CLOSED, 0, reinterpret_cast<LPARAM>(this));
    delete this;
}
