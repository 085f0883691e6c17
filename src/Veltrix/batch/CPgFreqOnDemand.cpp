/*
 * Registers an empty child dialog; loading and saving are left to the base class.
 */
#include "CPgFreqOnDemand.h"

#include "DialogTemplate.h"

namespace {
const DialogTemplate::Registrar s_template(CPgFreqOnDemand::IDD, [](DialogTemplate& t) {
    t.SetChild();
    t.Stretch();
});
}  // namespace

CPgFreqOnDemand::CPgFreqOnDemand(CWnd* pParent) : CQELDlgPage(IDD, pParent) {}
