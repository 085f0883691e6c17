/*
 * Runs a chain of dialog pages that show upload settings, save the changed ones and send commands
 * to the server. The overrides call their parent first, so the read-only state and the dirty bits
 * are settled in the root class. Control handlers set bits through SetDirty, saving writes the
 * values whose bits are set, and loading ends by clearing them. An action saves, runs its method,
 * fetches the affected attribute again and reloads the page. UpdateActionButtons is virtual, so
 * the last class can add a condition of its own for the connection buttons.
 */
#include "CPgUploadOmegamon.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "CMainFrame.h"
#include "CPgUploadSecurity.h"
#include "CQELAttributePage.h"
#include "CVeltrixApp.h"
#include "DialogTemplate.h"
#include "LayoutMetrics.h"
#include "ObjType.h"
#include "PageValues.h"
#include "PhysicalTarget.h"
#include "PromptService.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkAttribute.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
// Callers take an id of 0 as an attribute that is not known and test for it before they look the
// attribute up.
uint32_t Id(const char* name) { return CQELAttributePage::AttrId(name); }

// Serves both as a vendor label and as the name of the product enumeration used when a vendor has
// no label.
constexpr const char* kUnknownMonitor = "UnknownMonitor";
constexpr const char* kVendors = "MFPerfMonVendor";

void BuildTrap(DialogTemplate& t)
{
    t.Caption("Pavis/390");
    t.BeginColumn();
    CPgUploadConsoleTrapJob::BuildTrapGroup(t);
    t.Stretch();
    t.End();
}

void BuildMonitor(DialogTemplate& t)
{
    t.Caption("Pavis/390");
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, "Performance Monitor Settings");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "A&PPLID:");
    t.Edit(CPgUploadOmegamonConnection::IDC_APPLID);
    t.Static(IDC_STATIC, "&Vendor:");
    t.Combo(CPgUploadOmegamon::IDC_VENDOR);
    t.Static(IDC_STATIC, "Pr&oduct:");
    t.Combo(CPgUploadOmegamon::IDC_PRODUCT);
    t.End();
    // A note of several lines where the page is narrower than the sentence.
    LayoutMetrics::KeepWrappedTextWhole(
        t.Static(IDC_STATIC, "NOTE: The actions Connect, Disconnect, and Recycle will affect the connection to all "
                             "resource(s) monitored by this Performance Monitor."));
    CPgUploadOmegamonConnection::BuildActions(t);
    t.End();
    t.End();
    CPgUploadSecurity::BuildMonitorSecurity(t);
    CPgUploadConsoleTrapJob::BuildTrapGroup(t);
    t.Stretch();
    t.End();
}

// The value is never the point: initialising it runs the lambda, which registers both templates
// before a page can ask for them.
const bool s_templates = [] {
    DialogTemplate::Register(CPgUploadConsoleTrapJob::IDD, &BuildTrap);
    DialogTemplate::Register(CPgUploadOmegamon::IDD, &BuildMonitor);
    return true;
}();

bool ToUpper(CWnd& page, int id) { return CPgUploadSecurity::ToUpperCase(page, id); }

// An object without a type gives an empty text, which differs from "OS", so it is handled like the
// other types.
QELString TypeCode(const QELLOBObj& obj) { return obj.objType() ? obj.objType()->asString() : QELString(); }
}  // namespace

IMPLEMENT_DYNCREATE(CPgUploadConsoleTrapJob, CQELPropertyPage)
IMPLEMENT_DYNCREATE(CPgUploadOmegamonConnection, CPgUploadConsoleTrapJob)
IMPLEMENT_DYNCREATE(CPgUploadOmegamon, CPgUploadOmegamonConnection)

// ---------------------------------------------------------------- console trap

void CPgUploadConsoleTrapJob::BuildTrapGroup(DialogTemplate& t)
{
    // This group has an id of its own because CPgUploadOmegamonConnection::OnInitDialog finds it
    // by that id to hide it for an operating system.
    t.BeginGroup(IDC_TRAP_GROUP, "Console Trap Settings");
    t.BeginColumn();
    t.BeginForm();
    t.Static(IDC_STATIC, "Status:");
    t.Edit(IDC_STATUS, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Check(IDC_SYSPLEX, "P&articipates in Sysplex");
    t.BeginGroup(IDC_STATIC, "Actions");
    t.BeginRow();
    t.Button(IDC_REGISTER, "&Register");
    t.Button(IDC_UNREGISTER, "&Unregister");
    t.Stretch();
    // These four calls close, from the inside out, the button row, the "Actions" group, the column
    // and the trap group.
    t.End();
    t.End();
    t.End();
    t.End();
}

CPgUploadConsoleTrapJob::CPgUploadConsoleTrapJob() : CPgUploadConsoleTrapJob(IDD) {}

CPgUploadConsoleTrapJob::CPgUploadConsoleTrapJob(UINT nIDTemplate) : CQELPropertyPage(nIDTemplate, 0)
{
    Id("ConsoleTrapStatus");
    Id("SysplexResource");
    AddNotifyHandler(IDC_SYSPLEX, BN_CLICKED, [this] { SetDirty(FLAG_SYSPLEX); });
    AddNotifyHandler(IDC_REGISTER, BN_CLICKED, [this] { OnRegister(true); });
    AddNotifyHandler(IDC_UNREGISTER, BN_CLICKED, [this] { OnRegister(false); });
}

const EnumValueRow* CPgUploadConsoleTrapJob::FindEnumValue(const char* enumeration, int32_t value)
{
    // Without the application object or a name there is no enumeration to ask for, and the caller
    // gets null.
    if (!g_theQELAbstractApp || !enumeration) return nullptr;
    const EnumerationRow* e = g_theQELAbstractApp->metaDatabase().enumeration(enumeration);
    return e ? g_theQELAbstractApp->metaDatabase().enumValue(e->id, value) : nullptr;
}

QELString CPgUploadConsoleTrapJob::GetEnumText(const char* enumeration, int32_t value)
{
    const EnumValueRow* v = FindEnumValue(enumeration, value);
    // A value with an empty label is shown by its name.
    return v ? (v->label.empty() ? v->name : v->label) : QELString();
}

bool CPgUploadConsoleTrapJob::MayModify()
{
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // An answer of 0 means the right is granted. When the application object is not a QELLOBApp
    // the right counts as missing, so the page stays read-only.
    return model && model->getAuthorization("ftp_settings_modify") == 0;
}

void CPgUploadConsoleTrapJob::RefreshAttribute(QELLOBObj& obj, const char* attr)
{
    // Of the object itself: on an entry, the one it stands for.
    const RPQELLOBObj physical = PhysicalTarget(&obj);
    // The reload is a method of QELClientTreeObj; an object with another kind of instance, or
    // none, is passed over without a message.
    auto* instance = physical ? dynamic_cast<QELClientTreeObj*>(physical->instance()) : nullptr;
    const uint32_t id = Id(attr);
    if (instance && id) Guarded([&]() -> BOOL {
            instance->reloadAttributes(static_cast<unsigned long>(id), -1);
            return TRUE;
        });
}

bool CPgUploadConsoleTrapJob::IsActive(QELLOBObj& obj)
{
    const uint32_t id = Id("CurrentState");
    if (!id || !obj.findAttribute(id)) return false;
    QELString text = QELDialogUtil().linkAttrAttrRef(obj[id]);
    // The cast matters: toupper is undefined for negative values, which a plain char may hold.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text == "ACTIVE";
}

void CPgUploadConsoleTrapJob::SetDirty(size_t flag)
{
    // Filling the controls can raise the same change notifications as typing; during the root
    // class's load they must not count as edits.
    if (m_loading) return;
    m_dirty.set(flag);
    SetPageModified(TRUE);
}

void CPgUploadConsoleTrapJob::ClearDirty()
{
    // Drops the bits of the whole chain, not just one class's, so it belongs at the end of a
    // complete load or save. ClearFlag is for a single value.
    m_dirty.reset();
    SetPageModified(FALSE);
}

BOOL CPgUploadConsoleTrapJob::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    // Holds true until this line settles it. Derived OnInitDialog methods read it for their own
    // controls, so they have to call this one first.
    m_readOnly = !MayModify();
    // Changing upload settings is the right's: the switch and the actions too.
    EnableDlgItem(IDC_REGISTER, !m_readOnly);
    EnableDlgItem(IDC_UNREGISTER, !m_readOnly);
    EnableDlgItem(IDC_SYSPLEX, !m_readOnly);
    return TRUE;
}

BOOL CPgUploadConsoleTrapJob::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    m_loading = true;
    const BOOL result = Guarded([&]() -> BOOL {
        // A null status is shown as the enumeration's value 0, while a missing attribute leaves
        // the field untouched.
        if (const QELVField* f = Id("ConsoleTrapStatus") ? obj->findAttribute(Id("ConsoleTrapStatus")) : nullptr)
            SetDlgItemText(IDC_STATUS, GetEnumText("ConsoleTrapStatus", f->isNull() ? 0 : int32_t(f->asLong())));
        if (const QELVField* f = Id("SysplexResource") ? obj->findAttribute(Id("SysplexResource")) : nullptr)
            CheckDlgButton(IDC_SYSPLEX, !f->isNull() && f->asLong() ? 1 : 0);
        return TRUE;
    });
    // Reset outside the guarded block, so that a load that fails inside it does not leave SetDirty
    // ignoring later edits.
    m_loading = false;
    ClearDirty();
    return result;
}

BOOL CPgUploadConsoleTrapJob::SavePage()
{
    CWaitCursor wait;
    if (!CQELPropertyPage::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (obj && IsDirty(FLAG_SYSPLEX) && !m_readOnly) {
        if (!WriteKeptOrSay(*obj, Id("SysplexResource"), "the sysplex setting",
                            QELVariant(uint8_t(IsDlgButtonChecked(IDC_SYSPLEX) ? 1 : 0))))
            return FALSE;
        // Only this class's bit is dropped. CPgUploadOmegamon::SavePage calls this method first
        // and still needs its own bits to know what to write; ClearDirty here would lose those
        // edits.
        m_dirty.reset(FLAG_SYSPLEX);
    }
    return TRUE;
}

bool CPgUploadConsoleTrapJob::RunAction(const char* method, const std::vector<QELVariant>& params, const char* label)
{
    // The sheet's own object (on an entry's sheet, the one the entry stands
    // for), with the operator's edits on it first.
    const RPQELLOBObj obj = GetSheetTarget();
    // Tested here as well as on the buttons, because OnRegister and OnConnectAction are public and
    // can be called without a click.
    if (!obj || m_readOnly) return false;
    if (!RunSave()) return false;
    tagMETHOD_PARAMS* result = nullptr;
    const bool ran = StatusMethodCall::Run(*obj, method, params, result);
    // Released before the outcome is tested, so the failure path releases it too. Nothing in the
    // result is read.
    XCMETHOD_PARAMS::release(result);
    if (!ran) return false;
    CVeltrixApp* app = CVeltrixApp::Instance();
    // Without an application or a main frame the message is dropped, and the action still counts
    // as done.
    if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->SetStatusText("Method '" + QELString(label) + "' executed successfully.");
    return true;
}

void CPgUploadConsoleTrapJob::OnRegister(bool bRegister)
{
    // One method serves both directions: parameter 1 registers, 0 unregisters.
    if (!RunAction("SendMVSRegisterObjects", {QELVariant(int32_t(bRegister ? 1 : 0))},
                   bRegister ? "Register" : "Unregister"))
        return;
    // The attribute must be fetched before RunLoad, since LoadPage only reads what the object
    // already holds and would otherwise show the status from before the action.
    if (const RPQELLOBObj obj = GetSheetTarget()) RefreshAttribute(*obj, "ConsoleTrapStatus");
    RunLoad();
}

// ---------------------------------------------------------------- monitor connection

void CPgUploadOmegamonConnection::BuildActions(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Actions");
    t.BeginRow();
    t.Button(IDC_CONNECT, "&Connect");
    t.Button(IDC_DISCONNECT, "&Disconnect");
    t.Button(IDC_RECYCLE, "Rec&ycle");
    t.Stretch();
    t.End();
    t.End();
}

CPgUploadOmegamonConnection::CPgUploadOmegamonConnection() : CPgUploadOmegamonConnection(IDD) {}

CPgUploadOmegamonConnection::CPgUploadOmegamonConnection(UINT nIDTemplate) : CPgUploadConsoleTrapJob(nIDTemplate)
{
    Id("CurrentState");
    AddNotifyHandler(IDC_APPLID, EN_CHANGE, [this] {
        // A true answer from ToUpper ends the handler here, with neither the bit set nor the
        // buttons updated.
        if (ToUpper(*this, IDC_APPLID)) return;
        SetDirty(FLAG_APPLID);
        UpdateActionButtons(TRUE);
    });
    AddNotifyHandler(IDC_CONNECT, BN_CLICKED, [this] { OnConnectAction(1); });
    AddNotifyHandler(IDC_DISCONNECT, BN_CLICKED, [this] { OnConnectAction(2); });
    AddNotifyHandler(IDC_RECYCLE, BN_CLICKED, [this] { OnConnectAction(3); });
}

BOOL CPgUploadOmegamonConnection::OnInitDialog()
{
    CPgUploadConsoleTrapJob::OnInitDialog();
    // IDD is inherited from the parent, so a page made by the default constructor uses template
    // 601, which has no APPLID edit. The settings apply only when the edit was found.
    if (m_applId.SubclassDlgItem(IDC_APPLID, this)) {
        m_applId.LimitText(8);
        m_applId.SetReadOnly(m_readOnly);
    }
    if (const RPQELLOBObj obj = GetSheetTarget()) {
        const bool os = TypeCode(*obj) == "OS";
        // An operating system has no console-trap job of its own.
        if (os)
            if (QWidget* trap = GetDlgItem(IDC_TRAP_GROUP)) {
                trap->setEnabled(false);
                trap->hide();
            }
        // An operating system may be connected whatever its state; other types must be active. The
        // answer is taken when the dialog opens, and LoadPage does not renew it.
        m_connectAllowed = os || IsActive(*obj);
    }
    return TRUE;
}

BOOL CPgUploadOmegamonConnection::LoadPage()
{
    if (!CPgUploadConsoleTrapJob::LoadPage() || !GetSheetTarget()) return FALSE;
    // Calls the override of the actual class. In CPgUploadOmegamon this happens before its own
    // fields are filled, so its LoadPage calls the method again.
    UpdateActionButtons(TRUE);
    return TRUE;
}

void CPgUploadOmegamonConnection::ReloadState()
{
    if (const RPQELLOBObj obj = GetSheetTarget()) RefreshAttribute(*obj, "CurrentState");
}

BOOL CPgUploadOmegamonConnection::UpdateActionButtons(BOOL flag)
{
    // A true flag is only one of the conditions. With the right and a connectable object, typing
    // "A" into an empty APPLID enables the buttons, and deleting it disables them again.
    const BOOL enabled = flag && !m_readOnly && m_connectAllowed && !GetDlgItemText(IDC_APPLID).empty();
    for (int id : {IDC_CONNECT, IDC_DISCONNECT, IDC_RECYCLE}) EnableDlgItem(id, enabled);
    return enabled;
}

void CPgUploadOmegamonConnection::OnConnectAction(int action)
{
    // The empty first entry lets the action number index the table directly: action 3 is sent as
    // parameter 3 and reported as "Recycle". The range test below keeps the index within 1 to 3.
    static const char* const kLabels[] = {"", "Connect", "Disconnect", "Recycle"};
    if (action < 1 || action > 3) return;
    if (!RunAction("SendMVSOmegamonConnect", {QELVariant(int32_t(action))}, kLabels[action])) return;
    ReloadState();
    RunLoad();
}

// ---------------------------------------------------------------- performance monitor

CPgUploadOmegamon::CPgUploadOmegamon() : CPgUploadOmegamonConnection(IDD)
{
    for (const char* name : {"PerfMonVendor", "PerfMonProduct", "ApplID", "OmegamonUserID", "OmegamonPassword"})
        Id(name);
    AddNotifyHandler(IDC_USER, EN_CHANGE, [this] {
        if (ToUpper(*this, IDC_USER)) return;
        SetDirty(FLAG_USER);
        UpdateActionButtons(TRUE);
    });
    AddNotifyHandler(IDC_PASSWORD, EN_CHANGE, [this] {
        if (ToUpper(*this, IDC_PASSWORD)) return;
        SetDirty(FLAG_PASSWORD);
        UpdateActionButtons(TRUE);
    });
    AddNotifyHandler(IDC_VENDOR, CBN_SELCHANGE, [this] { OnVendorChanged(); });
    AddNotifyHandler(IDC_PRODUCT, CBN_SELCHANGE, [this] {
        SetDirty(FLAG_PRODUCT);
        UpdateActionButtons(TRUE);
    });
}

QELString CPgUploadOmegamon::ProductEnumeration(const EnumValueRow* vendor)
{
    // A vendor's label doubles as the name of the enumeration that holds its products. No vendor,
    // or one with an empty label, gives "UnknownMonitor".
    return vendor && !vendor->label.empty() ? vendor->label : QELString(kUnknownMonitor);
}

void CPgUploadOmegamon::FillProducts(const QELString& enumeration)
{
    const EnumerationRow* e =
        g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().enumeration(enumeration.c_str()) : nullptr;
    // Emptied even when the enumeration is missing, so the products of the vendor chosen before
    // cannot remain in the box.
    m_product.ResetContent();
    if (e) m_product.LoadEnumValues(e, TRUE);
}

BOOL CPgUploadOmegamon::OnInitDialog()
{
    CPgUploadOmegamonConnection::OnInitDialog();
    m_user.SubclassDlgItem(IDC_USER, this);
    m_password.SubclassDlgItem(IDC_PASSWORD, this);
    for (CEdit* e : {static_cast<CEdit*>(&m_user), static_cast<CEdit*>(&m_password)}) {
        e->LimitText(8);
        e->SetReadOnly(m_readOnly);
    }
    m_vendor.Bind(IDC_VENDOR, this);
    m_product.Bind(IDC_PRODUCT, this);
    if (const EnumerationRow* e = g_theQELAbstractApp ? g_theQELAbstractApp->metaDatabase().enumeration(kVendors) : nullptr)
        m_vendor.LoadEnumValues(e, TRUE);
    m_vendor.SetCurSel(0);
    FillProducts(kUnknownMonitor);
    m_product.SetCurSel(0);
    // Stays disabled until LoadPage or OnVendorChanged has put a known vendor's products into the
    // box.
    EnableDlgItem(IDC_PRODUCT, FALSE);
    EnableDlgItem(IDC_VENDOR, !m_readOnly);
    return TRUE;
}

BOOL CPgUploadOmegamon::LoadPage()
{
    if (!CPgUploadOmegamonConnection::LoadPage()) return FALSE;
    // Not tested for null below, because the parent's LoadPage fails when the sheet has no target
    // object.
    const RPQELLOBObj obj = GetSheetTarget();
    const BOOL result = Guarded([&]() -> BOOL {
        auto field = [&](const char* name) -> const QELVField* {
            const uint32_t id = Id(name);
            return id ? obj->findAttribute(id) : nullptr;
        };
        if (const QELVField* f = field("ApplID")) SetDlgItemText(IDC_APPLID, f->asString());
        if (const QELVField* f = field("OmegamonUserID")) SetDlgItemText(IDC_USER, f->asString());
        if (const QELVField* f = field("OmegamonPassword")) SetDlgItemText(IDC_PASSWORD, f->asString());
        const QELVField* vendorField = field("PerfMonVendor");
        // Null when the attribute is missing, null or holds a number the enumeration lacks. The
        // vendor box then keeps its selection, and the product is looked up in "UnknownMonitor".
        const EnumValueRow* vendor =
            vendorField && !vendorField->isNull() ? FindEnumValue(kVendors, int32_t(vendorField->asLong())) : nullptr;
        if (vendor) m_vendor.SelectItem(*vendor);
        const QELVField* productField = field("PerfMonProduct");
        if (productField && !productField->isNull()) {
            const QELString products = ProductEnumeration(vendor);
            // Looked up before the box is refilled, so a product number that is not known leaves
            // the present list and selection alone.
            if (const EnumValueRow* product = FindEnumValue(products.c_str(), int32_t(productField->asLong()))) {
                FillProducts(products);
                const int at = m_product.SelectItem(*product);
                // A negative position means the product could not be selected, and the box is then
                // disabled.
                EnableDlgItem(IDC_PRODUCT, !m_readOnly && at >= 0);
            }
        }
        return TRUE;
    });
    UpdateActionButtons(TRUE);
    // The root class's loading mark is already off while this method fills its fields, so bits set
    // by their change handlers are wiped here.
    ClearDirty();
    return result;
}

void CPgUploadOmegamon::OnVendorChanged()
{
    // The product list depends on the vendor, so a new vendor marks both values, and the next save
    // writes the product selected below along with it.
    SetDirty(FLAG_VENDOR);
    SetDirty(FLAG_PRODUCT);
    const EnumValueRow* vendor = nullptr;
    if (!m_vendor.GetCurItem(vendor) || !vendor) return;
    FillProducts(ProductEnumeration(vendor));
    // Position 0 does not count as a known product in UpdateActionButtons, which asks for 1 or
    // more. After a change of vendor the connection buttons are therefore disabled until the
    // operator picks a product.
    m_product.SetCurSel(0);
    EnableDlgItem(IDC_PRODUCT, !m_readOnly && !vendor->label.empty() && vendor->label != kUnknownMonitor);
    UpdateActionButtons(TRUE);
}

BOOL CPgUploadOmegamon::SavePage()
{
    CWaitCursor wait;
    if (!CPgUploadOmegamonConnection::SavePage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    // With no object or no right there is nothing to write, which counts as a successful save.
    if (!obj || m_readOnly) return TRUE;
    // Each value the server did not keep is told and stops the save; the
    // values written before it stay written.
    const auto write = [&](size_t flag, const char* attr, const QELVariant& value) {
        // An unchanged value also answers true, so false means a refused write and nothing else.
        if (!IsDirty(flag)) return true;
        if (!WriteKeptOrSay(*obj, Id(attr), TheValueOf(attr), value)) return false;
        ClearFlag(flag);
        return true;
    };
    const EnumValueRow* vendor = nullptr;
    const EnumValueRow* product = nullptr;
    if (!write(FLAG_APPLID, "ApplID", QELVariant(GetDlgItemText(IDC_APPLID))) ||
        !write(FLAG_USER, "OmegamonUserID", QELVariant(GetDlgItemText(IDC_USER))))
        return FALSE;
    // Tested here as well as inside write, because the mask may replace the model's value only
    // after a password was really sent.
    if (IsDirty(FLAG_PASSWORD)) {
        if (!write(FLAG_PASSWORD, "OmegamonPassword", QELVariant(GetDlgItemText(IDC_PASSWORD)))) return FALSE;
        // The model keeps no clear text of a password once it is sent.
        (*obj)[Id("OmegamonPassword")].setValueSilently(QELVariant(QELString("********")));
    }
    // The vendor goes before the product, whose number has a meaning only within that vendor's
    // enumeration. A box without a current item is skipped.
    if (m_vendor.GetCurItem(vendor) && vendor && !write(FLAG_VENDOR, "PerfMonVendor", QELVariant(vendor->value)))
        return FALSE;
    if (m_product.GetCurItem(product) && product && !write(FLAG_PRODUCT, "PerfMonProduct", QELVariant(product->value)))
        return FALSE;
    // Needed besides the single ClearFlag calls: it also takes back the page's modified mark.
    ClearDirty();
    return TRUE;
}

BOOL CPgUploadOmegamon::UpdateActionButtons(BOOL flag)
{
    // A monitor whose product is not known cannot be connected.
    return CPgUploadOmegamonConnection::UpdateActionButtons(flag && m_product.GetCurSel() >= 1);
}

// Judges a menu item from the object's attributes, with no page or control involved, so edits not
// yet saved have no effect. The state is fetched from the server first, then state, product and
// APPLID can each refuse.
BOOL CPgUploadOmegamon::IsConnectEnabled(QELLOBObj* item, void*)
{
    // An entry's items act on the monitor it stands for.
    const RPQELLOBObj obj = PhysicalTarget(item);
    if (!obj) return FALSE;
    RefreshAttribute(*obj, "CurrentState");
    // Only a state that is present and not active refuses; an object without the attribute passes,
    // and so does an operating system in whatever state.
    if (TypeCode(*obj) != "OS" && Id("CurrentState") && obj->findAttribute(Id("CurrentState")) && !IsActive(*obj))
        return FALSE;
    // Missing and empty differ: an object without the attribute passes, but a null or 0 product
    // refuses. Product 2 with an empty APPLID passes here and is refused by the next test.
    if (const QELVField* f = Id("PerfMonProduct") ? obj->findAttribute(Id("PerfMonProduct")) : nullptr)
        if (f->isNull() || f->asULong() == 0) return FALSE;
    if (const QELVField* f = Id("ApplID") ? obj->findAttribute(Id("ApplID")) : nullptr)
        if (f->asString().empty()) return FALSE;
    return TRUE;
}
