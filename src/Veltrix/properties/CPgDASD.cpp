#include "CPgDASD.h"

#include "DialogTemplate.h"

namespace {
void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "Volumn Serial Number:");
    t.Edit(CPgDASD::IDC_VOLSER);
    t.Static(IDC_STATIC, "Pool:");
    t.Combo(CPgDASD::IDC_POOL);
    t.End();
    t.End();
}
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t, &BuildAdditional); }
const DialogTemplate::Registrar s_template(CPgDASD::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgDASD, CQELAttributePage)

CPgDASD::CPgDASD() : CQELAttributePage(IDD, 0) {}
