/*
 * Registers a template that adds no group of its own to the base page's and makes the page
 * creatable at run time.
 */
#include "CPgComplex.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgComplex::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgComplex, CQELAttributePage)

CPgComplex::CPgComplex() : CQELAttributePage(IDD, 0) {}
