/*
 * Edits a monthly schedule in one of two modes, each with its own row of controls. SetMode marks
 * the radio button and enables the matching row, and Mode reads the choice back from the buttons,
 * so no member holds it. LoadFromObj picks the mode from freqtype, and SaveToObj writes freqtype
 * along with the fields of the chosen row. The field freqinterval changes its meaning with the
 * mode: a day number for 16, an enumeration code for 32.
 */
#include "CPgFreqMonthly.h"

#include <QLineEdit>

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogTemplate.h"
#include "QELAbstractApp.h"
#include "QELLOBObj.h"
#include "RPQELLOBObj.h"
#include "TaskFields.h"

namespace {
using C = CPgFreqMonthly;

// Key 1 marks the controls of the day row, key 2 those of the relative row. The two radio buttons
// are left out, so they stay usable for switching. A control added to either row needs an entry
// here to follow the mode.
constexpr CQELDlgPage::CtrlKeyEntry kRows[] = {
    {1, C::IDC_DAY}, {1, C::IDC_DAY_SPIN}, {1, C::IDC_DAY_OF}, {1, C::IDC_MONTHS}, {1, C::IDC_MONTHS_SPIN},
    {1, C::IDC_MONTHS_LABEL}, {2, C::IDC_RELATIVE}, {2, C::IDC_KIND}, {2, C::IDC_REL_OF}, {2, C::IDC_REL_MONTHS},
    {2, C::IDC_REL_MONTHS_SPIN}, {2, C::IDC_REL_MONTHS_LABEL}};

void Build(DialogTemplate& t)
{
    t.SetChild();
    t.BeginRow();
    t.Radio(C::IDC_MODE_DAY, "Da&y ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Edit(C::IDC_DAY, WS_TABSTOP | ES_NUMBER);
    t.Spin(C::IDC_DAY_SPIN, C::IDC_DAY);
    t.Static(C::IDC_DAY_OF, "of Every");
    t.Edit(C::IDC_MONTHS, WS_TABSTOP | ES_NUMBER);
    t.Spin(C::IDC_MONTHS_SPIN, C::IDC_MONTHS);
    t.Static(C::IDC_MONTHS_LABEL, "Month(s)");
    t.Stretch();
    t.End();
    t.BeginRow();
    t.Radio(C::IDC_MODE_RELATIVE, "The ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
    t.Combo(C::IDC_RELATIVE);
    t.Combo(C::IDC_KIND);
    t.Static(C::IDC_REL_OF, "of Every");
    t.Edit(C::IDC_REL_MONTHS, WS_TABSTOP | ES_NUMBER);
    t.Spin(C::IDC_REL_MONTHS_SPIN, C::IDC_REL_MONTHS);
    t.Static(C::IDC_REL_MONTHS_LABEL, "Month(s)");
    t.Stretch();
    t.End();
    t.Stretch();
}
const DialogTemplate::Registrar s_template(C::IDD, &Build);

const EnumerationRow* Enumeration(const char* name)
{
    return g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().enumeration(name) : nullptr;
}

// Selects the value of the enumeration whose code is `code`; false when none has it.
bool SelectCode(CQELMetaDataCB& box, const char* enumeration, int32_t code)
{
    const EnumerationRow* e = Enumeration(enumeration);
    const EnumValueRow* v = e ? g_theQELAbstractApp->metaDatabase().enumValue(e->id, code) : nullptr;
    // The code must exist in the metadata and its value in the box; otherwise the result is false.
    return v && box.SelectItem(*v) >= 0;
}

void FocusEdit(CWnd& page, int id)
{
    if (auto* edit = page.GetDlgItemAs<QLineEdit>(id)) {
        edit->setFocus();
        edit->selectAll();
    }
}
}  // namespace

CPgFreqMonthly::CPgFreqMonthly(CWnd* pParent) : CQELDlgPage(IDD, pParent)
{
    AddNotifyHandler(IDC_MODE_DAY, BN_CLICKED, [this] { SetMode(0); });
    AddNotifyHandler(IDC_MODE_RELATIVE, BN_CLICKED, [this] { SetMode(1); });
}

BOOL CPgFreqMonthly::OnInitDialog()
{
    CQELDlgPage::OnInitDialog();
    for (auto [id, high] : {std::pair{IDC_DAY_SPIN, 31}, {IDC_MONTHS_SPIN, 12}, {IDC_REL_MONTHS_SPIN, 12}})
        if (auto* spin = dynamic_cast<SpinButtonWidget*>(GetDlgItem(id))) spin->setRange(1, high);
    for (auto [box, id, name] : {std::tuple{&m_cbRelative, int(IDC_RELATIVE), "TaskFreqRelativeInterval"},
                                 {&m_cbKind, int(IDC_KIND), "TaskMonthlyRelFreqInterval"}}) {
        box->Bind(id, this);
        if (const EnumerationRow* e = Enumeration(name)) box->LoadEnumValues(e, TRUE);
        // The first entry is chosen so that a form not yet loaded already has a value to save in
        // each filled box.
        if (box->GetCount() > 0) box->SetCurSel(0);
    }
    // The values go into the fields before SetMode, which focuses the day field and selects its
    // text.
    UpdateData(FALSE);
    SetMode(0);
    return TRUE;
}

void CPgFreqMonthly::DoDataExchange(CDataExchange* pDX)
{
    // The three numbers are exchanged and checked together, whichever mode is chosen.
    DDX_Text(pDX, IDC_DAY, m_nDay);
    DDV_MinMaxUInt(pDX, m_nDay, 1, 31);
    DDX_Text(pDX, IDC_MONTHS, m_nMonths);
    DDV_MinMaxUInt(pDX, m_nMonths, 1, 12);
    DDX_Text(pDX, IDC_REL_MONTHS, m_nRelMonths);
    DDV_MinMaxUInt(pDX, m_nRelMonths, 1, 12);
}

// Both radio buttons start a group of their own (WS_GROUP), so each mark is set here explicitly.
// Mode 0 becomes key 1 of kRows and mode 1 becomes key 2.
void CPgFreqMonthly::SetMode(int mode)
{
    CheckDlgButton(IDC_MODE_DAY, mode == 0 ? 1 : 0);
    CheckDlgButton(IDC_MODE_RELATIVE, mode == 1 ? 1 : 0);
    EnableControls(mode == 0 ? 1 : 2, kRows, UINT(std::size(kRows)), TRUE);
}

void CPgFreqMonthly::EnableControls(int key, const CtrlKeyEntry* entries, UINT count, BOOL bEnable)
{
    // The base call comes first because a disabled control cannot take the focus. Switching modes
    // thus lands in the first field of the row just enabled.
    CQELDlgPage::EnableControls(key, entries, count, bEnable);
    if (key == 1) FocusEdit(*this, IDC_DAY);
    else if (key == 2)
        if (QWidget* combo = GetDlgItem(IDC_RELATIVE)) combo->setFocus();
}

BOOL CPgFreqMonthly::LoadFromObj(RPQELLOBObj& obj)
{
    if (!obj) return FALSE;
    // A task without a freqtype reads as 0 and is refused like any other type, before a member or
    // control has changed.
    const int32_t type = TaskFields::Number(*obj, "freqtype").value_or(0);
    if (type != 16 && type != 32) return FALSE;
    // Missing, zero and negative numbers leave the member at its present value, initially 1.
    auto positive = [&](const char* name, unsigned& value) {
        if (auto n = TaskFields::Number(*obj, name); n && *n > 0) value = static_cast<unsigned>(*n);
    };
    if (type == 16) {
        // For example, type 16 with interval 15 and recurrence factor 2 reads as day 15 of every 2
        // months.
        positive("freqinterval", m_nDay);
        positive("freqrecurrencefactor", m_nMonths);
    } else {
        positive("freqrecurrencefactor", m_nRelMonths);
        // A missing code is looked up as 0; a code that is not found leaves the box to its current
        // selection.
        SelectCode(m_cbRelative, "TaskFreqRelativeInterval", TaskFields::Number(*obj, "freqrelativeinterval").value_or(0));
        SelectCode(m_cbKind, "TaskMonthlyRelFreqInterval", TaskFields::Number(*obj, "freqinterval").value_or(0));
    }
    UpdateData(FALSE);
    SetMode(type == 16 ? 0 : 1);
    return TRUE;
}

bool CPgFreqMonthly::SaveToObj(QELVFieldV& fields)
{
    if (!UpdateData(TRUE)) return false;
    if (Mode() == 0) {
        TaskFields::Append(fields, "freqtype", 16);
        TaskFields::Append(fields, "freqinterval", static_cast<int32_t>(m_nDay));
        TaskFields::Append(fields, "freqrecurrencefactor", static_cast<int32_t>(m_nMonths));
        return true;
    }
    TaskFields::Append(fields, "freqtype", 32);
    const EnumValueRow* v = nullptr;
    // A box without a selection adds no field, so the field list can lack that code while freqtype
    // 32 is still written.
    if (m_cbRelative.GetCurItem(v) && v) TaskFields::Append(fields, "freqrelativeinterval", v->value);
    if (m_cbKind.GetCurItem(v) && v) TaskFields::Append(fields, "freqinterval", v->value);
    TaskFields::Append(fields, "freqrecurrencefactor", static_cast<int32_t>(m_nRelMonths));
    return true;
}

void CPgFreqMonthly::SetFocusFirst() { FocusEdit(*this, IDC_DAY); }
