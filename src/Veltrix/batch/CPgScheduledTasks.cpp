/*
 * Shows a table of scheduled tasks and carries out the toolbar's commands on them. A load calls
 * GetScheduledTasks on the sheet's target and hands the result to the list. Commands go the other
 * way: TaskAt turns a row into a model object, and the dialog, a server method or a deletion then
 * works on that object. Rights are looked up at load, to grey buttons, and again when a command
 * starts. A finished deletion and the closing of the dialog load the list anew, while Run and Stop
 * leave that to the user's Refresh.
 */
#include "CPgScheduledTasks.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <algorithm>

#include "CCreateScheduledTaskDlg.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "ImageResources.h"
#include "ListRoom.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "ReportedCall.h"
#include "StatusMethodCall.h"
#include "StringTable.h"
#include "TaskFields.h"
#include "WindowMessages.h"
#include "XCMETHOD_PARAMS.h"

namespace {
using P = CPgScheduledTasks;

enum : UINT {
    IDS_INSUFFICIENT_PRIVILEGE = 61463, IDS_DELETE_OBJECT = 61457, IDS_DELETE_OBJECT_CAPTION = 61458,
    IDS_DELETE_MULTIPLE = 61572, IDS_DELETE_MULTIPLE_CAPTION = 61573
};

const StringTable::Entries s_strings{
    {P::IDS_FAILED, "Failed"},
    {P::IDS_SUCCEEDED, "Succeeded"},
    {P::IDS_RETRY, "Retry"},
    {P::IDS_CANCELED, "Canceled"},
    {P::IDS_UNKNOWN, "Unknown"},
    {P::IDS_RUN_SUBMITTED, "The task has been submitted. Use the Refresh\nbutton to update the Last Run Status field."},
    {P::IDS_STOP_CONFIRM, "Are you sure you want to stop the task?"},
    {P::IDS_STOP_SUBMITTED,
     "The request to halt the task has been submitted.\nUse the Refresh button to update the Last Run Status"},
    {P::IDS_NO_TASK_SELECTED, "No task is currently selected! Select one or more\ntasks from the lists and retry"},
    {P::ID_NEW_TASK, "Create a new scheduled task"},
    {P::ID_DELETE_TASK, "Delete the scheduled task"},
    {P::ID_EDIT_TASK, "Edit the scheduled task"},
    {P::ID_REFRESH, "Refresh"},
    {P::ID_RUN_TASK, "Run the scheduled task"},
    {P::ID_STOP_TASK, "Stop the scheduled task"},
};

// The toolbar's six buttons: new, delete, edit, refresh, run, stop.
QImage ToolbarStrip()
{
    // Six cells of 16 by 16 pixels side by side, in the order of the command ids from ID_NEW_TASK
    // to ID_STOP_TASK. The helper at() shifts a point into its cell: at(4, 13, 8) is x = 4 * 16 +
    // 13 = 77, y = 8. A new button needs a wider strip and a cell at the matching place.
    QImage strip(96, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    auto at = [](int i, int x, int y) { return QPoint(i * 16 + x, y); };
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRect(at(0, 3, 2), QSize(9, 12)));  // new: a sheet with a plus
    p.setPen(QPen(QColor(20, 120, 20), 2));
    p.drawLine(at(0, 10, 9), at(0, 14, 9));
    p.drawLine(at(0, 12, 7), at(0, 12, 11));
    p.setPen(QPen(QColor(200, 30, 30), 2));  // delete: a cross
    p.drawLine(at(1, 3, 3), at(1, 12, 12));
    p.drawLine(at(1, 12, 3), at(1, 3, 12));
    p.setPen(QPen(QColor(40, 60, 160), 2));  // edit: a pencil
    p.drawLine(at(2, 3, 13), at(2, 12, 4));
    p.setPen(QPen(QColor(20, 120, 20), 2));  // refresh: a circle
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree. The arc starts at 30 degrees and spans 300,
    // so it ends at 330 and leaves a gap of 60 degrees on the right.
    p.drawArc(QRect(at(3, 3, 3), QSize(10, 10)), 30 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 140, 20));  // run: a triangle
    const QPoint run[] = {at(4, 4, 3), at(4, 13, 8), at(4, 4, 13)};
    p.drawPolygon(run, 3);
    p.setBrush(QColor(190, 30, 30));  // stop: a square
    p.drawRect(QRect(at(5, 4, 4), QSize(8, 8)));
    return strip;
}
const ImageResources::Entries s_images{{P::IDB_TOOLBAR, &ToolbarStrip}};

// The columns every operator sees: caption and width in the classic font's
// pixels. The further ones come in extra-column mode.
constexpr std::pair<const char*, int> kShownColumns[] = {{"Enabled", 14},  {"Description", 133},
                                                         {"Frequency", 90}, {"Last Run", 135},
                                                         {"Last Run Status", 85}, {"Next Run", 135}};

// The toolbar frame and the list view only hold places in the layout; OnInitDialog replaces both
// with the page's own controls.
void BuildTemplate(DialogTemplate& t)
{
    t.Caption("Tasks");
    t.BeginColumn();
    t.BeginRow();
    t.Static(IDC_STATIC, "Task Listing:");
    t.Stretch();
    t.Frame(P::IDC_TOOLBAR_PLACE, QSize(100, 22));
    t.End();
    t.ListView(P::IDC_LIST, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SHOWSELALWAYS);
    t.End();
}
const DialogTemplate::Registrar s_template(P::IDD, &BuildTemplate);

const UINT QELM_SCHEDULEDTASKS_REFRESH = RegisterWindowMessage("QELM_SCHEDULEDTASKS_REFRESH");

// Null while there is no application object, so callers test it before use.
QELLOBApp* Model() { return CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr; }
unsigned long Id(const char* name) { return CQELAttributePage::AttrId(name); }

// Folds four cases into one null: no row, a name without an id, an attribute the row lacks, and an
// attribute whose value is null. Callers need a single test.
const QELVField* Field(const QELAttributeContainer* row, const char* name)
{
    const unsigned long id = Id(name);
    const QELVField* f = row && id ? row->findAttribute(static_cast<uint32_t>(id)) : nullptr;
    return f && !f->isNull() ? f : nullptr;
}

// A missing or null value reads as 0, the same as a stored 0. The callers rely on this: an id of 0
// means no task and a date of 0 means no run.
int32_t Number(const QELAttributeContainer* row, const char* name)
{
    const QELVField* f = Field(row, name);
    return f ? static_cast<int32_t>(f->asLong()) : 0;
}

// How the confirmation names a task: its name, else its description.
QELString TaskTitle(const QELLOBObj& task)
{
    const QELString name = task.name();
    return name.empty() ? TaskFields::Text(task, "description") : name;
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgScheduledTasks, CQELPropertyPage)

CPgScheduledTasks::CPgScheduledTasks()
    : CQELPropertyPage(IDD, 0), m_toolbar(ID_NEW_TASK, ID_STOP_TASK, 16)
{
    for (const char* name : {"description", "enabled", "freqtype", "cid", "id", "src_cid", "src_id", "name",
                             "command", "lastruncompletionlevel", "lastrundate", "lastruntime", "nextrundate",
                             "nextruntime", "nextrundatetime", "lastrundatetime", "tagadditionalinfo"})
        Id(name);
    AddCommand(ID_NEW_TASK, [this](UINT) { OnNewTask(); });
    AddCommand(ID_DELETE_TASK, [this](UINT) { OnObjDelete(); });
    AddCommand(ID_EDIT_TASK, [this](UINT) { OnEditTask(); });
    AddCommand(ID_REFRESH, [this](UINT) { RunLoad(); });
    AddCommand(ID_RUN_TASK, [this](UINT) { OnRunTask(); });
    AddCommand(ID_STOP_TASK, [this](UINT) { OnStopTask(); });
    // The dialog tells us synchronously that it is going; the list is read
    // again once it has gone, never inside its destruction.
    AddMessageHandler(WM_QEL_CREATESCHEDULEDTASKDLGCLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        // Cleared at once, because the dialog object is about to go. PostMessage only queues the
        // refresh, so this handler returns to the closing dialog before the load starts.
        m_pTaskDlg = nullptr;
        PostMessage(QELM_SCHEDULEDTASKS_REFRESH);
        return 0;
    });
    AddMessageHandler(QELM_SCHEDULEDTASKS_REFRESH, [this](WPARAM, LPARAM) -> LRESULT {
        RunLoad();
        return 0;
    });
}

CPgScheduledTasks::~CPgScheduledTasks()
{
    // TaskDialog() answers null once the dialog's window is gone or OnDestroy has cleared the
    // pointer, so a dialog already destroyed is not destroyed a second time.
    if (CCreateScheduledTaskDlg* dlg = TaskDialog()) dlg->DestroyWindow();
}

BOOL CPgScheduledTasks::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    CVeltrixApp::Log(3, __LINE__, "CPgScheduledTasks::OnInitDialog()");
    if (QWidget* place = GetDlgItem(IDC_TOOLBAR_PLACE)) {
        m_toolbar.Create(0, QRect(), this, IDB_TOOLBAR);
        if (QWidget* bar = m_toolbar.GetWidget()) ReplaceControl(place, bar);
    }
    QWidget* placeholder = GetDlgItem(IDC_LIST);
    if (placeholder && placeholder->parentWidget()) {
        // The list's Create wants a CWnd as parent, but the layout's parent is a plain widget. The
        // holder wraps it for this one call and must be detached before it goes out of scope,
        // since the widget is not its own.
        CWnd holder;
        holder.Attach(placeholder->parentWidget());
        const BOOL made = m_list.Create(LVS_REPORT | LVS_SHOWSELALWAYS, &holder, UINT(IDC_LIST));
        holder.Detach();
        if (made && ReplaceControl(placeholder, m_list.GetWidget())) {
            m_list.GetWidget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
            if (QTableView* view = m_list.GetView())
                QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
                    DispatchGuard::Run([&] { OnListDblClk(i.row()); });
                });
        }
    }
    using Formatter = CQELListCtrl::Formatter;
    const auto& c = kShownColumns;
    // The fourth value of a column is 0 for the six shown to every operator and 1 for the extra
    // ones; the entry with a null caption ends the list. The indexes into kShownColumns pair
    // caption and width with an attribute by position, so reordering that table without these
    // lines would put captions over the wrong data. Columns with a formatter also carry this page,
    // the object the formatter is called on.
    m_list.InitEx(
        ~0ul, {{c[0].first, c[0].second, Id("enabled"), 0, QELV_BYTE, 0, nullptr, nullptr},
               {c[1].first, c[1].second, Id("description"), 0, QELV_QELString, 0, nullptr, nullptr},
               {c[2].first, c[2].second, Id("freqtype"), 0, QELV_QELString, 0,
                static_cast<Formatter>(&CPgScheduledTasks::FormatFrequency), this},
               {c[3].first, c[3].second, Id("lastrundatetime"), 0, QELV_QELString, 1,
                static_cast<Formatter>(&CPgScheduledTasks::FormatLastRun), this},
               {c[4].first, c[4].second, Id("lastruncompletionlevel"), 0, QELV_LONG, 0,
                static_cast<Formatter>(&CPgScheduledTasks::FormatLastRunStatus), this},
               {c[5].first, c[5].second, Id("nextrundatetime"), 0, QELV_QELString, 1,
                static_cast<Formatter>(&CPgScheduledTasks::FormatNextRun), this},
               {"command", 200, Id("command"), 1, QELV_QELString, 0, nullptr, nullptr},
               {"name", 200, Id("name"), 1, QELV_QELString, 0, nullptr, nullptr},
               {"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
               {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
               {"src_cid", 50, Id("src_cid"), 1, QELV_QELString, 0, nullptr, nullptr},
               {"src_id", 50, Id("src_id"), 1, QELV_ULONG, 1, nullptr, nullptr},
               {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    // The descriptions take the room the other columns leave, and give it
    // back first, so that Next Run stays in sight.
    ListRoom::FillColumn(m_list.GetView(), 1);
    return TRUE;
}

// An authorization result of 0 means granted. Without a model nothing is granted.
bool CPgScheduledTasks::Granted(const char* right) const
{
    QELLOBApp* model = Model();
    return model && model->getAuthorization(right) == 0;
}

void CPgScheduledTasks::Refused() const
{
    MessageBeep(MB_OK);
    AfxMessageBox(IDS_INSUFFICIENT_PRIVILEGE, MB_OK);
}

BOOL CPgScheduledTasks::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    CWaitCursor wait;
    // On an entry's sheet, the tasks of the object the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    // The list is created in OnInitDialog; without its widget, or without a target object, there
    // is nothing to fill and the load fails before the server is called.
    if (!obj || !m_list.GetWidget()) return FALSE;
    const bool mayModify = Granted("scheduled_tasks_modify");
    m_list.SetMayModify(mayModify);
    // What the user holds no right for is greyed, not refused after the
    // click; Run and Stop depend on the task (an operator may run some).
    for (UINT command : {UINT(ID_NEW_TASK), UINT(ID_DELETE_TASK)}) m_toolbar.EnableButton(command, mayModify);
    m_toolbar.EnableButton(ID_EDIT_TASK, Granted("scheduled_tasks_view"));
    tagMETHOD_PARAMS* result = nullptr;
    // A call that succeeds but brings back no result counts as a failed load, so LoadMethod below
    // is not given a null.
    if (!StatusMethodCall::Run(*obj, "GetScheduledTasks", std::vector<QELVariant>{}, result) || !result) return FALSE;
    return Guarded([&]() -> BOOL {
        // The list owns the result from here on.
        tagMETHOD_PARAMS* handed = result;
        // Cleared before the hand-over rather than after it, so that this function keeps no
        // pointer to the result even if LoadMethod is left early.
        result = nullptr;
        m_list.LoadMethod(handed, this);
        return TRUE;
    });
}

BOOL CPgScheduledTasks::SavePage()
{
    // The modified mark goes only when the base class has accepted the save.
    CWaitCursor wait;
    // The tasks are written by the task dialog; nothing here.
    if (CQELPropertyPage::SavePage()) SetPageModified(FALSE);
    return TRUE;
}

void CPgScheduledTasks::OnDestroy()
{
    // The dialog was created with this page as its parent, so it goes before the base class tears
    // the page down. Clearing the pointer afterwards leaves the destructor nothing to do.
    if (CCreateScheduledTaskDlg* dlg = TaskDialog()) dlg->DestroyWindow();
    m_pTaskDlg = nullptr;
    CQELPropertyPage::OnDestroy();
}

QELAttributeContainer* CPgScheduledTasks::GetRowObj(int row) const { return m_list.AttributeContainer(row); }

// Goes from a list row to the model's object by way of the row's "id" value and the class number
// of "STSK": a row with id 42 is looked up as ObjID(42, cls->cno). The result is null when no row
// is focused, when the id is missing or not positive, when the class is unknown, or when the model
// finds no such object, so callers must test it.
RPQELLOBObj CPgScheduledTasks::TaskAt(int row) const
{
    QELLOBApp* model = Model();
    // For -1 the list is first asked whether a row has the focus at all; the row is fetched only
    // if so.
    const QELAttributeContainer* c = row == -1 && m_list.GetNextItem(-1, LVNI_FOCUSED) < 0 ? nullptr : GetRowObj(row);
    const ObjClassRow* cls = model ? model->metaDatabase().objClass("STSK") : nullptr;
    const int32_t no = Number(c, "id");
    if (!cls || no <= 0) return RPQELLOBObj();
    return Counted(dynamic_cast<QELLOBObj*>(model->findObj(ObjID(static_cast<uint32_t>(no), cls->cno))));
}

void CPgScheduledTasks::OpenDialog(const RPQELLOBObj& task)
{
    // An open dialog is brought to the front and the task passed in is ignored: with task A open,
    // editing task B shows A again. The user has to close the dialog before opening another task.
    if (TaskDialog()) {
        m_taskDlgWindow->raise();
        m_taskDlgWindow->activateWindow();
        return;
    }
    CWaitCursor wait;
    QELLOBObj* obj = GetSheetObj();
    // A new task needs the sheet's object to belong to; an existing task can be opened without it.
    if (!obj && !task) return;
    auto* dlg = new CCreateScheduledTaskDlg(this);
    dlg->SetTarget(Counted(obj));
    dlg->SetTask(task);
    // Set before Create and taken back if that fails. TaskDialog() does not report the dialog
    // until its window is stored below, so both members must be set for it to count as open. Only
    // a failed dialog is deleted here; a created one goes with its window.
    m_pTaskDlg = dlg;
    if (!dlg->Create()) {
        m_pTaskDlg = nullptr;
        delete dlg;
        return;
    }
    m_taskDlgWindow = dlg->GetWidget();
}

void CPgScheduledTasks::OnNewTask()
{
    // Asked again although LoadPage greys the button, because the greying reflects the rights at
    // the last load.
    if (!Granted("scheduled_tasks_modify")) return Refused();
    // With a dialog already open the sheet's object is not needed: OpenDialog then merely raises
    // the window.
    if (!TaskDialog() && !GetSheetObj()) return;
    OpenDialog(RPQELLOBObj());
}

void CPgScheduledTasks::OnEditTask()
{
    // A double click on a row also ends up here, past the toolbar and its greyed button, so this
    // check is the one that holds for both ways in.
    if (!Granted("scheduled_tasks_view")) return Refused();
    RPQELLOBObj task = TaskAt(-1);
    if (!task) return;
    OpenDialog(task);
}

void CPgScheduledTasks::OnListDblClk(int row)
{
    if (row < 0) return;
    // OnEditTask works on the focused row, so the row clicked must have the focus before it is
    // called.
    m_list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    OnEditTask();
}

bool CPgScheduledTasks::MayRun(const RPQELLOBObj& task) const
{
    // The modify right covers every task. Without it the decision rests on the task's own
    // "tagadditionalinfo" text, so the answer can differ from row to row.
    if (Granted("scheduled_tasks_modify")) return true;
    return task && TaskFields::OperatorMayRun(TaskFields::Text(*task, "tagadditionalinfo"));
}

RPQELLOBObj CPgScheduledTasks::ChosenTask() const
{
    // Run and Stop take the focused row, not the selection: with three rows selected, only the
    // focused one is run or stopped. Deletion, by contrast, goes through all selected rows.
    RPQELLOBObj task = TaskAt(-1);
    if (!task) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_NO_TASK_SELECTED, MB_ICONWARNING);
    }
    return task;
}

bool CPgScheduledTasks::RunTaskMethod(const RPQELLOBObj& task, const char* method)
{
    CWaitCursor wait;
    tagMETHOD_PARAMS* result = nullptr;
    // Only success or failure matters to the callers. The result is released whichever way the
    // call went, as no list takes it over here.
    const bool ran = StatusMethodCall::Run(*task, method, std::vector<QELVariant>{}, result);
    XCMETHOD_PARAMS::release(result);
    return ran;
}

void CPgScheduledTasks::OnRunTask()
{
    RPQELLOBObj task = ChosenTask();
    if (!task) return;
    // The task has to be found first, because the right to run it may depend on the task itself.
    if (!MayRun(task)) return Refused();
    // A refusal or a failure of the task's call has been reported by the call.
    if (RunTaskMethod(task, "RunScheduledTask")) AfxMessageBox(IDS_RUN_SUBMITTED, MB_OK);
}

void CPgScheduledTasks::OnStopTask()
{
    RPQELLOBObj task = ChosenTask();
    if (!task) return;
    if (!MayRun(task)) return Refused();
    // Asked after the right is checked, so a user who may not stop the task is refused without
    // first having to confirm. Only Yes goes on.
    if (AfxMessageBox(IDS_STOP_CONFIRM, MB_YESNO) != IDYES) return;
    if (RunTaskMethod(task, "StopScheduledTask")) AfxMessageBox(IDS_STOP_SUBMITTED, MB_OK);
}

void CPgScheduledTasks::OnObjDelete()
{
    CVeltrixApp::Log(0, __LINE__, "CPgScheduledTasks::OnTreeobjDel: begin.");
    if (!Granted("scheduled_tasks_modify")) return Refused();
    // The tasks, not the rows: what the confirmation names is what goes.
    std::vector<RPQELLOBObj> tasks;
    // The search starts before the first row with -1 and then continues from the row last found.
    // Rows whose task the model does not find are left out, so the count in the confirmation is of
    // tasks and can be lower than the number of selected rows.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (RPQELLOBObj task = TaskAt(row)) tasks.push_back(task);
    if (tasks.empty()) {
        MessageBeep(MB_OK);
        AfxMessageBox(IDS_NO_TASK_SELECTED, MB_ICONWARNING);
        return;
    }
    QELString text, caption;
    // One task is named with its class label and title; several are only counted, so four tasks
    // give a text with the number 4. Without a class row there is no label to name the task with,
    // and nothing is deleted.
    if (tasks.size() == 1) {
        QELLOBApp* model = Model();
        const ObjType* type = tasks.front()->objType();
        const ObjClassRow* cls = model && type ? model->metaDatabase().objClass(type->asString().c_str()) : nullptr;
        if (!cls) return;
        const QELString title = TaskTitle(*tasks.front());
        text = FormatStringV(IDS_DELETE_OBJECT, cls->label.c_str(), title.c_str());
        caption = FormatStringV(IDS_DELETE_OBJECT_CAPTION, cls->label.c_str(), title.c_str());
    } else {
        text = FormatStringV(IDS_DELETE_MULTIPLE, static_cast<int>(tasks.size()));
        caption = LoadString(IDS_DELETE_MULTIPLE_CAPTION);
    }
    // No and Cancel have the same effect: nothing is deleted and the list is not read again.
    if (PromptService::MessageBox(nullptr, text, caption, MB_ICONWARNING | MB_YESNOCANCEL) == IDYES) {
        QELLOBApp* model = Model();
        for (const RPQELLOBObj& task : tasks) {
            const ObjID id = task->objID();
            // The modify right checked at the start is for the page as a whole; this right is
            // asked for each task by its own id, just before that task is deleted.
            if (!model || model->getAuthorization("object_delete", nullptr, &id) != 0) return Refused();
            CVeltrixApp::Log(0, __LINE__, "CPgScheduledTasks::OnObjDelete: begin. started deleting " + id.asString() +
                                              ", " + task->name());
            // Emptied before each deletion, so that a result left by an earlier call cannot be
            // taken for this one's.
            QELCallResult::Clear();
            if (!task->deleteObj()) {
                CVeltrixApp::Log(2, __LINE__, "CPgScheduledTasks::OnObjDelete: the server kept " + id.asString());
                ReportServerRefusal("delete the scheduled task " + TaskTitle(*task));
                // The first refusal ends the run. If the third of five tasks is kept, the first
                // two are gone and the last two are not tried; the load after the loop shows what
                // is left.
                break;
            }
            CVeltrixApp::Log(0, __LINE__, "CPgScheduledTasks::OnObjDelete: end. completed deleting of " + id.asString());
        }
        RunLoad();
    }
    CVeltrixApp::Log(1, __LINE__, "CPgScheduledTasks::OnObjDelete: return.");
}

// ---- formatters

QELString CPgScheduledTasks::RunTimeText(int32_t date, int32_t time)
{
    const QDate d = TaskFields::DateOf(date);
    if (!d.isValid()) return QELString();
    // A valid date with an unusable time is still shown, as midnight; only an unusable date
    // empties the text.
    const QDateTime at(d, TaskFields::TimeOf(time).isValid() ? TaskFields::TimeOf(time) : QTime(0, 0));
    const QLocale locale;
    return (locale.toString(at.date(), QLocale::ShortFormat) + " " + locale.toString(at.time(), QLocale::ShortFormat))
        .toStdString();
}

void CPgScheduledTasks::FormatFrequency(int, int, QELString& text, const QELAttributeContainer*, const QELVField* f)
{
    if (!f || f->isNull()) {
        text.clear();
        return;
    }
    const int32_t value = static_cast<int32_t>(f->asLong());
    // The bare number is the fallback. It is replaced by the enumeration value's label, or by its
    // name when the label is empty, but only if model, enumeration and value are all found; a
    // value of 7 without an entry stays "7".
    text = std::to_string(value);
    if (QELLOBApp* model = Model())
        if (const EnumerationRow* e = model->metaDatabase().enumeration("TaskFrequencyType"))
            if (const EnumValueRow* v = model->metaDatabase().enumValue(e->id, value))
                text = v->label.empty() ? v->name : v->label;
}

void CPgScheduledTasks::FormatLastRun(int, int, QELString& text, const QELAttributeContainer* c, const QELVField*)
{
    // The column is bound to "lastrundatetime", but its text is built from the separate date and
    // time attributes of the row. A task with no last run has date 0 and gets an empty cell.
    text = RunTimeText(Number(c, "lastrundate"), Number(c, "lastruntime"));
}

void CPgScheduledTasks::FormatNextRun(int, int, QELString& text, const QELAttributeContainer* c, const QELVField*)
{
    // Built like the last run, from "nextrundate" and "nextruntime" instead of the column's own
    // field.
    text = RunTimeText(Number(c, "nextrundate"), Number(c, "nextruntime"));
}

void CPgScheduledTasks::FormatLastRunStatus(int, int, QELString& text, const QELAttributeContainer* c,
                                            const QELVField* f)
{
    // No stored level leaves the cell empty. The test is needed because 0 is a real level here,
    // shown as failed.
    if (!f || f->isNull()) {
        text.clear();
        return;
    }
    switch (const int32_t level = static_cast<int32_t>(f->asLong())) {
    case 0: text = LoadString(IDS_FAILED); break;
    case 1: text = LoadString(IDS_SUCCEEDED); break;
    case 2: text = LoadString(IDS_RETRY); break;
    case 3: text = LoadString(IDS_CANCELED); break;
    // Level 5 is read together with the run date: with a date it shows as unknown, with date 0 the
    // task has no run to report and the cell stays empty.
    case 5: text = Number(c, "lastrundate") != 0 ? LoadString(IDS_UNKNOWN) : QELString(); break;
    // A level without a text of its own, such as 4, is shown as its number.
    default: text = std::to_string(level); break;
    }
}
