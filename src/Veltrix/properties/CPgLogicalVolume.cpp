/*
 * Turns the host name on the page into a server lookup and asks the sheet's owner to show the
 * object found. LoadPage fills the host box from the "Desc" attribute once the base page has
 * loaded. OnGotoHost calls FindHost, which parses the box's text, runs the lookup on the sheet's
 * target and joins the returned number with a class number into an object ID. A step that fails
 * yields a null ID, which ends in the "not found" message.
 */
#include "CPgLogicalVolume.h"

#include "CDataExchange.h"
#include "DialogTemplate.h"
#include "PageValues.h"
#include "PromptService.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
void BuildAdditional(DialogTemplate& t)
{
    t.BeginGroup(IDC_STATIC, "Additional Attributes");
    t.BeginForm();
    t.Static(IDC_STATIC, "Host Name:");
    t.Edit(CPgLogicalVolume::IDC_HOST_NAME, WS_TABSTOP | ES_READONLY);
    t.End();
    t.Button(CPgLogicalVolume::IDC_GOTO_HOST, "Goto Host");
    t.End();
}
void Build(DialogTemplate& t)
{
    CQELAttributePage::BuildTemplate(t, &BuildAdditional, true, CPgJob::IDC_DESIRED_STATE_CB);
}
const DialogTemplate::Registrar s_template(CPgLogicalVolume::IDD, &Build);

constexpr const char* kNotFound = "Unable to locate the host.";
}  // namespace

IMPLEMENT_DYNCREATE(CPgLogicalVolume, CPgJob)

CPgLogicalVolume::CPgLogicalVolume() : CPgJob(IDD)
{
    AddNotifyHandler(IDC_GOTO_HOST, BN_CLICKED, [this] { OnGotoHost(); });
}

// "VOL001" has no slash and gives LookupDASD with the whole text as the volume. "/SYS1/A/0191"
// gives LookupVMPD with volume "0191" and host "SYS1". "SYS1/" ends in a slash, and in "/0191" no
// slash closes the first segment, so both stay invalid.
CPgLogicalVolume::HostLookup CPgLogicalVolume::ParseHost(const QELString& text)
{
    HostLookup l;
    const auto last = text.rfind('/');
    if (last == QELString::npos) {
        l = {true, "LookupDASD", "DASD", text, QELString()};
        return l;
    }
    if (last + 1 == text.size()) return l;
    const auto start = text.find_first_not_of('/');
    const auto end = text.find('/', start);
    // The first segment ends at a "/" of its own (not the leading ones).
    if (start == QELString::npos || end == QELString::npos || start >= last) return l;
    l = {true, "LookupVMPD", "VMPD", text.substr(last + 1), text.substr(start, end - start)};
    return l;
}

BOOL CPgLogicalVolume::LoadPage()
{
    if (!CPgJob::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    const BOOL result = Guarded([&]() -> BOOL {
        if (uint32_t id = AttrId("Desc"))
            if (const QELVField* f = obj->findAttribute(id)) m_strHostName = f->asString();
        return TRUE;
    });
    SetDlgItemText(IDC_HOST_NAME, m_strHostName);
    return result;
}

BOOL CPgLogicalVolume::SavePage()
{
    const BOOL result = CPgJob::SavePage();
    // What the object holds after a save; a refused one keeps the edits.
    if (result && GetSheetObj()) LoadPage();
    return result;
}

bool CPgLogicalVolume::RunLookup(const HostLookup& lookup, tagMETHOD_PARAMS*& result)
{
    const RPQELLOBObj obj = GetSheetTarget();
    // The argument order is volume, host, then a zero; for a text without a slash the host
    // argument is empty.
    return obj && StatusMethodCall::Run(*obj, lookup.method,
                                        {QELVariant(lookup.volume.c_str()), QELVariant(lookup.host.c_str()),
                                         QELVariant(int32_t(0))},
                                        result);
}

ObjID CPgLogicalVolume::FindHost()
{
    if (!GetSheetObj()) return ObjID();
    const HostLookup lookup = ParseHost(GetDlgItemText(IDC_HOST_NAME));
    if (!lookup.valid) return ObjID();
    tagMETHOD_PARAMS* result = nullptr;
    // Placed ahead of the lookup so that each return below, the one for a failed lookup included,
    // passes through the release.
    const ReleasedOnExit freeResult{result};
    if (!RunLookup(lookup, result)) return ObjID();
    // A disk volume's number is the second result, a drive's the first; a
    // result without it finds nothing.
    QELVariant number;
    const uint16_t at = QELString(lookup.classCode) == "DASD" ? 2 : 1;
    if (!StatusMethodCall::ResultValue(result, at, number) || number.asULong() == 0) return ObjID();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    const ObjClassRow* cls = model ? model->metaDatabase().objClass(lookup.classCode) : nullptr;
    if (!cls) return ObjID();
    return ObjID(number.asULong(), static_cast<uint16_t>(cls->cno));
}

void CPgLogicalVolume::OnGotoHost()
{
    const ObjID host = FindHost();
    auto* model = dynamic_cast<QELLOBApp*>(g_theQELAbstractApp);
    // The ID must also name an object the model holds. One that the server returns but the model
    // lacks gets the message, not a change request.
    if (host.isNull() || !model || !model->findObj(host)) {
        PromptService::MessageBox(nullptr, kNotFound, QELString(), MB_OK);
        return;
    }
    RequestObjChange(host);
}
