// The state status views' search panel, run, aggregates and settings.
#include "CStateStatusView.h"

#include <QComboBox>
#include <QWidget>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StateListIds.h"
#include "StreamIO.h"
#include "ViewType.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNAMIC(CStateStatusView, CQELVMethodView)

namespace {
// The longest object id text and name pattern read from a workspace.
constexpr uint32_t kMaxObjIDText = 64;
constexpr uint32_t kMaxPattern = 1024;

// Gives kNoID while there is no application object to turn the name into an id.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// Whether the object's type defines the method.
bool TypeHasMethod(QELLOBObj& obj, const char* method)
{
    if (!g_theQELAbstractApp) return false;
    // Held until the return, because the method row and the type's entry are looked up in the
    // shared metadata.
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    const MethodRow* m = meta.method(method);
    const ObjType* type = obj.objType();
    return m && type && meta.objMethod(type->asString().c_str(), m->id) != nullptr;
}
}  // namespace

// The view does not own a list passed in; it must live as long as the view. A derived view's own
// member is not yet constructed at this point, so the pointer may be stored here but not used. The
// options are copied, but the texts they point to are not and must outlive the view.
CStateStatusView::CStateStatusView(UINT nIDTemplate, const char* pszRegKey, UINT nIDMenuItem,
                                   UINT nIDMenuBackground, const Options& options, CStateStatusListCtrl* list,
                                   UINT nIDMenuMulti)
    : CQELVMethodView(nIDTemplate, pszRegKey, nIDMenuItem, nIDMenuBackground, nIDMenuMulti),
      m_pList(list ? list : &m_list),
      m_options(options)
{
    StateListResourcesLinked();
    if (m_options.datasetMethod) {
        AddCommand(ID_VIEW_DATASET_STATUS, [this](UINT) { OpenViewOnSelectedObj(kViewDatasetStatus, IDS_CANNOT_OPEN_DATASETS); });
        // The item needs a row object whose type defines datasetMethod; the row may be null, so it
        // is tested before it is dereferenced.
        AddUpdateHandler(ID_VIEW_DATASET_STATUS, [this](CCmdUI* ui) {
            QELLOBObj* row = GetRowObj(-1);
            ui->Enable(row && TypeHasMethod(*row, m_options.datasetMethod));
        });
    }
}

using F = CQELListCtrl::Formatter;
// These shared records keep the attribute as a name; DefineColumns turns it into an id when a view
// sets up its list.
const CStateStatusView::Column CStateStatusView::kAlertColumn{
    "AlertState", 21, "AlertStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_AlertState)};
const CStateStatusView::Column CStateStatusView::kOwnershipColumn{
    "Ownership", 25, "HasOwnershipNote", 0, QELV_BYTE, 0, F(&CQELMethodListCtrl::GetDisplayText_HasOwnershipNote)};
const CStateStatusView::Column CStateStatusView::kPriorityColumn{
    "Priority", 75, "PriorityID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_ObjectPriority)};
const CStateStatusView::Column CStateStatusView::kCurrentStateColumn{
    "CurrentState", 75, "CurrentStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_StateType)};
const CStateStatusView::Column CStateStatusView::kDesiredStateColumn{
    "DesiredState", 75, "DesiredStateID", 0, QELV_LONG, 0, F(&CQELMethodListCtrl::GetDisplayText_StateType)};
const CStateStatusView::Column CStateStatusView::kCidColumn{"cid", 50, "cid", 1, QELV_QELString, 0, nullptr};
const CStateStatusView::Column CStateStatusView::kIdColumn{"id", 50, "id", 1, QELV_ULONG, 1, nullptr};

BOOL CStateStatusView::OpenOn(int viewType, const RPQELLOBObj& obj)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(viewType, obj) : FALSE;
}

void CStateStatusView::DefineColumns(const std::vector<Column>& columns, const CStateStatusListCtrl::Layout& layout)
{
    m_pList->InitEx(~0ul, {});
    for (const Column& c : columns) {
        // A hidden column that is left out moves the columns after it one place forward. Layout
        // indexes therefore hold in both modes only for columns listed before the hidden ones.
        if (c.hidden && !m_pList->ShowsHiddenColumns()) continue;
        m_pList->AddColDesc(c.caption, c.width, c.attribute ? AttrId(c.attribute) : QELAttributeContainer::kNoID,
                            c.hidden, c.type, c.format, c.formatter, c.formatter ? m_pList : nullptr);
    }
    m_pList->SetLayout(layout);
}

// The order matters: the list gets its place and columns before the base class's update, the boxes
// are attached before the settings select anything in them, and settings and object are in place
// before the refresh at the end.
void CStateStatusView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(*m_pList, m_options.listId);
    InitColumns();
    CQELVMethodView::OnInitialUpdate();
    if (m_aggregates.SubclassDlgItem(IDC_AGGREGATES, this)) {
        m_aggregates.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
        m_aggregates.InsertColumn(1, "Value", LVCFMT_LEFT, 75);
        SetSummaryList(&m_aggregates);
    }
    if (HasStates() && g_theQELAbstractApp) {
        // The form's combo boxes take the boxes' items.
        const std::pair<QELOwnerDrawCB*, int> boxes[] = {
            {&m_alertState, IDC_ALERT_STATE}, {&m_desiredState, IDC_DESIRED_STATE}, {&m_currentState, IDC_CURRENT_STATE}};
        // The form's combo shows the box's own model, so items that the box loads later appear
        // without being copied.
        for (auto [box, id] : boxes)
            if (box->SubclassDlgItem(id, this) && box->Combo()) box->Combo()->setModel(&box->Model());
        // Set before EnsureServerBoxes, so that the boxes can offer filter states too;
        // StateExpression gives no condition for those.
        m_desiredState.SetIncludeFilterStates(1);
        m_currentState.SetIncludeFilterStates(1);
        {
            QELLOBAppLock lock;
            const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
            m_alertState.LoadEnumValues(meta.enumeration("MethodParamAllValue"), TRUE);
            m_alertState.LoadEnumValues(meta.enumeration("AlertState"), FALSE);
        }
        // Index 0 is the starting choice; a stored alert state restored below replaces it.
        m_alertState.SetCurSel(0);
        SetCurrentStateCombo(&m_currentState);
    }
    EnsureServerBoxes();
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // A stored workspace goes before the registry, which is read only when the document has no
        // storage for this view.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        // Set after the restore, so that the document's object is the one kept, whatever the
        // restore did.
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    UpdateData(FALSE);
    if (QWidget* refresh = GetDlgItem(ID_REFRESH)) refresh->setFocus();
    OnRefresh();
}

// Can be called again until it returns true: a box that was filled is not loaded twice. If the
// desired states load and the current ones fail, m_statesFilled is {true, false} and the result
// false; the next call loads the current states only. A box without a control counts as done.
bool CStateStatusView::LoadServerBoxes()
{
    if (!HasStates() || !g_theQELAbstractApp) return true;
    const unsigned long stateId = AttrId("State");
    // The order must stay desired, then current, as the index also selects the entry in
    // m_statesFilled.
    const std::pair<QELObjCB*, int> states[] = {{&m_desiredState, m_options.desiredInitial},
                                                {&m_currentState, m_options.currentInitial}};
    bool filled = true;
    for (size_t i = 0; i < std::size(states); ++i) {
        auto [box, initial] = states[i];
        if (!m_statesFilled[i] && box->GetWidget()) m_statesFilled[i] = LoadObjectBox(*box, m_options.statePath, stateId, initial);
        filled = filled && (m_statesFilled[i] || !box->GetWidget());
    }
    return filled;
}

void CStateStatusView::DoDataExchange(CDataExchange* pDX)
{
    CQELVMethodView::DoDataExchange(pDX);
    if (m_options.namePattern) DDX_Text(pDX, IDC_NAME_PATTERN, m_strNamePattern);
}

// State object 17 gives "=17". A state with Flags 6 gives 6 & 4 = 4, so it is a filter state and
// the text is empty; BuildParameters then sends no parameter for that box.
QELString CStateStatusView::StateExpression(QELObjCB& box)
{
    QELAbstractObj* obj = nullptr;
    if (!box.GetWidget() || !box.GetCurItem(obj) || !obj) return QELString();
    const QELVField* flags = obj->findAttribute(AttrId("Flags"));
    // A Flags value that cannot be read as a number gives no condition instead of an exception in
    // the run. Missing or null Flags count as an ordinary state.
    try {
        if (flags && !flags->value().isNull() && (flags->value().asLong() & 4)) return QELString();
    } catch (...) {
        return QELString();
    }
    return "=" + std::to_string(obj->objID().objNum());
}

CStateStatusView::Parameters CStateStatusView::BuildParameters()
{
    Parameters params;
    auto add = [&](const char* name, const QELString& value) {
        if (!value.empty()) params.emplace_back(name, value);
    };
    if (HasStates()) {
        add("desiredStateExpr", StateExpression(m_desiredState));
        add("currentStateExpr", StateExpression(m_currentState));
        QELString alert;
        if (m_alertState.GetWidget()) AppendComboFilter(m_alertState, alert);
        add("alertStateExpr", alert);
    }
    // This takes the member, not the edit's present text; typed text gets here only after an
    // UpdateData(TRUE).
    if (m_options.namePattern) add("namePattern", m_strNamePattern);
    return params;
}

// If the document gives no object, the one already held stays. The returned pointer is borrowed:
// it is good only while the view holds that object.
QELLOBObj* CStateStatusView::TakeViewObject()
{
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    return GetViewObject();
}

// The target is ignored, as the method runs on the view's object. On FALSE SetMethodResult is not
// called, so this function leaves the earlier result in place.
BOOL CStateStatusView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    QELLOBObj* obj = TakeViewObject();
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!obj || !StatusMethodCall::Run(*obj, m_options.method, BuildParameters(), methodId, result)) return FALSE;
    SetMethodResult(methodId, result);
    return TRUE;
}

void CStateStatusView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    // The base class takes the result first, so that the count below is that of the new rows.
    CQELVMethodView::SetMethodResult(methodId, result);
    if (m_options.itemCountId && GetDlgItem(m_options.itemCountId))
        SetDlgItemText(m_options.itemCountId, std::to_string(GetRowCount()));
}

// ---------------------------------------------------------------- settings

BOOL CStateStatusView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::StoreWorkspace(pStorage);
    // Brings the edit's text into m_strNamePattern before it is written below.
    UpdateData(TRUE);
    if (!m_options.streamName) return TRUE;
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, m_options.streamName);
    if (!stream) return FALSE;
    if (HasStates()) {
        // The fields are written as current state, desired state, pattern. RestoreWorkspace reads
        // them in that order without names, so both must change together.
        for (QELObjCB* box : {static_cast<QELObjCB*>(&m_currentState), static_cast<QELObjCB*>(&m_desiredState)}) {
            const QELString id = ChosenId(*box);
            // No choice is stored as a 32-bit 0, which keeps the field's place for the ones after
            // it.
            if (id.empty()) writeStreamUInt32(stream, 0);
            else writeStreamText(stream, id);
        }
        if (m_alertState.GetWidget()) StoreComboSelection(m_alertState, pStorage, "AlertState");
    }
    if (m_options.namePattern) writeStreamText(stream, m_strNamePattern);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

void CStateStatusView::SelectStateById(QELObjCB& box, const QELString& idText)
{
    ObjID id;
    if (idText.empty() || !id.set(idText.c_str()) || id.isNull() || !box.GetWidget()) return;
    box.SelectID(id);
}

QELString CStateStatusView::ChosenId(const QELObjCB& box)
{
    const ObjID id = box.GetWidget() ? box.GetCurID() : ObjID();
    return id.isNull() ? QELString() : id.asString();
}

BOOL CStateStatusView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::RestoreWorkspace(pStorage);
    // Each way out from here calls UpdateData(FALSE), so the edit shows m_strNamePattern whether
    // or not it was restored.
    if (!m_options.streamName) {
        UpdateData(FALSE);
        return TRUE;
    }
    // Read only: restoring never writes into the workspace.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, m_options.streamName);
    if (!stream) {
        UpdateData(FALSE);
        return FALSE;
    }
    // A field that cannot be read ends the stream: it and the fields after it stay.
    bool readable = true;
    if (HasStates()) {
        for (QELObjCB* box : {static_cast<QELObjCB*>(&m_currentState), static_cast<QELObjCB*>(&m_desiredState)}) {
            std::string id;
            uint32_t none = 0;
            if (!readable) break;
            // If no text can be read, the field must be the 0 written for no choice. That 0 leaves
            // the box's selection as it is; another number, or a failed read, clears readable, so
            // the pattern is not read from a wrong position.
            if (readStreamText(stream, id, kMaxObjIDText)) SelectStateById(*box, id);
            else readable = readStreamUInt32(stream, none) && none == 0;
        }
        // Not tied to readable, because the alert state is read from the storage and not from this
        // stream.
        if (m_alertState.GetWidget()) RestoreComboSelection(m_alertState, pStorage, "AlertState");
    }
    std::string pattern;
    // Read into a local first, so that a failed read leaves the present pattern alone.
    if (readable && m_options.namePattern && readStreamText(stream, pattern, kMaxPattern)) m_strNamePattern = pattern;
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

// Each value is optional: one that is missing from the "Filter" subkey, or a missing subkey,
// leaves the setting as it was.
BOOL CStateStatusView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        if (HasStates()) {
            QELString id;
            if (filter.GetValue("CurrentState_objID", id)) SelectStateById(m_currentState, id);
            if (filter.GetValue("DesiredState_objID", id)) SelectStateById(m_desiredState, id);
            if (m_alertState.GetWidget()) RestoreComboSelectionFromRegistry(m_alertState, filter, "AlertState");
        }
        QELString pattern;
        if (m_options.namePattern && filter.GetValue("NamePattern", pattern)) m_strNamePattern = pattern;
    }
    UpdateData(FALSE);
    return TRUE;
}
