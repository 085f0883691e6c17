#pragma once
// The network attribute pages of segments, subnets and SNMP hosts: each
// shows a fixed list of its object's attributes as text in read-only
// fields. Nothing is typed into them, so a save writes nothing.
#include "CQELPropertyPage.h"

class DialogTemplate;

// One shown attribute: its edit, label and name.
struct ShownAttribute {
    int control;
    const char* label;
    const char* attr;
    bool multiLine = false;
};

class CPgNetworkAttribs : public CQELPropertyPage {
    DECLARE_DYNAMIC(CPgNetworkAttribs)
public:
    CPgNetworkAttribs(UINT nIDTemplate, const ShownAttribute* rows, size_t count);

    // Fills a page template: a group titled as the page, a row per attribute.
    static void BuildTemplate(DialogTemplate& t, const char* title, const ShownAttribute* rows, size_t count);

    BOOL LoadPage() override;
    BOOL SavePage() override;

private:
    const ShownAttribute* m_rows;
    size_t m_count;
};

class CPgSegment : public CPgNetworkAttribs {
    DECLARE_DYNCREATE(CPgSegment)
public:
    enum : UINT { IDD = 467 };
    enum : int { IDC_IP_STATUS = 2491, IDC_SEGMENT_TYPE = 2483, IDC_INTERFACE_COUNT = 2492 };
    CPgSegment();
};

class CPgSubnet : public CPgNetworkAttribs {
    DECLARE_DYNCREATE(CPgSubnet)
public:
    enum : UINT { IDD = 466 };
    enum : int {
        IDC_IP_ADDRESS = 2493, IDC_SUBNET_MASK = 2477, IDC_IP_STATUS = 2491, IDC_NETWORK_NAME = 2480,
        IDC_SEGMENT_COUNT = 2481, IDC_INTERFACE_COUNT = 2492
    };
    CPgSubnet();
};

class CPgSNMPHost : public CPgNetworkAttribs {
    DECLARE_DYNCREATE(CPgSNMPHost)
public:
    enum : UINT { IDD = 470 };
    enum : int { IDC_DESCRIPTION = 2490, IDC_LOCATION = 2137, IDC_OBJECT_ID = 2140, IDC_CONTACT = 2141, IDC_VENDOR = 2142 };
    CPgSNMPHost();
};
