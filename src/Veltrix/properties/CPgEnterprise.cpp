/*
 * Registers the base page's template as it is, with no group added, and makes the page creatable
 * at run time.
 */
#include "CPgEnterprise.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgEnterprise::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgEnterprise, CQELAttributePage)

CPgEnterprise::CPgEnterprise() : CQELAttributePage(IDD, 0) {}
