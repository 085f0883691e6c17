#pragma once
// The trouble-ticket page: the hosted ticket control
// ("QELTicket.ctlQELTickets"), handed a text that names the sheet's object,
// "<cid>,<id>,<class name>,<name>", in place of the object itself. The
// control is never asked to apply anything.
#include "CPgActiveXControl.h"

class CPgTickets : public CPgActiveXControl {
    DECLARE_DYNCREATE(CPgTickets)
public:
    static constexpr const char* kTextTemplate = "%cid%,%id%,%cname%,%name%";

    CPgTickets();
    BOOL SavePage() override;

protected:
    void HandOverObject() override;
};
