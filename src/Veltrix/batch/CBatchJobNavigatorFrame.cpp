/*
 * Holds one current job and passes it to two panes, which load its predecessors and successors. A
 * new job is always stored and named in the caption, but it is posted to the panes only while the
 * window is visible; showing the window posts the stored job again, so the panes catch up. Closing
 * hides the window and keeps the panes and the job. The job list is borrowed from the owner and
 * serves only to look up live job objects.
 */
#include "CBatchJobNavigatorFrame.h"

#include "LayoutMetrics.h"

#include <QKeyEvent>
#include <QMainWindow>

#include "BatchJobNotice.h"
#include "CBatchJobNavigatorView.h"
#include "CQELMethodListCtrl.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"

IMPLEMENT_DYNCREATE(CBatchJobNavigatorFrame, CFrameWnd)

CBatchJobNavigatorFrame::CBatchJobNavigatorFrame() = default;

CBatchJobNavigatorFrame::~CBatchJobNavigatorFrame() = default;

QWidget* CBatchJobNavigatorFrame::CreateFrameWidget(CWnd* pParentWnd)
{
    // Qt::Tool makes this a floating window of its own although it has a parent, and Qt deletes it
    // together with that parent.
    auto* window = new QMainWindow(pParentWnd ? pParentWnd->GetWidget() : nullptr, Qt::Tool);
    window->resize(kWidth, kHeight);
    return window;
}

BOOL CBatchJobNavigatorFrame::Create(CWnd* owner)
{
    // Stored before LoadFrame, which creates the panes, so GetOwnerView already answers while they
    // are being set up.
    m_hOwner = owner ? owner->GetSafeHwnd() : 0;
    if (!LoadFrame(0, 0, owner, nullptr)) return FALSE;
    SetWindowText(QELString(kTitle) + ": <empty>");
    if (QWidget* w = GetWidget(); w && owner && owner->GetWidget()) {
        // Centred on the owner.
        const QRect at = owner->GetWidget()->window()->geometry();
        w->move(at.center() - QPoint(kWidth / 2, kHeight / 2));
        // Wholly on the owner's screen.
        LayoutMetrics::FitOnScreen(w, owner->GetWidget());
    }
    return TRUE;
}

BOOL CBatchJobNavigatorFrame::OnCreateClient(CCreateContext*)
{
    if (!m_splitter.CreateStatic(this, 1, 2)) return FALSE;
    const QSize size(175, 150);
    const int modes[] = {CBatchJobNavigatorView::kPredecessors, CBatchJobNavigatorView::kSuccessors};
    for (int col = 0; col < 2; ++col) {
        if (!m_splitter.CreateView(0, col, RUNTIME_CLASS(CBatchJobNavigatorView), size, nullptr)) return FALSE;
        auto* pane = dynamic_cast<CBatchJobNavigatorView*>(m_splitter.GetPane(0, col));
        if (!pane) return FALSE;
        // Each pane is initialised first and then given its mode: the left one shows predecessors,
        // the right one successors.
        pane->OnInitialUpdate();
        pane->SetPaneMode(modes[col]);
    }
    return TRUE;
}

// Panes are found by their mode, not their column, so callers do not depend on the layout. The
// result is null when no pane has that mode.
CBatchJobNavigatorView* CBatchJobNavigatorFrame::Pane(int mode) const
{
    for (int col = 0; col < m_splitter.GetColumnCount(); ++col)
        if (auto* pane = dynamic_cast<CBatchJobNavigatorView*>(m_splitter.GetPane(0, col));
            pane && pane->GetPaneMode() == mode)
            return pane;
    return nullptr;
}

void CBatchJobNavigatorFrame::SetJob(CWnd* source, const QELString& context, const RPQELLOBObj& job)
{
    // The context has to be set first, because SetNewObject builds the caption from it.
    m_context = context;
    SetNewObject(source ? source->GetSafeHwnd() : 0, job);
}

void CBatchJobNavigatorFrame::PostToPanes(HWND source)
{
    for (int mode : {CBatchJobNavigatorView::kSuccessors, CBatchJobNavigatorView::kPredecessors})
        if (CBatchJobNavigatorView* pane = Pane(mode)) BatchJobNotice::Post(pane->GetSafeHwnd(), source, m_job);
}

void CBatchJobNavigatorFrame::SetNewObject(HWND source, const RPQELLOBObj& job)
{
    m_job = job;
    // While hidden, the job is only remembered; ShowWindow sends it later, so changing the
    // selection costs no loading in a window nobody sees.
    if (IsWindowVisible()) PostToPanes(source);
    QELString caption = QELString(kTitle) + ": ";
    if (!m_job) {
        caption += "<empty>";
    } else {
        // The lock is held while the job's name is read and is released before the caption is set.
        // Context "Nightly" and job "Load" give "Batch Job Navigator: Nightly/Load"; without a
        // context the slash is left out too.
        QELLOBAppLock lock;
        if (!m_context.empty()) caption += m_context + "/";
        caption += m_job->name();
    }
    SetWindowText(caption);
}

BOOL CBatchJobNavigatorFrame::ShowWindow(int nCmdShow)
{
    const BOOL was = CFrameWnd::ShowWindow(nCmdShow);
    // Any command but SW_HIDE posts the job, even if the window was already visible. The frame
    // names itself as the source.
    if (nCmdShow != SW_HIDE) PostToPanes(GetSafeHwnd());
    return was;
}

// The base class's OnClose is not called, so the window is not destroyed and can be shown again
// with its job.
void CBatchJobNavigatorFrame::OnClose() { ShowWindow(SW_HIDE); }

bool CBatchJobNavigatorFrame::FilterEvent(QObject* watched, QEvent* event)
{
    if (watched == GetWidget() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Escape counts; with Shift or another modifier the key goes on to the base
        // class. Returning true ends the handling of the key press.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            OnClose();
            return true;
        }
    }
    return CFrameWnd::FilterEvent(watched, event);
}

// On every FALSE return the caller's object is left unchanged.
BOOL CBatchJobNavigatorFrame::FindJobInJobList(const char* classCode, unsigned long objectNumber,
                                               RPQELLOBObj& out) const
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!m_jobList || !model || !classCode) return FALSE;
    uint16_t cls = 0;
    {
        QELLOBAppLock lock;
        const ObjClassRow* row = model->objClass(classCode);
        if (!row) return FALSE;
        // The class number is copied while the lock is held, so the class row is not used after
        // the lock ends.
        cls = static_cast<uint16_t>(row->cno);
    }
    // The list is searched by object number and class number together: number 12 of a class whose
    // cno is 7 is looked up as ObjID(12, 7).
    const int row = m_jobList->FindItem(ObjID(static_cast<uint32_t>(objectNumber), cls));
    if (row < 0) return FALSE;
    auto* obj = dynamic_cast<QELLOBObj*>(m_jobList->AttributeContainer(row));
    if (!obj) return FALSE;
    // The added reference is for the caller, so the object stays alive even if the list lets go of
    // the row.
    obj->AddRef();
    out = RPQELLOBObj(obj);
    return TRUE;
}
