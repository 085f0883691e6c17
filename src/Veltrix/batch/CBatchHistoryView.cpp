/*
 * Runs a history method with a search taken from the filter boxes and the two time fields, and
 * saves and restores that search. Choosing a period only fills the time fields; the search then
 * reads the fields, so they are the link between period and parameters. Entry points call
 * EnsureFilters first, because a box has to be set up and filled before a choice in it can be read
 * or selected. The workspace stream has no field names, so storing and restoring must go through
 * the boxes in the same order. Derived views supply the final parameter list and may add filters
 * and settings through the virtual hooks.
 */
#include "CBatchHistoryView.h"

#include <QComboBox>

#include "BatchHistoryIds.h"
#include "BatchViewIds.h"
#include "CQELBusyCursor.h"
#include "DateTimePickerWidget.h"
#include "DispatchGuard.h"
#include "HistoryBoundField.h"
#include "IStorage.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StreamIO.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNAMIC(CBatchHistoryView, CStateStatusView)

namespace {
// The limit passed to readStreamText when a stored object id is read back.
constexpr uint32_t kMaxObjIDText = 64;

// Without an application object there is no id table to ask, so the result is kNoID.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}
}  // namespace

// Only the pointer to the stream name is kept, so the text must live as long as the view; a string
// literal or static constant does.
CBatchHistoryView::CBatchHistoryView(UINT nIDTemplate, const char* pszRegKey, const char* streamName,
                                     const Options& options, CStateStatusListCtrl* list)
    : CStateStatusView(nIDTemplate, pszRegKey, IDR_EVENT_HISTORY_ROW, IDR_EVENT_HISTORY_BACKGROUND, options, list),
      m_streamName(streamName)
{
    BatchHistoryResourcesLinked();
}

// Counted from zero as DefineColumns does, the alert state is 0, the current state 3, the desired
// state 4 and the priority 9. A view that inserts a column before one of these must raise the
// numbers it passes on.
std::vector<CStateStatusView::Column> CBatchHistoryView::HistoryColumns()
{
    using F = CQELListCtrl::Formatter;
    const F state = F(&CQELMethodListCtrl::GetDisplayText_StateType);
    return {{"AlertState", 21, "alertStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_AlertState)},
            {"Name", 75, "name", 0, QELV_QELString, 0, nullptr},
            {"Source Time", 150, "srctime", 0, QELV_QELSystemTime, 1, nullptr},
            {"CurrentState", 75, "currentStateID", 0, QELV_LONG, 0, state},
            {"DesiredState", 75, "desiredStateID", 0, QELV_LONG, 0, state},
            {"EventType", 75, "eventCID", 0, QELV_QELString, 0, F(&CQELMethodListCtrl::GetDisplayText_CID)},
            {"EventName", 75, "eventName", 0, QELV_QELString, 0, nullptr},
            {"EventDetail", 200, "eventDetail", 0, QELV_QELString, 0, nullptr},
            {"Seq.Num", 75, "seqno", 0, QELV_QELString, 0, nullptr},
            {"Priority", 75, "priorityID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_Priority)},
            {"eventID", 50, "eventID", 1, QELV_ULONG, 1, nullptr},
            {"id", 50, "id", 1, QELV_ULONG, 1, nullptr},
            {"parent_cid", 75, "parent_cid", 1, QELV_QELString, 0, nullptr},
            {"parent_id", 75, "parent_id", 1, QELV_ULONG, 1, nullptr},
            {"ctime", 150, "ctime", 1, QELV_QELSystemTime, 1, nullptr}};
}

// No stream name is set here, because this class writes the search itself, to the stream named by
// m_streamName.
CStateStatusView::Options CBatchHistoryView::HistoryOptions(const char* method, const char* statePath)
{
    Options o;
    o.method = method;
    o.statePath = statePath;
    o.listId = IDC_BATCH_CYCLE_LIST;
    o.desiredInitial = 0;
    o.currentInitial = 0;
    return o;
}

// The result is null when the control is not a DateTimePickerWidget.
DateTimePickerWidget* CBatchHistoryView::BoundField(bool maximum) const
{
    return dynamic_cast<DateTimePickerWidget*>(GetDlgItem(maximum ? IDC_HISTORY_MAXIMUM : IDC_HISTORY_MINIMUM));
}

QELSystemTime CBatchHistoryView::Bound(bool maximum) const { return HistoryBoundField::Read(BoundField(maximum)); }

void CBatchHistoryView::EnsureFilters()
{
    SetUpFilters();
    EnsureServerBoxes();
}

void CBatchHistoryView::SetUpFilters()
{
    // Until the period control exists the flag stays false, so a later call tries again.
    if (m_filtersSetUp || !GetDlgItem(IDC_HISTORY_PERIOD)) return;
    // Set before the work starts, so a call that comes back here from within the setup returns at
    // once.
    m_filtersSetUp = true;
    if (m_period.SubclassDlgItem(IDC_HISTORY_PERIOD, this) && m_period.Combo()) {
        QComboBox* box = m_period.Combo();
        box->setModel(&m_period.Model());
        // Connected after setModel, so attaching the model does not count as choosing a period. Qt
        // sends this signal for changes made in code too, so a restored period that changes the
        // index also refreshes the bounds. With the box as context, the connection ends when the
        // box is destroyed.
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [this](int) { DispatchGuard::Run([&] { OnPeriodChange(); }); });
    }
    LoadFilters();
}

bool CBatchHistoryView::LoadServerBoxes()
{
    // This override can be reached without EnsureFilters, so the setup is repeated here; once
    // done, it costs nothing.
    SetUpFilters();
    const bool states = CStateStatusView::LoadServerBoxes();
    // A failed load leaves m_periodsFilled false, so the next call tries the periods again while a
    // filled box is not loaded twice. A view without a period box counts as complete and depends
    // on the state boxes alone.
    if (!m_periodsFilled && m_period.Combo()) m_periodsFilled = LoadObjectBox(m_period, kTimePeriodsPath, AttrId("Label"), 0);
    return states && (m_periodsFilled || !m_period.Combo());
}

void CBatchHistoryView::LoadFilters() {}

void CBatchHistoryView::OnPeriodChange()
{
    EnsureFilters();
    QELAbstractObj* chosen = nullptr;
    // With no period chosen the time fields keep what they hold.
    if (!m_period.GetWidget() || !m_period.GetCurItem(chosen) || !chosen) return;
    // Both entries start out empty, and an attribute that is missing, null or of another type
    // leaves its entry so. Both are shown afterwards, so no bound of the previous period stays
    // behind.
    QELSystemTime bounds[2];
    {
        // The lock covers reading the period and ends with this block, before the fields are
        // updated.
        QELLOBAppLock lock;
        RPQELLOBObj period = HoldObj(dynamic_cast<QELLOBObj*>(chosen));
        if (!period) return;
        // The bounds as the server has them now: a rolling period moves on.
        if (auto* instance = dynamic_cast<QELClientTreeObj*>(period->instance()))
            instance->reloadAttributes(AttrId("MinDateTime"), AttrId("MaxDateTime"), -1);
        const char* names[2] = {"MinDateTime", "MaxDateTime"};
        for (int i = 0; i < 2; ++i) {
            const QELVField* f = period->findAttribute(names[i]);
            if (f && !f->isNull() && f->type() == QELV_QELSystemTime) bounds[i] = f->asQELSystemTime();
        }
    }
    // Index 0 is the minimum and 1 the maximum, in the same order as the names above.
    for (int i = 0; i < 2; ++i) HistoryBoundField::Show(BoundField(i == 1), bounds[i]);
}

// Empty values are dropped by the helper, so a search with only a desired state and a lower bound
// sends just "desiredStateExpr" and "minTime", in that order.
void CBatchHistoryView::AppendSearch(TypedParameters& params)
{
    auto add = [&](const char* name, const QELString& value) {
        if (!value.empty()) params.emplace_back(name, QELVariant(value));
    };
    add("desiredStateExpr", StateExpression(DesiredStateBox()));
    add("currentStateExpr", StateExpression(CurrentStateBox()));
    add("minTime", HistoryBoundField::ServerText(Bound(false)));
    add("maxTime", HistoryBoundField::ServerText(Bound(true)));
    QELString alert;
    // Not every view needs an alert box; without one the text stays empty and no alert parameter
    // is added.
    if (AlertStateBox().GetWidget()) AppendComboFilter(AlertStateBox(), alert);
    add("alertStateExpr", alert);
}

// The id passed in is not used; the method runs on the object that TakeViewObject gives.
BOOL CBatchHistoryView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    // This must come before the parameters are built, since AppendSearch reads the time fields.
    // With a period chosen its fresh bounds replace whatever the fields held; without one the
    // fields are used as they stand.
    OnPeriodChange();
    QELLOBObj* obj = TakeViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    // Without an object the parameters are not even built. On failure SetMethodResult is not
    // called, so no result is handed to the view.
    if (!obj || !StatusMethodCall::RunNamed(*obj, GetOptions().method, BuildHistoryParameters(), methodId, result))
        return FALSE;
    SetMethodResult(methodId, result);
    return TRUE;
}

// ---------------------------------------------------------------- settings

BOOL CBatchHistoryView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    // The call names CQELVMethodView and so passes over CStateStatusView, because the state boxes
    // are written below in this class's own format.
    CQELVMethodView::StoreWorkspace(pStorage);
    EnsureFilters();
    UpdateData(TRUE);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, m_streamName);
    if (!stream) return FALSE;
    // RestoreWorkspace reads in this same order; swapping two boxes here would put stored ids into
    // the wrong boxes.
    for (QELObjCB* box : {&m_period, static_cast<QELObjCB*>(&CurrentStateBox()),
                          static_cast<QELObjCB*>(&DesiredStateBox())}) {
        const QELString id = ChosenId(*box);
        // An empty choice still takes up its place. With only a desired state chosen, the stream
        // holds 0, 0, and then the count and text of that state's id.
        if (id.empty()) writeStreamUInt32(stream, 0);
        else writeStreamText(stream, id);
    }
    // The hook gets the storage, not the open stream, so a derived view keeps its extra settings
    // apart from these three fields.
    StoreExtra(pStorage);
    if (AlertStateBox().GetWidget()) StoreComboSelection(AlertStateBox(), pStorage, "AlertState");
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CBatchHistoryView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::RestoreWorkspace(pStorage);
    // The boxes must be filled before a stored id can be found and selected in them.
    EnsureFilters();
    // Read only: restoring never writes into the workspace.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, m_streamName);
    if (!stream) {
        // The base class may already have restored values, so the controls are brought up to date
        // even when this stream is absent.
        UpdateData(FALSE);
        return FALSE;
    }
    RestoreExtra(pStorage);
    // A field that cannot be read ends the stream: it and the fields after it stay.
    for (QELObjCB* box : {&m_period, static_cast<QELObjCB*>(&CurrentStateBox()),
                          static_cast<QELObjCB*>(&DesiredStateBox())}) {
        std::string id;
        uint32_t none = 0;
        if (readStreamText(stream, id, kMaxObjIDText)) SelectStateById(*box, id);
        else if (!readStreamUInt32(stream, none) || none != 0) break;
    }
    // The alert state has its own stream, so it is still restored when the loop above stops early.
    if (AlertStateBox().GetWidget()) RestoreComboSelection(AlertStateBox(), pStorage, "AlertState");
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CBatchHistoryView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    EnsureFilters();
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        RestoreExtraFromRegistry(filter);
        const std::pair<const char*, QELObjCB*> boxes[] = {{"TimePeriod_objID", &m_period},
                                                           {"CurrentState_objID", &CurrentStateBox()},
                                                           {"DesiredState_objID", &DesiredStateBox()}};
        // Each value has a name here, so a missing one leaves its box alone and the next is still
        // read, unlike in the workspace stream.
        for (auto [name, box] : boxes) {
            QELString id;
            if (filter.GetValue(name, id)) SelectStateById(*box, id);
        }
        if (AlertStateBox().GetWidget()) RestoreComboSelectionFromRegistry(AlertStateBox(), filter, "AlertState");
    }
    UpdateData(FALSE);
    return TRUE;
}
