/*
 * Runs the dialog that creates a scheduled task for a target object or edits an existing one,
 * depending on whether m_task is set. A registered template builds the controls, OnInitDialog
 * fills them with defaults and LoadDialogData then overlays the values of the task. SaveDialogData
 * gathers controls, frequency page and parameter grid into one field list, which either updates
 * the task field by field or creates a new one linked to the target. The frequency index 0 to 4
 * joins the radio buttons, the pages and the type table, so their orders must agree. The window is
 * modeless: it deletes itself after it has told its owner that it closed.
 */
#include "CCreateScheduledTaskDlg.h"

#include <QComboBox>
#include <QLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CDataExchange.h"
#include "CPgFreqDaily.h"
#include "CPgFreqMonthly.h"
#include "CPgFreqOnDemand.h"
#include "CPgFreqOneTime.h"
#include "CPgFreqWeekly.h"
#include "CSpinButtonCtrl.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DateTimePickerWidget.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "SystemTimeConversion.h"
#include "MethodCallText.h"
#include "ObjType.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELLOBAppLock.h"
#include "ReportedCall.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"
#include "StringTable.h"
#include "TaskFields.h"
#include "WindowMessages.h"

// Registering by name gives the same message number to whichever window registers the same text.
// PostNcDestroy sends it to the owner with both parameters zero.
const UINT WM_QEL_CREATESCHEDULEDTASKDLGCLOSED = RegisterWindowMessage("WM_QEL_CREATESCHEDULEDTASKDLGCLOSED");

namespace {
using D = CCreateScheduledTaskDlg;

// The insert %1!s! is filled with the task's description in ReportSaveFailure.
const StringTable::Entries s_strings{
    {D::IDS_NO_OBJECT, "Error: There is no object for which to display properties."},
    {D::IDS_CANNOT_CREATE, "Error: Cannot create scheduled task %1!s!."},
    {D::IDS_CANNOT_UPDATE, "Error: Cannot update scheduled task %1!s!."},
};

// EnableControls enables the entries whose key matches and disables the rest. Key 1 turns the end
// date on; key 2 matches nothing here and so turns it off.
constexpr CQELDlgPage::CtrlKeyEntry kEndDateGroup[] = {{1, D::IDC_END_DATE}};
// Key 1 stands for the single time of day, key 2 for the controls of a repeated run. Passing one
// key therefore disables the other set in the same call.
constexpr CQELDlgPage::CtrlKeyEntry kDailyGroup[] = {
    {1, D::IDC_ONCE_AT}, {2, D::IDC_EVERY}, {2, D::IDC_EVERY_SPIN}, {2, D::IDC_UNIT}, {2, D::IDC_STARTING_LABEL},
    {2, D::IDC_STARTING_AT}, {2, D::IDC_ENDING_LABEL}, {2, D::IDC_ENDING_AT}};
// The place in this array is the frequency index, which also selects the page and the entry in
// kFreqTypes.
constexpr int kFrequencyRadios[] = {D::IDC_ON_DEMAND, D::IDC_ONE_TIME, D::IDC_DAILY, D::IDC_WEEKLY, D::IDC_MONTHLY};
// These controls mean nothing for an on demand task, so they are enabled only while the frequency
// index is not 0.
constexpr int kScheduleControls[] = {D::IDC_END_DATE_CHOICE, D::IDC_NO_END_DATE, D::IDC_OCCURS_ONCE,
                                     D::IDC_OCCURS_EVERY, D::IDC_START_DATE};
// "freqtype" of each frequency index; the monthly form writes its own.
constexpr int32_t kFreqTypes[] = {2, 1, 4, 8, 0};

DateTimeField* TimeEdit(DialogTemplate& t, int id)
{
    auto* edit = new DateTimeField("HH:mm:ss");
    t.Control(edit, id, WS_TABSTOP);
    return edit;
}

void DatePicker(DialogTemplate& t, int id)
{
    auto* picker = new DateTimePickerWidget;
    picker->SetFormat(LocaleDateFormat());
    // The picker starts without a date, so HasValue stays false until a date is loaded or chosen.
    // AppendTaskFields relies on this to notice a missing start day.
    picker->SetNone();
    t.Control(picker, id, WS_TABSTOP);
}

// Each Begin call must be matched by an End, and the last End closes the outer column. Controls
// land in the innermost open container, so moving a line across an End changes the layout.
void Build(DialogTemplate& t)
{
    t.Caption("Create Scheduled Task");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Description:");
    t.Edit(D::IDC_DESCRIPTION);
    t.End();
    t.Check(D::IDC_ADMIN_ONLY, "Only &Administrator May Run Task");
    t.BeginGroup(IDC_STATIC, "Frequency");
    t.BeginRow();
    t.BeginColumn();
    // Only the first of the five radios carries WS_GROUP, so they form one group and checking one
    // clears the others.
    t.Radio(D::IDC_ON_DEMAND, "O&n Demand", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Radio(D::IDC_ONE_TIME, "&One Time");
    t.Radio(D::IDC_DAILY, "&Daily ");
    t.Radio(D::IDC_WEEKLY, "&Weekly ");
    t.Radio(D::IDC_MONTHLY, "&Monthly ");
    t.End();
    t.Frame(D::IDC_PAGES, QSize(420, 80));
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Daily Frequency");
    t.BeginRow();
    // This radio and "Occurs Every" both carry WS_GROUP, so each is a group of its own and
    // checking one does not clear the other. OnOccursOnce and OnOccursEvery set both states by
    // hand.
    t.Radio(D::IDC_OCCURS_ONCE, "Occ&urs Once at: ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    TimeEdit(t, D::IDC_ONCE_AT);
    t.Stretch();
    t.End();
    t.BeginRow();
    t.Radio(D::IDC_OCCURS_EVERY, "Occu&rs Every: ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Edit(D::IDC_EVERY, WS_TABSTOP | ES_NUMBER);
    t.Spin(D::IDC_EVERY_SPIN, D::IDC_EVERY);
    t.Combo(D::IDC_UNIT);
    t.Static(D::IDC_STARTING_LABEL, "Start&ing at:");
    TimeEdit(t, D::IDC_STARTING_AT);
    t.Static(D::IDC_ENDING_LABEL, "E&nding at:");
    TimeEdit(t, D::IDC_ENDING_AT)->setTime(QTime(23, 59, 0));
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Duration");
    t.BeginRow();
    t.Static(IDC_STATIC, "&Start Date:");
    DatePicker(t, D::IDC_START_DATE);
    // The two end date radios are separate groups as well, and OnEndDate and OnNoEndDate keep them
    // opposite.
    t.Radio(D::IDC_END_DATE_CHOICE, "&End Date:", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    DatePicker(t, D::IDC_END_DATE);
    t.Radio(D::IDC_NO_END_DATE, "No End D&ate ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.End();
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Schedulable Methods:");
    t.Combo(D::IDC_METHODS);
    t.End();
    t.MultiLineEdit(D::IDC_METHOD_TEXT, ES_MULTILINE | ES_READONLY);
    t.Static(IDC_STATIC, "Parameters:");
    t.Frame(D::IDC_PARAMETERS, QSize(420, 110));
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.Button(D::IDC_APPLY, "&Apply", WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
}
// Constructing this static object registers the builder under the dialog id before a dialog is
// created from it.
const DialogTemplate::Registrar s_template(D::IDD, &Build);

QELLOBApp* Model() { return CVeltrixApp::Instance() ? CVeltrixApp::Instance()->GetModel() : nullptr; }

// The method a call's head names: the head without the class code before "_".
QELString MethodOfHead(const QELString& head)
{
    // Only the first underscore separates: "X_Run_Now" gives "Run_Now", and a head without an
    // underscore is returned whole.
    const size_t underscore = head.find('_');
    return underscore == QELString::npos ? head : QELString(head.substr(underscore + 1));
}

// Whether two call texts make the same call: the same method on the same
// object with the same values (the class code before the name aside).
bool SameCall(const QELString& a, const QELString& b)
{
    MethodCallParts x, y;
    // A text that cannot be parsed equals nothing, so the newly built call is used in that case.
    // Arguments are compared by position, which makes a changed order a different call.
    if (!MethodCallText::Parse(a, x) || !MethodCallText::Parse(b, y)) return false;
    if (MethodOfHead(x.head) != MethodOfHead(y.head) || x.typeName != y.typeName ||
        x.objectNumber != y.objectNumber || x.args.size() != y.args.size())
        return false;
    for (size_t i = 0; i < x.args.size(); ++i)
        if (x.args[i].name != y.args[i].name || x.args[i].value != y.args[i].value ||
            x.args[i].quoted != y.args[i].quoted)
            return false;
    return true;
}

bool SameValue(const QELVField& current, const QELVField& wanted)
{
    // A null current value never counts as equal, so a field without a value is written even when
    // the wanted value is 0 or empty.
    if (current.isNull()) return false;
    if (wanted.type() == QELV_QELString) return current.asString() == wanted.asString();
    return current.asLong() == wanted.asLong();
}
}  // namespace

CCreateScheduledTaskDlg::CCreateScheduledTaskDlg(CWnd* pOwner) : CQELDialog(nullptr, nullptr)
{
    m_pParentWnd = pOwner;
    // The handle is kept beside the pointer because PostNcDestroy addresses the owner by handle.
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : 0;
    for (int id : kFrequencyRadios) AddNotifyHandler(id, BN_CLICKED, [this] { OnFrequencyChanged(); });
    AddNotifyHandler(IDC_END_DATE_CHOICE, BN_CLICKED, [this] { OnEndDate(); });
    AddNotifyHandler(IDC_NO_END_DATE, BN_CLICKED, [this] { OnNoEndDate(); });
    AddNotifyHandler(IDC_OCCURS_ONCE, BN_CLICKED, [this] { OnOccursOnce(); });
    AddNotifyHandler(IDC_OCCURS_EVERY, BN_CLICKED, [this] { OnOccursEvery(); });
    AddNotifyHandler(IDC_DESCRIPTION, EN_CHANGE, [this] { UpdateOkButton(); });
    AddNotifyHandler(IDC_METHODS, CBN_SELCHANGE, [this] { OnMethodChanged(); });
    AddMessageHandler(WM_QEL_CHECK_ALL_IS_VALID, [this](WPARAM, LPARAM) -> LRESULT {
        UpdateOkButton();
        return 0;
    });
}

BOOL CCreateScheduledTaskDlg::Create() { return CDialog::Create(IDD, m_pParentWnd); }

RPQELLOBObj CCreateScheduledTaskDlg::TargetObj() const { return PhysicalTarget(m_target.get()); }

bool CCreateScheduledTaskDlg::MayModify() const
{
    QELLOBApp* model = Model();
    // An authorization result of 0 means the right is granted; without a model nothing may be
    // changed.
    return model && model->getAuthorization("scheduled_tasks_modify") == 0;
}

BOOL CCreateScheduledTaskDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    m_grid.InitFromDlgItem(IDC_PARAMETERS, this);
    m_cbMethods.Bind(IDC_METHODS, this);
    m_cbUnit.Bind(IDC_UNIT, this);
    if (!m_target) {
        PromptService::MessageBox(nullptr, LoadString(IDS_NO_OBJECT), QELString(), MB_OK);
        return TRUE;
    }
    if (m_task) SetWindowText("Scheduled Task Properties");
    else if (QWidget* ok = GetDlgItem(IDOK)) qobject_cast<QPushButton*>(ok)->setText("&Create");

    // The order of these calls fixes the page numbers: 0 on demand, 1 one time, 2 daily, 3 weekly,
    // 4 monthly. They must match kFrequencyRadios.
    m_pages.AddPage(new CPgFreqOnDemand(this), nullptr, 0, 0);
    m_pages.AddPage(new CPgFreqOneTime(this), nullptr, 0, 0);
    m_pages.AddPage(new CPgFreqDaily(this), nullptr, 0, 0);
    m_pages.AddPage(new CPgFreqWeekly(this), nullptr, 0, 0);
    m_pages.AddPage(new CPgFreqMonthly(this), nullptr, 0, 0);
    // The forms take the place the template keeps for them, one shown at a time.
    if (QWidget* frame = GetDlgItem(IDC_PAGES)) {
        auto* place = new QVBoxLayout(frame);
        place->setContentsMargins(0, 0, 0, 0);
        // Each page is shown once before its widget is fetched for the layout. ShowPage(1) below
        // then leaves the one time form on display.
        for (int i = 0; i < m_pages.GetPageCount(); ++i)
            if (m_pages.ShowPage(i); QWidget* w = m_pages.GetPage(i)->GetWidget()) place->addWidget(w);
    }
    SetFrequencyIndex(1);
    m_pages.ShowPage(1);

    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_EVERY_SPIN))) spin->setRange(1, 60);
    QELLOBApp* model = Model();
    if (model)
        if (const EnumerationRow* e = model->metaDatabase().enumeration("TaskFrequencySubType")) {
            m_cbUnit.LoadEnumValues(e, TRUE);
            // The last unit in the list is the default until LoadDialogData selects the one stored
            // in the task.
            if (m_cbUnit.GetCount() > 0) m_cbUnit.SetCurSel(m_cbUnit.GetCount() - 1);
        }
    if (const RPQELLOBObj target = TargetObj(); model && target && target->objType()) {
        const QELMetaDatabase& meta = model->metaDatabase();
        const QELString cid = target->objType()->asString();
        // Of the methods of the target's class, only those with the lowest flag bit set are
        // offered.
        for (auto it = meta.objMethodIterator(cid.c_str(), -1); const ObjMethodRow* om = it();)
            if (const MethodRow* m = meta.method(om->methodID); m && (m->flags & 1)) m_cbMethods.AddItem(*m);
    }
    CheckDlgButton(IDC_ADMIN_ONLY, 1);
    UpdateData(FALSE);
    // The defaults are set before LoadDialogData so that a task's own values replace them; the
    // other order would reset a loaded schedule.
    OnOccursOnce();
    EnableControls(2, kEndDateGroup, UINT(std::size(kEndDateGroup)), TRUE);
    LoadDialogData();
    // This follows the loading because the description text and the parameter grid depend on the
    // method that the task selected.
    OnMethodChanged();
    if (!MayModify()) {
        // Without the right to modify, each control that has an id is disabled and only Cancel is
        // turned on again. Labels with the id -1 keep their look.
        for (const auto& c : Controls())
            if (c && ControlId(c) != -1) c->setEnabled(false);
        if (QWidget* cancel = GetDlgItem(IDCANCEL)) cancel->setEnabled(true);
    }
    UpdateOkButton();
    return TRUE;
}

void CCreateScheduledTaskDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DESCRIPTION, m_description);
    DDX_Text(pDX, IDC_EVERY, m_nEvery);
    // The range is checked only while the interval is in use, so a leftover 0 in the field does
    // not block a task that runs once a day.
    if (IsDlgButtonChecked(IDC_OCCURS_EVERY)) DDV_MinMaxUInt(pDX, m_nEvery, 1, 60);
}

int CCreateScheduledTaskDlg::FrequencyIndex() const
{
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(kFrequencyRadios[i])) return i;
    // With no radio checked the one time page is assumed, the same default that OnInitDialog sets.
    return 1;
}

void CCreateScheduledTaskDlg::SetFrequencyIndex(int index)
{
    for (int i = 0; i < 5; ++i) CheckDlgButton(kFrequencyRadios[i], i == index ? 1 : 0);
}

// Key -1 addresses the whole group. With bEnable FALSE the key no longer matters and each entry is
// disabled, which is how an on demand task switches a group off.
void CCreateScheduledTaskDlg::EnableControls(int key, const CQELDlgPage::CtrlKeyEntry* entries, UINT count,
                                             BOOL bEnable)
{
    for (UINT i = 0; i < count; ++i)
        if (QWidget* c = GetDlgItem(static_cast<int>(entries[i].id)))
            c->setEnabled(bEnable && (key == -1 || entries[i].key == key));
}

void CCreateScheduledTaskDlg::OnFrequencyChanged()
{
    const int index = FrequencyIndex();
    m_pages.ShowPage(index);
    if (index != 0) {
        // On leaving "On Demand" the groups are rebuilt from the radios, which kept their state
        // while disabled. If "End Date" is still checked, its picker comes back enabled.
        EnableControls(IsDlgButtonChecked(IDC_END_DATE_CHOICE) ? 1 : 2, kEndDateGroup, UINT(std::size(kEndDateGroup)),
                       TRUE);
        EnableControls(IsDlgButtonChecked(IDC_OCCURS_EVERY) ? 2 : 1, kDailyGroup, UINT(std::size(kDailyGroup)), TRUE);
    } else {
        EnableControls(-1, kEndDateGroup, UINT(std::size(kEndDateGroup)), FALSE);
        EnableControls(-1, kDailyGroup, UINT(std::size(kDailyGroup)), FALSE);
    }
    for (int id : kScheduleControls)
        if (QWidget* c = GetDlgItem(id)) c->setEnabled(index != 0);
    UpdateOkButton();
}

void CCreateScheduledTaskDlg::OnEndDate()
{
    EnableControls(1, kEndDateGroup, UINT(std::size(kEndDateGroup)), TRUE);
    CheckDlgButton(IDC_END_DATE_CHOICE, 1);
    CheckDlgButton(IDC_NO_END_DATE, 0);
}

void CCreateScheduledTaskDlg::OnNoEndDate()
{
    EnableControls(2, kEndDateGroup, UINT(std::size(kEndDateGroup)), TRUE);
    CheckDlgButton(IDC_END_DATE_CHOICE, 0);
    CheckDlgButton(IDC_NO_END_DATE, 1);
}

void CCreateScheduledTaskDlg::OnOccursOnce()
{
    EnableControls(1, kDailyGroup, UINT(std::size(kDailyGroup)), TRUE);
    CheckDlgButton(IDC_OCCURS_ONCE, 1);
    CheckDlgButton(IDC_OCCURS_EVERY, 0);
}

void CCreateScheduledTaskDlg::OnOccursEvery()
{
    EnableControls(2, kDailyGroup, UINT(std::size(kDailyGroup)), TRUE);
    CheckDlgButton(IDC_OCCURS_ONCE, 0);
    CheckDlgButton(IDC_OCCURS_EVERY, 1);
}

void CCreateScheduledTaskDlg::OnMethodChanged()
{
    m_bMethodSelected = false;
    const MethodRow* method = nullptr;
    if (m_cbMethods.GetCurItem(method) && method) {
        m_bMethodSelected = true;
        SetDlgItemText(IDC_METHOD_TEXT, method->descr);
        const QELString command = m_task ? TaskFields::Text(*m_task, "command") : QELString();
        // The stored call goes to the grid together with the method. A new task, or one without a
        // call, passes null instead of an empty text.
        m_grid.SetMethod(method, command.empty() ? nullptr : command.c_str());
    }
    UpdateOkButton();
}

void CCreateScheduledTaskDlg::UpdateOkButton()
{
    QWidget* ok = GetDlgItem(IDOK);
    // The button can be missing while the window is being built or taken down, and then there is
    // nothing to update.
    if (!ok) return;
    CQELDlgPage* page = m_pages.GetPage(-1);
    // The page and its widget are tested before IsPageValid, since the check may run when no page
    // has a window yet.
    const bool valid = m_bMethodSelected && MayModify() && !GetDlgItemText(IDC_DESCRIPTION).empty() && page &&
                       page->GetWidget() && page->IsPageValid();
    ok->setEnabled(valid);
}

BOOL CCreateScheduledTaskDlg::LoadDialogData()
{
    if (!m_task) return FALSE;
    CWaitCursor wait;
    try {
        QELLOBObj& task = *m_task;
        // This copy of the fields is the baseline for WriteFields, which leaves alone what the
        // user did not change.
        m_loaded = TaskFields::Written(task);
        SetDlgItemText(IDC_DESCRIPTION, TaskFields::Text(task, "description"));
        int index = -1;
        // The reverse of kFreqTypes: a stored 4 selects index 2, the daily page. Both 16 and 32
        // belong to the monthly page. A missing or unknown type ends the loading here, and the
        // schedule controls keep their defaults.
        switch (TaskFields::Number(task, "freqtype").value_or(0)) {
        case 1: index = 1; break;
        case 2: index = 0; break;
        case 4: index = 2; break;
        case 8: index = 3; break;
        case 16:
        case 32: index = 4; break;
        default: return FALSE;
        }
        SetFrequencyIndex(index);
        m_pages.ShowPage(index);
        // One stored field serves both "Occurs Once at" and "Starting at", so both editors get it.
        // The subtype below decides which of them is active.
        if (auto t = TaskFields::Number(task, "activestarttimeofday"); t && TaskFields::TimeOf(*t).isValid()) {
            GetDlgItemAs<QDateTimeEdit>(IDC_ONCE_AT)->setTime(TaskFields::TimeOf(*t));
            GetDlgItemAs<QDateTimeEdit>(IDC_STARTING_AT)->setTime(TaskFields::TimeOf(*t));
        }
        // A task without a subtype counts as 1, a single run on the day.
        const int32_t subType = TaskFields::Number(task, "freqsubtype").value_or(1);
        if (subType == 4 || subType == 8) {
            OnOccursEvery();
            if (auto t = TaskFields::Number(task, "activeendtimeofday"); t && TaskFields::TimeOf(*t).isValid())
                GetDlgItemAs<QDateTimeEdit>(IDC_ENDING_AT)->setTime(TaskFields::TimeOf(*t));
            // A missing, zero or negative interval leaves m_nEvery at the value it had.
            if (auto n = TaskFields::Number(task, "freqsubinterval"); n && *n > 0) m_nEvery = static_cast<unsigned>(*n);
            SetDlgItemText(IDC_EVERY, std::to_string(m_nEvery));
            // The unit by its code, whatever its place in the list.
            if (QELLOBApp* model = Model())
                if (const EnumerationRow* e = model->metaDatabase().enumeration("TaskFrequencySubType"))
                    if (const EnumValueRow* v = model->metaDatabase().enumValue(e->id, subType)) m_cbUnit.SelectItem(*v);
        } else {
            OnOccursOnce();
        }
        auto* start = dynamic_cast<DateTimePickerWidget*>(GetDlgItem(IDC_START_DATE));
        auto* end = dynamic_cast<DateTimePickerWidget*>(GetDlgItem(IDC_END_DATE));
        const QDate startDate = TaskFields::DateOf(TaskFields::Number(task, "activestartdate").value_or(0));
        // Noon is only a filler, because saving reads back nothing but the date.
        if (startDate.isValid()) start->SetValue(QDateTime(startDate, QTime(12, 0)));
        const int32_t endValue = TaskFields::Number(task, "activeenddate").value_or(TaskFields::kNoEndDate);
        if (endValue == TaskFields::kNoEndDate) {
            // The disabled end date picker is given the start date, so switching to "End Date"
            // begins with a date that passes the check in AppendTaskFields.
            if (startDate.isValid()) end->SetValue(QDateTime(startDate, QTime(12, 0)));
            OnNoEndDate();
        } else {
            if (const QDate d = TaskFields::DateOf(endValue); d.isValid()) end->SetValue(QDateTime(d, QTime(12, 0)));
            OnEndDate();
        }
        if (CQELDlgPage* page = m_pages.GetPage(index)) page->LoadFromObj(m_task);
        // The method: the first word of the call, without the class code or "_" before the name.
        const QELString command = TaskFields::Text(task, "command");
        // A command "X_Run 12" gives "Run". Without a space, find returns npos and substr keeps
        // the whole text.
        const QELString name = MethodOfHead(command.substr(0, command.find(' ')));
        if (QELLOBApp* model = Model())
            if (const MethodRow* m = model->metaDatabase().method(name.c_str())) m_cbMethods.SelectItem(*m);
        // OnOccursOnce, OnOccursEvery and the end date handlers above have enabled parts of these
        // groups, so an on demand task has to switch them off after those calls.
        if (index == 0) {
            EnableControls(-1, kEndDateGroup, UINT(std::size(kEndDateGroup)), FALSE);
            EnableControls(-1, kDailyGroup, UINT(std::size(kDailyGroup)), FALSE);
        }
        for (int id : kScheduleControls)
            if (QWidget* c = GetDlgItem(id)) c->setEnabled(index != 0);
        // The text is kept as loaded because AppendTaskFields writes it back unless the check box
        // now says otherwise.
        m_loadedTag = TaskFields::Text(task, "tagadditionalinfo");
        CheckDlgButton(IDC_ADMIN_ONLY, TaskFields::OperatorMayRun(m_loadedTag) ? 0 : 1);
        m_description = GetDlgItemText(IDC_DESCRIPTION);
        return TRUE;
    } catch (const QELException& e) {
        CVeltrixApp::Instance()->ReportException(e);
    } catch (...) {
        CVeltrixApp::Instance()->ReportUnknownException();
    }
    return FALSE;
}

BOOL CCreateScheduledTaskDlg::AppendTaskFields(QELVFieldV& fields)
{
    const int index = FrequencyIndex();
    auto refuse = [](const char* text) {
        PromptService::MessageBox(nullptr, text, QELString(), MB_ICONEXCLAMATION);
        return FALSE;
    };
    const auto* start = dynamic_cast<DateTimePickerWidget*>(GetDlgItem(IDC_START_DATE));
    const auto* end = dynamic_cast<DateTimePickerWidget*>(GetDlgItem(IDC_END_DATE));
    const bool endDate = IsDlgButtonChecked(IDC_END_DATE_CHOICE) != 0;
    const bool every = IsDlgButtonChecked(IDC_OCCURS_EVERY) != 0;
    const QTime startingAt = GetDlgItemAs<QDateTimeEdit>(IDC_STARTING_AT)->time();
    const QTime endingAt = GetDlgItemAs<QDateTimeEdit>(IDC_ENDING_AT)->time();
    // Only daily, weekly and monthly tasks are checked. An end date equal to the start date
    // passes, as do equal times of day, but 22:00 to 02:00 is refused.
    if (index >= 2) {
        if (!start->HasValue()) return refuse("Choose the day on which the task starts.");
        if (endDate && (!end->HasValue() || end->Value().date() < start->Value().date()))
            return refuse("The task's end date is before its start date.");
        if (every && endingAt < startingAt)
            return refuse("The task's times of day cannot run past midnight: the ending time is before the starting time.");
    }

    TaskFields::AppendText(fields, "description", m_description);
    const bool adminOnly = IsDlgButtonChecked(IDC_ADMIN_ONLY) != 0;
    QELString tag = adminOnly ? "Administrator Only Task" : "Operator May Run Task";
    // The stored text may hold more than the two standard phrases, so it is replaced only when the
    // administrator choice differs from what it says.
    if (!m_loadedTag.empty() && adminOnly == !TaskFields::OperatorMayRun(m_loadedTag)) tag = m_loadedTag;
    TaskFields::AppendText(fields, "tagadditionalinfo", tag);
    // The entry for monthly is 0, so nothing is written here and the field is left to the page's
    // SaveToObj.
    if (kFreqTypes[index]) TaskFields::Append(fields, "freqtype", kFreqTypes[index]);
    int32_t subType = 1;
    if (every) {
        const EnumValueRow* unit = nullptr;
        // Only the units 4 and 8 are accepted. With another unit, or none, the subtype becomes 0
        // and its field is left out.
        subType = m_cbUnit.GetCurItem(unit) && unit && (unit->value == 4 || unit->value == 8) ? unit->value : 0;
    }
    if (subType) TaskFields::Append(fields, "freqsubtype", subType);
    // A one time task takes no daily times or duration from this dialog; its page adds the rest in
    // SaveToObj.
    if (index == 1) return TRUE;
    if (subType == 1) {
        TaskFields::Append(fields, "activestarttimeofday", TaskFields::HHMMSS(GetDlgItemAs<QDateTimeEdit>(IDC_ONCE_AT)->time()));
        TaskFields::Append(fields, "activeendtimeofday", TaskFields::kEndOfDay);
    } else {
        TaskFields::Append(fields, "activestarttimeofday", TaskFields::HHMMSS(startingAt));
        TaskFields::Append(fields, "activeendtimeofday", TaskFields::HHMMSS(endingAt));
        TaskFields::Append(fields, "freqsubinterval", static_cast<int32_t>(m_nEvery));
    }
    // Only an on demand task can get here without a start date, because the check above has
    // refused the repeating ones; it stores 0.
    TaskFields::Append(fields, "activestartdate", start->HasValue() ? TaskFields::YYYYMMDD(start->Value().date()) : 0);
    TaskFields::Append(fields, "activeenddate", endDate && end->HasValue() ? TaskFields::YYYYMMDD(end->Value().date())
                                                                             : TaskFields::kNoEndDate);
    return TRUE;
}

bool CCreateScheduledTaskDlg::WriteFields(const QELVFieldV& fields, QELString& refused)
{
    QELLOBObj& task = *m_task;
    for (const QELVField& f : fields) {
        const QELVField* loaded = m_loaded.find(f.id());
        // A field equal to its loaded value is skipped even if the task has changed since. With 5
        // loaded, 5 wanted and 7 current, the 7 stays.
        if (loaded && SameValue(*loaded, f)) continue;
        bool holds = false;
        {
            QELLOBAppLock lock;
            // A value that the task already holds is not written again. This also lets a second
            // try pass over the fields that an earlier, partly failed save has written.
            const QELVField* current = task.findAttribute(f.id());
            holds = current && SameValue(*current, f);
        }
        if (holds) continue;
        // The write's own answer decides, never the field read back.
        if (!WriteKept(task, f.id(), f)) {
            refused = Model()->metaDatabase().idToString(f.id());
            // The first refusal ends the loop. Fields written before it stay written, and the
            // caller names the refused one in its message.
            return false;
        }
    }
    return true;
}

BOOL CCreateScheduledTaskDlg::ReportSaveFailure(const QELString& operation)
{
    // The server's reason when it refused; else the dialog's own message.
    return ReportNotDone(operation, FormatString(m_task ? IDS_CANNOT_UPDATE : IDS_CANNOT_CREATE, {m_description}));
}

BOOL CCreateScheduledTaskDlg::SaveDialogData()
{
    CWaitCursor wait;
    // The controls are read into m_description and m_nEvery first, since the fields and the error
    // messages are built from these members.
    if (!UpdateData(TRUE)) return FALSE;
    const RPQELLOBObj target = TargetObj();
    if (!target) return FALSE;
    if (!CQELDialog::SaveDialogData()) return FALSE;
    CQELDlgPage* page = m_pages.GetPage(FrequencyIndex());
    if (!page) return FALSE;
    QELVFieldV fields;
    if (!AppendTaskFields(fields)) return FALSE;
    // The page adds its fields after the common ones, and nothing has reached the server yet, so a
    // refusal up to this point leaves the task unchanged.
    if (!page->SaveToObj(fields)) return FALSE;
    if (m_bMethodSelected) {
        QELString command = m_grid.BuildMethodCall(target);
        // An unchanged call keeps the text it was loaded with.
        const QELString loaded = m_task ? TaskFields::Text(m_loaded, "command") : QELString();
        // With the loaded text put back, WriteFields finds "command" equal to its baseline and
        // does not write it, even if the grid formats the same call differently.
        if (!loaded.empty() && SameCall(loaded, command)) command = loaded;
        TaskFields::AppendText(fields, "command", command);
    }
    const bool ran = ReportedCall([&]() -> BOOL {
        if (m_task) {
            QELString refused;
            if (WriteFields(fields, refused)) return TRUE;
            return ReportSaveFailure("change the value of \"" + refused + "\" of the scheduled task " + m_description);
        }
        QELLOBApp* model = Model();
        ObjType* type = model ? model->findObjType("STSK") : nullptr;
        if (!type) return ReportSaveFailure("create the scheduled task " + m_description);
        QELLinkArgV links;
        // The link to the target travels with the create call, so the task does not need a second
        // call to be tied to its object.
        links.insert(QELLinkArg("", QELLinkArg::DST, target->objID(), 1));
        // The result of an earlier call is cleared so that a failure report does not quote an old
        // reason.
        QELCallResult::Clear();
        // A null result and an object of another type both leave m_created empty and are reported
        // as a failure.
        m_created = Counted(dynamic_cast<QELLOBObj*>(model->createObj("", *type, fields, links)));
        if (m_created) return TRUE;
        return ReportSaveFailure("create the scheduled task " + m_description);
    });
    // A failure (a refusal or an exception) has been reported; the dialog
    // stays open with the edits.
    return ran;
}

void CCreateScheduledTaskDlg::OnOK()
{
    // A failed save has said why; the edits stay for another try.
    if (SaveDialogData()) DestroyWindow();
}

void CCreateScheduledTaskDlg::OnCancel() { DestroyWindow(); }

void CCreateScheduledTaskDlg::OnDestroy()
{
    // The page windows go before the dialog's own. The page objects live on until PostNcDestroy
    // deletes them.
    m_pages.DestroyPages();
    CQELDialog::OnDestroy();
}

void CCreateScheduledTaskDlg::PostNcDestroy()
{
    CQELDialog::PostNcDestroy();
    // Told once; the owner reads its list again after this window is gone.
    if (m_hOwner && !m_bOwnerTold) {
        // The flag is set before the message because SendMessage returns only after the owner has
        // handled it, and that work could lead back here.
        m_bOwnerTold = true;
        ::SendMessage(m_hOwner, WM_QEL_CREATESCHEDULEDTASKDLGCLOSED, 0, 0);
    }
    m_pages.DeleteAllPages();
    // The dialog must have been allocated with new, and no member may be touched after this line.
    delete this;
}
