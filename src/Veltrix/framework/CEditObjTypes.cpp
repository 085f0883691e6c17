/*
 * Runs a modeless dialog that lists business object types and hands the selected one to an
 * installed opener. OnInitDialog swaps the template's plain list for an owner-drawn one and fills
 * it from the model under the application lock. From then on selection changes drive the picture
 * and the Properties button. When the window ends, the owner gets the closing message and the
 * dialog deletes itself, so it has to be created with new.
 */
#include "CEditObjTypes.h"

#include <algorithm>
#include <vector>

#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>

#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELGUIImage.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "ResourceIds.h"

const UINT WM_QEL_EDITOBJTYPESCLOSED = RegisterWindowMessage("WM_QEL_EDITOBJTYPESCLOSED");
const UINT WM_QEL_OBJTYPESPROPERTIESCLOSED = RegisterWindowMessage("WM_QEL_OBJTYPESPROPERTIESCLOSED");

namespace {
// One opener serves all these dialogs. It is empty until SetTypeSheetOpener is called, so it is
// tested before each use.
CEditObjTypes::TypeSheetOpener g_opener;

void BuildEditObjTypes(DialogTemplate& t)
{
    t.Caption("Object Types");
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "&Business Object Types");
    t.ListBox(IDC_OBJTYPES_LIST);
    t.End();
    t.BeginColumn();
    t.Button(IDC_OBJTYPES_ADD, "&Add");
    t.Button(IDC_OBJTYPES_REMOVE, "&Remove");
    // Starts disabled because nothing is selected yet; OnSelChange enables it.
    t.Button(IDC_OBJTYPES_PROPERTIES, "&Properties", WS_TABSTOP | WS_DISABLED);
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Picture(IDC_OBJ_PICTURE, QSize(45, 45));
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_EDIT_OBJTYPES, &BuildEditObjTypes);
}  // namespace

// Falls back to the base list's text at each missing link: no application, no type behind the item
// data, no class, or a class with an empty description.
QELString CEditObjTypes::TypeListBox::GetDrawText(std::uintptr_t data) const
{
    const ObjType* type = nullptr;
    if (g_theQELAbstractApp && CvtToTarget(data, type) && type)
        if (const ObjClassRow* cls = g_theQELAbstractApp->objClass(type->asString().c_str()); cls && !cls->descr.empty())
            return cls->descr;
    return QELObjTypeLB::GetDrawText(data);
}

void CEditObjTypes::SetTypeSheetOpener(TypeSheetOpener opener) { g_opener = std::move(opener); }

// The handle is kept beside the pointer so that OnDestroy can send its message without touching
// the parent object, which may be gone by then.
CEditObjTypes::CEditObjTypes(CWnd* pParentWnd)
    : CQELDialog(IDD_EDIT_OBJTYPES, pParentWnd, nullptr, nullptr),
      m_pOwner(pParentWnd),
      m_hOwner(pParentWnd ? pParentWnd->GetSafeHwnd() : 0)
{
    AddCommand(IDC_OBJTYPES_PROPERTIES, [this](UINT) { OnProperties(); });
    AddMessageHandler(WM_QEL_OBJTYPESPROPERTIESCLOSED, [](WPARAM, LPARAM) { return LRESULT(0); });
}

BOOL CEditObjTypes::Create() { return CDialog::Create(IDD_EDIT_OBJTYPES, m_pOwner); }

BOOL CEditObjTypes::OnInitDialog()
{
    CWaitCursor wait;
    CQELDialog::OnInitDialog();
    // The owner-drawn list takes the template list's place.
    QWidget* placeholder = GetDlgItem(IDC_OBJTYPES_LIST);
    if (placeholder && m_list.Create(placeholder->parentWidget(), IDC_OBJTYPES_LIST) &&
        ReplaceControl(placeholder, m_list.GetWidget())) {
        auto* view = qobject_cast<QListView*>(m_list.GetWidget());
        // A click makes the row current before it selects it, a key selects
        // before it makes it current: the list has its selection after
        // whichever comes last.
        auto changed = [this] { DispatchGuard::Run([&] { OnSelChange(); }); };
        // Both signals run OnSelChange, which reads the current item afresh, so two calls for one
        // click give the same result as one.
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view, changed);
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, changed);
        QObject::connect(view, &QListView::doubleClicked, view, [this] { DispatchGuard::Run([&] { OnProperties(); }); });
    }
    // Nothing is behind these two: they are not offered.
    ShowDlgItem(IDC_OBJTYPES_ADD, SW_HIDE);
    ShowDlgItem(IDC_OBJTYPES_REMOVE, SW_HIDE);
    // Without a model the dialog still opens, with an empty list.
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    if (!model) return TRUE;
    // Held to the end of the function, over the whole walk through the types and their classes.
    QELLOBAppLock lock;
    // The model's business types may name a type twice (the fixed business
    // types can also sit at the ends of a physical containment): list it once.
    std::vector<const ObjType*> listed;
    for (const ObjType* type : model->businessObjTypeIterator()) {
        if (!type) continue;
        const QELString code = type->asString();
        if (code == "BUSC" || code == "LOBC") continue;
        // Compares the types by value, so two entries at different addresses still count as one
        // type.
        if (std::any_of(listed.begin(), listed.end(), [&](const ObjType* t) { return *t == *type; })) continue;
        const ObjClassRow* cls = model->objClass(code.c_str());
        // A type without a class in the meta data, or with flag 0x100 set in its class, is left
        // out.
        if (cls && !(cls->flags & 0x100)) {
            m_list.AddItem(*type);
            listed.push_back(type);
        }
    }
    return TRUE;
}

void CEditObjTypes::OnSelChange()
{
    const ObjType* type = nullptr;
    const bool selected = m_list.GetCurItem(type) && type;
    EnableDlgItem(IDC_OBJTYPES_PROPERTIES, selected && g_opener);
    auto* picture = GetDlgItemAs<QLabel>(IDC_OBJ_PICTURE);
    if (!selected || !picture) return;
    picture->show();
    PlaceTransparentBitmap(*type, this, IDC_OBJ_PICTURE, 0xFF00FF);
}

void CEditObjTypes::OnProperties()
{
    const ObjType* type = nullptr;
    // A double click gets here without the button, so the button's conditions are tested again.
    if (!g_opener || !m_list.GetCurItem(type) || !type) return;
    QELString description;
    if (auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp))
        if (const ObjClassRow* cls = model->objClass(type->asString().c_str())) description = cls->descr;
    g_opener(*type, description + ": Object Type Properties", this);
}

// The dialog is modeless, so both ways out destroy the window instead of ending a modal loop.
void CEditObjTypes::OnOK() { DestroyWindow(); }
void CEditObjTypes::OnCancel() { DestroyWindow(); }

void CEditObjTypes::OnDestroy()
{
    CQELDialog::OnDestroy();
    if (m_hOwner) ::SendMessage(m_hOwner, WM_QEL_EDITOBJTYPESCLOSED, 0, 0);
}

// The last step of the window's life: no member may be used after it.
void CEditObjTypes::PostNcDestroy() { delete this; }
