/*
 * Each page is driven by one static table of rows, used twice. The builders registered at start-up
 * turn a table into a template with one label and one read-only field per row, and LoadPage later
 * writes the sheet object's attribute texts into the same control ids. The three page classes only
 * hand their table to the shared base, which keeps the pointer and the count, so a table has to
 * live as long as its pages.
 */
#include "CPgNetworkAttribs.h"

#include <QPlainTextEdit>
#include <iterator>

#include "CQELAttributePage.h"
#include "DialogTemplate.h"
#include "QELLOBObj.h"

namespace {
const ShownAttribute kSegment[] = {{CPgSegment::IDC_IP_STATUS, "IP Status:", "IPStatus"},
                                   {CPgSegment::IDC_SEGMENT_TYPE, "Segment Type:", "SegmentType"},
                                   {CPgSegment::IDC_INTERFACE_COUNT, "Interface Count:", "TopMInterfaceCount"}};
const ShownAttribute kSubnet[] = {{CPgSubnet::IDC_IP_ADDRESS, "IP Address:", "IPAddress"},
                                  {CPgSubnet::IDC_SUBNET_MASK, "IP Subnet Mask:", "IPSubnet"},
                                  {CPgSubnet::IDC_IP_STATUS, "IP Status:", "IPStatus"},
                                  {CPgSubnet::IDC_NETWORK_NAME, "Network Name:", "IPNetworkName"},
                                  {CPgSubnet::IDC_SEGMENT_COUNT, "Segment Count:", "TopMSegmentCount"},
                                  {CPgSubnet::IDC_INTERFACE_COUNT, "Interface Count:", "TopMInterfaceCount"}};
// Row order is display order. Only the description row sets multiLine, so it becomes a multi-line
// edit while the other four get single-line ones.
const ShownAttribute kSNMPHost[] = {{CPgSNMPHost::IDC_DESCRIPTION, "SNMP Description:", "SNMPsysdescr", true},
                                    {CPgSNMPHost::IDC_LOCATION, "SNMP Location:", "SNMPsyslocation"},
                                    {CPgSNMPHost::IDC_OBJECT_ID, "SNMP Object ID:", "SNMPsysObjectID"},
                                    {CPgSNMPHost::IDC_CONTACT, "SNMP Contact:", "SNMPsyscontact"},
                                    {CPgSNMPHost::IDC_VENDOR, "Vendor:", "Vendor"}};

const bool s_templates = [] {
    DialogTemplate::Register(CPgSegment::IDD, [](DialogTemplate& t) {
        CPgNetworkAttribs::BuildTemplate(t, "IP Attributes", kSegment, std::size(kSegment));
    });
    DialogTemplate::Register(CPgSubnet::IDD, [](DialogTemplate& t) {
        CPgNetworkAttribs::BuildTemplate(t, "IP Attributes", kSubnet, std::size(kSubnet));
    });
    DialogTemplate::Register(CPgSNMPHost::IDD, [](DialogTemplate& t) {
        CPgNetworkAttribs::BuildTemplate(t, "MIB Attributes", kSNMPHost, std::size(kSNMPHost));
    });
    return true;
}();
}  // namespace

IMPLEMENT_DYNAMIC(CPgNetworkAttribs, CQELPropertyPage)
IMPLEMENT_DYNCREATE(CPgSegment, CPgNetworkAttribs)
IMPLEMENT_DYNCREATE(CPgSubnet, CPgNetworkAttribs)
IMPLEMENT_DYNCREATE(CPgSNMPHost, CPgNetworkAttribs)

CPgNetworkAttribs::CPgNetworkAttribs(UINT nIDTemplate, const ShownAttribute* rows, size_t count)
    : CQELPropertyPage(nIDTemplate, 0), m_rows(rows), m_count(count)
{
    // The returned ids are dropped: the call is made for its side effect, before LoadPage asks for
    // the same names.
    for (size_t i = 0; i < count; ++i) CQELAttributePage::AttrId(rows[i].attr);
}

CPgSegment::CPgSegment() : CPgNetworkAttribs(IDD, kSegment, std::size(kSegment)) {}
CPgSubnet::CPgSubnet() : CPgNetworkAttribs(IDD, kSubnet, std::size(kSubnet)) {}
CPgSNMPHost::CPgSNMPHost() : CPgNetworkAttribs(IDD, kSNMPHost, std::size(kSNMPHost)) {}

void CPgNetworkAttribs::BuildTemplate(DialogTemplate& t, const char* title, const ShownAttribute* rows, size_t count)
{
    t.Caption(title);
    t.BeginColumn();
    t.BeginGroup(IDC_STATIC, title);
    t.BeginForm();
    for (size_t i = 0; i < count; ++i) {
        t.Static(IDC_STATIC, rows[i].label);
        if (rows[i].multiLine)
            t.MultiLineEdit(rows[i].control, WS_TABSTOP | ES_MULTILINE | ES_READONLY);
        else
            t.Edit(rows[i].control, WS_TABSTOP | ES_READONLY);
    }
    // The first End closes the form and the second the group, so the stretch belongs to the outer
    // column and takes the height left below the group.
    t.End();
    t.End();
    t.Stretch();
    t.End();
}

BOOL CPgNetworkAttribs::LoadPage()
{
    if (!CQELPropertyPage::LoadPage()) return FALSE;
    const RPQELLOBObj obj = GetSheetTarget();
    if (!obj) return FALSE;
    return Guarded([&]() -> BOOL {
        for (size_t i = 0; i < m_count; ++i) {
            const uint32_t id = CQELAttributePage::AttrId(m_rows[i].attr);
            // An id of 0 means the name is unknown and is not looked up. A field the object lacks
            // leaves its control as it was, and the loop goes on with the next row.
            if (const QELVField* f = id ? obj->findAttribute(id) : nullptr) SetDlgItemText(m_rows[i].control, f->asString());
        }
        return TRUE;
    });
}

BOOL CPgNetworkAttribs::SavePage()
{
    // The fields are shown only: nothing to write.
    if (CQELPropertyPage::SavePage()) SetPageModified(FALSE);
    // The base result only decides whether the modified mark is cleared; the caller gets TRUE
    // either way.
    return TRUE;
}
