/*
 * Adds two groups to the job page: read-only edits filled from a table of attributes, and a combo
 * of enumeration values for the registration status. OnInitDialog fills the combo, LoadPage
 * selects the object's value in it and SavePage writes the choice back. A dirty flag set by the
 * combo's selection handler decides whether the status is written. Each of these overrides runs
 * CPgJob's version first, and LoadPage and SavePage stop when that one fails.
 */
#include "CPgTransaction.h"

#include "DialogTemplate.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "PageValues.h"

namespace {
constexpr const char* kRegStatus = "TranRegStatus";

// The discovered values: attribute, control, and whether it is a number.
struct Discovered {
    const char* attr;
    int control;
    bool number;
};
constexpr Discovered kDiscovered[] = {
    {"TName", CPgTransaction::IDC_TNAME, false}, {"TClass", CPgTransaction::IDC_TCLASS, false},
    {"Program", CPgTransaction::IDC_PROGRAM, false}, {"TWASize", CPgTransaction::IDC_TWASIZE, true},
    {"TPriority", CPgTransaction::IDC_TPRIORITY, true}};
// Parallel to kDiscovered: BuildAdditional puts kLabels[i] before the edit of kDiscovered[i], so
// both need the same order and length.
const char* const kLabels[] = {"Name:", "Class:", "Program:", "TWA Size:", "Priority:"};

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Discovered Transaction Values");
    t.BeginForm();
    for (size_t i = 0; i < std::size(kDiscovered); ++i) {
        t.Static(IDC_STATIC, kLabels[i]);
        t.Edit(kDiscovered[i].control, WS_TABSTOP | ES_READONLY);
    }
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginForm();
    t.Static(IDC_STATIC, "Registration Status:");
    t.Combo(CPgTransaction::IDC_REG_STATUS);
    t.End();
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgTransaction::IDD, &Build);
}  // namespace

IMPLEMENT_DYNCREATE(CPgTransaction, CPgJob)

CPgTransaction::CPgTransaction() : CPgJob(IDD)
{
    // The ids are not kept here; the later methods ask for them again by name and take 0 as an
    // attribute that is not known.
    for (const Discovered& d : kDiscovered) AttrId(d.attr);
    AttrId("RegStatus");
    AddNotifyHandler(IDC_REG_STATUS, CBN_SELCHANGE, [this] { DirtyFlags().GetFlag(FLAG_REG_STATUS)->Set(); });
}

BOOL CPgTransaction::OnInitDialog()
{
    CPgJob::OnInitDialog();
    m_cbRegStatus.Bind(IDC_REG_STATUS, this);
    if (g_theQELAbstractApp) {
        // Held to the end of the block, so it covers both the lookup of the enumeration and the
        // filling of the combo from it.
        QELLOBAppLock lock;
        if (const EnumerationRow* e = g_theQELAbstractApp->metaDatabase().enumeration(kRegStatus))
            m_cbRegStatus.LoadEnumValues(e, TRUE);
    }
    // Without an object, a known attribute or at least one enumeration value there is nothing to
    // choose.
    if (!GetSheetObj() || !AttrId("RegStatus") || m_cbRegStatus.GetCount() == 0) EnableDlgItem(IDC_REG_STATUS, FALSE);
    // Filling the combo must not count as the operator's choice.
    DirtyFlags().GetFlag(FLAG_REG_STATUS)->Clear();
    return TRUE;
}

BOOL CPgTransaction::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    const BOOL result = Guarded([&]() -> BOOL {
        for (const Discovered& d : kDiscovered) {
            const uint32_t id = AttrId(d.attr);
            const QELVField* f = id ? obj->findAttribute(id) : nullptr;
            // An attribute the object lacks leaves its edit as it was.
            if (!f) continue;
            SetDlgItemText(d.control, d.number ? QELString(std::to_string(f->asLong())) : f->asString());
        }
        const uint32_t id = AttrId("RegStatus");
        const QELVField* f = id ? obj->findAttribute(id) : nullptr;
        const EnumerationRow* e = g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().enumeration(kRegStatus) : nullptr;
        // A number the enumeration does not hold leaves the choice as it was.
        if (f && e)
            if (const EnumValueRow* v = g_theQELAbstractApp->metaDatabase().enumValue(e->id, f->asLong()))
                m_cbRegStatus.SelectItem(*v);
        return TRUE;
    });
    // Comes after SelectItem, and also after a failed load, so that only a later selection marks
    // the status for writing.
    DirtyFlags().GetFlag(FLAG_REG_STATUS)->Clear();
    return result;
}

BOOL CPgTransaction::SavePage()
{
    CWaitCursor wait;
    if (!CPgJob::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    DirtyFlagEntry* flag = DirtyFlags().GetFlag(FLAG_REG_STATUS);
    if (!obj || !flag->IsSet()) return TRUE;
    const EnumValueRow* value = nullptr;
    if (m_cbRegStatus.GetCurItem(value) && value) {
        // A refused write returns with the flag still set, so the next save tries the same choice
        // again.
        if (!WriteKept(*obj, AttrId("RegStatus"), QELVariant(value->value)))
            return ReportRefused("the registration status");
    }
    flag->Clear();
    return TRUE;
}
