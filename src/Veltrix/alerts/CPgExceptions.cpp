/*
 * Fills an object's list of exceptions and keeps one detail dialog in step with it. The
 * constructor hands the threshold and count tables to the base class, and OnInitDialog binds them
 * before the base prepares the count cells. LoadPage loads the list, takes references to its rows,
 * refreshes their occurrence numbers and ends in the base's load. Row clicks arrive through
 * PlaceList, and the dialog is told by posted message to show the current row; m_detail is the
 * handle that links the two.
 */
#include "CPgExceptions.h"

#include "CExceptionDetail.h"

#include <QWidget>
#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "HeldRows.h"
#include "LinkVectors.h"
#include "PromptService.h"
#include "QELClientTreeObj.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"

namespace {
void Build(DialogTemplate& t)
{
    CPgObjPropgThreshholds::BuildObjectPage(t, "Exceptions", CPgExceptions::IDC_LABEL, "&Current Exceptions:",
                                            CPgExceptions::IDC_LIST, false);
}
const DialogTemplate::Registrar s_template(CPgExceptions::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgExceptions, CPgObjPropgThreshholds)

CPgExceptions::CPgExceptions() : CPgObjPropgThreshholds(IDD, 0)
{
    for (const char* name : {"ChildEventMatrix", "ExceptionMatrix", "Count", "Max", "Exceptions", "EXCP_NAME", "EXCP_CD",
                             "DATE", "TIME", "SEQ_NO", "nEXCH", "AlertState", "Priority", "Desc"})
        CQELAttributePage::AttrId(name);
    // Set here because both BindTables and the base's OnInitDialog read these pointers and skip a
    // table that is null.
    m_pTable = &m_thresholds;
    m_pCounts = &m_counts;
    AddMessageHandler(QELM_DETAIL_CLOSED, [this](WPARAM, LPARAM l) -> LRESULT {
        CExceptionDetail* open = GetDetail();
        // Compares dialogs so that a late notice from an earlier detail does not clear the handle
        // of the one open now.
        if (!open || static_cast<CQELDetailDlg*>(open) == reinterpret_cast<CQELDetailDlg*>(l)) m_detail = 0;
        return 0;
    });
}

CPgExceptions::~CPgExceptions()
{
    // Both calls belong in this body: the member tables still exist here, but are already gone
    // when the base destructor runs.
    CloseDetail();
    ReleaseTable();
}

BOOL CPgExceptions::OnInitDialog()
{
    CWaitCursor wait;
    Guarded([this] {
        BindTables("ExceptionMatrix");
        return TRUE;
    });
    CPgObjPropgThreshholds::OnInitDialog();
    Guarded([this] {
        // The columns need a created list, so a failed PlaceList ends this step; the dialog still
        // opens, since OnInitDialog returns TRUE either way.
        if (!PlaceList(m_list, IDC_LIST)) return FALSE;
        auto id = [](const char* name) { return static_cast<unsigned long>(CQELAttributePage::AttrId(name)); };
        m_list.Init(0, {{"AlertState", 70, id("AlertState"), 0}, {"Priority", 50, id("Priority"), 0},
                        {"Name", 50, id("EXCP_NAME"), 0}, {"Description", 175, id("EXCP_CD"), 0},
                        {"Date", 60, id("DATE"), 0}, {"Time", 60, id("TIME"), 0},
                        {"Occurrence", 75, id("nEXCH"), 0}, {"SequenceNum", 75, id("SEQ_NO"), 0}});
        return TRUE;
    });
    return TRUE;
}

BOOL CPgExceptions::LoadPage()
{
    CWaitCursor wait;
    const RPQELLOBObj obj = AlertObj();
    if (!obj) return LoadNothing();
    const uint32_t exceptions = CQELAttributePage::AttrId("Exceptions");
    // An object without the attribute fails the load, whereas a missing object or matrix counts as
    // a successful load of nothing.
    if (!exceptions || !obj->findAttribute(exceptions)) return FALSE;
    if (!HasMatrix("ExceptionMatrix")) return LoadNothing();
    {
        // The rows are held: an exception the server deletes meanwhile stays
        // readable under the list until it loads again.
        QELLOBAppLock lock;
        if (QELLinkVAttribute* links = ObjLinkVector(*obj, exceptions)) m_list.Load(*links, nullptr, 1);
        // Assigned after Load, so the references to the former rows are dropped only once the list
        // has been given its new ones.
        m_rows = HoldRows(m_list);
    }
    // The occurrence counts as they are now.
    const unsigned long occurrences = CQELAttributePage::AttrId("nEXCH");
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        if (auto* row = dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(item)))
            if (auto* instance = dynamic_cast<QELClientTreeObj*>(row->instance())) instance->reloadAttributes(occurrences);
    return CPgObjPropgThreshholds::LoadPage();
}

CExceptionDetail* CPgExceptions::GetDetail() const
{
    return m_detail ? CWnd::FromHandleAs<CExceptionDetail>(m_detail) : nullptr;
}

void CPgExceptions::OnRowDoubleClick(int)
{
    // The row number passed in is ignored; the list is asked with -1, as in OnRowClick.
    QELAttributeContainer* row = m_list.AttributeContainer(-1);
    if (!row) {
        MessageBeep(MB_OK);
        return;
    }
    CExceptionDetail* detail = GetDetail();
    if (detail) {
        detail->GetWidget()->raise();
        detail->GetWidget()->activateWindow();
    } else {
        CWaitCursor wait;
        detail = new CExceptionDetail(0, this);
        if (!detail->Create()) {
            delete detail;
            return;
        }
        // Only the handle is kept; the page deletes the dialog itself just in the case where
        // Create fails.
        m_detail = detail->GetSafeHwnd();
    }
    // No row crosses the queue: the dialog shows the row current when the
    // message arrives.
    detail->PostMessage(QELM_DISPLAYNEWDATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
}

void CPgExceptions::OnRowClick(int)
{
    CExceptionDetail* detail = GetDetail();
    if (detail && m_list.AttributeContainer(-1)) detail->PostMessage(QELM_DISPLAYNEWDATA, 0, 0);
}

void CPgExceptions::CloseDetail()
{
    if (CExceptionDetail* detail = GetDetail()) {
        // Cleared before DestroyWindow, so that a closing notice sent during the destruction finds
        // no open detail, and a second CloseDetail does nothing.
        m_detail = 0;
        detail->DestroyWindow();
    }
}

void CPgExceptions::OnDestroy()
{
    CloseDetail();
    CPgObjPropgThreshholds::OnDestroy();
}
