// The file status view: filter, run, row fields, marks, registration,
// priorities, settings and the context menus.
#include "CFileStatusView.h"

#include <strings.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTableView>
#include <algorithm>

#include "CCmdUI.h"
#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "CountedRef.h"
#include "DispatchGuard.h"
#include "FirstRefusal.h"
#include "IStorage.h"
#include "KeptWrite.h"
#include "MenuTables.h"
#include "ObjType.h"
#include "PopupMenu.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"
#include "QELLinkV.h"
#include "QELMethodParam.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StatusTimeText.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewType.h"
#include "ViewWorkspace.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CFileStatusView, CQELVMethodView)

namespace {

constexpr const char* kStreamName = "CFileStatusView";
constexpr const char* kMethodName = "FindFiles";
// The longest status name read from a workspace.
constexpr uint32_t kMaxStatusName = 1024;
// The number is that of the priority object, so 3 gives "GENC/STCR-1/OPRI-3/T/Priority".
// PriorityChoices supplies the numbers, from the GENC links of STCR object 1.
constexpr const char* kPriorityLink = "GENC/STCR-1/OPRI-%u/T/Priority";

// Used, and written to the registry, when the StatusTypes key cannot be opened. The clauses are
// where text on the alias f, as are the parts BuildWhereClause adds; the empty clause of "All"
// sets no limit.
const std::pair<const char*, const char*> kDefaultStatusTypes[] = {
    {"NOT Open/Enabled", "(f._Open<>'OPE' or f._Enabled<>'ENA')"},
    {"All", ""},
};

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Names are told apart by case here: "Priority" is the object's link and "priority" the text shown
// in the column.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// Whether the whole text is one bracketed expression: its first bracket
// closes at its last character (quoted texts do not count).
bool WhollyBracketed(const QELString& text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    int depth = 0;
    bool quoted = false;
    // Depth counts open brackets, and the first return to 0 decides. "(a or (b))" gets there at
    // its last character; "(a) or (b)" gets there at index 2 of 10 characters, so its outer
    // brackets do not belong together.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

// The text of an object's field, "" when it has none.
QELString FieldText(const QELAttributeContainer& obj, const char* name)
{
    const QELVField* f = obj.findAttribute(AttrId(name));
    return f && !f->value().isNull() ? f->value().asString() : QELString();
}

// The display text of a link: the linked field's value, else the link's own text.
QELString LinkDisplayText(const QELString& text)
{
    // Text that is no usable link, or whose target cannot be resolved, falls through to the end
    // and is shown as it stands. The lock is held while the target field is read, and the returned
    // text is made before it is released.
    try {
        const QELLinkAttribute link(text);
        if (!link.asString().empty() && link.attrID() != QELLinkAttribute::kNoID) {
            QELLOBAppLock lock;
            const QELVField& target = link;
            return target.asString();
        }
    } catch (...) {
    }
    return text;
}

}  // namespace

CFileStatusView::CFileStatusView()
    : CQELVMethodView(IDD_FILE_STATUS, kRegKey, IDR_FILE_STATUS_ROW, IDR_FILE_STATUS_BACKGROUND,
                      IDR_FILE_STATUS_MULTI),
      m_marks(m_list)
{
    m_statusNames.reserve(64);
    FileStatusResourcesLinked();
    m_list.SetMarks(&m_marks);
    AddHandlers();
}

CFileStatusView::~CFileStatusView() = default;

BOOL CFileStatusView::OpenFor(const RPQELLOBObj& obj)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(kViewFileStatus, obj) : FALSE;
}

// Ties menu ids to handlers. The registration mode is 1 to register, 0 to unregister and 3 to turn
// the state round; GetSelectionRegistrationState answers with the same 1 and 0, and with 2 for a
// mixed or empty selection, which leaves both check marks off.
void CFileStatusView::AddHandlers()
{
    m_marks.AddCommands(*this);
    AddCommand(ID_REGISTER, [this](UINT) { OnRegisterCommand(1); });
    AddCommand(ID_UNREGISTER, [this](UINT) { OnRegisterCommand(0); });
    AddCommand(ID_TOGGLE_REGISTRATION, [this](UINT) { OnRegisterCommand(3); });
    // Registration and priority are writes: offered only where the user may
    // change one of the selected files.
    auto mayModify = [this] { return m_marks.SelectionGranted("object_modify", false); };
    AddUpdateHandler(ID_REGISTER, [this, mayModify](CCmdUI* ui) {
        ui->SetCheck(GetSelectionRegistrationState() == 1);
        ui->Enable(mayModify());
    });
    AddUpdateHandler(ID_UNREGISTER, [this, mayModify](CCmdUI* ui) {
        ui->SetCheck(GetSelectionRegistrationState() == 0);
        ui->Enable(mayModify());
    });
    AddUpdateHandler(ID_TOGGLE_REGISTRATION, [this, mayModify](CCmdUI* ui) {
        ui->SetText(GetSelectionRegistrationState() == 1 ? "&Unregister..." : "&Register...");
        ui->Enable(mayModify());
    });
    // The whole id range gets handlers now, before it is known how many priorities there are;
    // OnContextMenuShown later hands out ids from this range, and OnSetPriority ignores one
    // without a priority.
    for (UINT id = ID_SET_PRIORITY_FIRST; id <= ID_SET_PRIORITY_LAST; ++id) {
        AddCommand(id, [this](UINT chosen) { OnSetPriority(chosen); });
        AddUpdateHandler(id, [mayModify](CCmdUI* ui) { ui->Enable(mayModify()); });
    }
    // Offered only where a file can be made by this user; the insert itself
    // tells the operator of a right the server no longer grants.
    AddCommand(ID_INSERT_FILE, [this](UINT) {
        if (m_bIsCICSRegion && GetViewObject()) OnInsertObj("FILE", GetViewObject());
    });
    AddUpdateHandler(ID_INSERT_FILE, [this](CCmdUI* ui) {
        auto* model = Model();
        ui->Enable(m_bIsCICSRegion && model && GetViewObject() &&
                   model->getAuthorization("object_create", nullptr, &GetViewObjID()) == 0);
    });
}

// ---------------------------------------------------------------- set-up

void CFileStatusView::OnInitialUpdate()
{
    // The order matters. The saved settings come first, then LoadStatusTypes, which looks for the
    // restored status name in the combo box; the controls are filled before the refresh, because
    // RunMethod reads them back with UpdateData(TRUE).
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_FILE_LIST);
    using Formatter = CQELListCtrl::Formatter;
    // Column places count elsewhere: CFileStatusListCtrl draws its icon in column 1, here DD Name,
    // and the mark, priority and registration constants of the class must match this order. The
    // attribute "priority" is the display text that SetMethodResult, RefreshRow and
    // SetSelectedPriority supply.
    m_list.InitEx(~0ul, {{"", 14, AttrId("checked"), 0, QELV_BYTE, 0, nullptr, nullptr},
                         {"DD Name", 200, AttrId("DDName"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"DS Name", 200, AttrId("Dataset"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Status", 120, AttrId("Status"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Last Update", 175, AttrId("LastUpdateTime"), 0, QELV_QELSystemTime, 0,
                          static_cast<Formatter>(&CFileStatusView::FormatLastUpdate), this},
                         {"Priority", 75, AttrId("priority"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"Registration", 75, AttrId("RegistrationStatus"), 0, QELV_QELString, 0, nullptr, nullptr},
                         {"id", 50, AttrId("id"), 1, QELV_LONG, 1, nullptr, nullptr},
                         {"Path", 265, AttrId("Path"), 1, QELV_QELString, 0, nullptr, nullptr},
                         {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    CQELVMethodView::OnInitialUpdate();
    m_statusCombo = qobject_cast<QComboBox*>(GetDlgItem(IDC_FILE_STATUS_COMBO));
    if (QTableView* table = m_list.GetView())
        QObject::connect(table, &QTableView::clicked, table, [this](const QModelIndex& i) {
            DispatchGuard::Run([&] { m_marks.OnClick(i.row(), i.column()); });
        });
    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // A stored workspace wins over the registry, which is read when the document has no
        // storage for this view.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    }
    if (QELLOBObj* obj = GetViewObject()) {
        QELLOBAppLock lock;
        QELLOBObj* physical = obj->GetPhysicalObj();
        const ObjType* type = physical ? physical->objType() : nullptr;
        // Inserting a file and the enabling of that command depend on this flag. It is left
        // unchanged when the view has no object.
        m_bIsCICSRegion = type && strcasecmp(type->asString().c_str(), "CICS") == 0;
    }
    LoadStatusTypes();
    UpdateData(FALSE);
    OnRefresh();
}

void CFileStatusView::LoadStatusTypes()
{
    // A StatusTypes key that opens is taken as it is, even when it holds no text values. Otherwise
    // the defaults are written, and they are used in this view even if the key made for them is
    // not valid. Without a valid registry key of the view there are no status types.
    m_statusNames.clear();
    m_statusClauses.clear();
    QELRegKey* key = GetRegKey();
    if (key && key->isValid()) {
        QELRegKey types(*key, "StatusTypes", 0);
        if (types.isValid()) {
            for (const QELString& name : types.ValueNames()) {
                QELRegValue::Kind kind{};
                QELString clause;
                if (!types.GetValueKind(name, kind) || kind != QELRegValue::Text || !types.GetValue(name, clause))
                    continue;
                m_statusNames.push_back(name);
                m_statusClauses.emplace_back(name, clause);
            }
        } else {
            QELRegKey made(*key, "StatusTypes", 1);
            for (const auto& [name, clause] : kDefaultStatusTypes) {
                if (made.isValid()) made.SetValue(name, clause);
                m_statusNames.push_back(name);
                m_statusClauses.emplace_back(name, clause);
            }
        }
    }
    if (!m_statusCombo) return;
    m_statusCombo->clear();
    // A sorted list: each name goes before the first that sorts after it.
    for (const QELString& name : m_statusNames) {
        // With the defaults, "NOT Open/Enabled" goes in first and "All" then goes before it at
        // place 0. Places in the box thus differ from those in m_statusNames, which is why the
        // clause is looked up by name.
        int at = 0;
        while (at < m_statusCombo->count() &&
               strcasecmp(m_statusCombo->itemText(at).toStdString().c_str(), name.c_str()) <= 0)
            ++at;
        m_statusCombo->insertItem(at, QString::fromStdString(name));
    }
    SelectStatus();
}

// Finds the entry for m_strStatusName by its beginning, case ignored: "not open" would select "NOT
// Open/Enabled", and an empty name selects the first entry. The warning waits until the box has
// entries, since the settings are restored, and shown through UpdateData, before LoadStatusTypes
// fills it.
void CFileStatusView::SelectStatus()
{
    if (!m_statusCombo) return;
    m_nStatusSel = -1;
    for (int i = 0; i < m_statusCombo->count() && m_nStatusSel < 0; ++i)
        if (strncasecmp(m_statusCombo->itemText(i).toStdString().c_str(), m_strStatusName.c_str(),
                        m_strStatusName.size()) == 0)
            m_nStatusSel = i;
    m_statusCombo->setCurrentIndex(m_nStatusSel);
    // A name kept from before that no status type has any more: the view
    // lists the files of every status, and says so once.
    if (m_nStatusSel < 0 && m_statusCombo->count() > 0 && !m_bStatusReported) {
        m_bStatusReported = true;
        QELString text = AfxFormatString1(IDS_UNKNOWN_STATUS_TYPE, m_strStatusName);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
}

QELString CFileStatusView::StatusClause(const QELString& name) const
{
    for (const auto& [n, clause] : m_statusClauses)
        if (n == name) return clause;
    return QELString();
}

// The status box is exchanged by hand. Reading it with nothing selected keeps m_strStatusName, so
// a name without a status type is not lost when the workspace is stored. Until OnInitialUpdate has
// fetched the box, the exchange stops after the other controls.
void CFileStatusView::DoDataExchange(CDataExchange* pDX)
{
    CQELVMethodView::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SHOW_CRITICAL, m_bShowCritical);
    DDX_Check(pDX, IDC_SHOW_HIGH, m_bShowHigh);
    DDX_Check(pDX, IDC_SHOW_MEDIUM, m_bShowMedium);
    DDX_Check(pDX, IDC_SHOW_LOW, m_bShowLow);
    DDX_Check(pDX, IDC_SHOW_IGNORE, m_bShowIgnore);
    DDX_Check(pDX, IDC_SHOW_REGISTERED, m_bShowRegistered);
    DDX_Check(pDX, IDC_SHOW_UNREGISTERED, m_bShowUnregistered);
    DDX_Text(pDX, IDC_FILE_ITEM_COUNT, m_dwItemCount);
    if (!m_statusCombo) return;
    if (pDX->m_bSaveAndValidate) {
        m_nStatusSel = m_statusCombo->currentIndex();
        if (m_nStatusSel >= 0) m_strStatusName = m_statusCombo->currentText().toStdString();
    } else {
        SelectStatus();
    }
}

// ---------------------------------------------------------------- the filter

QELString CFileStatusView::BuildWhereClause()
{
    // Builds the condition from the status clause, a priority range and the registration. With
    // "NOT Open/Enabled", no priority and just Registered checked it yields ((f._Open<>'OPE' or
    // f._Enabled<>'ENA') and f._DISCOVERY_IND='MON'). Without a chosen status the text is empty,
    // and RunMethod passes no parameter.
    if (!m_statusCombo || m_nStatusSel < 0) return QELString();
    QELString clause = StatusClause(m_statusCombo->itemText(m_nStatusSel).toStdString());
    // A status type's clause is the operator's own text: bracketed (unless it
    // is one bracket already) before anything is joined to it by "and".
    auto joined = [](const QELString& old) -> QELString {
        // Both forms leave a bracket open that the caller closes after its own part. Without inner
        // brackets an "or" in the old text would bind looser than the "and" and let rows past the
        // new condition.
        if (old.empty()) return QELString("(");
        return QELString("(") + (WhollyBracketed(old) ? old : QELString("(" + old + ")")) + " and ";
    };
    const int shown[] = {m_bShowCritical, m_bShowHigh, m_bShowMedium, m_bShowLow, m_bShowIgnore};
    int max = 0, min = 0;
    QELString exclusions;
    // Goes down from Ignore (5) to Critical (1), so max is set once and min ends at the lowest
    // number shown. With Critical and Low shown, max is 4 and min 1, and the gaps 3 and 2 become
    // exclusions; 5 needs none, as it lies outside the range.
    for (int k = 5; k >= 1; --k) {
        if (shown[k - 1]) {
            if (max == 0) max = k;
            min = k;
        } else if (min != 0) {
            exclusions += " and f._PriorityID<>" + std::to_string(k);
        }
    }
    if (max != 0)
        clause = joined(clause) + "f._PriorityID>=" + std::to_string(min) + " and f._PriorityID<=" +
                 std::to_string(max) + exclusions + ")";
    // With neither box checked there is no condition; with both, files whose indicator is
    // something other than MON or AUTO are left out.
    if (m_bShowRegistered || m_bShowUnregistered) {
        const char* fragment = m_bShowRegistered && m_bShowUnregistered ? "f._DISCOVERY_IND in ('MON', 'AUTO'))"
                               : m_bShowRegistered                      ? "f._DISCOVERY_IND='MON')"
                                                                        : "f._DISCOVERY_IND='AUTO')";
        clause = joined(clause) + fragment;
    }
    return clause;
}

// ---------------------------------------------------------------- running

BOOL CFileStatusView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    // The clause is built from members, so the controls must be read first.
    UpdateData(TRUE);
    const QELString where = BuildWhereClause();
    // No clause, no parameter: every file.
    StatusMethodCall::Parameters params;
    if (!where.empty()) params.emplace_back("where", where);
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    if (!StatusMethodCall::Run(*obj, kMethodName, params, methodId, result)) return FALSE;
    // From here on SetMethodResult deals with the result: it releases an unusable one and passes a
    // usable one to the base class.
    SetMethodResult(methodId, result);
    return TRUE;
}

void CFileStatusView::SetMethodResult(long methodId, tagMETHOD_PARAMS* result)
{
    const QELMethodParam rows(result, 0);
    if (!result || !rows.columnDescriptions() || rows.columns() == 0) {
        // Nothing usable: the list stays as the refresh left it.
        XCMETHOD_PARAMS::release(result);
        m_dwItemCount = 0;
        UpdateData(FALSE);
        return;
    }
    // The priority arrives as text: the column is the view's display field
    // "priority", so that it sorts and never stands for the object's link.
    // (The names are of equal length: renamed in place.)
    tagQELCOLUMNDESCV* descs = const_cast<tagQELCOLUMNDESCV*>(rows.columnDescriptions());
    // This must come before the base class gets the result, so that the column arrives there as
    // "priority", the attribute of the Priority column set up in OnInitialUpdate.
    for (uint32_t i = 0; i < descs->count; ++i)
        if (descs->descs[i].name && std::string_view(descs->descs[i].name) == "Priority")
            descs->descs[i].name[0] = 'p';
    m_dwItemCount = rows.entries();
    CQELVMethodView::SetMethodResult(methodId, result);
    UpdateData(FALSE);
}

void CFileStatusView::OnLoadRowFields(int, QELVFieldV& fields)
{
    StatusMethodCall::PrepareRowFields(fields, "FILE", "DDName");
}

void CFileStatusView::OnLoadRowObject(int, RPQELLOBObj& obj)
{
    if (!obj) return;
    m_marks.PutChecked(*obj, obj->objID());
    StatusRowMarks::PutDisplayField(*obj, "RegistrationStatus", QELVariant(RegistrationText(FieldText(*obj, "DISCOVERY_IND")).c_str()));
}

// GetRowRegistration reads these words back from the list to tell the state, so "Registered" and
// "Unregistered" must stay the same in both. An indicator other than MON and AUTO is shown as it
// stands, an empty one as "Unknown".
QELString CFileStatusView::RegistrationText(const QELString& discoveryInd)
{
    if (strcasecmp(discoveryInd.c_str(), "MON") == 0) return "Registered";
    if (strcasecmp(discoveryInd.c_str(), "AUTO") == 0) return "Unregistered";
    return discoveryInd.empty() ? QELString("Unknown") : discoveryInd;
}

void CFileStatusView::FormatLastUpdate(int, int, QELString& text, const QELAttributeContainer* c, const QELVField* f)
{
    // The dash stays when there is no container or no time field. A field passed in is preferred
    // to a lookup, and a non-zero Stale field adds its note after the time or the dash.
    text = "-";
    if (!c) return;
    try {
        const QELVField* field = f ? f : c->findAttribute(AttrId("LastUpdateTime"));
        if (field) text = StatusTimeText(field->value());
        const QELVField* stale = c->findAttribute(AttrId("Stale"));
        if (stale && !stale->value().isNull() && stale->value().asLong() != 0) text += " (Stale)";
    } catch (...) {
        // the text as far as it got
    }
}

// ---------------------------------------------------------------- rows

int CFileStatusView::RowOf(const ObjID& id) { return m_list.FindItem(id); }

// Renews the derived display fields of a row before the base class refreshes it. A negative number
// means the focused row here, but is passed on unchanged.
void CFileStatusView::RefreshRow(int nRow)
{
    const int row = nRow >= 0 ? nRow : m_list.GetNextItem(-1, LVNI_FOCUSED);
    QELAttributeContainer* obj = row >= 0 ? m_list.AttributeContainer(row) : nullptr;
    if (obj) {
        // The row's object is the model's: read and changed under its lock.
        QELLOBAppLock lock;
        try {
            // The link in "Priority" comes first, then the text already in "priority"; with
            // neither, or with a null text, the row shows "Unknown".
            QELString priority = "Unknown";
            if (const QELVField* link = obj->findAttribute(AttrId("Priority"));
                link && link->type() == QELV_QELLinkAttribute && !link->value().isNull()) {
                priority = LinkDisplayText(link->value().asString());
            } else if (const QELVField* shown = obj->findAttribute(AttrId("priority"))) {
                priority = shown->value().isNull() ? priority : shown->value().asString();
            }
            StatusRowMarks::PutDisplayField(*obj, "priority", QELVariant(priority.c_str()));
        } catch (...) {
        }
        // A separate try, so that a failure with the priority does not keep the registration from
        // being renewed.
        try {
            StatusRowMarks::PutDisplayField(*obj, "RegistrationStatus",
                            QELVariant(RegistrationText(FieldText(*obj, "DISCOVERY_IND")).c_str()));
        } catch (...) {
        }
    }
    CQELVMethodView::RefreshRow(nRow);
}

// ---------------------------------------------------------------- registration and priority

int CFileStatusView::GetRowRegistration(int row)
{
    const QELString text = m_list.DisplayText(row, kRegistrationColumn);
    if (strcasecmp(text.c_str(), "Registered") == 0) return 1;
    if (strcasecmp(text.c_str(), "Unregistered") == 0) return 0;
    return 2;
}

// The comparisons add 0 or 1 per row, and the selection has a state if one counter reaches the
// number of rows. Two registered rows and one unregistered give 2 and 1 out of 3, hence the answer
// 2.
int CFileStatusView::GetSelectionRegistrationState()
{
    int registered = 0, unregistered = 0, count = 0;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        ++count;
        const int r = GetRowRegistration(row);
        registered += r == 1;
        unregistered += r == 0;
    }
    if (count == 0) return 2;
    return registered == count ? 1 : unregistered == count ? 0 : 2;
}

bool CFileStatusView::WriteObjectAttribute(const RPQELLOBObj& obj, const char* attr, const QELVariant& value)
{
    // The write's own answer decides: a refused write of the value a row
    // already holds reads back the same. A refusal taken after a write that
    // could not be made (the object gone) is none of an earlier call's.
    QELCallResult::Clear();
    return obj && WriteKept(*obj, AttrId(attr), value);
}

// Nothing is asked or written if the whole selection already has the wanted state. For mode 3 the
// question follows the state: a uniform selection is asked about its one change, a mixed one about
// turning round.
void CFileStatusView::OnRegisterCommand(int mode)
{
    const int state = GetSelectionRegistrationState();
    if ((mode == 1 && state == 1) || (mode == 0 && state == 0)) return;
    UINT question = mode == 1 ? IDS_CONFIRM_REGISTER : IDS_CONFIRM_UNREGISTER;
    if (mode == 3) question = state == 0 ? IDS_CONFIRM_REGISTER : state == 1 ? IDS_CONFIRM_UNREGISTER
                                                                            : IDS_CONFIRM_TOGGLE_REGISTRATION;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    RegisterSelectedRows(mode);
}

// Writes the indicator for the selected files and returns true if at least one write was kept. A
// missing right or a refused write is recorded and the loop goes on, so one file does not hold up
// the others; the report comes once at the end.
bool CFileStatusView::RegisterSelectedRows(int mode)
{
    CQELBusyCursor busy(*this);
    auto* model = Model();
    if (!model) return false;
    // The objects are chosen now; a refresh while they are written changes nothing.
    struct Target {
        ObjID id;
        int mode;
    };
    std::vector<Target> targets;
    for (const ObjID& id : m_marks.SelectedIds()) {
        int m = mode;
        // Mode 3 is settled per file before the first write: a registered one gets 0, an
        // unregistered one 1. A file without a known state or row keeps 3 and is not written.
        if (m == 3) {
            const int r = RowOf(id) >= 0 ? GetRowRegistration(RowOf(id)) : 2;
            m = r == 1 ? 0 : r == 0 ? 1 : 3;
        }
        targets.push_back({id, m});
    }
    FirstRefusal refusals;
    bool done = false;
    for (const Target& t : targets) {
        if (t.mode != 0 && t.mode != 1) {
            if (int row = RowOf(t.id); row >= 0)
                if (QELAttributeContainer* c = m_list.AttributeContainer(row))
                    StatusRowMarks::PutDisplayField(*c, "RegistrationStatus", QELVariant("Unknown"));
            continue;
        }
        if (model->getAuthorization("object_modify", nullptr, &t.id) != 0) {
            refusals.NoRight("object_modify");
            continue;
        }
        const RPQELLOBObj obj = HeldObj(*model, t.id);
        const char* value = t.mode == 1 ? "MON" : "AUTO";
        if (!WriteObjectAttribute(obj, "DISCOVERY_IND", QELVariant(value))) {
            refusals.Refused();
            continue;
        }
        done = true;
        // The row is looked up by id after the write, as the rows may have moved since the ids
        // were taken.
        if (int row = RowOf(t.id); row >= 0) {
            if (QELAttributeContainer* c = m_list.AttributeContainer(row)) {
                // A row with an object of its own needs the new indicator too, or RefreshRow would
                // derive the old words from it again.
                if (c != obj.get()) StatusRowMarks::PutDisplayField(*c, "DISCOVERY_IND", QELVariant(value));
                StatusRowMarks::PutDisplayField(*c, "RegistrationStatus", QELVariant(RegistrationText(value).c_str()));
            }
            m_list.RedrawItems(row, row);
        }
    }
    // The view's own words, then the reason of the first refusal.
    refusals.ReportAfter(LoadString(IDS_WRITE_REFUSED));
    return done;
}

// Lists the priorities as object number and description, in the order in which the links of STCR
// object 1 are found. The number is what SetSelectedPriority puts into its link. The model lock is
// held for the whole walk.
std::vector<std::pair<uint32_t, QELString>> CFileStatusView::PriorityChoices()
{
    std::vector<std::pair<uint32_t, QELString>> choices;
    auto* model = Model();
    if (!model) return choices;
    QELLOBAppLock lock;
    const ObjClassRow* roots = model->objClass("STCR");
    const ObjClassRow* priorities = model->objClass("OPRI");
    if (!roots || !priorities) return choices;
    QELLinkV links;
    model->findLinks("GENC", ObjID(1, roots->cno).asString().c_str(), nullptr, links);
    for (const auto& link : links) {
        const ObjID dst = link.dst();
        if (dst.classNum() != priorities->cno) continue;
        RPQELLOBObj obj = HoldObj(dynamic_cast<QELLOBObj*>(model->findObj(dst)));
        if (!obj) continue;
        const QELString desc = FieldText(*obj, "Desc");
        choices.emplace_back(dst.objNum(), desc);
        // "Ignore" is added first and then ends the list, so links after it are not offered.
        if (strcasecmp(desc.c_str(), "Ignore") == 0) break;
    }
    return choices;
}

// Writes a link to the chosen priority object into the selected files; true if at least one write
// was kept. Number 0 is refused before anything is written.
bool CFileStatusView::SetSelectedPriority(uint32_t priorityNo)
{
    CQELBusyCursor busy(*this);
    auto* model = Model();
    if (!model || priorityNo == 0) return false;
    // The longest number, 4294967295, makes a text of 38 characters, so 64 leaves room.
    char link[64];
    snprintf(link, sizeof link, kPriorityLink, priorityNo);
    // Resolved once, as the same text goes into the rows: the object gets the link, the row's
    // "priority" field the words it stands for.
    const QELString shown = LinkDisplayText(link);
    FirstRefusal refusals;
    bool done = false;
    for (const ObjID& id : m_marks.SelectedIds()) {
        if (model->getAuthorization("object_modify", nullptr, &id) != 0) {
            refusals.NoRight("object_modify");
            continue;
        }
        const RPQELLOBObj obj = HeldObj(*model, id);
        const QELVariant value(link, QELV_QELLinkAttribute);
        if (!WriteObjectAttribute(obj, "Priority", value)) {
            refusals.Refused();
            continue;
        }
        done = true;
        if (int row = RowOf(id); row >= 0) {
            if (QELAttributeContainer* c = m_list.AttributeContainer(row)) StatusRowMarks::PutDisplayField(*c, "priority", QELVariant(shown.c_str()));
            m_list.RedrawItems(row, row);
        }
    }
    // The view's own words, then the reason of the first refusal.
    refusals.ReportAfter(LoadString(IDS_WRITE_REFUSED));
    return done;
}

void CFileStatusView::OnSetPriority(UINT id)
{
    // The item stands for the priority object it was made for, not for its place.
    const size_t at = id - ID_SET_PRIORITY_FIRST;
    if (at >= m_priorityMenu.size()) return;
    SetSelectedPriority(m_priorityMenu[at]);
}

void CFileStatusView::OnContextMenuShown(QMenu* menu, UINT menuId)
{
    if (!menu) return;
    auto* model = Model();
    if (menuId == IDR_FILE_STATUS_ROW && model) {
        const ObjID focused = m_list.FindObjID(-1);
        auto refused = [&](const char* right) {
            return focused.isNull() || model->getAuthorization(right, nullptr, &focused) != 0;
        };
        for (auto [right, id] : {std::pair{"object_delete", UINT(ID_OBJ_DELETE)}, {"object_rename", UINT(ID_OBJ_RENAME)},
                                 {"object_view", UINT(ID_OBJ_PROPERTIES)}})
            if (refused(right))
                if (QAction* a = PopupMenu::FindItem(*menu, id)) a->setVisible(false);
    }
    // "&Set Priority": found by its placeholder item, filled with the priorities.
    QAction* placeholder = PopupMenu::FindItem(*menu, ID_PRIORITY_PLACEHOLDER);
    if (!placeholder) return;
    QMenu* sub = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->menu()->actions().contains(placeholder)) sub = a->menu();
    if (!sub) return;
    // Clearing the menu can delete the placeholder, so it must not be used after this.
    sub->clear();
    sub->menuAction()->setEnabled(m_marks.SelectionGranted("object_modify", false));
    // OnSetPriority finds the priority by the item's offset in the id range, so numbers and items
    // must be added in step.
    m_priorityMenu.clear();
    for (const auto& [number, desc] : PriorityChoices()) {
        const UINT id = ID_SET_PRIORITY_FIRST + static_cast<UINT>(m_priorityMenu.size());
        // Ids beyond the range have no handler from AddHandlers, so further priorities are
        // dropped.
        if (id > ID_SET_PRIORITY_LAST) break;
        m_priorityMenu.push_back(number);
        MenuTables::AppendItem(sub, id, QString::fromStdString("&" + desc), this);
    }
}

// ---------------------------------------------------------------- printing

void CFileStatusView::PrintSubItem(CDC* pDC, const QRect& cell, const char* text, UINT nPage, int nRow, int nCol,
                                   BOOL bMeasure)
{
    // The mark column prints a mark in front of a marked row, not the flag's number.
    if (nCol == kMarkColumn) text = nRow >= 0 && IsRowMarked(nRow) ? "X" : "";
    CQELVMethodView::PrintSubItem(pDC, cell, text, nPage, nRow, nCol, bMeasure);
}

// ---------------------------------------------------------------- settings

BOOL CFileStatusView::StoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::StoreWorkspace(pStorage);
    UpdateData(TRUE);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    // The stream holds no names for its values: the status name comes first, then seven numbers of
    // 0 or 1. RestoreWorkspace reads them in the same order, so a change here has to be made there
    // as well.
    writeStreamText(stream, m_strStatusName);
    for (int v : {m_bShowCritical, m_bShowHigh, m_bShowMedium, m_bShowLow, m_bShowIgnore, m_bShowRegistered,
                  m_bShowUnregistered})
        writeStreamUInt32(stream, v ? 1u : 0u);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CFileStatusView::RestoreWorkspace(IStorage* pStorage)
{
    CQELBusyCursor busy(*this);
    CQELVMethodView::RestoreWorkspace(pStorage);
    // Read only: restoring never writes into the workspace.
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) {
        UpdateData(FALSE);
        return FALSE;
    }
    // A name that cannot be read leaves it, and the flags after it, as they are.
    std::string name;
    if (readStreamText(stream, name, kMaxStatusName)) {
        m_strStatusName = name;
        for (int* member : {&m_bShowCritical, &m_bShowHigh, &m_bShowMedium, &m_bShowLow, &m_bShowIgnore,
                            &m_bShowRegistered, &m_bShowUnregistered}) {
            uint32_t v = 0;
            if (readStreamUInt32(stream, v)) *member = v ? TRUE : FALSE;
        }
    }
    ViewWorkspace::Release(stream);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CFileStatusView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    // Values are found by name here, and one that is missing leaves its member as it was, so the
    // registry may hold just some of them. A number other than 0 counts as checked. TRUE is
    // returned even without a Filter key.
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        QELString name;
        if (filter.GetValue("Status", name)) m_strStatusName = name;
        const std::pair<const char*, int*> values[] = {
            {"Critical", &m_bShowCritical},         {"High", &m_bShowHigh},   {"Medium", &m_bShowMedium},
            {"Low", &m_bShowLow},                   {"Ignore", &m_bShowIgnore}, {"RegisteredClause", &m_bShowRegistered},
            {"UnregisteredClause", &m_bShowUnregistered}};
        for (const auto& [value, member] : values) {
            unsigned long v = 0;
            if (filter.GetValue(value, v)) *member = v ? TRUE : FALSE;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}
