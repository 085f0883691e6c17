/*
 * Shows the predecessors or successors of one job and lets the user change them by dropping jobs.
 * A notice from another window leads to LoadJob, which runs the server method for the pane's mode
 * and passes the result to the list. A double click goes the other way and posts a notice to the
 * frame's owner view. A drop is tested by AcceptableDrop, resolved to a live object in OnDrop,
 * sent to the server by AddPredecessorFromDrop and followed by a reload. SetPaneMode has to come
 * before LoadJob, since without a mode no job is loaded.
 */
#include "CBatchJobNavigatorView.h"

#include <QGroupBox>
#include <QTableView>

#include "BatchJobNotice.h"
#include "BatchRights.h"
#include "BatchViewIds.h"
#include "CBatchJobNavigatorFrame.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELMethodListCtrl.h"
#include "CVeltrixApp.h"
#include "DispatchGuard.h"
#include "ObjClipData.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CBatchJobNavigatorView, CFormView)

namespace {
unsigned long AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}
}  // namespace

CBatchJobNavigatorView::CBatchJobNavigatorView() : CFormView(IDD_BATCH_JOB_NAVIGATOR), m_dropTarget(this)
{
    BatchViewResourcesLinked();
    m_list.SetPane(this);
    AddMessageHandler(BatchJobNotice::Message(), [this](WPARAM w, LPARAM) -> LRESULT {
        // Take hands the notice over as a unique_ptr, so it is freed on each way out of the
        // handler.
        std::unique_ptr<BatchJobNotice> notice = BatchJobNotice::Take(w);
        // A notice that this pane posted itself carries its own window handle and is ignored.
        if (!notice || notice->source == GetSafeHwnd()) return 0;
        LoadJob(notice->job);
        return 1;
    });
}

CBatchJobNavigatorView::~CBatchJobNavigatorView() = default;

CBatchJobNavigatorFrame* CBatchJobNavigatorView::NavigatorFrame() const
{
    return dynamic_cast<CBatchJobNavigatorFrame*>(GetParentFrame());
}

void CBatchJobNavigatorView::SetPaneMode(int mode)
{
    m_mode = mode;
    if (auto* group = qobject_cast<QGroupBox*>(GetDlgItem(IDC_NAVIGATOR_GROUP)))
        group->setTitle(mode == kPredecessors ? "Predecessors" : mode == kSuccessors ? "Successors" : "");
}

void CBatchJobNavigatorView::DoDataExchange(CDataExchange* pDX) { CFormView::DoDataExchange(pDX); }

void CBatchJobNavigatorView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CBatchJobNavigatorFrame* frame = NavigatorFrame();
    if (!frame) return;
    // The widget test keeps a second initial update from creating the list again.
    if (QWidget* placeholder = GetDlgItem(IDC_NAVIGATOR_LIST); placeholder && !m_list.GetWidget()) {
        CWnd holder;
        // The holder only borrows the placeholder's parent for the Create call, so it is detached
        // before it goes out of scope.
        holder.Attach(placeholder->parentWidget());
        const BOOL made = m_list.Create(LVS_REPORT | LVS_SHOWSELALWAYS, &holder, IDC_NAVIGATOR_LIST);
        holder.Detach();
        if (made) ReplaceControl(placeholder, m_list.GetWidget());
    }
    if (!m_list.GetWidget()) return;
    if (!m_dropTarget.Register(&m_list)) {
        QELLOBAppLock lock;
        CVeltrixApp::Log(4, __LINE__,
                         "CBatchJobNavigatorView::OnInitialUpdate()  Could not register view as a drop target");
        return;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                            LVS_EX_HEADERDRAGDROP);
    using F = CQELListCtrl::Formatter;
    // The first column is bound to "cid" but gets its text from GetDisplayText_JobType, so it
    // reads "Key Job" or stays empty.
    m_list.InitEx(~0ul, {{"Job Type", 25, AttrId("cid"), 0, QELV_NONE, 0,
                          F(&CBatchJobNavigatorListCtrl::GetDisplayText_JobType), &m_list},
                         {"Job", 150, AttrId("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr}});
    if (QTableView* table = m_list.GetView())
        QObject::connect(table, &QTableView::doubleClicked, table,
                         [this](const QModelIndex&) { DispatchGuard::Run([&] { OnListDblClk(); }); });
}

void CBatchJobNavigatorView::LoadJob(const RPQELLOBObj& job)
{
    CQELBusyCursor busy(m_busy);
    // No job empties the list, whereas a missing mode further down leaves the list as it is.
    if (!job) {
        ShowResult(nullptr);
        return;
    }
    const char* method = m_mode == kPredecessors ? "GetPredecessors"
                         : m_mode == kSuccessors ? "GetSuccessors"
                                                 : nullptr;
    if (!method) return;
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    // A refusal is reported by the call; the pane keeps what it showed.
    if (StatusMethodCall::RunNamed(*job, method, {}, methodId, result)) ShowResult(result);
}

void CBatchJobNavigatorView::ShowResult(tagMETHOD_PARAMS* result)
{
    // LoadJob still holds its own busy cursor on the same counter when it calls this method, so
    // the two nest.
    CQELBusyCursor busy(m_busy);
    m_list.LoadMethod(result, this);
    m_list.SortByColumn(-1);
}

void CBatchJobNavigatorView::OnListDblClk()
{
    CBatchJobNavigatorFrame* frame = NavigatorFrame();
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (!frame || row < 0) return;
    // A row without a live job may give a container that is not a QELLOBObj; such a double click
    // does nothing.
    auto* obj = dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(row));
    if (!obj) return;
    // The list may replace its live object when another row is resolved, so the notice gets a
    // reference of its own.
    obj->AddRef();
    BatchJobNotice::Post(frame->GetOwnerView(), GetSafeHwnd(), RPQELLOBObj(obj));
}

void CBatchJobNavigatorView::AddPredecessorFromDrop(const RPQELLOBObj& dropped, int mode)
{
    CQELBusyCursor busy(m_busy);
    CBatchJobNavigatorFrame* frame = NavigatorFrame();
    if ((mode != kPredecessors && mode != kSuccessors) || !frame || !dropped) return;
    const RPQELLOBObj job = frame->GetJob();
    if (!job) return;
    // The predecessors pane: the dropped job comes before the navigator's; the successors pane: after it.
    const RPQELLOBObj& waiting = mode == kPredecessors ? job : dropped;
    // With A as the navigator's job and B dropped, the predecessors pane calls AddPredecessor on A
    // with B's code and number. The successors pane calls it on B with A's.
    const RPQELLOBObj& before = mode == kPredecessors ? dropped : job;
    QELString code;
    uint32_t number = 0;
    {
        // Code and number are copied under the application lock, which is released before the
        // server call starts.
        QELLOBAppLock lock;
        if (!before->objType()) return;
        code = before->objType()->asString();
        number = before->objID().objNum();
    }
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    StatusMethodCall::RunNamed(*waiting, "AddPredecessor",
                               {{"predCID", QELVariant(code)}, {"predID", QELVariant(number)}}, methodId, result);
    // This result is not shown, so it is released here; results passed to ShowResult belong to the
    // list instead.
    XCMETHOD_PARAMS::release(result);
    // The reload runs whether or not the call succeeded, so the pane asks the server again for the
    // list.
    LoadJob(job);
}

ObjID CBatchJobNavigatorView::AcceptableDrop(COleDataObject* pDataObject)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    std::unique_ptr<ObjClipData> record = app ? app->GetObjectClipData(pDataObject) : nullptr;
    if (!record || !record->typeId) return ObjID();
    const QELString code = record->typeId;
    if (code != "BCJ" && code != "BATC") return ObjID();
    const ObjID dropped = record->GetObjID();
    // FindItem gives -1 for a job that is not in the list; any other value means the pane shows it
    // already.
    if (dropped.isNull() || m_list.FindItem(dropped) != -1) return ObjID();
    CBatchJobNavigatorFrame* frame = NavigatorFrame();
    const RPQELLOBObj job = frame ? frame->GetJob() : RPQELLOBObj();
    if (!job || job->objID() == dropped) return ObjID();
    // The job that gets the predecessor is the one the server changes.
    if (!BatchRights::MayModify(m_mode == kPredecessors ? job->objID() : dropped)) return ObjID();
    return dropped;
}

DROPEFFECT CBatchJobNavigatorView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    if (AcceptableDrop(pDataObject).isNull()) return DROPEFFECT_NONE;
    return m_dropTarget.BeginDragFeedback(&m_list, pDataObject, dwKeyState, point);
}

DROPEFFECT CBatchJobNavigatorView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    // The test is repeated at each move because it depends on the pane's list and the navigator's
    // job at that moment.
    if (AcceptableDrop(pDataObject).isNull()) return DROPEFFECT_NONE;
    return m_dropTarget.DragOverEffect(&m_list, pDataObject, dwKeyState, point);
}

void CBatchJobNavigatorView::OnDragLeave() { m_dropTarget.EndDragFeedback(&m_list); }

BOOL CBatchJobNavigatorView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point)
{
    const ObjID dropped = AcceptableDrop(pDataObject);
    // The drop target is told before the refusals below can return, so a refused drop reaches it
    // too.
    m_dropTarget.Drop(&m_list, pDataObject, dropEffect, point);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    CBatchJobNavigatorFrame* frame = NavigatorFrame();
    if (dropped.isNull() || !model || !frame) return FALSE;
    QELString code;
    {
        // The class row is used only under the lock; its code is copied out for the search that
        // follows.
        QELLOBAppLock lock;
        const ObjClassRow* cls = model->objClass(dropped.classNum());
        if (!cls) return FALSE;
        code = cls->cid;
    }
    // Only a job the batch job view lists, as its live object.
    RPQELLOBObj job;
    if (!frame->FindJobInJobList(code.c_str(), dropped.objNum(), job) || !job) return FALSE;
    AddPredecessorFromDrop(job, m_mode);
    return TRUE;
}
