/*
 * Adds five read-only fields to the page it derives from. The table kShown drives both ends:
 * BuildAdditional makes a label and an edit from each entry, and LoadPage fills that edit from the
 * entry's attribute once the base page has loaded.
 */
#include "CPgGMSC.h"

#include "DialogTemplate.h"
#include "QELLOBObj.h"

namespace {
struct Shown {
    const char* attr;
    int control;
    const char* label;
};
// Top to bottom as the page shows them.
constexpr Shown kShown[] = {{"Product", CPgGMSC::IDC_PRODUCT, "Product Name:"},
                            {"Version", CPgGMSC::IDC_VERSION, "Product Version:"},
                            {"Manufacturer", CPgGMSC::IDC_MANUFACTURER, "Product Manufacturer:"},
                            {"EEhost", CPgGMSC::IDC_EE_HOST, "Event Enablement Host:"},
                            {"TCPHost", CPgGMSC::IDC_TCP_HOST, "TCP/IP Host:"}};

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    for (const Shown& s : kShown) {
        t.Static(IDC_STATIC, s.label);
        t.Edit(s.control, WS_TABSTOP | ES_READONLY);
    }
    t.End();
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgGMSC::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgGMSC, CPgJob)

CPgGMSC::CPgGMSC() : CPgJob(IDD)
{
    // The same attribute names as in kShown, in another order; the two lists have to be kept in
    // step.
    for (const char* name : {"Product", "Manufacturer", "Version", "EEhost", "TCPHost"}) AttrId(name);
}

BOOL CPgGMSC::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    return Guarded([&]() -> BOOL {
        for (const Shown& s : kShown) {
            // An id of 0 stands for an unknown attribute. Its edit is left as it is, like that of
            // an attribute the object does not have.
            const uint32_t id = AttrId(s.attr);
            if (const QELVField* f = id ? obj->findAttribute(id) : nullptr) SetDlgItemText(s.control, f->asString());
        }
        return TRUE;
    });
}
