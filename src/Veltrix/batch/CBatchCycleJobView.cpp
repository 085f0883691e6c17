/*
 * Lists the jobs of one batch cycle and lets the user filter, convert, reschedule, link and
 * inspect them. RunMethod sends the filters gathered by BuildJobParameters to the server and
 * passes the result to the list. Commands then go through GetRowObj, which gives the batch job
 * behind a key job's row, while SelectedEntryIds gives the cycle's own entries. Slow or reentrant
 * steps are posted to the view as messages, and a change ends with a refresh. The navigator window
 * follows the selection through SetNewObject, which also brings a choice made there back to the
 * list.
 */
#include "CBatchCycleJobView.h"
#include "LayoutMetrics.h"

#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "QELCallResult.h"
#include "ReportedCall.h"
#include "BatchRights.h"
#include "BatchViewIds.h"
#include "BatchInsertCommand.h"
#include "BatchJobNotice.h"
#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CRescheduleBatchJobs.h"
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
#include "XCMETHOD_PARAMS.h"
#include "StringTable.h"
#include "StreamIO.h"
#include "ObjClipData.h"
#include "PromptService.h"
#include "QELMetaRows.h"
#include "ResourceIds.h"
#include "ViewType.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNCREATE(CBatchCycleJobView, CStateStatusView)

namespace {
// The limit passed to readStreamText for each saved entry, so a damaged length in a workspace does
// not lead to a huge read.
constexpr uint32_t kMaxEntry = 1024;

// Posted by the view to itself: the job to toggle, and whether it was a key job when asked.
struct ToggleNotice {
    // The notice holds the job itself and not its row, since the rows may change between the post
    // and the handling.
    RPQELLOBObj job;
    bool key = false;
};

// Registering a name gives a message number that is the same for every caller using that name in
// the session. The static keeps it, so the call is made once.
UINT ToggleMessage()
{
    static const UINT message = RegisterWindowMessage("WM_QEL_TOGGLEBATCHTYPE");
    return message;
}

// Describes the job query to the base class. The list and item count ids must be those that
// BuildJobForm creates, and the method is the one that RunMethod calls by name.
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

// Gives an empty text for a missing box or one without a choice, so callers need no check of their
// own: no mask is sent and the workspace gets an empty entry.
QELString SelectedText(QComboBox* box)
{
    return box && box->currentIndex() >= 0 ? QELString(box->currentText().toStdString()) : QELString();
}

// The description of the object's class.
QELString ClassDescription(const QELLOBObj& obj)
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    QELLOBAppLock lock;
    const ObjType* type = obj.objType();
    const ObjClassRow* cls = model && type ? model->objClass(type->asString().c_str()) : nullptr;
    // The text is copied into the return value before the lock is released, because locals are
    // destroyed after the return value is built.
    return cls ? cls->descr : QELString();
}

}  // namespace

// Connects the commands to their handlers and, through the update handlers, decides when each may
// be used. The base class receives the address of m_jobs before that member is constructed, so
// during its own constructor it can keep the pointer but not use the list.
CBatchCycleJobView::CBatchCycleJobView()
    : CStateStatusView(IDD_BATCH_JOB, kRegKey, IDR_BATCH_JOB_ROW, IDR_BATCH_JOB_BACKGROUND, JobOptions(), &m_jobs,
                       IDR_BATCH_JOB_MULTI),
      m_dropTarget(this)
{
    // Called for the reference it makes, which keeps the forms, menus and pictures of the batch
    // views in the program; the result is not needed.
    BatchViewResourcesLinked();
    AddCommand(IDC_BATCH_HISTORY_BUTTON, [this](UINT) { OnHistory(); });
    AddCommand(ID_BATCH_SCHEDULE_HISTORY,
               [this](UINT) { OpenViewOnSelectedObj(kViewBatchJobHistory, IDS_CANNOT_OPEN_JOB_HISTORY); });
    AddUpdateHandler(ID_BATCH_SCHEDULE_HISTORY, [this](CCmdUI* ui) {
        CVeltrixApp* app = CVeltrixApp::Instance();
        // Row -1 stands for the current row. For a key job this is the batch job, so the test for
        // the history method is made on that object's class.
        QELLOBObj* row = GetRowObj(-1);
        ui->Enable(app && row && app->ObjHasMethod(row, "GetBatchCycleJobHist"));
    });
    // Notes and ownership are for key jobs.
    AddUpdateHandler(ID_OBJ_NOTE, [this](CCmdUI* ui) {
        if (IsKeyJob()) OnUpdateInsertNote(ui);
        else ui->Enable(FALSE);
    });
    AddUpdateHandler(ID_OBJ_NOTES, [this](CCmdUI* ui) {
        if (IsKeyJob()) OnUpdateViewNotes(ui);
        else ui->Enable(FALSE);
    });
    AddUpdateHandler(ID_TAKE_OWNERSHIP, [this](CCmdUI* ui) {
        if (IsKeyJob()) OnUpdateTakeOwnership(ui);
        else ui->Enable(FALSE);
    });
    BatchInsertCommand::Add(*this, ID_INSERT_KEY_BATCH_JOB, "BATC");
    BatchInsertCommand::Add(*this, ID_INSERT_NONKEY_BATCH_JOB, "BCJ");
    AddCommand(ID_TOGGLE_KEY_JOB, [this](UINT) { OnToggleKeyJob(); });
    AddUpdateHandler(ID_TOGGLE_KEY_JOB, [this](CCmdUI* ui) {
        // Without a current row there is no kind to name, so the command is disabled and its
        // caption stays as the menu table has it.
        if (m_jobs.GetCurSel() < 0) {
            ui->Enable(FALSE);
            return;
        }
        ui->SetText(IsKeyJob() ? "&Convert to Non-key job..." : "&Convert to Key job...");
        // The server changes a job's kind only for a user who may change the job.
        if (!BatchRights::MayModify(GetRowObj(-1))) ui->Enable(FALSE);
    });
    AddMessageHandler(ToggleMessage(), [this](WPARAM w, LPARAM) -> LRESULT {
        // The message carries a bare pointer to the notice made in OnToggleKeyJob. The unique_ptr
        // takes it over at once, so it is freed even if SetKeyStatus throws.
        std::unique_ptr<ToggleNotice> notice(reinterpret_cast<ToggleNotice*>(w));
        if (notice) SetKeyStatus(notice->job, notice->key);
        return 1;
    });
    AddCommand(ID_BATCH_JOB_NAVIGATOR, [this](UINT) { OnBatchJobNavigator(); });
    AddMessageHandler(BatchJobNotice::Message(), [this](WPARAM w, LPARAM) -> LRESULT {
        std::unique_ptr<BatchJobNotice> notice = BatchJobNotice::Take(w);
        // The notice's source window tells SetNewObject whether the job was chosen elsewhere and
        // has to be selected in this list.
        if (notice) SetNewObject(notice->source, notice->job);
        return 0;
    });
    AddCommand(ID_OFFSET_JOB_SCHEDULED_TIMES, [this](UINT) { OnOffsetScheduledTimes(); });
    AddUpdateHandler(ID_OFFSET_JOB_SCHEDULED_TIMES, [this](CCmdUI* ui) {
        auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
        const RPQELLOBObj target = doc ? doc->GetViewObj(this) : RPQELLOBObj();
        if (!target) return;
        // The server moves the times only for a user who may change the cycle.
        if (!BatchRights::MayModify(target.get())) {
            ui->Enable(FALSE);
            return;
        }
        // The offset needs a selection made up of key jobs. Two key jobs and one other job disable
        // it, and so does an empty selection, because "any" then stays false. Rows without an
        // attribute container are passed over.
        bool any = false;
        for (int row = m_jobs.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_jobs.GetNextItem(row, LVNI_SELECTED)) {
            if (!m_jobs.AttributeContainer(row)) continue;
            if (!m_jobs.IsKeyJobRow(row)) {
                ui->Enable(FALSE);
                return;
            }
            any = true;
        }
        ui->Enable(any);
    });
}

// GetDlgItem is not const, hence the cast. The result is null when the form has no such combo box,
// and the callers allow for that.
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
    using L = CBatchCycleJobListCtrl;
    // Each caption is the string table's, or the default with it; a caption
    // beginning with "^^^" leaves the column out. The string of each column
    // follows the order, but that of the job type.
    struct Captioned {
        UINT stringId;
        Column column;
    };
    auto captioned = [](UINT id, const Column& c) { return Captioned{id, c}; };
    // A column's place in this table is its full-layout number, the one that
    // CBatchCycleJobListCtrl::Column and GetSortAttribute use. A column added in the middle shifts
    // the numbers after it, and those two have to follow, as do the string ids.
    const std::vector<Captioned> columns = {
        {IDS_JOB_COLUMN_ORDER, {"Order", 18, nullptr, 0, QELV_NONE, 1, F(&L::GetDisplayText_Order)}},
        captioned(IDS_JOB_COLUMN_ORDER + 1, kAlertColumn),
        captioned(IDS_JOB_COLUMN_ORDER + 2, kOwnershipColumn),
        {IDS_JOB_COLUMN_JOB_TYPE, {"Job Type", 25, "batc_id", 0, QELV_ULONG, 0, F(&L::GetDisplayText_JobType)}},
        {IDS_JOB_COLUMN_ORDER + 4, {"Job", 75, "name", 0, QELV_QELString, 0, nullptr}},
        captioned(IDS_JOB_COLUMN_ORDER + 5, kCurrentStateColumn),
        {IDS_JOB_COLUMN_ORDER + 6, {"Sched. Start", 70, "schedtime", 0, QELV_QELString, 0, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 7, {"Est.StartTime", 132, "CurrEstStart", 0, QELV_QELSystemTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 8, {"StartTime", 132, "StartTime", 0, QELV_QELSystemTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 9, {"StopTime", 132, "StopTime", 0, QELV_QELSystemTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 10, {"Total Runs", 85, "TotalRuns", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 11, {"Good Runs", 85, "GoodRuns", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 12, {"Reason", 188, "reason", 0, QELV_QELString, 0, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 13, {"Init.Pri.", 54, "InitiatingPriority", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 14, {"Term.Pri.", 54, "TerminatingPriority", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 15, {"#Pred.", 48, "npred", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 16, {"#Succ.", 48, "nsucc", 0, QELV_LONG, 1, nullptr}},
        captioned(IDS_JOB_COLUMN_ORDER + 17, kPriorityColumn),
        {IDS_JOB_COLUMN_ORDER + 18, {"Est.StopTime", 132, "CurrEstComplete", 0, QELV_QELSystemTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 19, {"Est.Duration", 85, "CurrEstDuration", 0, QELV_LONG, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 20, {"Med.StartTime", 85, "MedianStartTime", 0, QELV_QELTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 21, {"Med.StopTime", 85, "MedianStopTime", 0, QELV_QELTime, 1, nullptr}},
        {IDS_JOB_COLUMN_ORDER + 22, {"Med.Duration", 85, "MedianDuration", 0, QELV_LONG, 1, nullptr}},
        captioned(IDS_JOB_COLUMN_ORDER + 23, kDesiredStateColumn),
        {0, kCidColumn},
        {0, kIdColumn}};
    // The texts are kept in this member because a Column holds a bare pointer to its caption. They
    // must stay where they are while the shown columns refer to them, so the loop may add to the
    // container but must not move what it holds.
    m_captions.clear();
    std::vector<Column> shown;
    std::vector<int> numbers;
    for (size_t i = 0; i < columns.size(); ++i) {
        Column c = columns[i].column;
        QELString caption;
        // A string id of 0, as the class and id columns have, skips the lookup, so these two
        // cannot be left out by a caption. If a string is not found, the default caption stays.
        if (columns[i].stringId && LoadString(caption, columns[i].stringId)) {
            if (caption.compare(0, 3, "^^^") == 0) continue;
            c.caption = m_captions.emplace_back(caption).c_str();
        }
        shown.push_back(c);
        // Keeps the full number of each column that is shown. With "Ownership" left out the list
        // is 0, 1, 3, 4, 5 and so on.
        numbers.push_back(static_cast<int>(i));
    }
    // Turns a full-layout number into the place where the column is shown. With "Ownership" left
    // out, kCurrentState (5) is found at place 4 and kOwnership gives -1.
    auto place = [&](int full) {
        auto at = std::find(numbers.begin(), numbers.end(), full);
        return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
    };
    // The list has to know the mapping, because FullColumn without it takes each shown place for
    // the full number. That would be wrong as soon as one column is left out.
    m_jobs.SetShownColumns(numbers);
    DefineColumns(shown, {.alert = place(L::kAlert), .ownership = place(L::kOwnership), .priority = place(L::kPriority),
                          .currentState = place(L::kCurrentState), .desiredState = place(L::kDesiredState)});
}

void CBatchCycleJobView::OnInitialUpdate()
{
    if (auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp)) {
        QELLOBAppLock lock;
        const ObjClassRow* batc = model->objClass("BATC");
        // A class number of 0 means that the class is unknown. GetRowObj and FindJob then do
        // without the search for the batch job behind a row.
        m_batcClass = batc ? static_cast<uint16_t>(batc->cno) : 0;
    }
    // The boxes are filled before the base restores the search and runs.
    if (QComboBox* box = ScheduleStatusBox(); box && box->count() == 0) {
        // The check for an empty box keeps a second call from adding the items twice and from
        // resetting the user's choice.
        for (const char* item : kScheduleItems) box->addItem(item);
        box->setCurrentIndex(1);
    }
    if (QComboBox* box = JobTypeBox(); box && box->count() == 0) {
        for (const char* item : kTypeItems) box->addItem(item);
        box->setCurrentIndex(0);
    }
    CStateStatusView::OnInitialUpdate();
    // Without drops the view works all the same.
    if (!m_dropTarget.Register(&m_jobs)) {
        QELLOBAppLock lock;
        CVeltrixApp::Log(4, __LINE__,
                         "CBatchCycleJobView::OnInitialUpdate()  Could not register view as a drop target");
    }
}

void CBatchCycleJobView::DoDataExchange(CDataExchange* pDX)
{
    CStateStatusView::DoDataExchange(pDX);
    // Both controls are looked up first, so the exchange also works on a form that lacks the
    // history buttons or the date.
    if (GetDlgItem(IDC_BATCH_HISTORY_SELECTED)) DDX_Radio(pDX, IDC_BATCH_HISTORY_SELECTED, m_historyScope);
    if (GetDlgItem(IDC_BATCH_TARGET_DATE)) DDX_QELDateTimePicker(pDX, IDC_BATCH_TARGET_DATE, m_targetDate);
}

QELString CBatchCycleJobView::TargetDateText(const QELSystemTime& date)
{
    if (date.isNull()) return QELString();
    char text[32];
    // Month and day are padded to two digits: month 7 and day 3 begin the text with "07/03/". The
    // year is written as it is, and the separators do not follow the locale, unlike the format of
    // the picker.
    std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month(), date.day(), date.year());
    return text;
}

// Builds the query from the filters and leaves out each one that is not set. Texts are dropped
// when empty, and a mask is sent only when the chosen item is one of its two names, whatever the
// case: "Non-Key" sends 1, "Key" sends 2 and other text sends nothing.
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
    // The date and the pattern come from members, so they are as recent as the last
    // UpdateData(TRUE). The combo boxes are read directly.
    text("targetDate", TargetDateText(m_targetDate));
    text("namePattern", m_strNamePattern);
    mask("schedStatusMask", SelectedText(ScheduleStatusBox()), "Unscheduled Jobs", "Scheduled Jobs");
    mask("jobTypeMask", SelectedText(JobTypeBox()), "Non-Key", "Key");
    text("currentStateExpr", StateExpression(CurrentStateBox()));
    text("desiredStateExpr", StateExpression(DesiredStateBox()));
    return params;
}

// Runs the query on the view's object, so the id passed in is not used. A failed call returns
// before SetMethodResult and leaves the shown result as it was.
BOOL CBatchCycleJobView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    QELLOBObj* obj = TakeViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!obj || !StatusMethodCall::RunNamed(*obj, "GetBatchCycleJobs", BuildJobParameters(), methodId, result))
        return FALSE;
    SetMethodResult(methodId, result);
    // A new result can change the current row, so an open navigator is told which job is current
    // now.
    if (m_navigator) SetNewObject(GetSafeHwnd(), HoldObj(GetRowObj(-1)));
    return TRUE;
}

// Gives the object that commands on a row should act on. For a row whose "batc_id" is 57 this is
// the batch job numbered 57. The base class's object is returned when the row is no key job, the
// batch job is not found or an exception occurs.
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
        // The raw pointer returned stays valid through this member, which the next key job looked
        // up replaces. A caller that needs the object for longer takes a hold of its own, as
        // OnToggleKeyJob does.
        m_keyJob = HoldObj(job);
        return job;
    } catch (...) {
        return row;
    }
}

// ---------------------------------------------------------------- settings

void CBatchCycleJobView::SelectText(QComboBox* box, const QELString& text)
{
    // An empty text leaves the box as it is, and so does a text that no item begins with.
    if (!box || text.empty()) return;
    // The first item that begins with the text, as a combo box finds a string.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(QString::fromStdString(text), Qt::CaseInsensitive)) {
            box->setCurrentIndex(i);
            return;
        }
}

// The cases are full-layout numbers: 3 is the job type, 5 the current and 23 the desired state.
// The job type's sample is the longest text the column shows. For other columns FALSE is returned
// and neither output is set.
BOOL CBatchCycleJobView::GetSortAttribute(int nCol, QELString& sample, int* characters)
{
    switch (nCol) {
    case 0: sample = "Order"; return TRUE;
    case 1: sample = "AlertState"; return TRUE;
    case 2: sample = "Ownership"; return TRUE;
    case 3: sample = "Key Job"; return TRUE;
    case 5: sample = "CurrentState"; return TRUE;
    case 23: sample = "DesiredState"; return TRUE;
    case 9: case 10: case 22: *characters = 13; return TRUE;
    default: return FALSE;
    }
}

// Saves the filters after the base class has saved its part. The entries have no names, so their
// order is the format: pattern, schedule status, current state, desired state, job type.
// RestoreWorkspace reads them in the same order, and a new entry belongs at the end.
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
    // The states are saved by id and not by their shown text, to match SelectStateById on the way
    // back.
    entry(ChosenId(CurrentStateBox()));
    entry(ChosenId(DesiredStateBox()));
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
        // The base class may have restored its fields already, so the controls are updated even
        // though this view's own stream is not there.
        UpdateData(FALSE);
        return FALSE;
    }
    // Each entry is a text or a count of 0; an entry that cannot be read ends the stream.
    auto entry = [&](std::string& text) {
        uint32_t none = 0;
        return readStreamText(stream, text, kMaxEntry) || (readStreamUInt32(stream, none) && none == 0);
    };
    std::string pattern, schedule, current, desired, type;
    // Each entry is read only if the one before it was, since a failed read leaves the position in
    // the stream unknown. A stream that ends after three entries restores the pattern, schedule
    // status and current state and leaves the other two boxes alone.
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

QELString CBatchCycleJobView::GetViewTitle()
{
    QELLOBObj* obj = GetViewObject();
    if (!obj) return "Unknown";
    QELString type, name;
    {
        // Type name and object name are copied inside the lock, and the title is put together
        // after it is released.
        QELLOBAppLock lock;
        type = CVeltrixApp::GetObjTypeDisplayName(obj->objType());
        name = obj->name();
    }
    // The document's title stays the frame's: the cycle view above shares it.
    return "Batch Job Summary for " + type + ": " + name;
}

BOOL CBatchCycleJobView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CStateStatusView::RestoreFromRegistry(key, unused);
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        QELString text;
        // A value missing from the registry leaves its box unchanged. The texts go through
        // SelectText, so the beginning of an item's text is enough.
        if (filter.GetValue("JobScheduledStatus", text)) SelectText(ScheduleStatusBox(), text);
        if (filter.GetValue("BatchCycleJobType", text)) SelectText(JobTypeBox(), text);
    }
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- commands

bool CBatchCycleJobView::IsKeyJob(QELLOBObj* object)
{
    // Without an object the question is about the current row. An object that is not in the list
    // gives row -1 and so counts as no key job.
    const int row = object ? m_jobs.FindJob(object->objID(), m_batcClass) : m_jobs.GetCurSel();
    return row >= 0 && m_jobs.IsKeyJobRow(row);
}

void CBatchCycleJobView::OnToggleKeyJob()
{
    // The job and its kind are taken now: the toggle acts on them whatever the list does meanwhile.
    RPQELLOBObj job = HoldObj(GetRowObj(-1));
    if (!job) return;
    const bool key = IsKeyJob();
    // Draws the list at once and does not wait for the event loop, so the area under the closed
    // menu is clean before the server call keeps the view busy.
    if (QWidget* w = m_jobs.GetWidget()) w->repaint();
    // The server call is posted and not made here, so the menu command has returned before
    // SetKeyStatus runs and rebuilds the list.
    PostOwnedMessage(GetSafeHwnd(), ToggleMessage(), std::make_unique<ToggleNotice>(ToggleNotice{job, key}));
}

void CBatchCycleJobView::SetKeyStatus(const RPQELLOBObj& job, bool key)
{
    CQELBusyCursor busy(*this);
    if (!job) return;
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    // The flag is the kind the job had when asked, so the opposite is sent: 1 turns a key job into
    // a non-key job, 2 does the reverse. These are the numbers that "jobTypeMask" uses for the two
    // kinds.
    StatusMethodCall::RunNamed(*job, "SetKeyStatus", {{"newKeyStatus", QELVariant(uint32_t(key ? 1 : 2))}}, methodId,
                               result);
    XCMETHOD_PARAMS::release(result);
    // The refresh follows whether or not the call worked, so the list shows the kind that the
    // server holds.
    OnRefresh();
}

// Collects the ids of the rows' own entries with FindObjID. GetRowObj would give the batch jobs
// behind key jobs, and those are not what the cycle contains. Rows with a null id are skipped.
std::vector<ObjID> CBatchCycleJobView::SelectedEntryIds()
{
    std::vector<ObjID> ids;
    for (int row = m_jobs.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_jobs.GetNextItem(row, LVNI_SELECTED)) {
        const ObjID id = m_jobs.FindObjID(row);
        if (!id.isNull()) ids.push_back(id);
    }
    return ids;
}

void CBatchCycleJobView::OnOffsetScheduledTimes()
{
    CQELBusyCursor busy(*this);
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    RPQELLOBObj target = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    // A key job is offset as the cycle lists it: its entry, which lies below the cycle.
    if (CRescheduleBatchJobs::Run(this, IDS_OFFSET_TITLE_JOBS, target, SelectedEntryIds())) OnRefresh();
}

// ---------------------------------------------------------------- navigator

void CBatchCycleJobView::OnBatchJobNavigator()
{
    // The job is held before the window is created, so the navigator opens on the row that was
    // current when the command was given.
    RPQELLOBObj job = HoldObj(GetRowObj(-1));
    if (!m_navigator) {
        auto frame = std::make_unique<CBatchJobNavigatorFrame>();
        if (!frame->Create(this)) return;  // the next command tries again
        frame->SetJobListCtrl(&m_jobs);
        // The member is set only after Create has succeeded. A navigator that is not null can
        // therefore be taken as a working window by the other methods.
        m_navigator = std::move(frame);
    }
    SetNewObject(GetSafeHwnd(), job);
    // A navigator already on the screen keeps its place and only gets the new job.
    if (!m_navigator->IsWindowVisible()) {
        m_navigator->ShowWindow(SW_SHOW);
        // Shown: wholly on this view's screen.
        LayoutMetrics::FitOnScreen(m_navigator->GetWidget(), GetWidget());
    }
}

// Keeps the list and the navigator on the same job, in both directions. A source other than this
// view means that the job was chosen elsewhere, so its row is selected here first. The navigator
// is then given the cycle's schedule and the job, which may be null when no row is current.
void CBatchCycleJobView::SetNewObject(HWND source, const RPQELLOBObj& job)
{
    CQELBusyCursor busy(*this);
    if (source != GetSafeHwnd() && job) {
        // A job double-clicked in the navigator: select it here.
        const int row = m_jobs.FindJob(job->objID(), m_batcClass);
        if (row >= 0) {
            // The old selection is cleared first, so one row remains selected. The search goes on
            // from the row just cleared, so changing its state does not disturb the loop.
            for (int r = m_jobs.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = m_jobs.GetNextItem(r, LVNI_SELECTED))
                m_jobs.SetItemStateEx(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
            m_jobs.SetItemStateEx(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_jobs.EnsureVisible(row);
        }
    }
    if (!m_navigator) return;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    RPQELLOBObj cycle = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    // Without a cycle there is no schedule to show, and the navigator keeps what it has.
    if (!cycle || cycle->objID().isNull()) return;
    QELString schedule;
    {
        QELLOBAppLock lock;
        // A missing, null or unreadable schedule is passed on as an empty text.
        if (const QELVField* f = cycle->findAttribute("schedule"); f && !f->isNull()) {
            try {
                schedule = f->asString();
            } catch (...) {
                schedule.clear();
            }
        }
    }
    m_navigator->SetJob(this, schedule, job);
}

void CBatchCycleJobView::OnListClick(int row)
{
    CStateStatusView::OnListClick(row);
    // The base class handles the click first, so the current row read here is the one clicked.
    if (m_navigator) SetNewObject(GetSafeHwnd(), HoldObj(GetRowObj(-1)));
}

void CBatchCycleJobView::OnDestroy()
{
    // The navigator goes first because it was given a pointer to m_jobs, which the base class may
    // take down with the view.
    if (m_navigator) {
        m_navigator->DestroyWindow();
        m_navigator.reset();
    }
    CStateStatusView::OnDestroy();
}

// ---------------------------------------------------------------- history

void CBatchCycleJobView::OnHistory()
{
    // Brings the radio buttons into m_historyScope, which may still have an older choice. 0 is the
    // first button, the selected jobs; otherwise the history is opened on the cycle, and
    // CBatchCycleJobHistView then sends no job id.
    UpdateData(TRUE);
    if (m_historyScope == 0) {
        OpenViewOnSelectedObj(kViewBatchJobHistory, IDS_CANNOT_OPEN_JOB_HISTORY);
        return;
    }
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    RPQELLOBObj cycle = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (!cycle || !app) return;
    if (!app->OpenViewByObjID(kViewBatchJobHistory, cycle->objID()))
        MessageBox(FormatStringV(IDS_CANNOT_OPEN_JOB_HISTORY, ClassDescription(*cycle).c_str(), cycle->name().c_str()),
                   QELString(), MB_OK);
}

// ---------------------------------------------------------------- drops

CBatchCycleJobView::DropLink CBatchCycleJobView::AcceptableDrop(COleDataObject* pDataObject)
{
    // Decides whether the dragged object can be linked to the cycle and, if so, by which link
    // type. An empty linkType means no, and the drag and drop methods test just that. The object
    // must be a "BCJ" or "BATC" with an id and must not be listed yet.
    CVeltrixApp* app = CVeltrixApp::Instance();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    std::unique_ptr<ObjClipData> record = app ? app->GetObjectClipData(pDataObject) : nullptr;
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    RPQELLOBObj cycle = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    if (!record || !model || !cycle || cycle->objID() == ObjID() || !record->typeId) return {};
    const QELString code = record->typeId;
    if (code != "BCJ" && code != "BATC") return {};
    const ObjID dropped = record->GetObjID();
    // FindJob also matches a batch job against the key job entries, so a job that the cycle
    // already lists through an entry is refused too.
    if (dropped == ObjID() || m_jobs.FindJob(dropped, m_batcClass) != -1) return {};
    QELLOBAppLock lock;
    const ObjType* type = cycle->objType();
    if (!type) return {};
    // A containment link would give the job a second parent: only a link that contains nothing files it.
    const QELMetaDatabase& meta = model->metaDatabase();
    auto links = meta.objLinkIterator(nullptr, type->asString().c_str(), code.c_str());
    while (const ObjLinkRow* link = links()) {
        const LinkTypeRow* kind = meta.linkType(link->linkType.c_str());
        // Bit 0 of the flags marks a containment link. The first link type without it is taken, so
        // flags of 2 are accepted and flags of 3 are passed over.
        if (kind && !(kind->flags & 1)) return {link->linkType, dropped, record->name ? record->name : ""};
    }
    return {};
}

DROPEFFECT CBatchCycleJobView::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    // The object is checked before the feedback begins, so a drag that cannot be dropped here
    // starts no highlighting.
    if (AcceptableDrop(pDataObject).linkType.empty()) return DROPEFFECT_NONE;
    return m_dropTarget.BeginDragFeedback(&m_jobs, pDataObject, dwKeyState, point);
}

DROPEFFECT CBatchCycleJobView::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, QPoint point)
{
    if (AcceptableDrop(pDataObject).linkType.empty()) return DROPEFFECT_NONE;
    return m_dropTarget.DragOverEffect(&m_jobs, pDataObject, dwKeyState, point);
}

void CBatchCycleJobView::OnDragLeave() { m_dropTarget.EndDragFeedback(&m_jobs); }

BOOL CBatchCycleJobView::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, QPoint point)
{
    CQELBusyCursor busy(*this);
    const DropLink drop = AcceptableDrop(pDataObject);
    // The drop target is told of every drop, a refused one included, before the checks below can
    // return.
    m_dropTarget.Drop(&m_jobs, pDataObject, dropEffect, point);
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    QELLOBObj* cycle = GetViewObject();
    if (drop.linkType.empty() || !model || !cycle) return FALSE;
    const ObjID target = cycle->objID();
    // Filing the job under the cycle makes a link: the right of both.
    if (model->getAuthorization("object_create", nullptr, &target) != 0 ||
        model->getAuthorization("object_manage", nullptr, &target) != 0) {
        MessageBeep(MB_OK);
        MessageBox(LoadString(IDS_INSUFFICIENT_PRIVILEGE), QELString(), MB_OK);
        return FALSE;
    }
    try {
        QELCallResult::Clear();
        if (!model->createLink(drop.linkType.c_str(), target, drop.dropped, 0)) {
            MessageBox(WithServerReason(FormatStringV(IDS_CANNOT_CREATE_OBJECT, drop.name.c_str())), QELString(),
                       MB_OK | MB_ICONERROR);
            return FALSE;
        }
    } catch (const QELException& e) {
        // Exceptions are reported and end here, so they do not pass into the drag and drop code
        // that called; the drop counts as not done.
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportException(e);
        return FALSE;
    } catch (...) {
        if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportUnknownException();
        return FALSE;
    }
    // Posted, so the list is rebuilt by the ordinary refresh command after the drop has been
    // finished and not in the middle of it.
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, BN_CLICKED), 0);
    return TRUE;
}
