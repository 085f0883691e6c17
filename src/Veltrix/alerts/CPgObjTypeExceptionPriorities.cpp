/*
 * Lets the user pick an exception category, lists its exception types, and edits the description,
 * priority and alert state of the selected one. Choosing a category leads through ShowTypes, which
 * fills m_types and m_table together; selecting a row copies its cells into the edit controls.
 * Changes travel back through Pending, which records them in the current row's cell, and reach the
 * server only in SavePage. m_bShowing separates the page's own filling of the controls from the
 * user's input, and m_category holds the category whose types are listed.
 */
#include "CPgObjTypeExceptionPriorities.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>

#include "CPgPropgThreshholds.h"
#include "CQELAttributePage.h"
#include "CtrlTableWatch.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "QELGUIImage.h"
#include "LinkVectors.h"
#include "ListCtrlCell.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkVAttribute.h"
#include "ReportedCall.h"
#include "StringTable.h"

namespace {

enum : UINT { IDS_SAVE_BEFORE_CONTINUING = 61461 };
const StringTable::Entries s_strings{{IDS_SAVE_BEFORE_CONTINUING, "Do you want to save your data before continuing?"}};

// These serve twice: as the source of the two combo boxes, and as the start of the value recorded
// for a choice. Priority object 3 becomes "GENC/STCR-1/PRI6-3/T/Priority".
constexpr const char* kPriorities = "GENC/STCR-1/PRI6";
constexpr const char* kAlertStates = "GENC/STCR-1/ALRS";
// Positions of the cells in a table row. They must follow the order of the columns given to
// m_types.Init.
enum : int { COL_NAME = 0, COL_DESC = 1, COL_PRIORITY = 2, COL_ALERT_STATE = 3 };

void Build(DialogTemplate& t)
{
    t.Caption("Priorities");
    t.BeginColumn();
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Exception Category:");
    t.Combo(CPgObjTypeExceptionPriorities::IDC_CATEGORY);
    t.End();
    t.Stretch();
    t.Picture(CPgObjTypeExceptionPriorities::IDC_PICTURE);
    t.End();
    t.BeginGroup(IDC_STATIC, "Exception &Types:");
    t.ListView(CPgObjTypeExceptionPriorities::IDC_TYPES, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Description:");
    t.Edit(CPgObjTypeExceptionPriorities::IDC_DESCRIPTION);
    t.Static(IDC_STATIC, "&Priority:");
    t.Combo(CPgObjTypeExceptionPriorities::IDC_PRIORITY, false, WS_TABSTOP | WS_DISABLED);
    t.Static(IDC_STATIC, "A&lert State:");
    t.Combo(CPgObjTypeExceptionPriorities::IDC_ALERT_STATE, false, WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgObjTypeExceptionPriorities::IDD, &Build);

uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

}  // namespace

IMPLEMENT_DYNCREATE(CPgObjTypeExceptionPriorities, CQELPropertyPage)

CPgObjTypeExceptionPriorities::CPgObjTypeExceptionPriorities() : CQELPropertyPage(IDD, 0)
{
    for (const char* name : {"ExceptionCategories", "ExceptionTypes", "Exception", "Desc", "Priority", "AlertState"})
        Id(name);
    AddNotifyHandler(IDC_CATEGORY, CBN_SELCHANGE, [this] { OnCategoryChosen(); });
    AddNotifyHandler(IDC_DESCRIPTION, EN_CHANGE, [this] { OnDescriptionChanged(); });
    AddNotifyHandler(IDC_PRIORITY, CBN_SELCHANGE, [this] { OnPriorityChosen(); });
    AddNotifyHandler(IDC_ALERT_STATE, CBN_SELCHANGE, [this] { OnAlertStateChosen(); });
}

// The watch was built on m_table, so it is deleted here, while that member still exists.
CPgObjTypeExceptionPriorities::~CPgObjTypeExceptionPriorities() { delete m_watch; }

BOOL CPgObjTypeExceptionPriorities::OnInitDialog()
{
    CWaitCursor wait;
    CQELPropertyPage::OnInitDialog();
    Guarded([this] {
        m_cbCategory.Bind(IDC_CATEGORY, this);
        m_cbPriority.Bind(IDC_PRIORITY, this);
        m_cbAlertState.Bind(IDC_ALERT_STATE, this);
        QWidget* placeholder = GetDlgItem(IDC_TYPES);
        if (placeholder && placeholder->parentWidget()) {
            CWnd holder;
            holder.Attach(placeholder->parentWidget());
            const BOOL made = m_types.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, &holder, UINT(IDC_TYPES));
            holder.Detach();
            if (made) ReplaceControl(placeholder, m_types.GetWidget());
        }
        // Has to come after Create above and before m_table.Initialize, which is given this list.
        m_types.Init(~0ul, {{"Name", 100, Id("Exception"), 0}, {"Description", 200, Id("Desc"), 0},
                            {"Priority", 100, Id("Priority"), 0}, {"AlertState", 100, Id("AlertState"), 0}});
        if (QTableView* view = m_types.GetView())
            QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                             [this](const QModelIndex& current) {
                                 DispatchGuard::Run([&] { OnTypeSelected(current.row()); });
                             });
        const uint32_t desc = Id("Desc");
        m_cbPriority.Load(kPriorities, desc);
        m_cbAlertState.Load(kAlertStates, desc);
        m_table.Initialize(m_types, Id("ExceptionTypes"));
        m_watch = new CtrlTableWatch(m_table, *this, [this](BOOL dirty) { SetPageModified(dirty); });
        if (ObjType* type = GetSheetObjType()) {
            QELAutoDeleteObj<QImage> picture = ObjectToBitmap(*type, true, nullptr);
            if (picture.get()) PlaceTransparentBitmap(*picture.get(), this, IDC_PICTURE, 0);
        }
        return TRUE;
    });
    return TRUE;
}

// TRUE means that the caller may go on. Cancel gives FALSE, No gives TRUE without saving, and Yes
// gives TRUE only if SavePage succeeds.
BOOL CPgObjTypeExceptionPriorities::AskToSave()
{
    const int answer = AfxMessageBox(LoadString(IDS_SAVE_BEFORE_CONTINUING), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDYES && !Guarded([this] { return SavePage(); })) return FALSE;
    return TRUE;
}

BOOL CPgObjTypeExceptionPriorities::LoadPage()
{
    CWaitCursor wait;
    // The first load does not ask, because m_bLoaded is still false. On a refusal nothing has been
    // cleared yet, so the edits stay in place.
    if (m_bLoaded && IsModified() && !AskToSave()) {
        KeepLastLoad();
        return FALSE;
    }
    m_bLoaded = TRUE;
    m_cbCategory.ResetContent();
    if (ObjType* type = GetSheetObjType())
        if (QELLinkVAttribute* categories = TypeLinkVector(*type, Id("ExceptionCategories")))
            m_cbCategory.Load(*categories, Id("Desc"));
    // Edits not kept go with a reload: the list shows the category's types as they are.
    if (m_category) ShowTypes(*m_category);
    return CQELPropertyPage::LoadPage();
}

// The permission is checked and the table applied only when there are edits; an unchanged page
// goes straight to the base. Any FALSE here leaves the base's SavePage uncalled.
BOOL CPgObjTypeExceptionPriorities::SavePage()
{
    CWaitCursor wait;
    if (m_table.IsDirty()) {
        if (!CPgPropgThreshholds::MayModifySettings()) {
            AfxMessageBox("You are not allowed to change propagation settings.", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Clears the previous result, so that a refusal found after Apply belongs to this call and
        // not to an earlier one.
        QELCallResult::Clear();
        if (!m_table.Apply()) {
            // The rows keep what was chosen; the server says why it refused.
            if (QELCallResult::Last().refused()) return ReportServerRefusal("save the exception priorities");
            return FALSE;
        }
    }
    return CQELPropertyPage::SavePage();
}

BOOL CPgObjTypeExceptionPriorities::IsModified() const
{
    CWaitCursor wait;
    return m_table.IsDirty() ? TRUE : FALSE;
}

BOOL CPgObjTypeExceptionPriorities::OnKillActive()
{
    // A table that does not validate keeps the user on this page.
    if (!m_table.Validate()) return FALSE;
    return CPropertyPage::OnKillActive();
}

void CPgObjTypeExceptionPriorities::OnCategoryChosen()
{
    CWaitCursor wait;
    QELAbstractObj* chosen = nullptr;
    auto* category = m_cbCategory.GetCurItem(chosen) ? dynamic_cast<QELLOBObj*>(chosen) : nullptr;
    if (!category) return;
    // Asked before anything on the page is changed, so that Cancel leaves the listed types and
    // their edits alone.
    if (m_table.IsDirty() && !AskToSave()) return;
    m_cbPriority.SetCurSel(-1);
    m_cbAlertState.SetCurSel(-1);
    // Emptying the edit can raise EN_CHANGE. Without the flag OnDescriptionChanged would take the
    // empty text for input and record it for the current row.
    m_bShowing = true;
    SetDlgItemText(IDC_DESCRIPTION, "");
    m_bShowing = false;
    ShowTypes(*category);
}

void CPgObjTypeExceptionPriorities::ShowTypes(QELLOBObj& category)
{
    // On a reload the argument is *m_category itself. Skipping the assignment then keeps the held
    // reference as it is while the category is in use.
    if (m_category.get() != &category) {
        category.AddRef();
        m_category = RPQELLOBObj(&category);
    }
    // A category without exception types leaves the list as it was.
    if (QELLinkVAttribute* types = ObjLinkVector(category, Id("ExceptionTypes"))) {
        m_types.Load(*types, &m_table, 0);
        m_table.Reset();  // the new cells start clean
    }
}

void CPgObjTypeExceptionPriorities::OnTypeSelected(int item)
{
    // The list row is used directly as the table index, so rows below 0 or beyond the table are
    // refused. The two combo boxes start disabled and become usable at the first valid row.
    if (item < 0 || static_cast<unsigned>(item) >= m_table.entries()) return;
    EnableDlgItem(IDC_PRIORITY, TRUE);
    EnableDlgItem(IDC_ALERT_STATE, TRUE);
    ListCtrlRow& row = m_table[static_cast<unsigned>(item)];
    m_bShowing = true;
    CWnd edit;
    // edit is attached only for this update and detached again, so that the control outlasts the
    // local object.
    if (edit.SubclassDlgItem(IDC_DESCRIPTION, this)) {
        UpdateEditCtrl(edit, row[COL_DESC]);
        edit.Detach();
    }
    UpdateQELObjCBCtrl(m_cbPriority, row[COL_PRIORITY]);
    UpdateQELObjCBCtrl(m_cbAlertState, row[COL_ALERT_STATE]);
    m_bShowing = false;
}

// Records a change for the current row, or does nothing without one. shown is the text for the
// user; value is what is compared with the field.
void CPgObjTypeExceptionPriorities::Pending(int column, const QELString& shown, const QELString& value)
{
    ListCtrlRow* row = nullptr;
    int index = -1;
    if (!m_table.GetCurRow(row, index) || !row) return;
    ListCtrlCell& cell = (*row)[static_cast<unsigned>(column)];
    // The value the type holds already, shown again: nothing to write.
    if (const QELVField* f = cell.GetQELVField(); f && !cell.IsDirty() && f->asString() == value) return;
    ListCtrlCell::UserData record{shown, new QELString(value), index, column};
    (*row)[static_cast<unsigned>(column)].SetUserData(&record);
}

void CPgObjTypeExceptionPriorities::OnDescriptionChanged()
{
    if (m_bShowing) return;
    ListCtrlRow* row = nullptr;
    int index = -1;
    if (!m_table.GetCurRow(row, index) || !row) return;
    const QELString text = GetDlgItemText(IDC_DESCRIPTION);
    // Compares the converted text, the form the user sees, where Pending compares the field's raw
    // string.
    ListCtrlCell& cell = (*row)[COL_DESC];
    // The page filling the edit itself, or the operator typing the value back.
    if (const QELVField* f = cell.GetQELVField(); f && !cell.IsDirty() && CvtQELVFieldToQELString(*f) == text) return;
    Pending(COL_DESC, text, text);
}

void CPgObjTypeExceptionPriorities::OnPriorityChosen()
{
    if (m_bShowing) return;
    QELAbstractObj* obj = nullptr;
    if (!m_cbPriority.GetCurItem(obj) || !obj) return;
    const QELVField* desc = obj->findAttribute(Id("Desc"));
    // An object without a "Desc" attribute is shown under its name. The value recorded is a path
    // built from its object number, not the text shown.
    Pending(COL_PRIORITY, desc ? desc->asString() : obj->name(),
            QELString(kPriorities) + "-" + std::to_string(obj->objID().objNum()) + "/T/Priority");
}

void CPgObjTypeExceptionPriorities::OnAlertStateChosen()
{
    // OnTypeSelected sets this flag while it puts the row's own state into the combo box, so that
    // showing a row does not count as editing it.
    if (m_bShowing) return;
    QELAbstractObj* obj = nullptr;
    if (!m_cbAlertState.GetCurItem(obj) || !obj) return;
    const QELVField* desc = obj->findAttribute(Id("Desc"));
    Pending(COL_ALERT_STATE, desc ? desc->asString() : obj->name(),
            QELString(kAlertStates) + "-" + std::to_string(obj->objID().objNum()) + "/T/Desc");
}
