/*
 * Asks how many of a known number of rows to fetch. The caller sets m_dwCount first; OnInitDialog
 * derives both texts and the starting choice from it. The data exchange shows them and brings the
 * typed number back into m_dwChosen, where the caller reads it.
 */
#include "CLargeResultSetDlg.h"

#include <algorithm>

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "ResourceIds.h"
#include "StringTable.h"

namespace {
void BuildLargeResultSet(DialogTemplate& t)
{
    t.Caption("Retrieve Large Result Set");
    t.BeginColumn();
    t.Static(IDC_LARGE_RESULT_TEXT, "");
    t.BeginRow();
    t.Static(IDC_STATIC, "Retrieve");
    t.Edit(IDC_LARGE_RESULT_COUNT);
    t.Spin(IDC_LARGE_RESULT_SPIN, IDC_LARGE_RESULT_COUNT);
    t.Static(IDC_LARGE_RESULT_OF, "");
    t.Stretch();
    t.End();
    t.BeginRow();
    t.Stretch();
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_LARGE_RESULT_SET, &BuildLargeResultSet);
}  // namespace

CLargeResultSetDlg::CLargeResultSetDlg(CWnd* pParent) : CDialog(IDD_LARGE_RESULT_SET, pParent) {}

BOOL CLargeResultSetDlg::OnInitDialog()
{
    // The texts and the choice are set before the base OnInitDialog, whose data exchange shows
    // them.
    m_strText = FormatStringV(IDS_LARGE_RESULT_TEXT, static_cast<unsigned long>(m_dwCount));
    m_strOfText = FormatStringV(IDS_LARGE_RESULT_OF, static_cast<unsigned long>(m_dwCount));
    m_dwChosen = m_dwCount;
    CDialog::OnInitDialog();
    // The arrows stop at the smaller of count and 32767: 200 rows give a range of 0 to 200, 50000
    // rows one of 0 to 32767.
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_LARGE_RESULT_SPIN)))
        spin->setRange(0, static_cast<int>(std::min<uint32_t>(m_dwCount, 0x7FFF)));
    return TRUE;
}

void CLargeResultSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LARGE_RESULT_TEXT, m_strText);
    DDX_Text(pDX, IDC_LARGE_RESULT_OF, m_strOfText);
    unsigned chosen = m_dwChosen;
    DDX_Text(pDX, IDC_LARGE_RESULT_COUNT, chosen);
    m_dwChosen = chosen;
}
