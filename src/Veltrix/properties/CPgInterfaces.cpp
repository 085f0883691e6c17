/*
 * Fills a page that consists of one list with the rows returned by a method of the sheet's object,
 * and asks for the object behind a row when it is double-clicked. CPgInterfaces holds the common
 * flow: OnInitDialog places the list and calls RunMethod, which runs the method named at
 * construction and hands its result to the list. The derived pages supply that method name, the
 * columns in SetupColumns and the object a row leads to in RowTarget.
 */
#include "CPgInterfaces.h"

#include <QTableView>

#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "DispatchGuard.h"
#include "PageLists.h"
#include "QELAbstractApp.h"
#include "QELLOBObj.h"
#include "StatusMethodCall.h"
#include "XCMETHOD_PARAMS.h"

namespace {
unsigned long Id(const char* name) { return CQELAttributePage::AttrId(name); }

// The value itself carries no information; its initializer runs both registrations during static
// initialization. CPgSubnetInterfaces has no entry here because it is built through the
// CPgSegmentInterfaces constructor and so shares that page's IDD, template and list id.
const bool s_templates = [] {
    DialogTemplate::Register(CPgSegmentInterfaces::IDD, [](DialogTemplate& t) {
        CPgInterfaces::BuildTemplate(t, "Associated Hosts", CPgSegmentInterfaces::IDC_LIST, "Associated Hosts:");
    });
    DialogTemplate::Register(CPgSNMPHostInterfaces::IDD, [](DialogTemplate& t) {
        CPgInterfaces::BuildTemplate(t, "Interfaces", CPgSNMPHostInterfaces::IDC_LIST, "Interfaces:");
    });
    return true;
}();
}  // namespace

IMPLEMENT_DYNAMIC(CPgInterfaces, CQELPropertyPage)
IMPLEMENT_DYNCREATE(CPgSegmentInterfaces, CPgInterfaces)
IMPLEMENT_DYNCREATE(CPgSubnetInterfaces, CPgSegmentInterfaces)
IMPLEMENT_DYNCREATE(CPgSNMPHostInterfaces, CPgInterfaces)

CPgInterfaces::CPgInterfaces(UINT nIDTemplate, int listId, const char* method)
    : CQELPropertyPage(nIDTemplate, 0), m_listId(listId), m_method(method)
{
}

void CPgInterfaces::BuildTemplate(DialogTemplate& t, const char* caption, int listId, const char* label)
{
    t.Caption(caption);
    t.BeginColumn();
    t.Static(IDC_STATIC, label);
    t.ListView(listId, DWORD(WS_TABSTOP) | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    t.End();
}

BOOL CPgInterfaces::OnInitDialog()
{
    CQELPropertyPage::OnInitDialog();
    // The double click is connected only when the list could be placed and has a view. The view is
    // also the connection's context object, so Qt drops the connection when the view is destroyed.
    if (PlacePageList(*this, m_list, m_listId, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS))
        if (QTableView* view = m_list.GetView())
            QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& i) {
                DispatchGuard::Run([&] { OnRowDoubleClick(i.row()); });
            });
    // Has to follow the placing of the list, because RunMethod returns at once when the list has
    // no widget.
    RunMethod();
    return TRUE;
}

void CPgInterfaces::RunMethod()
{
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj || !m_list.GetWidget()) return;
    tagMETHOD_PARAMS* result = nullptr;
    // A failed call or one without a result leaves the list without columns and rows.
    if (!StatusMethodCall::Run(*obj, m_method, std::vector<QELVariant>{}, result) || !result) return;
    // Columns are set up before the rows are loaded. Until the handover this function still owns
    // the result, so if SetupColumns does not finish, the pointer is unchanged and is released
    // below.
    Guarded([&]() -> BOOL {
        SetupColumns();
        // The list owns the result from here on.
        tagMETHOD_PARAMS* handed = result;
        // Cleared before LoadMethod is called, not after it, so that the release below cannot free
        // a result the list has taken over, even if LoadMethod itself fails.
        result = nullptr;
        m_list.LoadMethod(handed, this);
        return TRUE;
    });
    XCMETHOD_PARAMS::release(result);
}

BOOL CPgInterfaces::LoadPage()
{
    // The list is filled once, when the page is made.
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    // Without a sheet object the page reports that it could not be loaded.
    return GetSheetObj() ? TRUE : FALSE;
}

BOOL CPgInterfaces::SavePage()
{
    if (CQELPropertyPage::SavePage()) SetPageModified(FALSE);
    return TRUE;
}

const QELVField* CPgInterfaces::RowField(int row, const char* attr) const
{
    // A negative row, a row without a container, an attribute without an id, a missing field and a
    // null value all end as a null pointer, so callers need a single test.
    const QELAttributeContainer* c = row >= 0 ? m_list.AttributeContainer(row) : nullptr;
    const unsigned long id = Id(attr);
    const QELVField* f = c && id ? c->findAttribute(static_cast<uint32_t>(id)) : nullptr;
    return f && !f->isNull() ? f : nullptr;
}

void CPgInterfaces::OnRowDoubleClick(int row)
{
    // RowTarget comes from the derived page. A null target means the row leads to no object, and
    // the double click then does nothing.
    const ObjID target = RowTarget(row);
    if (!target.isNull()) RequestObjChange(target);
}

// ---- segments and subnets

CPgSegmentInterfaces::CPgSegmentInterfaces() : CPgSegmentInterfaces("GetSegmentInterfaces") {}

// Takes the method name so that the subnet page can reuse the columns and the row target and
// differ only in the method it runs.
CPgSegmentInterfaces::CPgSegmentInterfaces(const char* method) : CPgInterfaces(IDD, IDC_LIST, method)
{
    for (const char* name : {"id", "cid", "HostID", "HostCIDNum", "IPHostName", "IPAddress", "IPSubnetMask",
                             "SNMPiftype", "SNMPifPhysAddr", "SNMPifdescr"})
        Id(name);
}

CPgSubnetInterfaces::CPgSubnetInterfaces() : CPgSegmentInterfaces("GetSubnetInterfaces") {}

void CPgSegmentInterfaces::SetupColumns()
{
    // Each column is tied to its attribute by the id looked up from the name, not by its title:
    // "Host CID ID" shows HostCIDNum. The last entry, with a null title, stands for no column.
    List().InitEx(~0ul,
                  {{"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {"Host CID ID", 50, Id("HostCIDNum"), 1, QELV_USHORT, 1, nullptr, nullptr},
                   {"Host ID", 50, Id("HostID"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {"IP Host Name", 100, Id("IPHostName"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"IP Address", 100, Id("IPAddress"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"IP Subnet Mask", 100, Id("IPSubnetMask"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"SNMP Type", 150, Id("SNMPiftype"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Physical Address", 120, Id("SNMPifPhysAddr"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Description", 150, Id("SNMPifdescr"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
}

ObjID CPgSegmentInterfaces::RowTarget(int row) const
{
    const QELVField* host = RowField(row, "HostID");
    const QELVField* cls = RowField(row, "HostCIDNum");
    // A host id of 0 counts as no host, just like a missing field. HostCIDNum already holds the
    // class as a number, so host 512 with class number 40 gives ObjID(512, 40) without a look at
    // the meta data.
    if (!host || !cls || host->asULong() == 0) return ObjID();
    return ObjID(host->asULong(), static_cast<uint16_t>(cls->asULong()));
}

// ---- SNMP hosts

CPgSNMPHostInterfaces::CPgSNMPHostInterfaces() : CPgInterfaces(IDD, IDC_LIST, "GetInterfaces")
{
    for (const char* name : {"cid", "id", "IPAddress", "IPSubnetMask", "SNMPiftype", "SNMPifPhysAddr", "SNMPifdescr",
                             "SegmentID", "SegmentCID", "SegmentName"})
        Id(name);
}

void CPgSNMPHostInterfaces::SetupColumns()
{
    // These rows carry the segment an interface belongs to instead of a host. SegmentCID is a text
    // column, unlike the numeric HostCIDNum of the segment page.
    List().InitEx(~0ul,
                  {{"cid", 50, Id("cid"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {"id", 50, Id("id"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {"Segment ID", 50, Id("SegmentID"), 1, QELV_ULONG, 1, nullptr, nullptr},
                   {"Segment CID", 50, Id("SegmentCID"), 1, QELV_QELString, 0, nullptr, nullptr},
                   {"IP Address", 100, Id("IPAddress"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Segment", 120, Id("SegmentName"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"IP Subnet Mask", 100, Id("IPSubnetMask"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"SNMP Type", 150, Id("SNMPiftype"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Physical Address", 120, Id("SNMPifPhysAddr"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {"Description", 75, Id("SNMPifdescr"), 0, QELV_QELString, 0, nullptr, nullptr},
                   {nullptr, -1, 0, 0, QELV_NONE, 0, nullptr, nullptr}});
}

// Leads to the row's segment. Its class comes as a code in text form, while ObjID needs the class
// number, so the meta data translates one into the other.
ObjID CPgSNMPHostInterfaces::RowTarget(int row) const
{
    const QELVField* segment = RowField(row, "SegmentID");
    const QELVField* cid = RowField(row, "SegmentCID");
    if (!segment || !cid || !g_theQELAbstractApp) return ObjID();
    const ObjClassRow* cls = g_theQELAbstractApp->metaDatabase().objClass(cid->asString().c_str());
    // A class code the meta data does not know, or a segment id of 0, gives a null ObjID, and the
    // double click is ignored.
    return cls && segment->asULong() ? ObjID(segment->asULong(), cls->cno) : ObjID();
}
