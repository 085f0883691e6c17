/*
 * Shows a resource's attributes and sends one registration method call for it. Static tables tie
 * attributes, enumerations and control ids together, and both the template builder and LoadPage
 * walk them. OnInitDialog has to bind the combos before LoadPage fills them and picks their
 * defaults. SendAction reads those choices, checks the user's right, runs the method, reloads the
 * status attribute and calls LoadPage again, so the page then shows the new state and fresh
 * defaults.
 */
#include "CPgRODM.h"

#include <QFormLayout>
#include <QGroupBox>

#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "MethodCallText.h"
#include "ObjType.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELClientTreeObj.h"
#include "QELLOBAppLock.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "ResourceIds.h"
#include "StatusMethodCall.h"
#include "StringTable.h"
#include "SystemTimeConversion.h"
#include "XCMETHOD_PARAMS.h"

namespace {
constexpr const char* kMethod = "RODMRegister";

// Whether the user may change the object: the right the server checks
// before it runs the action.
bool MayModify(const QELLOBObj& obj)
{
    // Without a model of the expected type the answer is no. An authorization result of 0 means
    // the right is granted; any other value refuses it.
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    return model && model->getAuthorization("object_modify", nullptr, &obj.objID()) == 0;
}

struct TextField {
    const char* attr;
    int control;
    const char* label;
};
constexpr TextField kGeneral[] = {{"LatestDiscoveryDate", CPgRODM::IDC_DISCOVERY, "Last Discovery Time:"},
                                  {"NetworkID", CPgRODM::IDC_NETWORK, "Network:"},
                                  {"RODMClass", CPgRODM::IDC_RODM_CLASS, "RODM Class:"},
                                  {"RODMMyName", CPgRODM::IDC_MY_NAME, "RODM MyName:"},
                                  {"DisplayResourceName", CPgRODM::IDC_DISPLAY_NAME, "Display Resource Name:"}};

// A number shown by the text of its enumeration value.
struct EnumField {
    const char* attr;
    const char* enumeration;
    int control;
    const char* label;
};
constexpr EnumField kStates[] = {
    {"operationalState", "RODMOperationalState", CPgRODM::IDC_OPERATIONAL, "Operational State:"},
    {"usageState", "RODMUsageState", CPgRODM::IDC_USAGE, "Usage State:"},
    {"administrativeState", "RODMAdministrativeState", CPgRODM::IDC_ADMINISTRATIVE, "Administrative State:"}};
constexpr EnumField kStatuses[] = {
    {"unknownStatus", "TrueFalse", CPgRODM::IDC_UNKNOWN, "Unknown Status:"},
    {"nativeStatus", "RODMNativeStatus", CPgRODM::IDC_NATIVE, "Native Status:"}};
constexpr EnumField kRegStatus{"RegistrationStatus", "RODMRegistrationStatus", CPgRODM::IDC_REG_STATUS,
                               "Registration Status:"};

// The combos of an action and the enumeration each offers.
struct Choice {
    int control;
    const char* enumeration;
};
constexpr Choice kChoices[] = {{CPgRODM::IDC_ACTION, "RODMRegistrationSelection"},
                               {CPgRODM::IDC_SCOPE, "RODMRegistrationScope"},
                               {CPgRODM::IDC_RESPONSE, "RODMResponseType"}};

// The status marks: attribute, bit (0: the value is 0), label.
struct Mark {
    const char* attr;
    uint32_t bit;
    const char* label;
};
// The position in this table fixes the control id: row i is IDC_FIRST_MARK + i, so row 9 is 2287 +
// 9 = 2296. Rows 0 to 8 are the availability marks and 9 to 14 the procedural ones; a row added or
// moved also changes the ranges Build passes to Marks, and kMarks.
constexpr Mark kMarkTable[CPgRODM::kMarks] = {
    {"availabilityStatus", 0, "Is Not Currently Set"}, {"availabilityStatus", 0x80, "In Test"},
    {"availabilityStatus", 0x40, "Failed"},           {"availabilityStatus", 0x20, "Powered Off"},
    {"availabilityStatus", 0x10, "Off Line"},         {"availabilityStatus", 0x08, "Off Duty"},
    {"availabilityStatus", 0x04, "Dependency"},       {"availabilityStatus", 0x02, "Degraded"},
    {"availabilityStatus", 0x01, "Not Installed"},    {"proceduralStatus", 0, "Is Not Currently Set"},
    {"proceduralStatus", 0x80, "Initialization Required"}, {"proceduralStatus", 0x40, "Not Initialized"},
    {"proceduralStatus", 0x20, "Initializing"},       {"proceduralStatus", 0x10, "Reporting"},
    {"proceduralStatus", 0x08, "Terminating"}};

void ReadOnly(DialogTemplate& t, const char* label, int id)
{
    t.Static(IDC_STATIC, label);
    t.Edit(id, WS_TABSTOP | ES_READONLY);
}

// Draws count rows of the mark table from index first as disabled check boxes, so only LoadPage
// sets them and the user can't.
void Marks(DialogTemplate& t, const char* title, int first, int count)
{
    t.BeginGroup(IDC_STATIC, title);
    for (int i = first; i < first + count; ++i)
        t.Check(CPgRODM::IDC_FIRST_MARK + i, kMarkTable[i].label, BS_AUTOCHECKBOX | WS_DISABLED);
    t.Stretch();
    t.End();
}

void Build(DialogTemplate& t)
{
    t.Caption("RODM");
    // Wide rather than tall: the general facts beside the registration,
    // the states beside the two columns of marks, each mark a row of its own.
    t.BeginColumn();
    t.BeginRow();
    t.BeginGroup(IDC_STATIC, "General");
    t.BeginForm();
    for (const TextField& f : kGeneral) ReadOnly(t, f.label, f.control);
    t.End();
    t.End();
    t.BeginGroup(IDC_STATIC, "Registration");
    t.BeginForm();
    ReadOnly(t, kRegStatus.label, kRegStatus.control);
    t.Static(IDC_STATIC, "Registration Action:");
    t.Combo(CPgRODM::IDC_ACTION);
    t.Static(IDC_STATIC, "Scope of Action:");
    t.Combo(CPgRODM::IDC_SCOPE);
    t.Static(IDC_STATIC, "Response Type:");
    t.Combo(CPgRODM::IDC_RESPONSE);
    t.End();
    // Added after the form is closed, so the button stands below the rows but still inside the
    // registration group.
    t.Button(CPgRODM::IDC_SEND, "Send Action");
    t.End();
    t.End();
    // This group has an id of its own, unlike the others, so that OnInitDialog can hide the states
    // and both mark columns in one step.
    t.BeginGroup(CPgRODM::IDC_STATUS_GROUP, "Status");
    t.BeginRow();
    t.BeginColumn();
    t.BeginForm();
    for (const EnumField& f : kStates) ReadOnly(t, f.label, f.control);
    for (const EnumField& f : kStatuses) ReadOnly(t, f.label, f.control);
    t.End();
    t.Stretch();
    t.End();
    Marks(t, "Availability Status:", 0, 9);
    Marks(t, "Procedural Status:", 9, 6);
    t.End();
    t.End();
    t.Stretch();
    t.End();
}
const DialogTemplate::Registrar s_template(CPgRODM::IDD, &Build);

// Null while there is no application object; callers test for it and then do without enumeration
// texts, defaults or tooltips.
const QELMetaDatabase* Meta() { return g_theQELAbstractApp ? &g_theQELAbstractApp->metaDatabase() : nullptr; }

// The value of the enumeration with that number; null when either is unknown.
const EnumValueRow* EnumValue(const char* enumeration, int32_t number)
{
    const QELMetaDatabase* meta = Meta();
    const EnumerationRow* e = meta ? meta->enumeration(enumeration) : nullptr;
    return e ? meta->enumValue(e->id, number) : nullptr;
}

// Null when the combo has no current item, which SendAction takes as a choice still to be made.
const EnumValueRow* Current(const CQELMetaDataCB& box)
{
    const EnumValueRow* value = nullptr;
    return box.GetCurItem(value) ? value : nullptr;
}
}  // namespace

IMPLEMENT_DYNCREATE(CPgRODM, CQELPropertyPage)

CPgRODM::CPgRODM() : CQELPropertyPage(IDD, 0)
{
    for (const char* name : {"cid", "id", "RegistrationScope", "RegistrationResponse", "RegisterAction"})
        CQELAttributePage::AttrId(name);
    AddNotifyHandler(IDC_SEND, BN_CLICKED, [this] { SendAction(); });
}

// For action 1, scope 0 and response 2 the text is "_RODMRegister
// @RegistrationStatus=1,@RegistrationScope=0,@ResponseType=2". SendAction parses it back from the
// first "@", so the names here must match the method's parameter names in the meta data.
QELString CPgRODM::ActionText(int32_t action, int32_t scope, int32_t response)
{
    return "_" + QELString(kMethod) + " @RegistrationStatus=" + std::to_string(action) +
           ",@RegistrationScope=" + std::to_string(scope) + ",@ResponseType=" + std::to_string(response);
}

BOOL CPgRODM::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    for (const Choice& c : kChoices) Box(c.control).Bind(c.control, this);
    // The general fields widen to the values a load brings, and a RODM class
    // name runs long: where the sheet cannot grow wide enough for the
    // general labels and fields side by side, a field goes below its label,
    // inside its group.
    if (QWidget* page = GetWidget())
        for (QFormLayout* form : page->findChildren<QFormLayout*>())
            if (form->indexOf(GetDlgItem(IDC_RODM_CLASS)) >= 0) form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Starts out false, so a sheet without an object type, or a console without meta data, hides
    // the status group.
    m_bStatusGroup = false;
    const QELMetaDatabase* meta = Meta();
    if (const ObjType* type = GetSheetObjType(); type && meta) {
        QELLOBAppLock lock;
        const QELString code = type->asString();
        // A type qualifies when its code is one of the two names or when the chain iterator yields
        // at least one row for it; one match is enough.
        for (const char* chain : {"RDSO", "RDMO"})
            if (code == chain || meta->isAChainIterator(code.c_str(), chain, nullptr)()) m_bStatusGroup = true;
    }
    if (!m_bStatusGroup)
        if (QWidget* group = GetDlgItem(IDC_STATUS_GROUP)) {
            group->hide();
            group->setEnabled(false);
        }
    return TRUE;
}

// Also run by SendAction after a successful call, so it has to bring combos and fields up to date
// on a page that was already filled.
BOOL CPgRODM::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    // The server runs the action only for a user who may change the object.
    EnableDlgItem(IDC_SEND, MayModify(*obj));
    return Guarded([&]() -> BOOL {
        // Null both for a name without an id and for an attribute the object lacks; the callers
        // then leave the control alone.
        auto field = [&](const char* name) -> const QELVField* {
            const uint32_t id = CQELAttributePage::AttrId(name);
            return id ? obj->findAttribute(id) : nullptr;
        };
        // A time in the operator's form; none (a resource never discovered) shows empty.
        for (const TextField& f : kGeneral)
            if (const QELVField* v = field(f.attr))
                SetDlgItemText(f.control, v->value().type() == QELV_QELSystemTime
                                              ? SystemTimeText(v->value().isNull() ? QELSystemTime()
                                                                                   : v->value().asQELSystemTime())
                                                    .toStdString()
                                              : v->asString());
        // A number that the enumeration doesn't know writes nothing. A value without a label shows
        // its name instead.
        auto showEnum = [&](const EnumField& f) {
            if (const QELVField* v = field(f.attr))
                if (const EnumValueRow* value = EnumValue(f.enumeration, v->asLong()))
                    SetDlgItemText(f.control, value->label.empty() ? value->name : value->label);
        };
        showEnum(kRegStatus);
        for (const EnumField& f : kStates) showEnum(f);
        for (const EnumField& f : kStatuses) showEnum(f);
        // The combos start from their defaults on every load.
        const QELVField* status = field("RegistrationStatus");
        // Each combo is refilled from the meta data and left with no selection. The steps below
        // then pick the defaults, so a default that can't be found stays unselected and SendAction
        // asks for a choice.
        for (const Choice& c : kChoices) {
            BoundBox<CQELMetaDataCB>& box = Box(c.control);
            const EnumerationRow* e = Meta() ? Meta()->enumeration(c.enumeration) : nullptr;
            if (e) box.LoadEnumValues(e, TRUE);
            box.SetCurSel(-1);
        }
        // The default action is the opposite of the present status: a status of 0 selects the
        // value 1, and any other status selects 0.
        if (status)
            if (const EnumValueRow* v = EnumValue("RODMRegistrationSelection", status->asLong() == 0 ? 1 : 0))
                m_cbAction.SelectItem(*v);
        // The scope defaults to the first entry of the list, whatever its number; an empty list
        // keeps no selection.
        if (m_cbScope.GetCount() > 0) m_cbScope.SetCurSel(0);
        // The response default is found by its name, not its number or position, so the order of
        // the enumeration doesn't matter.
        if (const QELMetaDatabase* meta = Meta())
            if (const EnumerationRow* e = meta->enumeration("RODMResponseType"))
                for (auto values = meta->enumValueTableIterator(e->id); const EnumValueRow* v = values();)
                    if (v->name == "EX") m_cbResponse.SelectItem(*v);
        // Exactly the bits of the values now held: marks of an earlier load go.
        for (int i = 0; i < kMarks; ++i) {
            const QELVField* v = field(kMarkTable[i].attr);
            if (!v) continue;
            const uint32_t bits = v->asULong();
            // A row with bit 0 is set only when the whole value is 0. An availabilityStatus of
            // 0x60, for example, sets "Failed" (0x40) and "Powered Off" (0x20) and clears "Is Not
            // Currently Set".
            const bool set = kMarkTable[i].bit ? (bits & kMarkTable[i].bit) != 0 : bits == 0;
            CheckDlgButton(IDC_FIRST_MARK + i, set ? 1 : 0);
        }
        return TRUE;
    });
}

BoundBox<CQELMetaDataCB>& CPgRODM::Box(int control)
{
    // Every id other than the action and scope combos gives the response combo, so callers should
    // pass only ids from kChoices.
    return control == IDC_ACTION ? m_cbAction : control == IDC_SCOPE ? m_cbScope : m_cbResponse;
}

// Returns TRUE only with a text to show; a missing method, enumeration or description gives FALSE.
BOOL CPgRODM::OnToolTipText(int ctrlId, QELString& text)
{
    const QELMetaDatabase* meta = Meta();
    if (!meta) return FALSE;
    QELLOBAppLock lock;
    if (ctrlId == IDC_SEND) {
        const MethodRow* method = meta->method(kMethod);
        text = method ? method->descr : QELString();
        return !text.empty();
    }
    for (const Choice& c : kChoices)
        if (c.control == ctrlId) {
            const EnumerationRow* e = meta->enumeration(c.enumeration);
            // An enumeration without a description falls back to its label.
            text = e ? (e->descr.empty() ? e->label : e->descr) : QELString();
            return !text.empty();
        }
    return FALSE;
}

BOOL CPgRODM::SavePage()
{
    CWaitCursor wait;
    // Nothing of the object is written here.
    if (CQELPropertyPage::SavePage()) SetPageModified(FALSE);
    return TRUE;
}

// The checks run in order: an object, three choices, the right to modify, then parameter ids. Each
// failure tells the user and returns false before anything is sent.
bool CPgRODM::SendAction()
{
    // On an entry's sheet, the object the entry stands for.
    const RPQELLOBObj obj = GetSheetTarget();
    const EnumValueRow* action = Current(m_cbAction);
    const EnumValueRow* scope = Current(m_cbScope);
    const EnumValueRow* response = Current(m_cbResponse);
    if (!obj) {
        PromptService::MessageBox(nullptr, "Operation Failed: there is no object to send the action to.", QELString(),
                                  MB_ICONERROR);
        return false;
    }
    if (!action || !scope || !response) {
        PromptService::MessageBox(nullptr, "Operation Failed: choose an action, a scope and a response type.",
                                  QELString(), MB_ICONERROR);
        return false;
    }
    // LoadPage already disables the button without this right, but the method is public and can be
    // called without the button, so it is tested again here.
    if (!MayModify(*obj)) {
        PromptService::MessageBeep(MB_OK);
        PromptService::MessageBox(nullptr, LoadString(IDS_INSUFFICIENT_PRIVILEGE), QELString(), MB_OK);
        return false;
    }
    // Sends nothing; it lets the base save and clears the modified mark before the call.
    SavePage();
    // The text names the parameters; they go to the server as the numbers they are.
    std::vector<MethodCallArg> args;
    const QELString text = ActionText(action->value, scope->value, response->value);
    // Starting at the first "@" skips the method name, leaving the three name and value pairs.
    MethodCallText::ParseArgs(text, text.find('@'), args);
    std::vector<QELVariant> values(args.size());
    for (const MethodCallArg& a : args) {
        // Parameter ids count from 1 and give the slot in the value list. With three arguments,
        // ids 1 to 3 fill slots 0 to 2, while 0 or 4 is refused, which keeps the write below
        // inside the vector.
        const long id = g_theQELAbstractApp->methodAndParamNameToID(kMethod, a.name.c_str());
        if (id < 1 || static_cast<size_t>(id) > values.size()) {
            // The meta data the console holds does not describe the call:
            // nothing is sent, and the operator is told why.
            PromptService::MessageBox(nullptr,
                                      QELString("Operation Failed: the method \"") + kMethod + "\" has no parameter \"" +
                                          a.name + "\" in the meta data.",
                                      QELString(), MB_ICONERROR);
            return false;
        }
        // The digits were made from a 32-bit number in ActionText, so reading them back in base 10
        // returns the same value.
        values[static_cast<size_t>(id - 1)] = QELVariant(static_cast<int32_t>(std::strtol(a.value.c_str(), nullptr, 10)));
    }
    tagMETHOD_PARAMS* result = nullptr;
    const bool ran = StatusMethodCall::Run(*obj, kMethod, values, result);
    // Released before the outcome is looked at, so a failed run gives back its result too.
    XCMETHOD_PARAMS::release(result);
    if (!ran) return false;
    // Without an application or main frame only the message is skipped; the refresh below still
    // happens.
    CVeltrixApp* app = CVeltrixApp::Instance();
    if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->SetStatusText("Method '" + (action->label.empty() ? action->name : action->label) +
                             "' executed successfully.");
    // The status as the server now keeps it.
    if (QELLOBObj* physical = obj->GetPhysicalObj())
        if (auto* instance = dynamic_cast<QELClientTreeObj*>(physical->instance()))
            Guarded([&]() -> BOOL {
                instance->reloadAttributes(static_cast<unsigned long>(CQELAttributePage::AttrId("RegistrationStatus")),
                                           -1);
                return TRUE;
            });
    // The result is ignored: true means that the method ran, even if the refresh fails.
    LoadPage();
    return true;
}
