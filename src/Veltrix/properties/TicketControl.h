#pragma once
// The console's stand-in for the trouble-ticket control that the ticket
// page hosts ("QELTicket.ctlQELTickets"): a read-only line that shows the
// text its default property is given, "<cid>,<id>,<class name>,<name>" of
// the sheet's object. It raises no events and applies nothing.
#include <QLineEdit>

#include "HostedControlDispatch.h"
#include "IDispatch.h"

class TicketControl : public QLineEdit, public HostedControlDispatch {
public:
    static const char* ProgId();

    explicit TicketControl(QWidget* parent);
    ~TicketControl() override;
    TicketControl(const TicketControl&) = delete;
    TicketControl& operator=(const TicketControl&) = delete;
    IDispatch* ControlDispatch() override;

private:
    IDispatch* m_dispatch;
};
