#include "CBatchCycleJobView.h"

#include <QComboBox>
#include <cstdio>
#include <strings.h>

#include "BatchViewIds.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "DateTimeExchange.h"
#include "IStorage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELRegKey.h"
#include "StatusMethodCall.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNCREATE(CBatchCycleJobView, CStateStatusView)

namespace {
constexpr uint32_t kMaxEntry = 1024;

CStateStatusView::Options JobOptions()
{
    CStateStatusView::Options o;
    o.method = "GetBatchCycleJobs";
    o.statePath = "BATC/STCR-1/STTP";
    o.namePattern = true;
    o.listId = IDC_BATCH_JOB_LIST;
    o.desiredInitial = 0;
    o.currentInitial = 1;
    o.itemCountId = IDC_BATCH_ITEM_COUNT;
    return o;
}

QELString SelectedText(QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? QELString(box->currentText().toStdString()) : QELString();
}

QELString SelectedStateId(QELObjCB& box)
{
    QELAbstractObj* obj = nullptr;
    return box.GetWidget() && box.GetCurItem(obj) && obj ? obj->objID().asString() : QELString();
}

}  // namespace

CBatchCycleJobView::CBatchCycleJobView()
    : CStateStatusView(IDD_BATCH_JOB, kRegKey, IDR_BATCH_JOB_ROW, IDR_BATCH_JOB_BACKGROUND, JobOptions(), &m_jobs,
                       IDR_BATCH_JOB_MULTI)
{
    BatchViewResourcesLinked();
}

QComboBox* CBatchCycleJobView::ScheduleStatusBox() const
{
    return qobject_cast<QComboBox*>(const_cast<CBatchCycleJobView*>(this)->GetDlgItem(IDC_BATCH_SCHEDULE_STATUS));
}

QComboBox* CBatchCycleJobView::JobTypeBox() const
{
    return qobject_cast<QComboBox*>(const_cast<CBatchCycleJobView*>(this)->GetDlgItem(IDC_BATCH_JOB_TYPE));
}

void CBatchCycleJobView::InitColumns()
{
    using F = CQELListCtrl::Formatter;
    std::vector<Column> columns = {
        {"Order", 18, nullptr, 0, QELV_NONE, 1, F(&CBatchCycleJobListCtrl::GetDisplayText_Order)},
        kAlertColumn,
        kOwnershipColumn,
        {"Job Type", 25, nullptr, 0, QELV_NONE, 0, F(&CBatchCycleJobListCtrl::GetDisplayText_JobType)},
        {"Job", 75, "name", 0, QELV_QELString, 0, nullptr},
        kCurrentStateColumn,
        {"Sched. Start", 70, "schedtime", 0, QELV_QELString, 0, nullptr},
        {"Est.StartTime", 132, "CurrEstStart", 0, QELV_QELSystemTime, 1, nullptr},
        {"StartTime", 132, "StartTime", 0, QELV_QELSystemTime, 1, nullptr},
        {"StopTime", 132, "StopTime", 0, QELV_QELSystemTime, 1, nullptr},
        {"# Starts", 85, "TotalRuns", 0, QELV_LONG, 1, nullptr},
        {"# Completes", 85, "GoodRuns", 0, QELV_LONG, 1, nullptr},
        {"Reason", 188, "reason", 0, QELV_QELString, 0, nullptr},
        {"Init.Pri.", 54, "InitiatingPriority", 0, QELV_LONG, 1, nullptr},
        {"Term.Pri.", 54, "TerminatingPriority", 0, QELV_LONG, 1, nullptr},
        {"#Pred.", 48, "npred", 0, QELV_LONG, 1, nullptr},
        {"#Succ.", 48, "nsucc", 0, QELV_LONG, 1, nullptr},
        kPriorityColumn,
        {"Est.StopTime", 132, "CurrEstComplete", 0, QELV_QELSystemTime, 1, nullptr},
        {"Est.Duration", 85, "CurrEstDuration", 0, QELV_LONG, 1, nullptr},
        {"Med.StartTime", 85, "MedianStartTime", 0, QELV_QELTime, 1, nullptr},
        {"Med.StopTime", 85, "MedianStopTime", 0, QELV_QELTime, 1, nullptr},
        {"Med.Duration", 85, "MedianDuration", 0, QELV_LONG, 1, nullptr},
        kDesiredStateColumn,
        kCidColumn,
        kIdColumn};
    using L = CBatchCycleJobListCtrl;
    DefineColumns(columns, {.alert = L::kAlert, .ownership = L::kOwnership, .priority = L::kPriority,
                            .currentState = L::kCurrentState, .desiredState = L::kDesiredState});
}

void CBatchCycleJobView::OnInitialUpdate()
{
    if (auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp)) {
        QELLOBAppLock lock;
        const ObjClassRow* batc = model->objClass("BATC");
        m_batcClass = batc ? static_cast<uint16_t>(batc->cno) : 0;
    }
    // The boxes are filled before the base restores the search and runs.
    if (QComboBox* box = ScheduleStatusBox(); box && box->count() == 0) {
        for (const char* item : kScheduleItems) box->addItem(item);
        box->setCurrentIndex(1);
    }
    if (QComboBox* box = JobTypeBox(); box && box->count() == 0) {
        for (const char* item : kTypeItems) box->addItem(item);
        box->setCurrentIndex(0);
    }
    CStateStatusView::OnInitialUpdate();
}

void CBatchCycleJobView::DoDataExchange(CDataExchange* pDX)
{
    CStateStatusView::DoDataExchange(pDX);
    if (GetDlgItem(IDC_BATCH_TARGET_DATE)) DDX_QELDateTimePicker(pDX, IDC_BATCH_TARGET_DATE, m_targetDate);
}

QELString CBatchCycleJobView::TargetDateText(const QELSystemTime& date)
{
    if (date.isNull()) return QELString();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month(), date.day(), date.year());
    return text;
}

CBatchCycleJobView::TypedParameters CBatchCycleJobView::BuildJobParameters()
{
    TypedParameters params;
    auto text = [&](const char* name, const QELString& value) {
        if (!value.empty()) params.emplace_back(name, QELVariant(value));
    };
    auto mask = [&](const char* name, const QELString& chosen, const char* one, const char* two) {
        if (strcasecmp(chosen.c_str(), one) == 0) params.emplace_back(name, QELVariant(uint32_t(1)));
        else if (strcasecmp(chosen.c_str(), two) == 0) params.emplace_back(name, QELVariant(uint32_t(2)));
    };
    text("targetDate", TargetDateText(m_targetDate));
    text("namePattern", m_strNamePattern);
    mask("schedStatusMask", SelectedText(ScheduleStatusBox()), "Unscheduled Jobs", "Scheduled Jobs");
    mask("jobTypeMask", SelectedText(JobTypeBox()), "Non-Key", "Key");
    text("currentStateExpr", StateExpression(CurrentStateBox()));
    text("desiredStateExpr", StateExpression(DesiredStateBox()));
    return params;
}

BOOL CBatchCycleJobView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    QELLOBObj* obj = TakeViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!obj || !StatusMethodCall::RunNamed(*obj, "GetBatchCycleJobs", BuildJobParameters(), methodId, result))
        return FALSE;
    SetMethodResult(methodId, result);
    return TRUE;
}

QELLOBObj* CBatchCycleJobView::GetRowObj(int nRow)
{
    QELLOBObj* row = CStateStatusView::GetRowObj(nRow);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const int position = nRow < 0 ? m_jobs.GetCurSel() : nRow;
    if (!model || !m_batcClass || position < 0) return row;
    try {
        const long key = m_jobs.KeyJobOfRow(position);
        if (key <= 0) return row;
        QELLOBAppLock lock;
        auto* job = dynamic_cast<QELLOBObj*>(model->findObj(ObjID(static_cast<uint32_t>(key), m_batcClass)));
        if (!job) return row;
        m_keyJob = HoldObj(job);
        return job;
    } catch (...) {
        return row;
    }
}

// ---------------------------------------------------------------- settings

void CBatchCycleJobView::SelectText(QComboBox* box, const QELString& text)
{
    if (!box || text.empty()) return;
    // The first item that begins with the text, as a combo box finds a string.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(QString::fromStdString(text), Qt::CaseInsensitive)) {
            box->setCurrentIndex(i);
            return;
        }
}

BOOL CBatchCycleJobView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CStateStatusView::StoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    auto entry = [&](const QELString& text) {
        if (text.empty()) writeStreamUInt32(stream, 0);
        else writeStreamText(stream, text);
    };
    writeStreamText(stream, m_strNamePattern);
    entry(SelectedText(ScheduleStatusBox()));
    entry(SelectedStateId(CurrentStateBox()));
    entry(SelectedStateId(DesiredStateBox()));
    entry(SelectedText(JobTypeBox()));
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CBatchCycleJobView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CStateStatusView::RestoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) {
        UpdateData(FALSE);
        return FALSE;
    }
    // Each entry is a text or a count of 0; an entry that cannot be read ends the stream.
    auto entry = [&](std::string& text) {
        uint32_t none = 0;
        return readStreamText(stream, text, kMaxEntry) || (readStreamUInt32(stream, none) && none == 0);
    };
    std::string pattern, schedule, current, desired, type;
    if (entry(pattern)) {
        m_strNamePattern = pattern;
        if (entry(schedule)) {
            SelectText(ScheduleStatusBox(), schedule);
            if (entry(current)) {
                SelectStateById(CurrentStateBox(), current);
                if (entry(desired)) {
                    SelectStateById(DesiredStateBox(), desired);
                    if (entry(type)) SelectText(JobTypeBox(), type);
                }
            }
        }
    }
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CBatchCycleJobView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CStateStatusView::RestoreFromRegistry(key, unused);
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        QELString text;
        if (filter.GetValue("JobScheduledStatus", text)) SelectText(ScheduleStatusBox(), text);
        if (filter.GetValue("BatchCycleJobType", text)) SelectText(JobTypeBox(), text);
    }
    UpdateData(FALSE);
    return TRUE;
}
