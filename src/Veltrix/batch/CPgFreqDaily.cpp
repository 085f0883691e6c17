/*
 * Edits one number, the days between two runs. LoadFromObj takes it from freqinterval into
 * m_nDays, UpdateData carries it between member and edit field, and SaveToObj appends it to the
 * caller's fields.
 */
#include "CPgFreqDaily.h"

#include <QLineEdit>

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"
#include "TaskFields.h"

namespace {
void Build(DialogTemplate& t)
{
    t.SetChild();
    t.BeginRow();
    t.Static(IDC_STATIC, "E&very");
    t.Edit(CPgFreqDaily::IDC_DAYS, WS_TABSTOP | ES_NUMBER);
    t.Spin(CPgFreqDaily::IDC_DAYS_SPIN, CPgFreqDaily::IDC_DAYS);
    t.Static(IDC_STATIC, "Day(s)");
    t.Stretch();
    t.End();
    t.Stretch();
}
const DialogTemplate::Registrar s_template(CPgFreqDaily::IDD, &Build);
}  // namespace

CPgFreqDaily::CPgFreqDaily(CWnd* pParent) : CQELDlgPage(IDD, pParent) {}

BOOL CPgFreqDaily::OnInitDialog()
{
    CQELDlgPage::OnInitDialog();
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(IDC_DAYS_SPIN))) spin->setRange(1, 365);
    UpdateData(FALSE);
    return TRUE;
}

void CPgFreqDaily::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DAYS, m_nDays);
    // The limits match the spin's and also cover typed numbers: 0 or 366 makes UpdateData(TRUE)
    // fail, and SaveToObj then appends nothing.
    DDV_MinMaxUInt(pDX, m_nDays, 1, 365);
}

BOOL CPgFreqDaily::LoadFromObj(RPQELLOBObj& obj)
{
    if (!obj) return FALSE;
    // A missing, zero or negative interval leaves m_nDays as it is, initially 1.
    if (auto n = TaskFields::Number(*obj, "freqinterval"); n && *n > 0) m_nDays = static_cast<unsigned>(*n);
    UpdateData(FALSE);
    return TRUE;
}

bool CPgFreqDaily::SaveToObj(QELVFieldV& fields)
{
    if (!UpdateData(TRUE)) return false;
    TaskFields::Append(fields, "freqinterval", static_cast<int32_t>(m_nDays));
    return true;
}

void CPgFreqDaily::SetFocusFirst()
{
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_DAYS)) {
        edit->setFocus();
        edit->selectAll();
    }
}
