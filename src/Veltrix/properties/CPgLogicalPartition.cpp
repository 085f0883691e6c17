/*
 * Registers the dialog template under the page's ID and leaves loading and saving to the base
 * attribute page.
 */
#include "CPgLogicalPartition.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgLogicalPartition::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgLogicalPartition, CQELAttributePage)

CPgLogicalPartition::CPgLogicalPartition() : CQELAttributePage(IDD, 0) {}
