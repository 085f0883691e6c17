#pragma once
// The "RODM" page of objects that mirror resources of a RODM data cache:
// the resource's discovery data and RODM identity, its registration status
// with the action, scope and response type of a (de)registration, and, for
// types of the RDMO/RDSO chain, its management state and status marks.
// "Send Action" runs "RODMRegister" on the sheet's own object (never on
// whatever another view shows), then reads the registration status back.
// The marks show exactly the bits of the values last loaded. The page
// writes nothing through Apply or OK.
#include "BoundObjCB.h"
#include "CQELMetaDataCB.h"
#include "CQELPropertyPage.h"

class CPgRODM : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgRODM)
public:
    enum : UINT { IDD = 4005 };
    enum : int {
        IDC_DISCOVERY = 2690, IDC_NETWORK = 2691, IDC_RODM_CLASS = 2692, IDC_MY_NAME = 2693, IDC_DISPLAY_NAME = 2694,
        IDC_REG_STATUS = 2704, IDC_ACTION = 2706, IDC_SCOPE = 2356, IDC_RESPONSE = 2357, IDC_SEND = 2320,
        IDC_OPERATIONAL = 2695, IDC_USAGE = 2705, IDC_ADMINISTRATIVE = 2697, IDC_UNKNOWN = 2698, IDC_NATIVE = 2699,
        IDC_FIRST_MARK = 2287, IDC_STATUS_GROUP = 2700
    };
    static constexpr int kMarks = 15;

    CPgRODM();

    // "_RODMRegister @RegistrationStatus=<a>,@RegistrationScope=<s>,@ResponseType=<r>".
    static QELString ActionText(int32_t action, int32_t scope, int32_t response);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    // The Send Action button: the description of the method it runs; the
    // action, scope and response combos: the description of the
    // enumeration each offers. No other control has a tooltip.
    BOOL OnToolTipText(int ctrlId, QELString& text) override;
    // Runs the chosen action on the sheet's object; false when it did not run.
    bool SendAction();

    BoundBox<CQELMetaDataCB>& ActionBox() { return m_cbAction; }
    BoundBox<CQELMetaDataCB>& ScopeBox() { return m_cbScope; }
    BoundBox<CQELMetaDataCB>& ResponseBox() { return m_cbResponse; }
    bool ShowsStatus() const { return m_bStatusGroup; }

private:
    // The combo box of the control id (the action, scope or response combo).
    BoundBox<CQELMetaDataCB>& Box(int control);

    BoundBox<CQELMetaDataCB> m_cbAction, m_cbScope, m_cbResponse;
    bool m_bStatusGroup = false;
};
