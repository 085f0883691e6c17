/*
 * Registers the shared attribute layout under this page's IDD and leaves loading, editing and
 * saving to CPgJob.
 */
#include "CPgBatchCycleSet.h"

#include "DialogTemplate.h"

namespace {
const DialogTemplate::Registrar s_template(CPgBatchCycleSet::IDD, [](DialogTemplate& t) {
    CQELAttributePage::BuildTemplate(t, nullptr, true, CPgJob::IDC_DESIRED_STATE_CB);
});
}  // namespace

IMPLEMENT_DYNCREATE(CPgBatchCycleSet, CPgJob)

CPgBatchCycleSet::CPgBatchCycleSet() : CPgJob(IDD) {}
