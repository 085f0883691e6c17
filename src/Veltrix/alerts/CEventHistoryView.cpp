/*
 * Shows the event history of the view's object, limited to a time period picked in a form above
 * the list. OnInitialUpdate sets up the list columns and the boxes, restores saved settings and
 * then refreshes. RunMethod brings the time fields up to date, builds the parameters from the
 * chosen period, calls the server method and hands its result to the base view. PeriodRange is the
 * one source of the time bounds, both for the fields on screen and for the parameters.
 */
#include "CEventHistoryView.h"

#include <QComboBox>
#include <QListWidget>

#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "MenuTables.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMetaRows.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "SGSDateTimeCtrl.h"
#include "StatusMethodCall.h"
#include "SystemTimeConversion.h"
#include "StateListIds.h"

IMPLEMENT_DYNCREATE(CEventHistoryView, CQELVMethodView)

namespace {

// Each Begin call opens a level that a later End closes, so the calls must stay balanced. The
// outer column holds one row with the three blocks of filters and, below it, the frame for the
// list.
void BuildEventHistoryForm(DialogTemplate& t)
{
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "&Descendent(s)");
    t.Check(IDC_EH_SHOW_DESCENDENTS, "Sho&w Descendent(s)");
    t.ListBox(IDC_EH_DESCENDENTS)->setMaximumHeight(60);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "Event &Type:");
    t.Combo(IDC_EH_EVENT_TYPE);
    t.Static(IDC_STATIC, "Event &Names:");
    t.ListBox(IDC_EH_EVENT_NAMES)->setMaximumHeight(60);
    t.Static(IDC_STATIC, "Event &Status:");
    t.Combo(IDC_EH_EVENT_STATUS);
    t.End();
    t.BeginGroup(IDC_STATIC, "Time Range:");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Period:");
    t.Combo(IDC_EH_PERIOD)->setMinimumWidth(160);
    t.Static(IDC_STATIC, "Mi&nimum:");
    // The two date controls are created here and found again by TimeField through their ids.
    t.Control(new SGSDateTimeCtrl, IDC_EH_MINIMUM);
    t.Static(IDC_STATIC, "Ma&ximum:");
    t.Control(new SGSDateTimeCtrl, IDC_EH_MAXIMUM);
    t.End();
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Alert State:");
    t.Combo(IDC_EH_ALERT_STATE);
    t.Static(IDC_STATIC, "&Priority:");
    t.Combo(IDC_EH_PRIORITY);
    t.Static(IDC_STATIC, "&Ownership Status:");
    t.Combo(IDC_EH_OWNERSHIP);
    t.Static(IDC_STATIC, "&State:");
    t.Combo(IDC_EH_STATE);
    t.End();
    BuildRefreshGroup(t);
    t.Stretch();
    t.End();
    // This frame only reserves the place; OnInitialUpdate puts the list control there.
    t.Frame(IDC_EH_LIST, QSize(600, 220));
    t.End();
}
// Registers the form during static initialisation, under the same id that the view's constructor
// passes to its base class.
const DialogTemplate::Registrar s_form(IDD_EVENT_HISTORY, &BuildEventHistoryForm);

// Each Popup entry needs its EndPopup, and the End entry closes the table, which carries no length
// of its own.
const MenuEntry kRowMenu[] = {{MenuEntry::Popup, 0, "Event"},
                              {MenuEntry::Popup, 0, "&View"},
                              {MenuEntry::Item, ID_OBJ_NOTES, "&Notes..."},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::Popup, 0, "&Insert"},
                              {MenuEntry::Item, ID_OBJ_NOTE, "&Note..."},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::Separator, 0, nullptr},
                              {MenuEntry::Item, ID_OBJ_PROPERTIES, "&Properties...\tAlt+Enter"},
                              {MenuEntry::EndPopup, 0, nullptr},
                              {MenuEntry::End, 0, nullptr}};
const MenuEntry kBackgroundMenu[] = {{MenuEntry::Popup, 0, "List"},
                                     {MenuEntry::Item, ID_VIEW_LARGEICON, "Lar&ge Icons"},
                                     {MenuEntry::Item, ID_VIEW_SMALLICON, "S&mall Icons"},
                                     {MenuEntry::Item, ID_VIEW_LIST, "&List"},
                                     {MenuEntry::Item, ID_VIEW_DETAILS, "&Details"},
                                     {MenuEntry::Separator, 0, nullptr},
                                     {MenuEntry::Item, ID_REFRESH, "&Refresh\tF5"},
                                     {MenuEntry::Separator, 0, nullptr},
                                     {MenuEntry::Item, ID_FONTS, "&Font..."},
                                     {MenuEntry::EndPopup, 0, nullptr},
                                     {MenuEntry::End, 0, nullptr}};
// Ties both menu tables to the ids that the constructor gives to the base class.
const MenuTables::Registrar s_menus[] = {{IDR_EVENT_HISTORY_ROW, kRowMenu},
                                         {IDR_EVENT_HISTORY_BACKGROUND, kBackgroundMenu}};

// Without an application object there is no id table to ask, so the answer is the id that stands
// for no attribute.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

constexpr const char* kBoundFormat = "%Y-%m-%d %H:%M:%S";

}  // namespace

CEventHistoryView::CEventHistoryView()
    : CQELVMethodView(IDD_EVENT_HISTORY, kRegKey, IDR_EVENT_HISTORY_ROW, IDR_EVENT_HISTORY_BACKGROUND, 0)
{
}

CEventHistoryView::~CEventHistoryView() = default;

QComboBox* CEventHistoryView::PeriodBox() const { return GetDlgItemAs<QComboBox>(IDC_EH_PERIOD); }

// Gives null when the control is missing or of another type, so callers must test the result.
SGSDateTimeCtrl* CEventHistoryView::TimeField(bool maximum) const
{
    return dynamic_cast<SGSDateTimeCtrl*>(GetDlgItem(maximum ? IDC_EH_MAXIMUM : IDC_EH_MINIMUM));
}

// The order matters here: the list and its columns come first, then the boxes, then the saved
// settings and the view's object, and the refresh last, so that it works with the restored state.
void CEventHistoryView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_EH_LIST);
    using Formatter = CQELListCtrl::Formatter;
    // Casts the display functions, which are members of a derived list class, to the one pointer
    // type that the column table takes. The list is passed along as the object to call them on.
    auto text = [](auto fn) { return static_cast<Formatter>(fn); };
    CCmdTarget* list = &m_list;
    const Formatter alert = text(&CQELMethodListCtrl::GetDisplayText_AlertState);
    const Formatter owned = text(&CQELMethodListCtrl::GetDisplayText_HasOwnershipNote);
    const Formatter cid = text(&CQELMethodListCtrl::GetDisplayText_CID);
    const Formatter state = text(&CQELMethodListCtrl::GetDisplayText_StateType);
    const Formatter priority = text(&CQELMethodListCtrl::GetDisplayText_Priority);
    // The order of the columns is tied to the constants of CEventHistoryListCtrl: Status,
    // AlertState and Ownership are columns 0, 1 and 2, and EventState is column 9, counted from 0.
    // Inserting a column before one of them means changing the constants too. The entry with a
    // null name ends the table.
    m_list.InitEx(~0ul, {{"Status", 18, AttrId("eventStatus"), 0, QELV_BYTE, 0, nullptr, nullptr},
                         {"AlertState", 21, AttrId("alertStateID"), 0, QELV_LONG, 0, alert, list},
                         {"Ownership", 25, AttrId("owned"), 0, QELV_BYTE, 0, owned, list},
                         {"Source Time", 150, AttrId("srctime"), 1, QELV_QELSystemTime, 0, nullptr, nullptr},
                         {"ObjectType", 75, AttrId("cid"), 0, QELV_QELString, 0, cid, list},
                         {"Name", 150, AttrId("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"EventType", 75, AttrId("event_cid"), 0, QELV_QELString, 0, cid, list},
                         {"EventName", 75, AttrId("eventName"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"EventDetail", 200, AttrId("eventDetail"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"EventState", 75, AttrId("eventStateID"), 0, QELV_LONG, 0, state, list},
                         {"Seq.Num", 75, AttrId("seqno"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Priority", 75, AttrId("priorityID"), 0, QELV_LONG, 0, priority, list},
                         {"id", 85, AttrId("id"), 1, QELV_LONG, 1, nullptr, nullptr},
                         {"EventID", 85, AttrId("event_id"), 1, QELV_LONG, 1, nullptr, nullptr},
                         {"JobID", 85, AttrId("job_id"), 1, QELV_LONG, 1, nullptr, nullptr},
                         {"CreateTime", 150, AttrId("ctime"), 1, QELV_QELSystemTime, 1, nullptr, nullptr},
                         {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    CQELVMethodView::OnInitialUpdate();
    // The combo box shows the model of m_period directly, so objects loaded into m_period appear
    // in the box without being copied.
    if (m_period.SubclassDlgItem(IDC_EH_PERIOD, this) && m_period.Combo())
        m_period.Combo()->setModel(&m_period.Model());
    // The period box must be attached by now, because LoadServerBoxes loads nothing while m_period
    // has no combo box.
    EnsureServerBoxes();
    LoadAlertStates();
    // Connected only after the boxes have been set up, so selection changes made by the steps
    // above do not reach OnPeriodChange.
    if (QComboBox* box = PeriodBox())
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [this](int) { DispatchGuard::Run([&] { OnPeriodChange(); }); });
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // Settings stored with the document's workspace win; the registry is read only when the
        // document has no storage for this view and the key is valid.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    // Brings the controls in line with the view's data before the refresh, also when nothing was
    // restored.
    UpdateData(FALSE);
    OnRefresh();
}

bool CEventHistoryView::LoadServerBoxes()
{
    // With no combo box or no application there is nothing to load, and this counts as done, not
    // as a failure.
    if (!m_period.Combo() || !g_theQELAbstractApp) return true;
    return LoadObjectBox(m_period, kTimePeriodsPath, AttrId("Label"), 0);
}

void CEventHistoryView::LoadAlertStates()
{
    auto* box = GetDlgItemAs<QComboBox>(IDC_EH_ALERT_STATE);
    if (!box || !g_theQELAbstractApp) return;
    box->clear();
    // The lock is held until the function returns, because the loops below walk rows that belong
    // to the shared meta database.
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    // The entries of the first enumeration go in ahead of the alert states, so they supply the
    // default selection below. An enumeration that the meta data does not have is skipped.
    for (const char* name : {"MethodParamAllValue", "AlertState"})
        if (const EnumerationRow* e = meta.enumeration(name)) {
            auto it = meta.enumValueTableIterator(e->id);
            while (const EnumValueRow* v = it()) box->addItem(QString::fromStdString(v->label));
        }
    // Selects the first entry, or index -1, which means no selection in Qt, when the box stayed
    // empty.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// Reads the chosen period's bounds. False means that no usable period is chosen; true can still
// come with one or both bounds null, which means that the range is open on that side.
bool CEventHistoryView::PeriodRange(QELSystemTime& from, QELSystemTime& to) const
{
    // Both bounds are cleared before any early return, so a caller such as BuildParameters may
    // ignore the result and still read valid null times.
    from.setNull();
    to.setNull();
    QELLOBAppLock lock;
    QELAbstractObj* chosen = nullptr;
    if (!m_period.GetWidget() || !m_period.GetCurItem(chosen) || !chosen) return false;
    // Holds the period object while its attributes are reloaded and read. A chosen entry that is
    // not a QELLOBObj ends here with null bounds.
    const RPQELLOBObj period = HoldObj(dynamic_cast<QELLOBObj*>(chosen));
    if (!period) return false;
    // The range as the server has it now.
    if (auto* instance = dynamic_cast<QELClientTreeObj*>(period->instance()))
        instance->reloadAttributes("MinDateTime");
    // Each bound is taken by itself: a missing, null or wrongly typed field leaves only its own
    // side null.
    for (auto [name, into] : {std::pair{"MinDateTime", &from}, std::pair{"MaxDateTime", &to}}) {
        const QELVField* f = period->findAttribute(name);
        if (f && !f->isNull() && f->type() == QELV_QELSystemTime) *into = f->asQELSystemTime();
    }
    return true;
}

// Copies the chosen period's bounds into the two time fields. It runs when the selection changes
// and again at the start of RunMethod. Without a usable period it returns early, and the fields
// keep what they show.
void CEventHistoryView::OnPeriodChange()
{
    QELSystemTime from, to;
    if (!PeriodRange(from, to)) return;
    for (auto [field, time] : {std::pair{TimeField(false), &from}, std::pair{TimeField(true), &to}}) {
        if (!field) continue;
        // A null bound disables and locks its field; a set bound enables and unlocks it. With only
        // a minimum set, the Minimum field is open and the Maximum field is locked.
        const bool none = time->isNull();
        field->SetProperty(SGSDateTimeCtrl::Enabled, !none);
        field->SetProperty(SGSDateTimeCtrl::Locked, none);
        // The time is handed over as UTC, so no shift to local time is made here.
        field->SetProperty(SGSDateTimeCtrl::Value, SystemTimeToQDateTime(*time, Qt::UTC));
    }
}

// Takes the bounds from the period object itself, not from the time fields, so a value typed into
// a field does not reach the server. Both names are sent each time: a period with only a minimum
// gives a formatted MinDateTime and an empty MaxDateTime.
std::vector<std::pair<QELString, QELString>> CEventHistoryView::BuildParameters() const
{
    QELSystemTime from, to;
    PeriodRange(from, to);
    return {{"MinDateTime", from.isNull() ? QELString() : from.asString(kBoundFormat)},
            {"MaxDateTime", to.isNull() ? QELString() : to.asString(kBoundFormat)}};
}

// Runs the method for the object that the document assigns to this view and ignores the id passed
// in. FALSE means that there was no object or that the call failed, and SetMethodResult is then
// not reached.
BOOL CEventHistoryView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    // Updates the fields first, because the period's range may have changed on the server since it
    // was chosen. BuildParameters reads the range once more for the call itself.
    OnPeriodChange();
    // Takes the object from the document again on each run, so a change made there since the last
    // run is followed. If the document has none, the view's present object is used.
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!StatusMethodCall::Run(*obj, kMethodName, BuildParameters(), methodId, result)) return FALSE;
    // The view takes the result over: it is freed there, and only there.
    SetMethodResult(methodId, result);
    return TRUE;
}

BOOL CEventHistoryView::StoreWorkspace(IStorage* pStorage)
{
    const BOOL stored = CQELVMethodView::StoreWorkspace(pStorage);
    UpdateData(TRUE);
    return stored;
}

// The base class restores first, and then the controls are updated from the view's data. The
// update also runs when the restore failed, and the caller still gets the base class's result.
BOOL CEventHistoryView::RestoreWorkspace(IStorage* pStorage)
{
    const BOOL restored = CQELVMethodView::RestoreWorkspace(pStorage);
    UpdateData(FALSE);
    return restored;
}

// Works like RestoreWorkspace, with the registry key as the source; the second argument is just
// passed on.
BOOL CEventHistoryView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    const BOOL restored = CQELVMethodView::RestoreFromRegistry(key, unused);
    UpdateData(FALSE);
    return restored;
}
