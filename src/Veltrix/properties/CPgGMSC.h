#pragma once
// The general page of a managed product (class GMSC): the state-bearing
// General group and, shown only, the product's name, version and maker and
// its event-enablement and TCP/IP hosts. The shown values are never
// written back; a save writes what the General group changed.
#include "CPgJob.h"

class CPgGMSC : public CPgJob {
    DECLARE_DYNCREATE(CPgGMSC)
public:
    enum : UINT { IDD = 4003 };
    enum : int { IDC_PRODUCT = 2279, IDC_MANUFACTURER = 2280, IDC_VERSION = 2281, IDC_EE_HOST = 2282, IDC_TCP_HOST = 2283 };

    CPgGMSC();

    BOOL LoadPage() override;
};
