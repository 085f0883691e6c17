/*
 * Lays out and runs a modeless dialog with one text field and two lists, each list under a strip
 * of four small buttons. The layout is registered under the dialog's id with plain placeholders;
 * OnInitDialog looks these up by id and puts the real toolbar and list controls in their place,
 * then disables the buttons and sets the columns. Both OnOK and OnCancel destroy the window, and
 * PostNcDestroy then informs the owner and frees the object. The dialog must therefore be created
 * with new, and not be touched by its creator after it has closed.
 */
#include "CRuleDlg.h"

#include <QPainter>

#include "CDataExchange.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "ImageResources.h"
#include "PromptService.h"
#include "QELException.h"
#include "WindowMessages.h"

// The number is handed out at run time and is the same for the same string throughout the session,
// so a handler has to compare against this variable; it cannot be a case label.
const UINT WM_QEL_RULEDLGCLOSED = RegisterWindowMessage("WM_QEL_RULEDLGCLOSED");

namespace {
using R = CRuleDlg;

void Build(DialogTemplate& t)
{
    t.Caption("Rule");
    t.BeginColumn();
    t.Static(IDC_STATIC, "Description");
    t.MultiLineEdit(R::IDC_DESCRIPTION);
    t.BeginRow();
    t.Static(IDC_STATIC, "Condition(s):");
    t.Stretch();
    t.Frame(R::IDC_CONDITIONS_BAR, QSize(70, 22));
    t.End();
    t.ListView(R::IDC_CONDITIONS, DWORD(WS_TABSTOP) | LVS_REPORT);
    t.BeginRow();
    t.Static(IDC_STATIC, "Action(s):");
    t.Stretch();
    t.Frame(R::IDC_ACTIONS_BAR, QSize(70, 22));
    t.End();
    t.ListView(R::IDC_ACTIONS, DWORD(WS_TABSTOP) | LVS_REPORT);
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    // A rule is not written from here: Apply is shown, not offered.
    t.Button(R::IDC_APPLY, "&Apply", WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(R::IDD, &Build);

// The four buttons of each list: add, remove, up, down.
QImage ToolbarStrip()
{
    // Four images of 16 by 16 pixels side by side. Whatever is drawn has to stay within its own 16
    // columns: the plus spans x 3 to 13, the minus 19 to 29 (image 1 starts at 16), the up arrow
    // 35 to 45 (from 32), the down arrow 51 to 61 (from 48).
    QImage strip(64, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 120, 20), 2));
    p.drawLine(3, 8, 13, 8);
    p.drawLine(8, 3, 8, 13);
    p.setPen(QPen(QColor(190, 30, 30), 2));
    p.drawLine(19, 8, 29, 8);
    // Without this the arrows would get an outline from the red pen of the minus.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 160));
    const QPoint up[] = {{40, 3}, {45, 12}, {35, 12}};
    const QPoint down[] = {{56, 12}, {61, 3}, {51, 3}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    return strip;
}
const ImageResources::Entries s_images{{R::IDB_TOOLBAR, &ToolbarStrip}};

unsigned long Id(const char* name) { return CQELAttributePage::AttrId(name); }
}  // namespace

CRuleDlg::CRuleDlg(CWnd* pOwner)
    : CQELDialog(nullptr, nullptr),
      m_conditionsBar(ID_FIRST_CONDITION_CMD, ID_LAST_CONDITION_CMD, 16),
      m_actionsBar(ID_FIRST_ACTION_CMD, ID_LAST_ACTION_CMD, 16)
{
    m_pParentWnd = pOwner;
    // The handle is kept for PostNcDestroy, which sends the closing message to it; with no owner
    // it is 0 and no message is sent.
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : 0;
    for (const char* name : {"cid", "id", "name", "Enabled", "Default"}) Id(name);
}

BOOL CRuleDlg::Create() { return CDialog::Create(IDD, m_pParentWnd); }

// Replaces the placeholder with a real list under the same id. If the placeholder is missing or
// the list cannot be created, the layout stays as it was.
void CRuleDlg::PlaceList(CQELVMethodListCtrl& list, int id)
{
    QWidget* placeholder = GetDlgItem(id);
    if (!placeholder || !placeholder->parentWidget()) return;
    // Create takes a CWnd as parent, but the placeholder's parent is a bare widget, so a temporary
    // CWnd is wrapped around it. Detach comes before the function returns, so that the wrapper no
    // longer holds the widget when it is destroyed.
    CWnd holder;
    holder.Attach(placeholder->parentWidget());
    const BOOL made = list.Create(LVS_REPORT | LVS_SHOWSELALWAYS, &holder, UINT(id));
    holder.Detach();
    if (made) ReplaceControl(placeholder, list.GetWidget());
}

void CRuleDlg::PlaceBar(CQELToolBarCtrl& bar, int placeholderId)
{
    QWidget* placeholder = GetDlgItem(placeholderId);
    if (!placeholder) return;
    bar.Create(0, QRect(), this, IDB_TOOLBAR);
    if (QWidget* w = bar.GetWidget()) ReplaceControl(placeholder, w);
}

BOOL CRuleDlg::OnInitDialog()
{
    CQELDialog::OnInitDialog();
    PlaceBar(m_conditionsBar, IDC_CONDITIONS_BAR);
    PlaceBar(m_actionsBar, IDC_ACTIONS_BAR);
    // A rule's conditions and actions are neither read nor written here:
    // their buttons are shown, not offered.
    for (UINT id = ID_FIRST_CONDITION_CMD; id <= ID_LAST_CONDITION_CMD; ++id) m_conditionsBar.EnableButton(id, FALSE);
    // Both ends are included: 32895 to 32898 are the four buttons of the second bar.
    for (UINT id = ID_FIRST_ACTION_CMD; id <= ID_LAST_ACTION_CMD; ++id) m_actionsBar.EnableButton(id, FALSE);
    PlaceList(m_conditions, IDC_CONDITIONS);
    PlaceList(m_actions, IDC_ACTIONS);
    m_conditions.InitEx(~0ul, {{"Description", 200, Id("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                               {"Enabled", 51, Id("Enabled"), 0, QELV_BYTE, 0, nullptr, nullptr},
                               {"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                               {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                               {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    // The same columns as above without "Enabled"; the entry with a null name closes the table.
    m_actions.InitEx(~0ul, {{"Description", 200, Id("name"), 0, QELV_QELString, 0, nullptr, nullptr},
                            {"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                            {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                            {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
    return TRUE;
}

void CRuleDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_DESCRIPTION, m_description); }

// Fails when the base cannot load or there is no object. An exception is reported here and becomes
// FALSE, so it does not reach the caller.
BOOL CRuleDlg::LoadDialogData()
{
    try {
        if (!CQELDialog::LoadDialogData() || !GetObj()) return FALSE;
        UpdateData(FALSE);
        return TRUE;
    } catch (const QELException& e) {
        CVeltrixApp::Instance()->ReportException(e);
    } catch (...) {
        CVeltrixApp::Instance()->ReportUnknownException();
    }
    return FALSE;
}

BOOL CRuleDlg::SaveDialogData()
{
    CWaitCursor wait;
    try {
        return CQELDialog::SaveDialogData();
    } catch (const QELException& e) {
        CVeltrixApp::Instance()->ReportException(e);
    } catch (...) {
        CVeltrixApp::Instance()->ReportUnknownException();
    }
    return FALSE;
}

// A modeless dialog has to be destroyed, as ending it the modal way would merely hide it. Nothing
// is saved on the way.
void CRuleDlg::OnOK() { DestroyWindow(); }

void CRuleDlg::OnCancel() { DestroyWindow(); }

void CRuleDlg::PostNcDestroy()
{
    CQELDialog::PostNcDestroy();
    // The flag is set before the message goes out, so a nested call cannot tell the owner twice.
    // SendMessage returns after the owner has handled it, so this object still exists during the
    // handler.
    if (m_hOwner && !m_bOwnerTold) {
        m_bOwnerTold = true;
        ::SendMessage(m_hOwner, WM_QEL_RULEDLGCLOSED, 0, 0);
    }
    // Has to stay last: no member may be used after it.
    delete this;
}
