/*
 * Shows and writes two text attributes of a machine through one table that ties each attribute to
 * its control and its dirty flag. An edit sets the flag, and SavePage writes only the flagged
 * fields, after the base page has saved.
 */
#include "CPgMachine.h"

#include "DialogTemplate.h"
#include "QELLOBObj.h"

namespace {
void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "CPU &Model:");
    t.Edit(CPgMachine::IDC_CPU_MODEL);
    t.Static(IDC_STATIC, "&Serial Number:");
    t.Edit(CPgMachine::IDC_SERIAL_NUMBER);
    t.End();
    t.End();
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildAdditional); }
const DialogTemplate::Registrar s_template(CPgMachine::IDD, &Build);

struct Field {
    const char* attr;
    int control;
    int flag;
};
// The constructor, set-up, load and save loop over this table. A further field needs a row here, a
// control in the template and a flag number of its own.
constexpr Field kFields[] = {{"SERNO", CPgMachine::IDC_SERIAL_NUMBER, CPgMachine::FLAG_SERIAL_NUMBER},
                             {"CPU_MODEL", CPgMachine::IDC_CPU_MODEL, CPgMachine::FLAG_CPU_MODEL}};
}  // namespace

IMPLEMENT_DYNCREATE(CPgMachine, CQELAttributePage)

CPgMachine::CPgMachine() : CQELAttributePage(IDD, 0)
{
    for (const Field& f : kFields) {
        const int flag = f.flag;
        AddNotifyHandler(f.control, EN_CHANGE, [this, flag] { DirtyFlags().GetFlag(flag)->Set(); });
    }
}

BOOL CPgMachine::OnInitDialog()
{
    CQELAttributePage::OnInitDialog();
    for (const Field& f : kFields) {
        DirtyFlags().GetFlag(f.flag);
        // An ID of 0 means the attribute is not available, so its field is disabled and takes no
        // edit that could not be written.
        if (!AttrId(f.attr)) EnableDlgItem(f.control, FALSE);
    }
    return TRUE;
}

BOOL CPgMachine::LoadPage()
{
    if (const RPQELLOBObj obj = GetSheetTarget()) {
        for (const Field& f : kFields)
            if (uint32_t id = AttrId(f.attr))
                if (QELVField* v = obj->findAttribute(id)) SetDlgItemText(f.control, v->asString());
    }
    return CQELAttributePage::LoadPage();
}

BOOL CPgMachine::SavePage()
{
    if (!CQELAttributePage::SavePage()) return FALSE;
    if (!GetSheetObj()) return TRUE;
    for (const Field& f : kFields) {
        DirtyFlagEntry* flag = DirtyFlags().GetFlag(f.flag);
        if (!flag->IsSet()) continue;
        // A refusal ends the loop with this flag still set, while fields written before it are
        // already cleared. If "SERNO" is accepted and "CPU_MODEL" refused, the next save sends
        // only "CPU_MODEL", unless the serial number is edited again.
        if (!WriteText(AttrId(f.attr), GetDlgItemText(f.control))) return ReportRefused(f.attr);
        flag->Clear();
    }
    return TRUE;
}
