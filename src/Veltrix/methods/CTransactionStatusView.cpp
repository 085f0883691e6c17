// The transaction status view: search panel, run, aggregates, row objects,
// right click and settings.
#include "CTransactionStatusView.h"

#include <QTableView>
#include <QTreeWidget>
#include <QWidget>
#include <cctype>

#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "DynamicMenuItem.h"
#include "ListCtrlMessages.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "StatusTimeText.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewType.h"
#include "ViewWorkspace.h"

IMPLEMENT_DYNCREATE(CTransactionStatusView, CQELVMethodView)

namespace {
constexpr const char* kMethodName = "GetTransactions";
constexpr const char* kStreamName = "CTransactionStatusView";
constexpr uint32_t kMaxText = 1024;
// The list columns whose values the view names.
constexpr int kCurrentStateColumn = 2, kDesiredStateColumn = 3, kPriorityColumn = 11;

// Without an application object the result is kNoID, so the column table can still be built.
uint32_t AttrId(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
}

// Digits only: "12" passes, while empty text, "-1" and "1.5" fail. PriorityClause puts accepted
// text into its clause unquoted, so this test has to stay this strict.
bool IsUnsignedNumber(const QELString& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == QELString::npos;
}

// The positions of the selected items, joined by ",".
QELString SelectedPositions(CListCtrl& list)
{
    QELString text;
    // GetNextItem looks after the index it is given, so -1 starts the search at item 0. Selected
    // rows 0, 2 and 5 give "0,2,5".
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        text += (text.empty() ? "" : ",") + std::to_string(i);
    return text;
}

// Selects each listed position that is an unsigned number and an item.
void SelectPositions(CListCtrl& list, const QELString& text)
{
    // Only adds to the selection; nothing here deselects an item.
    size_t at = 0;
    while (at <= text.size()) {
        // After the last comma find gives npos, which min cuts to the text's length, so at becomes
        // size + 1 and the loop ends. "0,2" gives the parts "0" and "2"; empty text gives one
        // empty part, which the number test rejects.
        const size_t end = std::min(text.find(',', at), text.size());
        const QELString part = text.substr(at, end - at);
        // Nine digits at most keep the value at 999999999 or below, so std::stoi cannot overflow
        // an int.
        if (IsUnsignedNumber(part) && part.size() < 10) {
            const int item = std::stoi(part);
            // A position past the end is skipped, as the list may hold fewer items than when the
            // text was written.
            if (item < list.GetItemCount()) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        }
        at = end + 1;
    }
}
}  // namespace

CTransactionStatusView::CTransactionStatusView()
    : CQELVMethodView(IDD_TRANSACTION_STATUS, kRegKey, IDR_DATASET_ROW, IDR_STATE_BACKGROUND, 0)
{
    TransactionStatusResourcesLinked();
    InstallObjectViewHandlers(*this);
    // A closing sheet is the list's (a double click) or the object menu's.
    AddMessageHandler(WM_QEL_PROPERTYSHEET_CLOSED, [this](WPARAM, LPARAM sheet) {
        // The message is handled the same way whichever of the two opened the sheet, so both are
        // told about it.
        ForgetPropertySheet(sheet);
        OnPropertySheetClosed(sheet);
        return LRESULT(0);
    });
    AddMessageHandler(ListCtrlMessages::WM_QEL_RBUTTONDOWN, [this](WPARAM w, LPARAM l) { return OnRightClick(w, l); });
    InstallInsertCommands(*this);
}

CTransactionStatusView::~CTransactionStatusView() = default;

BOOL CTransactionStatusView::OpenFor(const RPQELLOBObj& obj)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    return app && obj ? app->OpenViewOfObject(kViewTransactionStatus, obj) : FALSE;
}

// Fills the map from state number to label for one enumeration. It ends up empty when there is no
// application or no such enumeration, and the state formatters then leave the text they were
// given.
void CTransactionStatusView::LoadStateNames(const char* enumeration, CTransactionStatusListCtrl::Names& names)
{
    // Cleared before the early returns, so a failed load cannot leave old labels behind.
    names.clear();
    if (!g_theQELAbstractApp) return;
    // Held until the method returns, because the lookup and the whole iteration read the
    // application's metadata.
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* row = meta.enumeration(enumeration);
    if (!row) return;
    // emplace keeps the first label if a value occurs twice.
    auto values = meta.enumValueTableIterator(row->id);
    while (const EnumValueRow* value = values()) names.emplace(static_cast<long>(value->value), value->label);
}

// The order matters: columns, base set-up, state lists, summary, stored settings, then the first
// refresh. Settings come after the state lists are loaded because a workspace stores their
// selections as item positions, and the refresh comes last so that it finds the criteria and the
// view object in place.
void CTransactionStatusView::OnInitialUpdate()
{
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_STATE_LIST);
    using Formatter = CQELListCtrl::Formatter;
    // Converts a member function of this view to the list's formatter type. Each column using one
    // also passes this, the object the member has to be called on.
    auto own = [this](auto member) { return static_cast<Formatter>(member); };
    // Positions in this table count from 0 and are used elsewhere: CurrentState is 2, DesiredState
    // 3 and Priority 11, as the column constants say, and AlertState is 0 in SetLayout. Inserting
    // or moving a column means changing those numbers too. The entry with a null name ends the
    // table.
    m_list.InitEx(~0ul,
                  {{"AlertState", 21, AttrId("AlertStateID"), 0, QELV_LONG, 0,
                    static_cast<Formatter>(&CQELMethodListCtrl::GetDisplayText_AlertState), &m_list},
                   {"Location", 175, AttrId("Location"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"CurrentState", 75, AttrId("CurrentStateID"), 0, QELV_LONG, 0,
                    own(&CTransactionStatusView::FormatCurrentState), this},
                   {"DesiredState", 75, AttrId("DesiredStateID"), 0, QELV_LONG, 0,
                    own(&CTransactionStatusView::FormatDesiredState), this},
                   {"Last Updated", 100, AttrId("LastUpdateTime"), 0, QELV_QELSystemTime, 0,
                    own(&CTransactionStatusView::FormatTime), this},
                   {"Program", 80, AttrId("Program"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Transaction", 68, AttrId("TName"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"TPRI", 44, AttrId("TPriority"), 0, QELV_LONG, 1, nullptr, nullptr},
                   {"TCLASS", 50, AttrId("TClass"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"TWA Size", 55, AttrId("TWASize"), 0, QELV_LONG, 1, nullptr, nullptr},
                   {"Reg. Status", 75, AttrId("RegStatus"), 0, QELV_LONG, 0,
                    own(&CTransactionStatusView::FormatRegistration), this},
                   {"Priority", 90, AttrId("PriorityID"), 0, QELV_LONG, 0,
                    static_cast<Formatter>(&CQELMethodListCtrl::GetDisplayText_ObjectPriority), &m_list},
                   {"cid", 50, AttrId("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {"id", 50, AttrId("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {nullptr, 0, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    m_list.SetLayout({.alert = 0, .priority = kPriorityColumn});
    // Both maps are still empty here. The list keeps their addresses and looks into them at each
    // comparison, so the labels loaded below reach it.
    m_list.SetStateNames(kCurrentStateColumn, &m_currentNames, kDesiredStateColumn, &m_desiredNames);
    CQELVMethodView::OnInitialUpdate();

    LoadStateNames("TRANCurrentStates", m_currentNames);
    LoadStateNames("TRANDesiredStates", m_desiredNames);
    const std::pair<CQELEnumListCtrl*, std::pair<int, const char*>> lists[] = {
        {&m_currentStates, {IDC_TRAN_CURRENT_STATES, "TRANCurrentStates"}},
        {&m_desiredStates, {IDC_TRAN_DESIRED_STATES, "TRANDesiredStates"}}};
    for (const auto& [list, what] : lists) {
        // A list that cannot be attached is passed over, which is why BuildParameters and the
        // workspace methods test GetWidget before using one.
        if (!list->SubclassDlgItem(what.first, this)) continue;
        {
            // The lock covers the load from the model only and is released before the widget is
            // adjusted.
            QELLOBAppLock lock;
            list->Load(what.second);
        }
        if (QTreeWidget* w = list->GetListWidget()) {
            w->setHeaderHidden(true);
            // The single column takes the width the viewport has at this moment; nothing here
            // follows a later resize.
            w->setColumnWidth(0, w->viewport()->width());
        }
    }
    m_aggregates.SubclassDlgItem(IDC_AGGREGATES, this);
    m_aggregates.InsertColumn(0, "Name", LVCFMT_LEFT, 70);
    m_aggregates.InsertColumn(1, "Value", LVCFMT_RIGHT, 48);
    m_aggregates.SetExtendedStyle(m_aggregates.GetExtendedStyle() | 0x31);
    // Makes this the list that UpdateStatusSummary gets back from GetSummaryList, so its columns
    // are set up first.
    SetSummaryList(&m_aggregates);

    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    if (doc) {
        // A stored workspace takes precedence: the registry is read only when the document has no
        // storage for this view, and then only through a valid key.
        if (IStorage* storage = doc->GetViewStorage(this)) RestoreWorkspace(storage);
        else if (QELRegKey* key = GetRegKey(); key && key->isValid()) RestoreFromRegistry(*key, 0);
        RPQELLOBObj obj = doc->GetViewObj(this);
        if (obj) SetViewObject(obj);
        // A view of its own names its region in the title; below the
        // summary the frame keeps the summary's title.
        if (obj && obj == doc->GetViewObj(nullptr)) {
            QELString className;
            QELString name;
            {
                // Both texts are copied under the lock, and the title is set after its release. An
                // object whose type has no class row leaves className empty.
                QELLOBAppLock lock;
                auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
                const ObjType* type = obj->objType();
                const ObjClassRow* row = type && model ? model->objClass(type->asString().c_str()) : nullptr;
                if (row) className = row->label;
                name = obj->name();
            }
            doc->SetTitle(FormatStringV(IDS_TRANSACTION_STATUS_TITLE, className.c_str(), name.c_str()));
        }
    }
    // Shows the members in the form's controls, also when neither a workspace nor the registry
    // supplied any settings.
    UpdateData(FALSE);
    if (QWidget* refresh = GetDlgItem(ID_REFRESH)) refresh->setFocus();
    OnRefresh();
}

void CTransactionStatusView::OnDestroy()
{
    // Done before the base's own handling, while this view is still complete.
    DestroyOwnedDialogs();
    CQELVMethodView::OnDestroy();
}

void CTransactionStatusView::DoDataExchange(CDataExchange* pDX)
{
    // One table serves both directions: UpdateData(TRUE) copies the controls into the members and
    // UpdateData(FALSE) copies the members back. Code that reads the members directly sees typed
    // changes only after the former.
    CQELVMethodView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRAN_NAME_PATTERN, m_strTransaction);
    DDX_Text(pDX, IDC_TRAN_PROGRAM_PATTERN, m_strProgram);
    DDX_Text(pDX, IDC_TRAN_CLASS_PATTERN, m_strClass);
    DDX_Text(pDX, IDC_TRAN_PRIORITY_FROM, m_strFrom);
    DDX_Text(pDX, IDC_TRAN_PRIORITY_TO, m_strTo);
    DDX_Check(pDX, IDC_SHOW_REGISTERED, m_bRegistered);
    DDX_Check(pDX, IDC_SHOW_UNREGISTERED, m_bUnregistered);
    DDX_Check(pDX, IDC_TRAN_GREEN, m_bGreen);
    DDX_Check(pDX, IDC_TRAN_YELLOW, m_bYellow);
    DDX_Check(pDX, IDC_TRAN_RED, m_bRed);
}

// ---------------------------------------------------------------- the query

QELString CTransactionStatusView::LikeClause(const QELString& pattern)
{
    // Empty text makes BuildParameters leave the parameter out altogether.
    if (pattern.empty()) return QELString();
    QELString quoted;
    // A quote is doubled so that it does not end the literal: O'B becomes LIKE 'O''B'. Other
    // characters pass unchanged, so % and _ keep their wildcard meaning.
    for (char c : pattern) quoted += c == '\'' ? QELString("''") : QELString(1, c);
    return "LIKE '" + quoted + "'";
}

QELString CTransactionStatusView::PriorityClause(const QELString& from, const QELString& to)
{
    // Each bound is judged by itself, so a bad one does not discard the other: "10" and "20" give
    // "BETWEEN 10 AND 20", "10" and "x" give ">=10", and "x" and "20" give "<=20".
    const QELString low = IsUnsignedNumber(from) ? from : QELString();
    const QELString high = IsUnsignedNumber(to) ? to : QELString();
    if (!low.empty() && !high.empty()) return "BETWEEN " + low + " AND " + high;
    if (!low.empty()) return ">=" + low;
    if (!high.empty()) return "<=" + high;
    return QELString();
}

bool CTransactionStatusView::BuildParameters(Parameters& params)
{
    // Cleared before the tests below, so a false result comes with an empty set.
    params.clear();
    QELString registration, alert;
    // The unregistered value goes first, so with both boxes checked the text is "0,1"; with
    // neither it stays empty and the method returns false.
    if (m_bUnregistered) registration = "0";
    if (m_bRegistered) registration += registration.empty() ? "1" : ",1";
    // Green is sent as 1, yellow as 2 and red as 3; green and red together give "1,3".
    for (auto [checked, value] : {std::pair{m_bGreen, "1"}, {m_bYellow, "2"}, {m_bRed, "3"}})
        if (checked) alert += (alert.empty() ? "" : ",") + QELString(value);
    // The desired states are optional: with none selected their parameter is dropped, while an
    // empty current state list stops the run.
    const QELString desired = m_desiredStates.GetWidget() ? m_desiredStates.SelectedIDList() : "";
    const QELString current = m_currentStates.GetWidget() ? m_currentStates.SelectedIDList() : "";
    if (current.empty() || registration.empty() || alert.empty()) return false;
    const std::pair<const char*, QELString> all[] = {{"namePattern", LikeClause(m_strTransaction)},
                                                     {"ProgramClause", LikeClause(m_strProgram)},
                                                     {"TClassClause", LikeClause(m_strClass)},
                                                     {"desiredStateList", desired},
                                                     {"currentStateList", current},
                                                     {"RegStatusList", registration},
                                                     {"alertStateList", alert},
                                                     {"TPriorityClause", PriorityClause(m_strFrom, m_strTo)}};
    for (const auto& [name, value] : all)
        if (!value.empty()) params.emplace_back(name, value);
    return true;
}

// TRUE covers both a finished call and a run skipped for want of criteria; FALSE means that there
// was no object or that the call failed.
BOOL CTransactionStatusView::RunMethod(const ObjID&)
{
    CQELBusyCursor busy(*this);
    // Asks the document again on each run, so a change of its object is picked up. If it has none,
    // the object set earlier stays in use.
    if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument()))
        if (RPQELLOBObj obj = doc->GetViewObj(this)) SetViewObject(obj);
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    Parameters params;
    // Without a current state, registration or alert state nothing is asked.
    if (!BuildParameters(params)) {
        // A null result replaces that of the previous run, so its rows do not stay on display
        // under criteria that select nothing.
        SetMethodResult(0, nullptr);
        return TRUE;
    }
    long methodId = 0;
    tagMETHOD_PARAMS* result = nullptr;
    // A failed call returns before SetMethodResult, so this method leaves the previous result
    // alone.
    if (!StatusMethodCall::Run(*obj, kMethodName, params, methodId, result)) return FALSE;
    SetMethodResult(methodId, result);
    return TRUE;
}

void CTransactionStatusView::UpdateStatusSummary(tagMETHOD_PARAMS* result)
{
    // The base's rows (the count, then the rows per alert state), the count named "Total".
    CQELVMethodView::UpdateStatusSummary(result);
    CListCtrl* summary = GetSummaryList();
    // Has to follow the base call, which creates the row being renamed. With a null result the
    // base's label stays.
    if (result && summary && summary->GetItemCount() > 0) summary->SetItemText(0, 0, LoadString(IDS_TRANSACTION_TOTAL).c_str());
}

// ---------------------------------------------------------------- formatters

void CTransactionStatusView::FormatCurrentState(int, int, QELString& text, const QELAttributeContainer*,
                                                const QELVField* f)
{
    // A missing or null field leaves the text as the caller passed it, and so does a number
    // without a label.
    if (!f || f->value().isNull()) return;
    auto it = m_currentNames.find(f->value().asLong());
    // The type is checked as well as the number, so a value of another type that happens to
    // convert to a known state is not given its label.
    if (it != m_currentNames.end() && (f->value().type() == QELV_LONG || f->value().type() == QELV_ULONG))
        text = it->second;
}

void CTransactionStatusView::FormatDesiredState(int, int, QELString& text, const QELAttributeContainer*,
                                                const QELVField* f)
{
    // Follows the same rules as FormatCurrentState but uses the other map: the enumerations are
    // separate, so one number can have a different label in each column.
    if (!f || f->value().isNull()) return;
    auto it = m_desiredNames.find(f->value().asLong());
    if (it != m_desiredNames.end() && (f->value().type() == QELV_LONG || f->value().type() == QELV_ULONG))
        text = it->second;
}

void CTransactionStatusView::FormatRegistration(int, int, QELString& text, const QELAttributeContainer*,
                                                const QELVField* f)
{
    if (!f || f->value().isNull() || (f->value().type() != QELV_LONG && f->value().type() != QELV_ULONG)) return;
    const long v = f->value().asLong();
    // Unlike in the state columns, an unknown number blanks the text: 0 and 1 get their labels and
    // 2 shows nothing.
    text = v == 0 ? LoadString(IDS_UNREGISTERED) : v == 1 ? LoadString(IDS_REGISTERED) : QELString();
}

void CTransactionStatusView::FormatTime(int, int, QELString& text, const QELAttributeContainer*, const QELVField* f)
{
    // Only a missing field gives "-" here; a field that is present but null goes to
    // StatusTimeText.
    text = f ? StatusTimeText(f->value()) : QELString("-");
}

// ---------------------------------------------------------------- rows as objects

QELLOBObj* CTransactionStatusView::GetCurObj(ObjType** ppType, LPARAM)
{
    QWidget* list = m_list.GetWidget();
    if (!list || !list->isVisible()) return nullptr;
    // Lets go of the previous row's object first, so the exits below cannot leave it behind as the
    // current one.
    m_curObj = RPQELLOBObj();
    // With several rows selected, the first one counts.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const ObjID id = row < 0 ? ObjID() : m_list.FindObjID(row);
    if (id.isNull() || !g_theQELAbstractApp) return nullptr;
    // The model's object of the row (loaded when no view holds it yet), not
    // the row's copy of its fields: the menus and sheets act on the model's.
    {
        QELLOBAppLock lock;
        // The hold is taken while the lock is still on. The raw pointer returned below relies on
        // m_curObj and must not be kept past the next call, which resets it. An object that is not
        // a QELLOBObj becomes null in the cast.
        m_curObj = HoldObj(dynamic_cast<QELLOBObj*>(g_theQELAbstractApp->findObj(id)));
    }
    QELLOBObj* obj = m_curObj.get();
    // The type is filled in only if the caller asked for it and left it null; one already set is
    // kept.
    if (obj && ppType && !*ppType) *ppType = const_cast<ObjType*>(obj->objType());
    return obj;
}

ObjType* CTransactionStatusView::GetCurObjType(int index, const ObjTypeID* typeID)
{
    return TypeAtIndexOrOfCurObj(index, typeID);
}

void CTransactionStatusView::OnListDblClk(int row)
{
    // The rows are objects of the view's object part: their sheet is the one
    // its Properties command opens and turns, never a second one.
    if (row >= 0) CQELObjectView::OnProperties();
}

LRESULT CTransactionStatusView::OnRightClick(WPARAM, LPARAM point) { return ShowRowObjectMenu(point, *this); }

// ---------------------------------------------------------------- settings

BOOL CTransactionStatusView::StoreWorkspace(IStorage* pStorage)
{
    CQELVMethodView::StoreWorkspace(pStorage);
    // Fetches what is in the controls now, since it may have been typed after the last transfer to
    // the members.
    UpdateData(TRUE);
    IStream* stream = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!stream) return FALSE;
    // The fields carry no tags, so their order is the format: current and desired selections,
    // three patterns, five checks, then the lower and upper priority. RestoreWorkspace reads the
    // same sequence, and a change here must be made there too.
    for (CQELEnumListCtrl* list : {&m_currentStates, &m_desiredStates}) {
        const QELString positions = list->GetWidget() ? SelectedPositions(*list) : QELString();
        // An empty selection is written as a lone 0 in place of a text; the restore reads both
        // forms with readStreamText.
        if (positions.empty()) writeStreamUInt32(stream, 0);
        else writeStreamText(stream, positions);
    }
    for (const QELString* text : {&m_strTransaction, &m_strProgram, &m_strClass}) writeStreamText(stream, *text);
    // The alert boxes go red, yellow, green, the reverse of their order in BuildParameters.
    for (int check : {m_bRegistered, m_bUnregistered, m_bRed, m_bYellow, m_bGreen})
        writeStreamUInt32(stream, static_cast<uint32_t>(check));
    writeStreamText(stream, m_strFrom);
    writeStreamText(stream, m_strTo);
    ViewWorkspace::CommitAndRelease(stream);
    return TRUE;
}

BOOL CTransactionStatusView::RestoreWorkspace(IStorage* pStorage)
{
    CQELVMethodView::RestoreWorkspace(pStorage);
    IStream* stream = ViewWorkspace::OpenForReading(pStorage, kStreamName);
    if (!stream) {
        // Even without a stream the controls are brought into line with the members.
        UpdateData(FALSE);
        return FALSE;
    }
    // Each field is read in turn; one that cannot be read ends the stream,
    // leaving it and the fields after it as they were.
    bool readable = true;
    for (CQELEnumListCtrl* list : {&m_currentStates, &m_desiredStates}) {
        std::string positions;
        // Once a read fails, readable stays false and && skips the remaining reads, so no later
        // field is filled from the wrong place in the stream.
        readable = readable && readStreamText(stream, positions, kMaxText);
        // The positions only make sense against a loaded list, so the state lists must be filled
        // before this runs.
        if (readable && list->GetWidget()) SelectPositions(*list, positions);
    }
    for (QELString* text : {&m_strTransaction, &m_strProgram, &m_strClass}) {
        std::string value;
        readable = readable && readStreamText(stream, value, kMaxText);
        if (readable) *text = value;
    }
    for (int* check : {&m_bRegistered, &m_bUnregistered, &m_bRed, &m_bYellow, &m_bGreen}) {
        uint32_t value = 0;
        readable = readable && readStreamUInt32(stream, value);
        // Any number but 0 counts as checked, which keeps the members at TRUE or FALSE.
        if (readable) *check = value ? TRUE : FALSE;
    }
    for (QELString* text : {&m_strFrom, &m_strTo}) {
        std::string value;
        readable = readable && readStreamText(stream, value, kMaxText);
        if (readable) *text = value;
    }
    ViewWorkspace::Release(stream);
    // Also reached after a partial read, so TRUE means that the stream was found, not that each
    // field was read.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTransactionStatusView::RestoreFromRegistry(QELRegKey& key, long unused)
{
    CQELVMethodView::RestoreFromRegistry(key, unused);
    // This class takes only the program and class patterns from the registry. A value that is
    // absent leaves its member as it was.
    QELRegKey filter(key, "Filter", 0);
    if (filter.isValid()) {
        QELString value;
        if (filter.GetValue("ProgramName", value)) m_strProgram = value;
        if (filter.GetValue("TransClass", value)) m_strClass = value;
    }
    UpdateData(FALSE);
    return TRUE;
}
