/*
 * Fills a read-only dialog with the name, description and parameters of one method. The registered
 * builder lays out the controls, and OnInitDialog then fills them once, reading the parameters
 * from the running application's meta data under its lock.
 */
#include "CMethodInfoDlg.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "DialogTemplate.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELMetaDatabase.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {

const StringTable::Entries kStrings{{IDS_METHOD_INFO_DESCRIPTION, "Description"}};

void BuildDialog(DialogTemplate& t) {
    t.Caption("Method Name");
    t.BeginColumn();
    t.Static(IDC_STATIC, "Description:");
    t.Edit(IDC_METHOD_INFO_DESCRIPTION, WS_TABSTOP | ES_READONLY)->setMinimumWidth(380);
    t.Static(IDC_STATIC, "Parameters:");
    t.ListView(IDC_METHOD_INFO_PARAMS, static_cast<DWORD>(WS_TABSTOP) | LVS_REPORT)->setMinimumSize(380, 180);
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "&Close", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_dialog(IDD_METHOD_INFO, &BuildDialog);

}  // namespace

CMethodInfoDlg::CMethodInfoDlg(const MethodRow* method, CWnd* parent)
    : CDialog(IDD_METHOD_INFO, parent), m_pMethod(method) {}

BOOL CMethodInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_params.SubclassDlgItem(IDC_METHOD_INFO_PARAMS, this);
    // Without a method the dialog still opens, with the template's caption and an empty list.
    if (!m_pMethod) return TRUE;
    SetWindowText((m_pMethod->label.empty() ? m_pMethod->name : m_pMethod->label).c_str());
    if (GetDlgItem(IDC_METHOD_INFO_DESCRIPTION)) SetDlgItemText(IDC_METHOD_INFO_DESCRIPTION, m_pMethod->descr);
    m_params.SetExtendedStyle(m_params.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The list is not laid out yet: the widths share the width it opens
    // with (its minimum, less its frame), not its size before the layout.
    int w = 380;
    if (QWidget* list = GetDlgItem(IDC_METHOD_INFO_PARAMS)) {
        w = std::max(list->width(), list->minimumWidth());
        if (auto* tree = qobject_cast<QTreeWidget*>(list)) w -= 2 * tree->frameWidth();
    }
    // Shares the width 3 to 7: from 380 less a frame of 1 on each side, 378 gives columns of 113
    // and 263. The pixel taken off keeps the sum below the list's width.
    m_params.InsertColumn(0, LoadString(IDS_METHODGRID_PARAMETER).c_str(), LVCFMT_LEFT, w * 3 / 10);
    m_params.InsertColumn(1, LoadString(IDS_METHOD_INFO_DESCRIPTION).c_str(), LVCFMT_LEFT, w * 7 / 10 - 1);
    // Without an application there is no meta data to read, so the headings stand over no rows.
    if (!g_theQELAbstractApp) return TRUE;
    QELLOBAppLock lock;
    auto params = g_theQELAbstractApp->metaDatabase().methodParamIterator(m_pMethod->id);
    while (const MethodParamRow* p = params()) {
        // Appending at the current count keeps the iterator's order; the returned index addresses
        // the description cell.
        const int row = m_params.InsertItem(m_params.GetItemCount(), p->name.c_str());
        m_params.SetItemText(row, 1, p->descr.c_str());
    }
    return TRUE;
}
