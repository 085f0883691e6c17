/*
 * Lets the user pick an object class and a host system, and keeps both choices for the caller to
 * read once the dialog has closed. SetHostSystem has to come before the dialog runs, because
 * loading the hosts starts from that host and uses the object type looked up there. The classes
 * come from the local meta database. The hosts take several steps: the current host's parent links
 * give its complex, and the complex is asked for its managed objects of that type. A step that
 * fails ends the loading of hosts but leaves the dialog open, and the given host stands until the
 * selection in the list changes.
 */
#include "CMVSAddressSpacesReclassifyDlg.h"

#include <QComboBox>
#include <QPushButton>

#include "DialogTemplate.h"
#include "ParentLinks.h"
#include "PromptService.h"
#include "QELException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParam.h"
#include "QELMethodParamV.h"
#include "StatusViewIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {

QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

// Null for a null id, without a model, or when the model has no such object. The reference is
// taken while the model is still locked, so the object cannot go away between the lookup and the
// caller's use of it.
RPQELLOBObj Find(const ObjID& id)
{
    auto* model = Model();
    if (!model || id.isNull()) return RPQELLOBObj();
    QELLOBAppLock lock;
    auto* obj = dynamic_cast<QELLOBObj*>(model->findObj(id));
    if (obj) obj->AddRef();
    return RPQELLOBObj(obj);
}

// The texts of a model exception's entries, one a line.
QELString Joined(const QELException& e)
{
    QELString text;
    for (const QELException::Entry& m : e.messages()) text += (text.empty() ? "" : "\n") + m.text;
    return text;
}

// The attribute ids the dialog reads, resolved once per process; a name
// the meta database does not know leaves them unresolved until next time.
struct HostAttributes {
    uint32_t cid = QELAttributeContainer::kNoID, id = QELAttributeContainer::kNoID,
             location = QELAttributeContainer::kNoID;
    bool resolved = false;
};
HostAttributes& Attributes()
{
    // Filled in one go and only when all three names resolve, so a caller that sees resolved set
    // can use each id without testing it.
    static HostAttributes ids;
    if (ids.resolved || !g_theQELAbstractApp) return ids;
    QELLOBAppLock lock;
    const uint32_t cid = g_theQELAbstractApp->stringToId("cid"), id = g_theQELAbstractApp->stringToId("id"),
                   location = g_theQELAbstractApp->stringToId("Location");
    if (cid == QELAttributeContainer::kNoID || id == QELAttributeContainer::kNoID ||
        location == QELAttributeContainer::kNoID)
        return ids;
    ids = HostAttributes{cid, id, location, true};
    return ids;
}

// The value of "OS" in "ManagedObjectTypes": the object type of host
// systems. Looked up until it is found, then kept; 0 while unknown.
uint32_t s_osType = 0;

bool LookUpOSType()
{
    // 0 stands for "not found yet", so a failed lookup is tried again on the next call, and a
    // found value costs no lock.
    if (s_osType != 0) return true;
    if (!g_theQELAbstractApp) return false;
    QELLOBAppLock lock;
    const QELMetaDatabase& meta = g_theQELAbstractApp->metaDatabase();
    const EnumerationRow* types = meta.enumeration("ManagedObjectTypes");
    if (!types) return false;
    QELMetaRowIterator<EnumValueRow> values = meta.enumValueTableIterator(types->id);
    while (const EnumValueRow* v = values())
        if (v->name == "OS") {
            s_osType = static_cast<uint32_t>(v->value);
            return true;
        }
    return false;
}

// Whether the meta database defines the method; if not, a box says so.
bool MethodDefined(const char* method)
{
    // The lock ends with the inner block, before the message box opens: a box runs its own message
    // loop and would otherwise hold the model locked until the user answers. After that the row is
    // only compared with null.
    const MethodRow* row = nullptr;
    if (g_theQELAbstractApp) {
        QELLOBAppLock lock;
        row = g_theQELAbstractApp->metaDatabase().method(method);
    }
    if (!row) AfxMessageBox(AfxFormatString1(IDS_METHOD_NOT_DEFINED, method), MB_OK);
    return row != nullptr;
}

// Runs a method on the object with one whole-number parameter. A model
// exception becomes the error text (its entries one a line; at least "-");
// any other exception leaves to the caller.
tagMETHOD_PARAMS* Invoke(QELLOBObj& obj, const char* method, const char* param, uint32_t value, QELString& error)
{
    QELMethodParamV in;
    in.append(static_cast<uint16_t>(g_theQELAbstractApp->methodAndParamNameToID(method, param)), QELVariant(value));
    // The packed parameters belong to this function and are released on each way out. A result
    // that is returned belongs to the caller, who has to release it.
    tagMETHOD_PARAMS* sent = in.toXmit();
    tagMETHOD_PARAMS* out = nullptr;
    try {
        obj.invokeMethod(method, sent, &out);
    } catch (const QELException& e) {
        error = Joined(e);
        // The call may have set a result before it threw; it is dropped here so that an error text
        // never comes with a result.
        XCMETHOD_PARAMS::release(out);
        out = nullptr;
        // Callers tell failure by a non-empty error, so an exception without texts still needs
        // one. LoadHosts turns the "-" back into an empty text for its message.
        if (error.empty()) error = "-";
    } catch (...) {
        // The release after the try block is not reached when the exception is passed on, so it is
        // done here.
        XCMETHOD_PARAMS::release(sent);
        throw;
    }
    XCMETHOD_PARAMS::release(sent);
    return out;
}

void BuildReclassify(DialogTemplate& t)
{
    t.Caption("Reclassify Object(s)");
    t.BeginRow();
    t.BeginForm();
    t.Static(IDC_STATIC, "&Select Object Class:");
    t.Combo(IDC_RECLASSIFY_CLASS)->setMinimumWidth(220);
    t.Static(IDC_STATIC, "&Host System");
    t.Combo(IDC_RECLASSIFY_HOST)->setMinimumWidth(220);
    t.End();
    t.BeginColumn();
    // Starts disabled; OnInitDialog and OnSelChangeObjectClass enable it once a class is selected.
    t.Button(IDOK, "&Reclassify", WS_TABSTOP | BS_DEFPUSHBUTTON | WS_DISABLED);
    t.Button(IDCANCEL, "Cancel");
    t.Stretch();
    t.End();
    t.End();
}
const DialogTemplate::Registrar s_template(IDD_RECLASSIFY, &BuildReclassify);

}  // namespace

CMVSAddressSpacesReclassifyDlg::CMVSAddressSpacesReclassifyDlg(CWnd* pParent)
    : CQELDialog(IDD_RECLASSIFY, pParent, nullptr, nullptr)
{
}

CMVSAddressSpacesReclassifyDlg::~CMVSAddressSpacesReclassifyDlg() = default;

// The host is kept even when FALSE is returned, since the result tells only whether the "OS" type
// is known. The location id makes the host list show its objects by that attribute.
BOOL CMVSAddressSpacesReclassifyDlg::SetHostSystem(const ObjID& host)
{
    const HostAttributes& ids = Attributes();
    m_hostSystem = host;
    if (ids.resolved) m_hostList.SetQELID(ids.location);
    return LookUpOSType() ? TRUE : FALSE;
}

BOOL CMVSAddressSpacesReclassifyDlg::OnInitDialog()
{
    CWaitCursor wait;
    CQELDialog::OnInitDialog();
    const std::pair<QELOwnerDrawCB*, int> boxes[] = {{&m_classList, IDC_RECLASSIFY_CLASS},
                                                     {&m_hostList, IDC_RECLASSIFY_HOST}};
    // Ties each member to its combo box on the form and makes the box show the member's own item
    // model. Qt does not take over a model set this way, so it stays with the member.
    for (auto [box, id] : boxes)
        if (box->SubclassDlgItem(id, this) && box->Combo()) box->Combo()->setModel(&box->Model());
    // The combo box is also the context of the connection, so the handler, which uses this dialog,
    // is cut off when the box is destroyed. Connecting before the lists are loaded lets selections
    // made while loading reach the handlers too.
    if (QComboBox* c = m_classList.Combo())
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [this](int) { OnSelChangeObjectClass(); });
    if (QComboBox* c = m_hostList.Combo())
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [this](int) { OnSelChangeHostSystem(); });
    try {
        LoadClasses();
        LoadHosts();
    } catch (...) {
        // the dialog opens as far as it got
    }
    // Only the class decides about the button. A missing host does not block it, and the view
    // tests for a null host after the dialog.
    if (QWidget* ok = GetDlgItem(IDOK)) ok->setEnabled(m_classList.GetCurSel() >= 0);
    return TRUE;
}

void CMVSAddressSpacesReclassifyDlg::LoadClasses()
{
    if (!g_theQELAbstractApp) return;
    QELLOBAppLock lock;
    // The kinds of address space: classes below "MJOB" with a flag other than 0x100.
    QELMetaRowIterator<IsAChainRow> kinds = g_theQELAbstractApp->metaDatabase().isAChainIterator(nullptr, "MJOB", nullptr);
    // The mask is 0xFFFFFEFF: flags of 0x100 alone leave nothing under it, while 0x101 leaves 1.
    m_classList.LoadObjTypes(kinds, TRUE, ~static_cast<DWORD>(0x100));
    // Leaves no class chosen, so that the user has to pick one deliberately.
    m_classList.SetCurSel(-1);
}

RPQELLOBObj CMVSAddressSpacesReclassifyDlg::FindComplex(QELLOBObj& host)
{
    // The first "COMP" row names the complex.
    ObjID id;
    ReadParentLinks(
        host,
        [&id](const QELMethodParam& rows) {
            // Column 1 holds the parent's class name, column 2 its class number and column 3 its
            // object number. The test of id in the loop condition stops at the first match.
            for (uint32_t r = 0; r < rows.entries() && id.isNull(); ++r) {
                try {
                    if (rows.cell(r, 1).asString() == "COMP")
                        id = ObjID(rows.cell(r, 3).asULong(), static_cast<uint16_t>(rows.cell(r, 2).asLong()));
                } catch (const QELException&) {
                    // a row without the columns names no complex
                }
            }
        },
        4, this);
    // Find answers null for a null id, so a host without a "COMP" parent and a complex the model
    // does not hold end in the same warning.
    RPQELLOBObj complex = Find(id);
    if (!complex)
        MessageBox(AfxFormatString1(IDS_NO_COMPLEX, m_hostSystem.asString()), QELString(), MB_OK | MB_ICONWARNING);
    return complex;
}

void CMVSAddressSpacesReclassifyDlg::LoadHosts()
{
    auto* model = Model();
    if (!model) return;
    {
        // A model without the class "COMP" cannot have a complex, so the list stays empty without
        // a message. The block frees the lock before the server calls and message boxes below.
        QELLOBAppLock lock;
        if (!model->objClass("COMP")) return;
    }
    RPQELLOBObj host = Find(m_hostSystem);
    if (!host) {
        MessageBox(AfxFormatString1(IDS_NO_HOST_SYSTEM, m_hostSystem.asString()), QELString(), MB_OK | MB_ICONWARNING);
        return;
    }
    RPQELLOBObj complex = FindComplex(*host);
    if (!complex) return;
    if (!MethodDefined("GetManagedObjects")) return;
    QELString error;
    tagMETHOD_PARAMS* result = nullptr;
    try {
        result = Invoke(*complex, "GetManagedObjects", "ObjectType", s_osType, error);
    } catch (...) {
        error = "-";  // not the model's: nothing to tell but the failure
    }
    if (!error.empty()) {
        MessageBox(AfxFormatString1(IDS_HOSTS_FAILED, error == "-" ? QELString() : error), QELString(),
                   MB_OK | MB_ICONWARNING);
        return;
    }
    // Columns are found by name, so their order in the result does not matter. A missing one has
    // index -1: without "cid" or "id" the loop does not run at all, while without "Location" the
    // hosts are still listed.
    const QELMethodParam rows(result, 0);
    const int cidCol = rows.columnDescriptionIndex("cid"), idCol = rows.columnDescriptionIndex("id"),
              locationCol = rows.columnDescriptionIndex("Location");
    const uint32_t locationId = model->stringToId("Location");
    for (uint32_t r = 0; r < rows.entries() && cidCol >= 0 && idCol >= 0; ++r) {
        // Guarded row by row, so one row that cannot be read is left out and the others are still
        // listed.
        try {
            // The row gives the class as a name, but an ObjID needs its number, so the class is
            // looked up first. Rows whose class or object the model does not know are passed over.
            const ObjClassRow* cls = model->objClass(rows.cell(r, static_cast<uint32_t>(cidCol)).asString().c_str());
            if (!cls) continue;
            RPQELLOBObj obj = Find(ObjID(rows.cell(r, static_cast<uint32_t>(idCol)).asULong(), cls->cno));
            if (!obj) continue;
            if (locationCol >= 0 && locationId != QELAttributeContainer::kNoID) {
                // Shown by its location: put into the object, not written to the server.
                auto* field = new QELVField(locationId, rows.cell(r, static_cast<uint32_t>(locationCol)));
                field->setName("Location");
                QELLOBAppLock lock;
                obj->insertAttribute(field);
            }
            m_hostList.AddItem(*obj);
            m_hosts.push_back(obj);
            if (obj->objID() == m_hostSystem) m_hostList.SelectItem(*obj);
        } catch (...) {
        }
    }
    // The rows are read out of this result, so it is released only after the loop.
    XCMETHOD_PARAMS::release(result);
}

void CMVSAddressSpacesReclassifyDlg::OnSelChangeObjectClass()
{
    const IsAChainRow* row = nullptr;
    const bool chosen = m_classList.GetCurItem(row) && row;
    if (QWidget* ok = GetDlgItem(IDOK)) ok->setEnabled(chosen);
    // Cleared when nothing is selected, so GetObjectClass does not answer an earlier choice. The
    // row names the class by its cid, which the model turns into the class row.
    m_pObjectClass = chosen && g_theQELAbstractApp ? g_theQELAbstractApp->objClass(row->cid.c_str()) : nullptr;
}

void CMVSAddressSpacesReclassifyDlg::OnSelChangeHostSystem()
{
    // Unlike the class, the host keeps its last value when nothing is selected, so the one given
    // to SetHostSystem survives an empty list.
    QELAbstractObj* obj = nullptr;
    if (m_hostList.GetCurItem(obj) && obj) m_hostSystem = obj->objID();
}
