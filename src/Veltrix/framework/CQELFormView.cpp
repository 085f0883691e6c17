/*
 * Gives dialog-template views their shared behaviour: a wait cursor while busy, tooltips, help,
 * and saving and restoring of the frame's place. The constructor registers the message handlers,
 * so storing is started by a message, whereas restoring is a direct call. Storing writes three
 * streams, but restoring here reads only "Position".
 */
#include "CQELFormView.h"

#include "CFrameWnd.h"
#include "CQELBusyCursor.h"
#include "DialogServices.h"
#include "IStorage.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"
#include "WindowMessages.h"

IMPLEMENT_DYNAMIC(CQELFormView, CFormView)

namespace {
// Registering the same text yields the same message number, so a sender needs only the name.
const UINT QELM_STOREWORKSPACE = RegisterWindowMessage("QELM_STOREWORKSPACE");
const UINT QELM_RESTOREWORKSPACE = RegisterWindowMessage("QELM_RESTOREWORKSPACE");
}  // namespace

CQELFormView::CQELFormView(UINT nIDTemplate) : CFormView(nIDTemplate)
{
    (void)QELM_RESTOREWORKSPACE;
    AddMessageHandler(QELM_STOREWORKSPACE, [this](WPARAM, LPARAM lParam) -> LRESULT {
        CQELBusyCursor busy(*this);
        return StoreWorkspace(reinterpret_cast<IStorage*>(lParam));
    });
    AddMessageHandler(WM_SETCURSOR, [this](WPARAM, LPARAM lParam) -> LRESULT {
        // The low word is the hit-test code and has to keep its sign: 0xFFFE must become -2 to
        // equal HTERROR, not 65534.
        return OnSetCursor(static_cast<int>(static_cast<int16_t>(lParam & 0xFFFF)));
    });
}

void CQELFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    EnableToolTips(TRUE);
}

BOOL CQELFormView::OnToolTipText(int ctrlId, QELString& text) { return DialogServices::ToolTipText(ctrlId, text); }

BOOL CQELFormView::OnHelpInfo(HELPINFO* pHelpInfo)
{
    // FALSE tells the caller that no help was shown.
    if (!pHelpInfo) return FALSE;
    return WinHelpByMap(GetHelpTopicMap(), GetWidget(), ControlId(pHelpInfo->hItemHandle), DialogServices::kHelpFile,
                        HELP_WM_HELP);
}

void CQELFormView::OnContextMenu(QWidget* pWnd, QPoint pos)
{
    if (!WinHelpByMap(GetHelpTopicMap(), GetWidget(), ControlId(pWnd), DialogServices::kHelpFile, HELP_CONTEXTMENU))
        CFormView::OnContextMenu(pWnd, pos);
}

BOOL CQELFormView::OnSetCursor(int nHitTest)
{
    // FALSE leaves the cursor to the usual handling.
    if (m_nBusy == 0 || nHitTest == HTERROR) return FALSE;
    if (QWidget* w = GetWidget()) w->setCursor(Qt::WaitCursor);
    return TRUE;
}

BOOL CQELFormView::StoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    // This stream is opened first but written last, after the frame is known. Without it nothing
    // is stored; a missing "ViewName" or "Position" stream does not make the call fail.
    IStream* docType = OpenForWriting(storage, "DocType");
    if (!docType) return FALSE;
    if (IStream* viewName = OpenForWriting(storage, "ViewName")) {
        writeStreamText(viewName, DocumentTitle(this));
        CommitAndRelease(viewName);
    }
    CFrameWnd* frame = GetParentFrame();
    if (!frame) {
        Release(docType);
        return FALSE;
    }
    IStream* position = OpenForWriting(storage, "Position");
    if (position) WritePosition(position, PositionOf(frame));
    writeStreamText(docType, DocType(this));
    CommitAndRelease(position);
    CommitAndRelease(docType);
    return TRUE;
}

BOOL CQELFormView::RestoreWorkspace(IStorage* storage)
{
    using namespace ViewWorkspace;
    CQELBusyCursor busy(*this);
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return FALSE;
    IStream* position = OpenForReading(storage, "Position");
    if (!position) return TRUE;  // the frame stays where it is
    Position p{};
    // An unreadable position leaves the frame in place; the stream is released either way.
    if (ReadPosition(position, p)) PlaceFrame(frame, p);
    Release(position);
    return TRUE;
}
