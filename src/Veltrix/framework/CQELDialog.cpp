/*
 * Gives dialogs their common behaviour, mostly by handing the dialog, its object or type and its
 * help topics to DialogServices. OnInitDialog lets the base class finish first and then sets up
 * tooltips, header tracking and the picture. Derived classes call PlaceListCtrl to swap a template
 * placeholder for a working list, and SetCloseOnly to reduce the buttons to Close and Help.
 */
#include "CQELDialog.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "CQELListCtrl.h"

#include "ObjType.h"
#include "QELException.h"
#include "QELGUIImage.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "ResourceIds.h"
#include "StringTable.h"

const UINT QELM_LC_SETNOTIFYWND = RegisterWindowMessage("QELM_LC_SETNOTIFYWND");
const UINT QELM_LC_GETROWSTATUS = RegisterWindowMessage("QELM_LC_GETROWSTATUS");
const UINT QELM_LC_NEXTROW = RegisterWindowMessage("QELM_LC_NEXTROW");
const UINT QELM_LC_PREVROW = RegisterWindowMessage("QELM_LC_PREVROW");
const UINT QELM_DISPLAYNEWDATA = RegisterWindowMessage("QELM_DISPLAYNEWDATA");
const UINT QELM_GETOWNER_LISTCTRL = RegisterWindowMessage("QELM_GETOWNER_LISTCTRL");
const UINT QEL_LCN_UPDATEDHEADERWIDTH = RegisterWindowMessage("QEL_LCN_UPDATEDHEADERWIDTH");

const tagHELPTOPIC_ENTRY CQELDialog::m_HelpTopicEntries[] = {{0, 0}};
const tagHELPTOPIC_MAP CQELDialog::m_HelpTopicMap = {nullptr, CQELDialog::m_HelpTopicEntries};

CQELDialog::CQELDialog(QELLOBObj* pObj, ObjType* pObjType) : m_pObj(pObj), m_pObjType(pObjType) {}

CQELDialog::CQELDialog(const char* lpszTemplateName, CWnd* pParentWnd, QELLOBObj* pObj, ObjType* pObjType)
    : CDialog(lpszTemplateName, pParentWnd), m_pObj(pObj), m_pObjType(pObjType) {}

CQELDialog::CQELDialog(UINT nIDTemplate, CWnd* pParentWnd, QELLOBObj* pObj, ObjType* pObjType)
    : CDialog(nIDTemplate, pParentWnd), m_pObj(pObj), m_pObjType(pObjType) {}

ObjType* CQELDialog::GetObjType() const {
    // With an object, the result is whatever its objType() returns; there is no fallback to
    // m_pObjType, even for null.
    if (m_pObj) return const_cast<ObjType*>(m_pObj->objType());
    return m_pObjType;
}

int CQELDialog::OnCreate() {
    if (CDialog::OnCreate() == -1) return -1;
    // The caption's help button.
    if (QWidget* w = GetWidget(); w && w->isWindow())
        w->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    return 0;
}

BOOL CQELDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableToolTips(TRUE);
    DialogServices::TrackListHeaders(*this);
    DialogServices::PlaceObjectPicture(*this, m_pObj, GetObjType());
    return TRUE;
}

BOOL CQELDialog::PlaceListCtrl(CQELListCtrl& list, int id) {
    QWidget* holder = GetDlgItem(id);
    QLayout* layout = holder && holder->parentWidget() ? holder->parentWidget()->layout() : nullptr;
    // The swap needs the layout that holds the placeholder, and a list that already has a view is
    // refused. Both are checked before anything is changed.
    if (!layout || list.GetView()) return FALSE;
    const DWORD style = StyleOf(holder);
    if (!list.Create(style, this, static_cast<UINT>(id))) return FALSE;
    QWidget* view = list.GetWidget();
    // replaceWidget hands back the placeholder's layout item, which the caller must free, hence
    // the unique_ptr. Null means the layout does not contain the placeholder; the new list is then
    // destroyed and the template's control stays.
    std::unique_ptr<QLayoutItem> old(layout->replaceWidget(holder, view));
    if (!old) {
        list.DestroyWindow();
        return FALSE;
    }
    // The focus policy must be copied before the placeholder is deleted. A pointer to the
    // placeholder that a caller fetched earlier is invalid after this call.
    view->setFocusPolicy(holder->focusPolicy());
    delete holder;
    AddControl(view, id, StyleOf(view));
    return TRUE;
}

BOOL CQELDialog::OnToolTipText(int ctrlId, QELString& text) { return DialogServices::ToolTipText(ctrlId, text); }

BOOL CQELDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
    // GetHelpTopicMap is virtual, so a derived dialog's own topics are used without overriding
    // this handler.
    DialogServices::HelpInfo(*this, GetHelpTopicMap(), pHelpInfo);
    return TRUE;
}

void CQELDialog::OnContextMenu(QWidget* pWnd, QPoint) { DialogServices::ContextHelp(*this, GetHelpTopicMap(), pWnd); }

BOOL CQELDialog::SetCloseOnly(BOOL bCloseOnly) {
    m_bCloseOnly = bCloseOnly;
    struct Row { int id; bool shownWhenCloseOnly; };
    static const Row kButtons[] = {{IDOK, false}, {IDCANCEL, true}, {IDHELP, true}};
    for (const Row& row : kButtons) {
        // With bCloseOnly TRUE, IDOK gives false and is hidden and disabled, while IDCANCEL and
        // IDHELP give true; with FALSE all three give true.
        bool on = !bCloseOnly || row.shownWhenCloseOnly;
        ShowDlgItem(row.id, on ? SW_SHOW : SW_HIDE);
        EnableDlgItem(row.id, on);
    }
    if (!bCloseOnly) return TRUE;
    QWidget* cancel = GetDlgItem(IDCANCEL);
    if (cancel) {
        SetTextOf(cancel, "&Close");
        // Close takes the place of the OK button hidden above, so the two do not overlap.
        if (QWidget* ok = GetDlgItem(IDOK)) MoveControlTo(cancel, ok);
        SetDefID(IDCANCEL);
        cancel->update();
    }
    return TRUE;
}
