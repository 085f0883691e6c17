#include "CQELPropertySheet.h"

#include <memory>

#include "CPropertyPage.h"
#include "CQELPropertyPage.h"
#include "ObjID.h"
#include "WindowMessages.h"

const UINT WM_QEL_RESET_PROPERTYSHEET = RegisterWindowMessage("WM_QEL_RESET_PROPERTYSHEET");
const UINT WM_QEL_APPLY_PROPERTYSHEET = RegisterWindowMessage("WM_QEL_APPLY_PROPERTYSHEET");
const UINT WM_QEL_PROPERTYSHEET_CLOSED = RegisterWindowMessage("WM_QEL_PROPERTYSHEET_CLOSED");
const UINT WM_QEL_SETNEWOBJECT = RegisterWindowMessage("WM_QEL_SETNEWOBJECT");

namespace {
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");
}

CQELPropertySheet::CQELPropertySheet() { InstallHandlers(); }

CQELPropertySheet::CQELPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    InstallHandlers();
}

CQELPropertySheet::CQELPropertySheet(const QELString& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage)
{
    InstallHandlers();
}

void CQELPropertySheet::InstallHandlers()
{
    AddMessageHandler(WM_QEL_RESET_PROPERTYSHEET, [this](WPARAM, LPARAM) -> LRESULT {
        ResetPages();
        return 0;
    });
    AddMessageHandler(WM_QEL_APPLY_PROPERTYSHEET, [this](WPARAM, LPARAM) -> LRESULT {
        ApplyPages();
        return 0;
    });
    AddMessageHandler(QELM_REQUESTOBJCHANGE, [this](WPARAM w, LPARAM l) { return NotifyOwner(w, l); });
}

BOOL CQELPropertySheet::ResetPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i));
        if (page && page->GetWidget() && !page->RunLoad()) return FALSE;
    }
    return TRUE;
}

BOOL CQELPropertySheet::ApplyPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CQELPropertyPage*>(GetPage(i));
        if (page && page->GetWidget() && !page->RunSave()) return FALSE;
    }
    return TRUE;
}

BOOL CQELPropertySheet::SetCloseOnly(BOOL bCloseOnly)
{
    m_bCloseOnly = bCloseOnly;
    const int show = bCloseOnly ? SW_HIDE : SW_SHOW;
    for (int id : {int(IDOK), int(ID_APPLY_NOW)}) {
        ShowDlgItem(id, show);
        EnableDlgItem(id, !bCloseOnly);
    }
    for (int id : {int(IDCANCEL), int(IDHELP)}) {
        ShowDlgItem(id, SW_SHOW);
        EnableDlgItem(id, TRUE);
    }
    SetDlgItemText(IDCANCEL, bCloseOnly ? "&Close" : "Cancel");
    SetDefID(bCloseOnly ? IDCANCEL : IDOK);
    if (!bCloseOnly) UpdateApplyButton();
    return TRUE;
}

LRESULT CQELPropertySheet::NotifyOwner(WPARAM wParam, LPARAM lParam)
{
    std::unique_ptr<ObjID> id(reinterpret_cast<ObjID*>(wParam));
    CWnd* owner = GetOwnerWnd();
    if (!owner || !owner->GetSafeHwnd()) return -1;
    PostOwnedMessage(owner->GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::move(id), lParam);
    return 0;
}

BOOL CQELPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    SetCloseOnly(FALSE);
    return result;
}

void CQELPropertySheet::PostNcDestroy()
{
    CPropertySheet::PostNcDestroy();
    if (CWnd* owner = GetOwnerWnd(); owner && owner->GetSafeHwnd())
        owner->SendMessage(WM_QEL_PROPERTYSHEET_CLOSED, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
    if (IsModeless()) delete this;
}

namespace {

CQELPropertySheet::ObjectSheetMaker& TheObjectSheetMaker()
{
    static CQELPropertySheet::ObjectSheetMaker maker;
    return maker;
}

}  // namespace

void CQELPropertySheet::SetObjectSheetMaker(ObjectSheetMaker maker) { TheObjectSheetMaker() = std::move(maker); }

std::unique_ptr<CQELPropertySheet> CQELPropertySheet::MakeObjectSheet(QELLOBObj* obj, QELLOBObj* parentObj,
                                                                      ObjType* type, const QELString& caption,
                                                                      CWnd* parent, BOOL bFirstOnly)
{
    const ObjectSheetMaker& maker = TheObjectSheetMaker();
    return maker ? maker(obj, parentObj, type, caption, parent, bFirstOnly) : nullptr;
}
