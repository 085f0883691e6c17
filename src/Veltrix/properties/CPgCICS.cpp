/*
 * Adds a region's file counts, start-up and shut-down delays, MAS type and parents to the job page
 * it derives from. LoadPage fills the controls from the sheet's target object, unlocks the
 * editable ones for an authorized operator, and then reads the parents that feed the two GOTO
 * buttons. Change handlers set one dirty flag per editable value, and SavePage writes just the
 * flagged ones. Because filling a control can set its flag too, OnInitDialog and LoadPage both end
 * by clearing the flags.
 */
#include "CPgCICS.h"

#include <QLineEdit>
#include <cstdlib>

#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "GotoButtons.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELInvokeMethodException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "PageValues.h"
#include "StringTable.h"
#include "ParentLinks.h"
#include "XCMETHOD_PARAMS.h"

namespace {
constexpr const char* kMasTypes = "CPSMMASTypes";

// The row starts locked, with a read-only edit and a disabled spin button. LoadPage unlocks it
// when the object holds the attribute and the operator may modify objects.
void DelayRow(DialogTemplate& t, const char* label, int edit, int spin)
{
    t.BeginRow();
    t.Static(IDC_STATIC, label);
    t.Edit(edit, WS_TABSTOP | ES_READONLY | ES_NUMBER);
    t.Spin(spin, edit, WS_DISABLED);
    t.Static(IDC_STATIC, "minutes");
    t.Stretch();
    t.End();
}

// The button starts disabled, and LoadPage enables it when the parent links yield an object to go
// to.
void ParentRow(DialogTemplate& t, const char* label, int edit, int button)
{
    t.BeginRow();
    t.Static(IDC_STATIC, label);
    t.Edit(edit, WS_TABSTOP | ES_READONLY);
    t.Button(button, "GOTO", WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
    t.End();
}

void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional");
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "Files");
    t.BeginForm();
    t.Static(IDC_STATIC, "&Unavailable:");
    t.Edit(CPgCICS::IDC_UNAVAILABLE, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "&Registered:");
    t.Edit(CPgCICS::IDC_REGISTERED, WS_TABSTOP | ES_READONLY);
    t.Static(IDC_STATIC, "U&nregistered:");
    t.Edit(CPgCICS::IDC_UNREGISTERED, WS_TABSTOP | ES_READONLY);
    t.End();
    t.End();
    t.BeginColumn();
    DelayRow(t, "&Startup Delay:", CPgCICS::IDC_STARTUP_DELAY, CPgCICS::IDC_STARTUP_SPIN);
    DelayRow(t, "Shu&tdown Delay:", CPgCICS::IDC_SHUTDOWN_DELAY, CPgCICS::IDC_SHUTDOWN_SPIN);
    t.BeginForm();
    t.Static(IDC_STATIC, "&MAS Type:");
    t.Combo(CPgCICS::IDC_MAS_TYPE, false, WS_TABSTOP | WS_DISABLED);
    t.End();
    t.End();
    // Closes the row that holds the file counts and the delays, so the two parent rows below sit
    // under both.
    t.End();
    ParentRow(t, "&CICSPlex:", CPgCICS::IDC_CICSPLEX, CPgCICS::IDC_GOTO_CICSPLEX);
    ParentRow(t, "&Host System:", CPgCICS::IDC_HOST_SYSTEM, CPgCICS::IDC_GOTO_HOST);
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgCICS::IDD, &Build);

QELString Text(const QELMethodParam& rows, uint32_t row, uint32_t col) { return rows.cell(row, col).asString(); }
}  // namespace

IMPLEMENT_DYNCREATE(CPgCICS, CPgJob)

CPgCICS::CPgCICS() : CPgJob(IDD)
{
    for (const char* name : {"UnavailableFiles", "TotalFiles", "StartupDelay", "ShutdownDelay", "RegisteredFiles",
                             "UnregisteredFiles", "MASTYPE"})
        AttrId(name);
    // The flag is captured with an initializer because a structured binding cannot be captured by
    // its plain name before C++20.
    for (auto [id, flag] : {std::pair{IDC_STARTUP_DELAY, FLAG_STARTUP}, {IDC_SHUTDOWN_DELAY, FLAG_SHUTDOWN}})
        AddNotifyHandler(id, EN_CHANGE, [this, flag = flag] { DirtyFlags().GetFlag(flag)->Set(); });
    AddNotifyHandler(IDC_MAS_TYPE, CBN_SELCHANGE, [this] { DirtyFlags().GetFlag(FLAG_MAS_TYPE)->Set(); });
    // The target is read at the click, not here, so the button follows the parents of the last
    // load.
    AddNotifyHandler(IDC_GOTO_CICSPLEX, BN_CLICKED, [this] { GoTo(m_parents.plexTarget); });
    AddNotifyHandler(IDC_GOTO_HOST, BN_CLICKED, [this] { GoTo(m_parents.hostTarget); });
}

BOOL CPgCICS::OnInitDialog()
{
    CPgJob::OnInitDialog();
    m_cbMasType.Bind(IDC_MAS_TYPE, this);
    LoadGotoButton(m_gotoPlex, IDC_GOTO_CICSPLEX, this);
    LoadGotoButton(m_gotoHost, IDC_GOTO_HOST, this);
    if (g_theQELAbstractApp) {
        QELLOBAppLock lock;
        // Without the enumeration the box stays empty, and LoadPage then leaves it disabled.
        if (const EnumerationRow* e = g_theQELAbstractApp->metaDatabase().enumeration(kMasTypes))
            m_cbMasType.LoadEnumValues(e, TRUE);
    }
    // The range limits the spin button only; a number typed into the edit can still be larger,
    // which is why SavePage checks it again.
    for (auto [spin, id] : {std::pair{&m_spinStartup, IDC_STARTUP_SPIN}, {&m_spinShutdown, IDC_SHUTDOWN_SPIN}})
        if (spin->SubclassDlgItem(id, this)) spin->SetRange(0, int(kMaxDelay));
    for (int flag : {FLAG_STARTUP, FLAG_SHUTDOWN, FLAG_MAS_TYPE}) DirtyFlags().GetFlag(flag)->Clear();
    return TRUE;
}

// Sorts each row by its parent's class. A "CIPX" row gives just the name and a "CICF" row just the
// target, so a region with the first and not the second shows its CICSPlex's name with the button
// off.
CPgCICS::Parents CPgCICS::ReadParents(const QELMethodParam& rows, const ObjID& region)
{
    Parents p;
    // The CICSPlex field names the region's CICSPlex; its button goes to the
    // region's folder of that CICSPlex, and stays off for a region in none.
    for (uint32_t r = 0; r < rows.entries(); ++r) {
        const QELString linkType = Text(rows, r, 0), parentClass = Text(rows, r, 1);
        // The row holds the class number before the object number, but ObjID takes the object
        // number first: cells 12 and 345 become object 345 of class 12.
        const ObjID parent(rows.cell(r, 3).asULong(), static_cast<uint16_t>(rows.cell(r, 2).asULong()));
        if (parentClass == "CIPX") {
            p.plexName = Text(rows, r, 7);
        } else if (parentClass == "CICF") {
            p.plexTarget = parent;
        } else {
            const ObjID child(rows.cell(r, 6).asULong(), static_cast<uint16_t>(rows.cell(r, 5).asULong()));
            // A row may describe a link to some other child, so the host is taken only from a row
            // whose child is this region and whose link is one of these two types.
            if (child == region && (linkType == "RUNC" || linkType == "PHYC")) {
                p.hostName = Text(rows, r, 7);
                p.hostTarget = parent;
            }
        }
    }
    return p;
}

void CPgCICS::LoadParents(QELLOBObj& obj)
{
    // Emptied first, so a read that brings no rows does not leave the parents of an earlier load
    // on the page.
    m_parents = Parents();
    ReadParentLinks(obj, [&](const QELMethodParam& rows) { m_parents = ReadParents(rows, obj.objID()); }, 2);
}

BOOL CPgCICS::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    // On a line-of-business entry's sheet, the region the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // An authorization of 0 is what allows changes here. Without the application object nothing is
    // unlocked.
    const bool mayModify = model && model->getAuthorization("object_modify") == 0;
    const BOOL result = Guarded([&]() -> BOOL {
        auto field = [&](const char* name) -> const QELVField* {
            const uint32_t id = AttrId(name);
            // An id of 0 counts as an unknown attribute, and the callers below skip the control
            // just as they do when the object lacks the attribute.
            return id ? obj->findAttribute(id) : nullptr;
        };
        for (auto [name, control] : {std::pair{"UnavailableFiles", IDC_UNAVAILABLE}, {"RegisteredFiles", IDC_REGISTERED},
                                     {"UnregisteredFiles", IDC_UNREGISTERED}})
            if (const QELVField* f = field(name)) SetDlgItemText(control, std::to_string(f->asULong()));
        for (auto [name, edit, spin] : {std::tuple{"StartupDelay", IDC_STARTUP_DELAY, IDC_STARTUP_SPIN},
                                        {"ShutdownDelay", IDC_SHUTDOWN_DELAY, IDC_SHUTDOWN_SPIN}}) {
            const QELVField* f = field(name);
            // An attribute the object does not hold leaves its edit and spin button locked, even
            // for an operator who may modify objects.
            if (!f) continue;
            SetDlgItemText(edit, std::to_string(f->asULong()));
            if (mayModify) {
                EnableDlgItem(spin, TRUE);
                if (QLineEdit* e = GetDlgItemAs<QLineEdit>(edit)) e->setReadOnly(false);
            }
        }
        if (const QELVField* f = field("MASTYPE")) {
            const EnumerationRow* e = g_theQELAbstractApp->metaDatabase().enumeration(kMasTypes);
            // A value with no matching enumeration row leaves the box's selection as it was.
            if (const EnumValueRow* v = e ? g_theQELAbstractApp->metaDatabase().enumValue(e->id, f->asLong()) : nullptr)
                m_cbMasType.SelectItem(*v);
            if (mayModify && m_cbMasType.GetCount() > 0) EnableDlgItem(IDC_MAS_TYPE, TRUE);
        }
        return TRUE;
    });
    // Stands outside the guarded block, so the parents are read and shown whatever that block
    // returned. The result handed back is still the block's.
    LoadParents(*obj);
    SetDlgItemText(IDC_CICSPLEX, m_parents.plexName);
    SetDlgItemText(IDC_HOST_SYSTEM, m_parents.hostName);
    EnableDlgItem(IDC_GOTO_CICSPLEX, m_parents.plexTarget.isNull() ? FALSE : TRUE);
    EnableDlgItem(IDC_GOTO_HOST, m_parents.hostTarget.isNull() ? FALSE : TRUE);
    // What the page just showed is no change of the operator's.
    for (int flag : {FLAG_STARTUP, FLAG_SHUTDOWN, FLAG_MAS_TYPE}) DirtyFlags().GetFlag(flag)->Clear();
    return result;
}

// Works in three stages: check both delays, let the base page save, then write this page's changed
// values. A refusal at one stage stops the later ones.
BOOL CPgCICS::SavePage()
{
    CWaitCursor wait;
    const RPQELLOBObj obj = GetSheetTarget();
    // Both delays are checked before anything is written.
    uint32_t delays[2] = {};
    const std::pair<int, const char*> delayEdits[] = {{IDC_STARTUP_DELAY, "the startup delay"},
                                                      {IDC_SHUTDOWN_DELAY, "the shutdown delay"}};
    for (size_t i = 0; i < 2; ++i) {
        const QELString text = GetDlgItemText(delayEdits[i].first);
        char* end = nullptr;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        // The digit test refuses "-5" and "12x", which strtoul alone would accept in whole or in
        // part. An empty text passes as 0, 720 passes and 721 is refused. A number too long for
        // the type comes back as the largest value and so fails the limit as well.
        if (text.find_first_not_of("0123456789") != QELString::npos || value > kMaxDelay) {
            PromptService::MessageBox(nullptr,
                                      "Operation Failed: " + QELString(delayEdits[i].second) + " must be 0 to " +
                                          std::to_string(kMaxDelay) + " minutes.",
                                      QELString(), MB_ICONERROR);
            return FALSE;
        }
        // Nothing is lost in the cast, as the value is at most 720 here.
        delays[i] = static_cast<uint32_t>(value);
    }
    if (!CPgJob::SavePage()) return FALSE;
    // Without a target object there is nothing of this page to write, and the base page's save
    // stands as the result.
    if (!obj) return TRUE;
    const bool written = Guarded([&]() -> BOOL {
        DirtyFlagEntry* mas = DirtyFlags().GetFlag(FLAG_MAS_TYPE);
        const EnumValueRow* value = nullptr;
        if (mas->IsSet() && m_cbMasType.GetCurItem(value) && value) {
            // A refused write leaves before the flag is cleared, so the MAS type still counts as
            // changed at the next save, and the delays are not tried in this one.
            if (!WriteKept(*obj, AttrId("MASTYPE"), QELVariant(value->value))) return ReportRefused("the MAS type");
        }
        mas->Clear();
        // The order must match delayEdits above, since delays[i] is paired with its attribute by
        // index alone.
        const std::tuple<int, const char*, const char*> delayAttrs[] = {
            {FLAG_STARTUP, "StartupDelay", "the startup delay"}, {FLAG_SHUTDOWN, "ShutdownDelay", "the shutdown delay"}};
        for (size_t i = 0; i < 2; ++i) {
            const auto [flag, attr, what] = delayAttrs[i];
            DirtyFlagEntry* dirty = DirtyFlags().GetFlag(flag);
            if (!dirty->IsSet()) continue;
            if (!WriteKept(*obj, AttrId(attr), QELVariant(delays[i]))) return ReportRefused(what);
            // Cleared one at a time, after its own write. If the start-up delay is taken and the
            // shut-down delay refused, the next save writes only the second.
            dirty->Clear();
        }
        return TRUE;
    });
    return written ? TRUE : FALSE;
}

void CPgCICS::GoTo(const ObjID& target)
{
    // A null target is ignored; otherwise the page only asks for the change of object and does not
    // switch by itself.
    if (!target.isNull()) RequestObjChange(target);
}
