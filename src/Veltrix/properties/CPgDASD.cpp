#include "CPgDASD.h"

#include "DialogTemplate.h"

namespace {
void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "Volumn Serial Number:");
    // Shown, never filled nor saved: nothing is typed here that would be dropped.
    t.Edit(CPgDASD::IDC_VOLSER, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "Pool:");
    t.Combo(CPgDASD::IDC_POOL, false, WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildAdditional); }
const DialogTemplate::Registrar s_template(CPgDASD::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgDASD, CQELAttributePage)

CPgDASD::CPgDASD() : CQELAttributePage(IDD, 0) {}
