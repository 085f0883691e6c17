#include "CQELPropertyPage.h"

#include <memory>

#include "CQELPropertySheet.h"
#include "CVeltrixApp.h"
#include "DateTimeExchange.h"
#include "DialogServices.h"
#include "ObjID.h"
#include "PhysicalTarget.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELInvokeMethodException.h"
#include "ReportedCall.h"
#include "WindowMessages.h"

const UINT WM_QEL_ONINITDIALOG = RegisterWindowMessage("WM_QEL_ONINITDIALOG");
const UINT WM_QEL_RESET_PROPERTYPAGE = RegisterWindowMessage("WM_QEL_RESET_PROPERTYPAGE");
const UINT WM_QEL_APPLY_PROPERTYPAGE = RegisterWindowMessage("WM_QEL_APPLY_PROPERTYPAGE");

namespace {
const UINT QELM_REQUESTOBJCHANGE = RegisterWindowMessage("QELM_REQUESTOBJCHANGE");
}

const char* const CQELPropertyPage::kNotLoaded =
    "The page could not be loaded from the server, so its changes cannot be saved. Cancel, and open the sheet again "
    "once the server answers.";

IMPLEMENT_DYNAMIC(CQELPropertyPage, CPropertyPage)

CQELPropertyPage::CQELPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
    AddMessageHandler(WM_QEL_ONINITDIALOG, [this](WPARAM, LPARAM) -> LRESULT {
        if (!m_bLoaded) RunLoad();
        return 1;
    });
    AddMessageHandler(WM_QEL_RESET_PROPERTYPAGE, [this](WPARAM, LPARAM) -> LRESULT {
        RunLoad();
        return 0;
    });
    AddMessageHandler(WM_QEL_APPLY_PROPERTYPAGE, [this](WPARAM, LPARAM) -> LRESULT {
        RunSave();
        return 0;
    });
}

QELLOBObj* CQELPropertyPage::GetSheetObj() const { return m_pQELSheet ? m_pQELSheet->GetObj() : nullptr; }
RPQELLOBObj CQELPropertyPage::GetSheetTarget() const { return PhysicalTarget(GetSheetObj()); }
ObjType* CQELPropertyPage::GetSheetObjType() const { return m_pQELSheet ? m_pQELSheet->GetObjType() : nullptr; }
QELLOBObj* CQELPropertyPage::GetSheetParentObj() const
{
    return m_pQELSheet ? m_pQELSheet->GetParentObj() : nullptr;
}

bool CQELPropertyPage::CreatesObj() const { return !GetSheetObj() && GetSheetParentObj(); }

BOOL CQELPropertyPage::Guarded(const std::function<BOOL()>& fn) { return ReportedCall(fn); }

void CQELPropertyPage::SetPageModified(BOOL bModified)
{
    m_bModified = bModified;
    SetModified(bModified);
}

BOOL CQELPropertyPage::LoadPage()
{
    SetPageModified(FALSE);
    return TRUE;
}

BOOL CQELPropertyPage::SavePage() { return UpdateData(TRUE); }

BOOL CQELPropertyPage::RunLoad()
{
    const bool wasLoaded = m_bLoaded, wasGood = m_bLoadGood;
    const bool closeOnly = m_pQELSheet && m_pQELSheet->IsCloseOnly();
    // The fields a failed load locked take input again before the load
    // sets them up anew.
    if (m_bLockedByLoad && !closeOnly) CQELPropertySheet::LockPageInput(GetWidget(), false);
    m_bLockedByLoad = false;
    m_bLoaded = true;
    m_bKeepLoad = false;
    m_bInLoad = true;
    const bool good = Guarded([this] { return LoadPage(); }) != FALSE;
    m_bInLoad = false;
    if (m_bKeepLoad && wasLoaded)
        m_bLoadGood = wasGood;
    else
        m_bLoadGood = good;
    m_bKeepLoad = false;
    // A load sets the fields up anew: in a sheet that cannot save they take
    // no input, nor on a page whose load failed (its report said why), whose
    // edits could never be saved.
    if (TakesEdits() && (closeOnly || (!m_bLoadGood && !CreatesObj()))) {
        CQELPropertySheet::LockPageInput(GetWidget(), true);
        m_bLockedByLoad = !closeOnly;
    }
    // The fields have widened to their values: the sheet makes room for them.
    if (CPropertySheet* sheet = GetSheet(); sheet && sheet->GetActivePage() == this) sheet->FitToPage();
    return good ? TRUE : FALSE;
}

BOOL CQELPropertyPage::RunSave()
{
    if (!m_bLoaded || !m_bLoadGood) {
        // Nothing that was loaded to save; a sheet that creates its object had nothing to load.
        if (!IsModified() || CreatesObj()) return TRUE;
        // Edits on a page that could not load are never written over what
        // the server holds, nor dropped unsaid: the sheet stays open with them.
        if (CVeltrixApp* app = CVeltrixApp::Instance())
            app->ReportRefusal(QELCallResult(2, kNotLoaded, "save the changes on the page \"" + GetTabText() + "\""));
        return FALSE;
    }
    if (!Guarded([this] { return SavePage(); })) return FALSE;
    SetPageModified(FALSE);
    return TRUE;
}

BOOL CQELPropertyPage::OnApply() { return RunSave(); }

BOOL CQELPropertyPage::OnToolTipText(int ctrlId, QELString& text) { return DialogServices::ToolTipText(ctrlId, text); }

BOOL CQELPropertyPage::OnHelpInfo(HELPINFO* pHelpInfo)
{
    DialogServices::HelpInfo(*this, GetHelpTopicMap(), pHelpInfo);
    return TRUE;
}

void CQELPropertyPage::OnContextMenu(QWidget* pWnd, QPoint)
{
    DialogServices::ContextHelp(*this, GetHelpTopicMap(), pWnd);
}

void CQELPropertyPage::RequestObjChange(const ObjID& id)
{
    if (m_pQELSheet) PostOwnedMessage(m_pQELSheet->GetSafeHwnd(), QELM_REQUESTOBJCHANGE, std::make_unique<ObjID>(id));
}

BOOL CQELPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    EnableToolTips(TRUE);
    m_pQELSheet = dynamic_cast<CQELPropertySheet*>(GetSheet());
    DialogServices::TrackListHeaders(*this);
    DialogServices::PlaceObjectPicture(*this, GetSheetObj(), GetSheetObj() ? nullptr : GetSheetObjType());
    // The data are loaded once the window is made and shown.
    PostMessage(WM_QEL_ONINITDIALOG, 0, 0);
    return TRUE;
}

bool CQELPropertyPage::ShowDateTime(const QELVariant* value, SGSDateTimeCtrl* control, QDateTime* date, bool bReadOnly)
{
    return value && control && date && ShowSystemTimeValue(*value, *control, *date, bReadOnly);
}
