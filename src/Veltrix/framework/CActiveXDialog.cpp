#include "CActiveXDialog.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

#include "Bstr.h"
#include "CQELObjectView.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "StringTable.h"
#include "WindowMessages.h"
#include "CountedRef.h"

const UINT QELM_OPENVIEW = RegisterWindowMessage("QELM_OPENVIEW");

namespace {

enum : UINT { IDS_TYPE_AND_NAME = 61535 };

void Build(DialogTemplate& t)
{
    t.Caption("");
    t.BeginColumn();
    t.Stretch();
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "&Close", WS_TABSTOP);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(CActiveXDialog::IDD, &Build);

}  // namespace

CActiveXDialog::CActiveXDialog(const QELString& progId, QELLOBObj* obj, const char* additionalInfo,
                               CQELObjectView* owner)
    : CDialog(IDD, nullptr), m_strProgId(progId), m_strAdditionalInfo(additionalInfo ? additionalInfo : ""),
      m_obj(Counted(obj))
{
    if (owner)
        if (CWnd* wnd = owner->GetWnd()) m_hOwnerWnd = wnd->GetSafeHwnd();
    AddMessageHandler(QELM_OPENVIEW, [this](WPARAM w, LPARAM l) { return OnOpenView(w, l); });
}

CActiveXDialog::~CActiveXDialog() = default;

CQELObjectView* CActiveXDialog::Owner() const { return CWnd::FromHandleAs<CQELObjectView>(m_hOwnerWnd); }

BOOL CActiveXDialog::CreateModeless()
{
    CWaitCursor wait;
    CQELObjectView* owner = Owner();
    return CDialog::Create(IDD, owner ? owner->GetWnd() : nullptr);
}

INT_PTR CActiveXDialog::DoModal()
{
    m_bModalRun = true;
    return CDialog::DoModal();
}

int CActiveXDialog::OnCreate()
{
    CWaitCursor wait;
    if (CDialog::OnCreate() == -1) return -1;
    if (m_bInitialized) return 0;
    // The control takes the dialog; Close stays below it (nothing is saved,
    // so OK, the Enter key's, is out of sight).
    ShowDlgItem(IDOK, SW_HIDE);
    if (m_control.CreateControl(m_strProgId, this, 0))
        if (auto* root = qobject_cast<QBoxLayout*>(GetWidget()->layout())) root->insertWidget(0, m_control.GetWidget(), 1);
    QELString caption;
    GetTitle(caption);
    caption += " - ";
    if (m_obj) {
        QELString typeName, name;
        {
            QELLOBAppLock lock;
            const ObjType* type = m_obj->objType();
            typeName = type ? type->asString() : QELString();
            name = m_obj->name();
        }
        QELString text = LoadString(IDS_TYPE_AND_NAME);
        if (text.empty()) text = "%s: %s";
        // The two inserts go in as they are (a name may hold a percent sign).
        size_t from = 0;
        for (const QELString& insert : {typeName, name}) {
            const auto at = text.find("%s", from);
            if (at == QELString::npos) break;
            text.replace(at, 2, insert);
            from = at + insert.size();
        }
        caption += text;
    }
    SetWindowText(caption);
    if (!m_strAdditionalInfo.empty()) SetAdditionalInfo(m_strAdditionalInfo);
    SetCurrentObject(m_obj.get());
    // A control with an OK or Cancel of its own (a form) ends the dialog
    // itself: the dialog's buttons go, and Enter outside the form ends
    // nothing.
    if (ControlHasOwnButtons()) {
        ShowDlgItem(IDCANCEL, SW_HIDE);
        EnableDlgItem(IDOK, FALSE);
    }
    m_bInitialized = true;
    return 0;
}

bool CActiveXDialog::ControlHasOwnButtons() const
{
    const QWidget* control = m_control.GetWidget();
    if (!control) return false;
    for (const QPushButton* button : control->findChildren<QPushButton*>()) {
        const int id = ControlId(button);
        if (id == IDOK || id == IDCANCEL) return true;
    }
    return false;
}

BOOL CActiveXDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The control fills the dialog: it takes the focus (a form hands it on
    // to its own first field), not the Close below it.
    QWidget* control = m_control.GetWidget();
    if (!control || (control->focusPolicy() == Qt::NoFocus && !control->focusProxy())) return TRUE;
    GotoDlgCtrl(control);
    return FALSE;
}

BOOL CActiveXDialog::SetAdditionalInfo(const QELString& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = AnsiToBstr(text.c_str());
    const BOOL put = m_control.PutProperty("AdditionalInfo", value);
    VariantClear(&value);
    return put;
}

BOOL CActiveXDialog::SetCurrentObject(QELLOBObj* obj) { return obj ? m_control.PutObject(obj) : FALSE; }

BOOL CActiveXDialog::GetTitle(QELString& title) { return m_control.GetProperty("Title", title); }

LRESULT CActiveXDialog::OnOpenView(WPARAM, LPARAM lParam)
{
    CQELObjectView* owner = Owner();
    const char* const* text = reinterpret_cast<const char* const*>(lParam);
    if (!owner || !text || !*text) return -1;
    const ObjID id = CActiveXCtl::ParseObjectText(*text);
    if (id.isNull()) return -1;
    owner->RequestObjChange(id);
    return 0;
}

CWnd* CActiveXDialog::MakeModeless(const QELString& progId, QELLOBObj* obj, const QELString& additionalInfo,
                                   CQELObjectView* owner)
{
    auto* dlg = new CActiveXDialog(progId, obj, additionalInfo.c_str(), owner);
    if (dlg->CreateModeless()) return dlg;
    delete dlg;
    return nullptr;
}

void CActiveXDialog::Close(int result)
{
    // Nothing to save or apply. The modal loop tells OK from Cancel; a
    // modeless window goes.
    if (IsModal())
        EndDialog(result);
    else
        DestroyWindow();
}

void CActiveXDialog::OnOK() { Close(IDOK); }

void CActiveXDialog::OnCancel() { Close(IDCANCEL); }

void CActiveXDialog::OnDestroy()
{
    CDialog::OnDestroy();
    // The owner's list knows the dialog by its window, which is still there.
    if (CQELObjectView* owner = Owner()) owner->RemoveActiveXDialog(this);
}

void CActiveXDialog::PostNcDestroy()
{
    // A modal dialog lives on its caller's stack.
    if (!m_bModalRun) delete this;
}
