/*
 * Shows the message descriptions that the server returns for the sheet's object type and collects
 * edits to them until they are applied. Selecting a row fills the fields below the list; a change
 * in a field goes into m_pending, keyed by server object and column, and the list draws that text
 * over the stored one. SavePage writes the entries in order to the server objects, then runs the
 * server method again to refresh the rows. While a row is being shown, m_bShowing keeps the field
 * handlers from taking the filling for an edit.
 */
#include "CPgObjTypeStateMessageReln.h"

#include <algorithm>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>

#include "CPgPropgThreshholds.h"
#include "CQELAttributePage.h"
#include "CountedRef.h"
#include "DialogTemplate.h"
#include "KeptWrite.h"
#include "DispatchGuard.h"
#include "ModelLockScope.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELGUIImage.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "StatusMethodCall.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {

enum : UINT { IDS_SAVE_BEFORE_CONTINUING = 61461, IDS_SOURCES = 61462, IDS_NO_DESCRIPTIONS = 61538 };
const StringTable::Entries s_strings{
    {IDS_SAVE_BEFORE_CONTINUING, "Do you want to save your data before continuing?"},
    {IDS_SOURCES, "System\nUser\n\n"},
    {IDS_NO_DESCRIPTIONS, "No message descriptions have been added for this class"}};

// Indexed by the COL_ constants, so the order must match them: COL_STATE is 3 and gives "StateID".
// SavePage uses this table to choose the attribute it writes, so a swapped entry would put values
// into the wrong attribute.
constexpr const char* kColumnAttrs[] = {"MsgID", "Desc", "SourceID", "StateID", "PriorityID", "AlertStateID"};

void Build(DialogTemplate& t)
{
    t.Caption("States");
    t.BeginColumn();
    t.BeginRow();
    t.Stretch();
    t.Picture(CPgObjTypeStateMessageReln::IDC_PICTURE);
    t.End();
    t.BeginGroup(IDC_STATIC, "&Message Descriptions");
    t.ListView(CPgObjTypeStateMessageReln::IDC_LIST, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Description:");
    t.Edit(CPgObjTypeStateMessageReln::IDC_DESCRIPTION);
    t.Static(IDC_STATIC, "&Source:");
    t.Combo(CPgObjTypeStateMessageReln::IDC_SOURCE, false, WS_TABSTOP | WS_DISABLED);
    t.Static(IDC_STATIC, "S&tate:");
    t.Combo(CPgObjTypeStateMessageReln::IDC_STATE, false, WS_TABSTOP | WS_DISABLED);
    t.Static(IDC_STATIC, "&Priority");
    t.Combo(CPgObjTypeStateMessageReln::IDC_PRIORITY, false, WS_TABSTOP | WS_DISABLED);
    t.Static(IDC_STATIC, "&Alert State:");
    t.Combo(CPgObjTypeStateMessageReln::IDC_ALERT_STATE, false, WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgObjTypeStateMessageReln::IDD, &Build);

uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// What a list cell shows for a state, priority or alert-state object: its "Desc".
QELString DescOf(QELAbstractObj& obj)
{
    ModelLockScope model;
    // An object without a "Desc" is shown by its name, so the cell still has a text.
    const QELVField* desc = obj.findAttribute(Id("Desc"));
    return desc ? desc->asString() : obj.name();
}

}  // namespace

IMPLEMENT_DYNCREATE(CPgObjTypeStateMessageReln, CQELPropertyPage)

CPgObjTypeStateMessageReln::CPgObjTypeStateMessageReln() : CQELPropertyPage(IDD, 0), m_list(*this)
{
    for (const char* name : {"MsgID", "Desc", "SourceID", "State", "StateID", "AlertState", "AlertStateID", "Priority",
                             "PriorityID", "MessageDescriptions"})
        Id(name);
    AddNotifyHandler(IDC_DESCRIPTION, EN_CHANGE, [this] { OnDescriptionChanged(); });
    AddNotifyHandler(IDC_SOURCE, CBN_SELCHANGE, [this] { OnSourceChosen(); });
    AddNotifyHandler(IDC_STATE, CBN_SELCHANGE, [this] { OnStateChosen(); });
    AddNotifyHandler(IDC_PRIORITY, CBN_SELCHANGE, [this] { OnPriorityChosen(); });
    AddNotifyHandler(IDC_ALERT_STATE, CBN_SELCHANGE, [this] { OnAlertStateChosen(); });
}

CPgObjTypeStateMessageReln::~CPgObjTypeStateMessageReln() = default;

BOOL CPgObjTypeStateMessageReln::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    Guarded([this] {
        m_cbState.Bind(IDC_STATE, this);
        m_cbPriority.Bind(IDC_PRIORITY, this);
        m_cbAlertState.Bind(IDC_ALERT_STATE, this);
        // The template only reserves the place with a plain list view. The real list is created
        // under the same parent with the same ID and then takes the placeholder's position. The
        // holder lends the parent as a CWnd for Create and must let go of it before going out of
        // scope.
        QWidget* placeholder = GetDlgItem(IDC_LIST);
        if (placeholder && placeholder->parentWidget()) {
            CWnd holder;
            holder.Attach(placeholder->parentWidget());
            const BOOL made = m_list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, &holder, UINT(IDC_LIST));
            holder.Detach();
            if (made) ReplaceControl(placeholder, m_list.GetWidget());
        }
        using L = CQELMethodListCtrl;
        // The columns stand in the order of the COL_ constants, because DisplayText looks up
        // pending texts by column number. State, priority and alert state hold object numbers,
        // which the formatters turn into readable text.
        m_list.InitEx(~0ul, {{"ID", 65, Id("MsgID"), 0, QELV_QELString, 0, nullptr, nullptr},
                             {"Description", 140, Id("Desc"), 0, QELV_QELString, 0, nullptr, nullptr},
                             {"Source", 45, Id("SourceID"), 0, QELV_QELString, 0, nullptr, nullptr},
                             {"State", 55, Id("StateID"), 0, QELV_ULONG, 0,
                              static_cast<CQELListCtrl::Formatter>(&L::GetDisplayText_StateType), &m_list},
                             {"Priority", 55, Id("PriorityID"), 0, QELV_ULONG, 0,
                              static_cast<CQELListCtrl::Formatter>(&L::GetDisplayText_Priority), &m_list},
                             {"AlertState", 55, Id("AlertStateID"), 0, QELV_ULONG, 0,
                              static_cast<CQELListCtrl::Formatter>(&L::GetDisplayText_AlertState), &m_list}});
        // The view is the context of the connection, so the connection ends with the view. An
        // invalid index has row -1, which OnRowSelected ignores.
        if (QTableView* view = m_list.GetView())
            QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                             [this](const QModelIndex& current) {
                                 DispatchGuard::Run([&] { OnRowSelected(current.row()); });
                             });
        m_cbAlertState.Load("GENC/STCR-1/ALRS", Id("Desc"));
        m_cbPriority.Load("GENC/STCR-1/PRI6", Id("Priority"));
        // The string is cut at the line breaks and ends at the first empty piece.
        // "System\nUser\n\n" gives "System" from 0 and "User" from 7; at 12 the piece is empty and
        // the loop stops.
        QELString sources = LoadString(IDS_SOURCES).substr(0, 255);
        auto* source = GetDlgItemAs<QComboBox>(IDC_SOURCE);
        for (size_t at = 0; source && at < sources.size();) {
            const size_t end = sources.find('\n', at);
            const QELString piece = sources.substr(at, end == QELString::npos ? QELString::npos : end - at);
            if (piece.empty()) break;
            source->addItem(QString::fromStdString(piece));
            at = end == QELString::npos ? sources.size() : end + 1;
        }
        // A QComboBox selects its first item as soon as one is added, so the selection is cleared
        // until a row is chosen.
        if (source) source->setCurrentIndex(-1);
        if (ObjType* type = GetSheetObjType()) {
            QELAutoDeleteObj<QImage> picture = ObjectToBitmap(*type, true, nullptr);
            if (picture.get()) PlaceTransparentBitmap(*picture.get(), this, IDC_PICTURE, 0);
        }
        return TRUE;
    });
    return TRUE;
}

// Goes by the pending values alone: the page counts as modified until each one has been written or
// dropped.
BOOL CPgObjTypeStateMessageReln::IsModified() const { return m_pending.empty() ? FALSE : TRUE; }

BOOL CPgObjTypeStateMessageReln::LoadPage()
{
    CWaitCursor wait;
    // The first load has nothing to ask about. Cancel, or a save that fails, stops the reload and
    // keeps the values still pending; No goes on and drops them below.
    if (m_bLoaded && IsModified()) {
        const int answer = AfxMessageBox(LoadString(IDS_SAVE_BEFORE_CONTINUING), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL || (answer == IDYES && !Guarded([this] { return SavePage(); }))) {
            KeepLastLoad();
            return FALSE;
        }
    }
    m_bLoaded = TRUE;
    m_pending.clear();
    ObjType* type = GetSheetObjType();
    const QELString code = type ? type->asString() : QELString();
    // The states depend on the sheet's type, so they are loaded here each time, while the other
    // two combos are filled once from fixed paths. A type code of "GENC" would give
    // "GENC/STCR-1/STTP".
    if (!code.empty()) m_cbState.Load((code + "/STCR-1/STTP").c_str(), Id("Desc"));
    const BOOL loaded = LoadDescriptions();
    return CQELPropertyPage::LoadPage() && loaded;
}

BOOL CPgObjTypeStateMessageReln::LoadDescriptions()
{
    ObjType* type = GetSheetObjType();
    const QELString code = type ? type->asString() : QELString();
    // The previous result and its rows go first, so that a failed call leaves an empty list and
    // not the rows of an earlier load.
    m_list.LoadMethod(nullptr);
    m_list.DeleteAllItems();
    QELLOBApp* model = Model();
    const RPQELLOBObj root = model ? HeldObj(*model, ObjID(0, 0)) : RPQELLOBObj();
    tagMETHOD_PARAMS* result = nullptr;
    if (!root || code.empty()) return FALSE;
    const BOOL ran = Guarded([&] {
        return StatusMethodCall::Run(*root, "GetMessageDescriptions", std::vector<QELVariant>{QELVariant(code)}, result)
                   ? TRUE
                   : FALSE;
    });
    if (ran && result && result->count > 0) {
        // The list owns the result from here on.
        m_list.LoadMethod(result);
        return TRUE;
    }
    // The list took no ownership of this result, so it has to be released here, whether the call
    // failed or returned no rows.
    XCMETHOD_PARAMS::release(result);
    // A call that failed was reported with its reason: the type may well
    // have descriptions.
    if (!ran) return FALSE;
    AfxMessageBox(LoadString(IDS_NO_DESCRIPTIONS), MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CPgObjTypeStateMessageReln::SavePage()
{
    CWaitCursor wait;
    // The right is asked for only when something is to be written, so an untouched page can be
    // closed with OK without it.
    if (!m_pending.empty() && !CPgPropgThreshholds::MayModifySettings()) {
        AfxMessageBox("You are not allowed to change propagation settings.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const bool written = !m_pending.empty();
    while (!m_pending.empty()) {
        // This reference is good only until the entry is erased at the end of the round. An entry
        // goes only after its own write was kept: if the second of three is refused, the first is
        // gone and the other two stay pending for the next attempt.
        const Pending& p = m_pending.front();
        const uint32_t attr = Id(kColumnAttrs[p.column]);
        // The server object itself, never the copy a result row holds; held
        // across the write, which may see it deleted.
        QELLOBApp* app = Model();
        const RPQELLOBObj obj = app ? HeldObj(*app, p.row) : RPQELLOBObj();
        bool kept = false;
        if (obj) {
            // Pending values are held as text and converted to the type the field has in the
            // server object, so a state number can be written as a number. Without a typed field
            // the value goes out as a string.
            tagQELVARIANT_TYPE type = QELV_QELString;
            {
                ModelLockScope model;
                if (const QELVField* field = obj->findAttribute(attr); field && field->type()) type = field->type();
            }
            kept = WriteKept(*obj, attr, QELVariant::fromText(type, p.value));
        }
        if (!kept) return ReportRefusedChange("the message description");
        m_pending.erase(m_pending.begin());
    }
    // The rows show what the server holds now (a page with nothing written
    // shows it already).
    if (written) LoadDescriptions();
    return CQELPropertyPage::SavePage();
}

// Gives the result's copy of the object, or null when no row is selected. It serves for reading
// values and for its object ID; writing goes through that ID in SavePage.
QELLOBObj* CPgObjTypeStateMessageReln::SelectedRow() const
{
    if (m_list.GetSortedIndex(-1) < 0) return nullptr;
    return dynamic_cast<QELLOBObj*>(m_list.AttributeContainer(-1));
}

// Matches by object ID and not by list position, so an entry stays with its row when the order of
// the list changes. The pointer leads into m_pending and must not be kept across a change to it.
const QELString* CPgObjTypeStateMessageReln::PendingValue(int column) const
{
    QELLOBObj* row = SelectedRow();
    for (const Pending& p : m_pending)
        if (row && p.row == row->objID() && p.column == column) return &p.value;
    return nullptr;
}

// A pending value comes before the stored one, so going back to an edited row shows the edit
// again.
QELString CPgObjTypeStateMessageReln::CurrentText(int column) const
{
    if (const QELString* pending = PendingValue(column)) return *pending;
    QELLOBObj* row = SelectedRow();
    const QELVField* field = row ? row->findAttribute(Id(kColumnAttrs[column])) : nullptr;
    return field ? field->asString() : QELString();
}

void CPgObjTypeStateMessageReln::SetPending(int column, const QELString& value, const QELString& shown)
{
    QELLOBObj* row = SelectedRow();
    if (!row) return;
    // There is at most one entry for each object and column. Changing the same cell again replaces
    // its value in place, so SavePage writes just the last one; a new cell joins at the end of the
    // order of writing.
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const Pending& p) { return p.row == row->objID() && p.column == column; });
    if (it == m_pending.end()) it = m_pending.insert(m_pending.end(), Pending{row->objID(), column, value, shown});
    it->value = value;
    it->shown = shown;
    SetPageModified(TRUE);
    // The row shows the pending value until it is applied.
    if (const int position = m_list.GetCurSel(); position >= 0) m_list.RedrawItems(position, position);
}

const QELString* CPgObjTypeStateMessageReln::PendingShown(int position, int column) const
{
    // This runs for the cells the list displays, so the usual case of no edits is settled before
    // any row is looked up.
    if (m_pending.empty()) return nullptr;
    const auto* row = dynamic_cast<const QELAbstractObj*>(m_list.AttributeContainer(position));
    if (!row) return nullptr;
    for (const Pending& p : m_pending)
        if (p.row == row->objID() && p.column == column) return &p.shown;
    return nullptr;
}

QELString CPgObjTypeStateMessageReln::PendingList::DisplayText(int position, int column) const
{
    if (const QELString* shown = m_page.PendingShown(position, column)) return *shown;
    return CQELMethodListCtrl::DisplayText(position, column);
}

// Turns the column's text into an object: "3" with class "PRI6" looks for object 3 of that class.
// Text that is empty or not a number makes std::stoul throw and counts as 0, and 0 clears the
// combo, as does an object that is not found or not in the box. The "0" that AlertStateRule sets
// is therefore shown as no selection.
void CPgObjTypeStateMessageReln::SelectNumber(QELObjCB& box, const char* classCode, int column)
{
    QELLOBApp* model = Model();
    const ObjClassRow* cls = model ? model->objClass(classCode) : nullptr;
    uint32_t number = 0;
    try {
        number = static_cast<uint32_t>(std::stoul(CurrentText(column)));
    } catch (const std::exception&) {
        number = 0;
    }
    QELAbstractObj* obj = cls && number ? model->findObj(ObjID(number, cls->cno)) : nullptr;
    if (!obj || !box.SelectItem(*obj)) box.SetCurSel(-1);
}

void CPgObjTypeStateMessageReln::OnRowSelected(int position)
{
    if (position < 0 || !SelectedRow()) return;
    // Filling the fields sets off their change handlers, which would otherwise record the shown
    // values as edits of this row.
    m_bShowing = true;
    for (int id : {IDC_DESCRIPTION, IDC_SOURCE, IDC_STATE, IDC_PRIORITY, IDC_ALERT_STATE}) EnableDlgItem(id, TRUE);
    SetDlgItemText(IDC_DESCRIPTION, CurrentText(COL_DESC));
    if (auto* source = GetDlgItemAs<QComboBox>(IDC_SOURCE))
        source->setCurrentIndex(source->findText(QString::fromStdString(CurrentText(COL_SOURCE)), Qt::MatchStartsWith));
    SelectNumber(m_cbState, "STTP", COL_STATE);
    SelectNumber(m_cbPriority, "PRI6", COL_PRIORITY);
    SelectNumber(m_cbAlertState, "ALRS", COL_ALERT_STATE);
    // Comes last because it reads the priority just selected and may disable the alert state that
    // the loop above enabled. FALSE as argument means that showing a row never changes it.
    AlertStateRule(false);
    m_bShowing = false;
}

void CPgObjTypeStateMessageReln::AlertStateRule(bool write)
{
    QELAbstractObj* priority = nullptr;
    if (!m_cbPriority.GetCurItem(priority) || !priority) return;
    // The priority's object number decides: with 4 the alert state can be chosen, with 5 it is
    // cleared and disabled. With no priority selected the combo is left as it is.
    if (priority->objID().objNum() < 5) {
        EnableDlgItem(IDC_ALERT_STATE, TRUE);
        return;
    }
    m_cbAlertState.SetCurSel(-1);
    EnableDlgItem(IDC_ALERT_STATE, FALSE);
    // The empty shown text blanks the cell in the list while "0" waits to be written.
    if (write) SetPending(COL_ALERT_STATE, "0", QELString());
}

void CPgObjTypeStateMessageReln::OnDescriptionChanged()
{
    if (m_bShowing || !SelectedRow()) return;
    const QELString text = GetDlgItemText(IDC_DESCRIPTION);
    // Text equal to the stored one is no edit as long as nothing is pending. Once there is a
    // pending value, typing the old text back must still be recorded, or the earlier edit would be
    // written.
    if (!PendingValue(COL_DESC) && CurrentText(COL_DESC) == text) return;
    SetPending(COL_DESC, text, text);
}

void CPgObjTypeStateMessageReln::OnSourceChosen()
{
    auto* source = GetDlgItemAs<QComboBox>(IDC_SOURCE);
    if (m_bShowing || !source || source->currentIndex() < 0) return;
    SetPending(COL_SOURCE, source->currentText().toStdString(), source->currentText().toStdString());
}

void CPgObjTypeStateMessageReln::OnStateChosen()
{
    QELAbstractObj* obj = nullptr;
    if (m_bShowing || !m_cbState.GetCurItem(obj) || !obj) return;
    // The object's number is what gets written, while the list shows its description until then.
    SetPending(COL_STATE, std::to_string(obj->objID().objNum()), DescOf(*obj));
}

void CPgObjTypeStateMessageReln::OnPriorityChosen()
{
    QELAbstractObj* obj = nullptr;
    if (m_bShowing || !m_cbPriority.GetCurItem(obj) || !obj) return;
    const QELString number = std::to_string(obj->objID().objNum());
    // The rule reads the new priority from the combo. If it takes the alert state away, that "0"
    // is queued ahead of the priority and written first, unless either was already pending.
    AlertStateRule(true);
    SetPending(COL_PRIORITY, number, DescOf(*obj));
}

void CPgObjTypeStateMessageReln::OnAlertStateChosen()
{
    QELAbstractObj* obj = nullptr;
    if (m_bShowing || !m_cbAlertState.GetCurItem(obj) || !obj) return;
    SetPending(COL_ALERT_STATE, std::to_string(obj->objID().objNum()), DescOf(*obj));
}
