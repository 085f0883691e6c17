/*
 * Lets the operator enter a method's parameters in a grid, runs the method on the view's object
 * and shows what comes back as a table, as single values, or both. OnInitialUpdate restores the
 * saved state, finds the object and fills the grid, in that order. RunMethod turns the grid into a
 * command text and leaves the running to ExecuteAndShow, which passes the result to ShowResult.
 * The table index recorded there decides in ResizeControls whether the list is visible. The
 * workspace keeps the command text and whether it was run.
 */
#include "CMethodResultsFormView.h"

#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

#include "CDataExchange.h"
#include "CQELBusyCursor.h"
#include "CQELDocument.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ListCtrlMessages.h"
#include "MethodInvocation.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMethodParam.h"
#include "ResourceIds.h"
#include "StatusViewIds.h"
#include "StreamIO.h"
#include "StringTable.h"
#include "ViewWorkspace.h"
#include "XCMETHOD_PARAMS.h"

IMPLEMENT_DYNCREATE(CMethodResultsFormView, CQELVMethodView)

namespace {

// Storing and restoring both open the stream by this name; under another name, workspaces already
// saved would not give back their method text.
constexpr const char* kStreamName = "CMethodResultsFormView";

const StringTable::Entries kStrings{
    {IDS_METHOD_VIEW_INVALID_OBJECT, "Error: Invalid Object"},
    {IDS_METHOD_VIEW_NO_STATE_CLASS, "Could not find object class STTP"},
};

void BuildForm(DialogTemplate& t) {
    t.SetChild();
    t.BeginColumn();
    t.BeginRow();
    t.Frame(IDC_METHOD_GRID, QSize(320, 120));
    t.BeginGroup(IDC_STATIC, "Refresh Inf&ormation");
    t.Button(ID_REFRESH, "&Refresh");
    t.BeginRow();
    t.Static(IDC_STATIC, "Refresh Interva&l (min):");
    t.Edit(IDC_REFRESH_INTERVAL)->setFixedWidth(40);
    t.Spin(IDC_REFRESH_SPIN, IDC_REFRESH_INTERVAL);
    t.End();
    t.BeginRow();
    t.Static(IDC_STATIC, "Last View Refresh:");
    // Room for the time of the refresh in the user's short form.
    QLineEdit* last = t.Edit(IDC_LAST_REFRESH, WS_TABSTOP | ES_READONLY);
    // Measured with a date and time whose day, month and hour have two digits each, so that
    // ordinary values fit; 16 pixels are added as margin.
    last->setMinimumWidth(last->fontMetrics().horizontalAdvance(QLocale().toString(
                              QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)) + 16);
    t.End();
    t.BeginRow();
    t.Static(IDC_STATIC, "Row Count:");
    t.Edit(IDC_METHOD_ROW_COUNT, WS_TABSTOP | ES_READONLY)->setFixedWidth(60);
    t.End();
    t.End();
    t.End();
    t.Frame(IDC_METHOD_RESULT_LIST, QSize(400, 160));
    t.Frame(IDC_METHOD_SCALAR_LIST, QSize(300, 80));
    t.End();
}
const DialogTemplate::Registrar s_form(IDD_METHOD_RESULTS_FORM, &BuildForm);

// Gives an empty text for a value that is null, cannot be converted or throws on the way, so one
// bad output does not stop the others from being shown. Trailing blanks are cut from strings only:
// "AB  " becomes "AB".
QELString ScalarText(const tagQELVARIANT& v) {
    QELVariant value;
    if (!value.fromXmitToTarget(&v) || value.isNull()) return QELString();
    try {
        QELString text = value.asString();
        if (v.type == QELV_QELString)
            while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    } catch (...) {
        return QELString();
    }
}

}  // namespace

CMethodResultsFormView::CMethodResultsFormView()
    : CQELVMethodView(IDD_METHOD_RESULTS_FORM, nullptr, IDR_DATASET_ROW, IDR_STATE_BACKGROUND, 0) {
    StateStatusResourcesLinked();
    InstallObjectViewHandlers(*this);
    InstallInsertCommands(*this);
    // A right click gives the row's object its own menu from the server.
    AddMessageHandler(ListCtrlMessages::WM_QEL_RBUTTONDOWN,
                      [this](WPARAM, LPARAM point) { return ShowRowObjectMenu(point, *this); });
}

CMethodResultsFormView::~CMethodResultsFormView() = default;

void CMethodResultsFormView::OnDestroy() {
    // The owned dialogs go first, while the view is not yet torn down by the base class.
    DestroyOwnedDialogs();
    CQELVMethodView::OnDestroy();
}

void CMethodResultsFormView::DoDataExchange(CDataExchange* pDX) {
    CQELVMethodView::DoDataExchange(pDX);
    // The control is looked up first, so a form without the row count field can still exchange its
    // data.
    if (GetDlgItem(IDC_METHOD_ROW_COUNT)) DDX_Text(pDX, IDC_METHOD_ROW_COUNT, m_strRowCount);
}

void CMethodResultsFormView::OnInitialUpdate() {
    CQELBusyCursor busy(*this);
    PlaceListCtrl(m_list, IDC_METHOD_RESULT_LIST);
    PlaceListCtrl(m_scalars, IDC_METHOD_SCALAR_LIST);
    m_scalars.EnableGrid(1);
    CQELVMethodView::OnInitialUpdate();
    m_list.InitEx(static_cast<unsigned long>(-1), {});
    m_grid.InitFromDlgItem(IDC_METHOD_GRID, this);
    m_scalars.ShowWindow(SW_HIDE);

    // The state texts of the list need the state class; a model without it
    // shows the rows without them.
    if (g_theQELAbstractApp && !g_theQELAbstractApp->objClass("STTP"))
        PromptService::MessageBox(GetWidget(), LoadString(IDS_METHOD_VIEW_NO_STATE_CLASS), QELString(),
                                  MB_ICONEXCLAMATION | MB_OK);

    auto* doc = dynamic_cast<CQELDocument*>(GetDocument());
    // Has to come before the view name and m_bExecuted are read below, since RestoreWorkspace may
    // set both.
    if (doc)
        if (IStorage* s = doc->GetViewStorage(this)) RestoreWorkspace(s);
    RPQELLOBObj obj = doc ? doc->GetViewObj(this) : RPQELLOBObj();
    if (!obj && GetViewObject()) obj = HoldObj(GetViewObject());  // restored from the workspace
    m_strCommandText = doc ? doc->GetViewName(this) : QELString();
    if (!obj) {
        PromptService::MessageBox(GetWidget(), LoadString(IDS_METHOD_VIEW_INVALID_OBJECT), QELString(),
                                  MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // The object must be set before SetMethodText, which needs its type and number to turn the
    // command text into a call text.
    SetViewObject(obj);
    SetViewObjID(obj->objID());
    SetMethodText(m_strCommandText);
    // The compact bar's status says nothing until the first refresh.
    SetDlgItemText(IDC_STATUS_TEXT, "");
    // A restored view runs again only a method its object's class binds.
    if (m_bExecuted && !MethodBoundToObject(m_strCommandText)) m_bExecuted = false;
    // Puts the members into the controls before a refresh can run the method.
    UpdateData(FALSE);
    if (m_bExecuted) OnRefresh();
}

// Answers false when the object, its type, the application or the method is lacking, so a restored
// view then waits for the operator instead of running by itself.
bool CMethodResultsFormView::MethodBoundToObject(const QELString& commandText) const {
    QELLOBObj* obj = GetViewObject();
    if (!obj || !obj->objType() || !g_theQELAbstractApp) return false;
    const MethodRow* method = MethodInvocation::MethodOf(commandText);
    QELLOBAppLock lock;
    return method && g_theQELAbstractApp->metaDatabase().objMethod(obj->objType()->asString().c_str(), method->id);
}

void CMethodResultsFormView::SetMethodText(const QELString& commandText) {
    const MethodRow* method = MethodInvocation::MethodOf(commandText);
    // The grid ignores a method it already shows, so the same method with other arguments leaves
    // the cells as they are.
    m_grid.SetMethod(method, CMethodGridWnd::CommandTextToCallText(commandText, GetViewObject()).c_str());
}

// Runs on the view's object and ignores the id passed in. The command text is built anew from the
// grid each time, so edits since the last run take part.
BOOL CMethodResultsFormView::RunMethod(const ObjID&) {
    QELLOBObj* obj = GetViewObject();
    if (!obj) return FALSE;
    const QELString commandText = CMethodGridWnd::CallTextToCommandText(m_grid.BuildMethodCall(obj));
    const QELString methodText = MethodInvocation::MethodTextOf(commandText);
    // Both members are set before the run, so a method that fails still counts as executed when
    // the workspace is stored.
    m_strCommandText = commandText;
    m_bExecuted = true;
    CWaitCursor wait;
    // A run that failed (its reports said why) leaves the rows it had.
    if (!ExecuteAndShow(methodText)) return FALSE;
    // Read after ExecuteAndShow, because ShowResult sets the count for the new result.
    m_strRowCount = std::to_string(GetRowCount());
    // New rows arrive in the server's order: keep the operator's sort.
    if (m_list.GetItemCount() > 0) m_list.ResortByColumn(-1);
    return TRUE;
}

bool CMethodResultsFormView::ExecuteAndShow(const QELString& methodText) {
    CWaitCursor wait;
    MethodInvocation run;
    if (!run.Run(GetViewObject(), methodText)) return false;
    if (!run.Result()) return true;  // ran, and answered nothing
    ShowResult(run.TakeResult(), run.Outputs());
    // The new result may have changed which lists are visible, so the controls are laid out before
    // the columns are fitted to them.
    ResizeControls();
    m_scalars.SizeColumnsToWindow();
    m_list.AutoSizeColumns();
    return true;
}

// Takes over the result: with a table it passes to the list through LoadMethod, without one it is
// released at the end. The output rows are only read.
void CMethodResultsFormView::ShowResult(tagMETHOD_PARAMS* result, const std::vector<const MethodParamRow*>& outputs) {
    m_scalars.DeleteAllItems();
    SetLoadedRowCount(0);

    // The last table of the result is shown; the list owns the whole result.
    m_shownTable = -1;
    // Each table found replaces the one before: with tables at 1 and 3, index 3 remains. Without
    // any, -1 stays and tells ResizeControls to hide the list.
    for (uint32_t i = 0; i < result->count; ++i)
        if (QELMethodParam(result, i).isTable()) m_shownTable = static_cast<int>(i);
    if (m_shownTable >= 0) {
        const QELMethodParam table(result, static_cast<uint32_t>(m_shownTable));
        // Drops the columns of the previous run, whose result may have had a different shape.
        m_list.RemoveColDescs();
        for (uint32_t c = 0; c < table.columns(); ++c) {
            const tagQELCOLUMNDESC* d = table.columnDescription(c);
            QELString name = d && d->name ? d->name : "";
            // Only one leading underscore goes, and this precedes the test below, so "_id" is left
            // out just as "id" is.
            if (!name.empty() && name[0] == '_') name.erase(0, 1);
            if (name == "cid" || name == "id") continue;
            const unsigned long attr = g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name.c_str()) : 0;
            // Passes the column's index in the result, not its place in the list: from cid, id and
            // _name, one column "name" is made that reads result column 2.
            m_list.AddResultColumn(name.c_str(), 75, attr, static_cast<int>(c));
        }
        m_list.SetResultTableIndex(static_cast<uint32_t>(m_shownTable));
        SetLoadedRowCount(table.entries());
        m_list.LoadMethod(result, this);
        m_list.ShowWindow(SW_SHOW);
    } else {
        m_list.ShowWindow(SW_HIDE);
    }

    // Scalars: the outputs that came back as single values, in declared order.
    if (m_scalars.GetColumnCount() == 0) {
        m_scalars.InsertColumn(0, "Name", LVCFMT_LEFT, 150, 0);
        m_scalars.InsertColumn(1, "Value", LVCFMT_LEFT, 150, 1);
    }
    // The outer loop over the outputs fixes the order: if positions 2 and 5 come back as 5, 2, the
    // rows still read 2, 5. The result is still read here, so its release has to stay below.
    for (const MethodParamRow* p : outputs) {
        for (uint32_t i = 0; i < result->count; ++i) {
            const tagMETHOD_PARAM& param = result->params[i];
            if (param.id != static_cast<uint16_t>(p->position) || param.type != METHOD_PARAM_VALUE) continue;
            const int row = m_scalars.InsertItem(m_scalars.GetItemCount(), p->name.c_str(), 0);
            m_scalars.SetItemText(row, 1, ScalarText(param.value).c_str());
        }
    }
    // A result without a table shows its single values: they are its rows.
    if (m_shownTable < 0) SetLoadedRowCount(static_cast<DWORD>(m_scalars.GetItemCount()));
    // Nothing of the result stays unowned.
    if (m_shownTable < 0) XCMETHOD_PARAMS::release(result);
}

void CMethodResultsFormView::ResizeControls() {
    // Set before the base class lays out the form. The widget checks here and below allow for a
    // call made before OnInitialUpdate has placed the lists.
    if (m_list.GetWidget()) m_list.ShowWindow(m_shownTable >= 0 ? SW_SHOW : SW_HIDE);
    CQELVMethodView::ResizeControls();
    if (m_scalars.GetWidget()) {
        // Results, as the list's rows are: shrunk or not, they stay.
        const bool show = m_scalars.GetItemCount() > 0;
        m_scalars.EnableWindow(show);
        m_scalars.ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CMethodResultsFormView::OnListDblClk(int row) {
    // A negative row means the click hit no row. GetCurObj also renews m_curObj, so the selection
    // is current when the properties open.
    if (row >= 0 && GetCurObj()) OnProperties();
}

// The pointer returned is borrowed: m_curObj holds the reference, and the next call replaces it.
// Callers that keep the object longer need a reference of their own.
QELLOBObj* CMethodResultsFormView::GetCurObj(ObjType** ppType, LPARAM) {
    m_curObj = RPQELLOBObj();
    // A hidden list may still hold rows of an earlier result, and these must not supply the
    // current object.
    if (!m_list.GetWidget() || !m_list.GetWidget()->isVisible()) return nullptr;
    m_curObj = RPQELLOBObj(m_list.GetSelectedObj());  // takes the new reference
    QELLOBObj* obj = m_curObj.get();
    // Fills in the type only where the caller's pointer is null, so the caller has to initialise
    // it.
    if (obj && ppType && !*ppType) *ppType = const_cast<ObjType*>(obj->objType());
    return obj;
}

ObjType* CMethodResultsFormView::GetCurObjType(int index, const ObjTypeID* typeID) {
    return TypeAtIndexOrOfCurObj(index, typeID);
}

BOOL CMethodResultsFormView::StoreWorkspace(IStorage* pStorage) {
    CQELBusyCursor busy(*this);
    CQELVMethodView::StoreWorkspace(pStorage);
    m_list.StoreWorkspace(pStorage);
    IStream* s = ViewWorkspace::OpenForWriting(pStorage, kStreamName);
    if (!s) return FALSE;
    QELLOBObj* obj = GetViewObject();
    // With an object the text comes from the grid, so values entered but never run are saved too;
    // without one, the last known command text is kept.
    const QELString text = obj ? CMethodGridWnd::CallTextToCommandText(m_grid.BuildMethodCall(obj)) : m_strCommandText;
    writeStreamText(s, text);
    // One byte after the text; RestoreWorkspace reads the two in the same order, so a change here
    // needs the same change there.
    const uint8_t executed = m_bExecuted ? 1 : 0;
    s->Write(&executed, 1, nullptr);
    ViewWorkspace::CommitAndRelease(s);
    return TRUE;
}

BOOL CMethodResultsFormView::RestoreWorkspace(IStorage* pStorage) {
    CQELBusyCursor busy(*this);
    // A missing stream is no failure: the list and the base class are restored all the same.
    if (IStream* s = ViewWorkspace::OpenForReading(pStorage, kStreamName)) {
        std::string text;
        if (readStreamText(s, text, kMaxStoredMethodText)) {
            // The text goes to the document as the view's name, from where OnInitialUpdate takes
            // it as the command text.
            if (auto* doc = dynamic_cast<CQELDocument*>(GetDocument())) doc->SetViewName(text, this);
            uint8_t executed = 0;
            uint32_t read = 0;
            // If the byte is absent, m_bExecuted keeps the value it had.
            if (s->Read(&executed, 1, &read) == 0 && read == 1) m_bExecuted = executed != 0;
        }
        ViewWorkspace::Release(s);
    }
    m_list.RestoreWorkspace(pStorage);
    return CQELVMethodView::RestoreWorkspace(pStorage);
}
