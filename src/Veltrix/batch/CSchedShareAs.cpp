#include "CSchedShareAs.h"

#include "DialogTemplate.h"

namespace {
const DialogTemplate::Registrar s_template(CSchedShareAs::IDD, [](DialogTemplate& t) {
    t.Caption("Object Schedule");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Share Schedule As:");
    t.Edit(CSchedShareAs::IDC_SHARE_NAME);
    t.End();
    t.BeginRow();
    t.Stretch();
    // Schedules are kept nowhere yet, so the name has nowhere to go: OK is
    // shown, not offered, and Enter does nothing.
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON | WS_DISABLED);
    t.Button(IDCANCEL, "Cancel");
    t.End();
    t.End();
});
}  // namespace

CSchedShareAs::CSchedShareAs(CWnd* pParent) : CQELDialog(IDD, pParent, nullptr, nullptr) {}
