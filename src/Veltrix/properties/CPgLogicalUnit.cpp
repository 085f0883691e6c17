/*
 * Ties the page's ID to the standard attribute template; all behaviour comes from the base
 * attribute page.
 */
#include "CPgLogicalUnit.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgLogicalUnit::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgLogicalUnit, CQELAttributePage)

CPgLogicalUnit::CPgLogicalUnit() : CQELAttributePage(IDD, 0) {}
