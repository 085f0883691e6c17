/*
 * Registers the base page's template unchanged under this page's IDD and supports creation at run
 * time.
 */
#include "CPgDataSet.h"

#include "DialogTemplate.h"

namespace {
void Build(DialogTemplate& t) { CQELAttributePage::BuildTemplate(t); }
const DialogTemplate::Registrar s_template(CPgDataSet::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgDataSet, CQELAttributePage)

CPgDataSet::CPgDataSet() : CQELAttributePage(IDD, 0) {}
