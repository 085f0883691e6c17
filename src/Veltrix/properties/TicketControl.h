#pragma once
// The console's stand-in for the trouble-ticket control that the ticket
// page hosts ("QELTicket.ctlQELTickets"): its default property is given
// "<cid>,<id>,<class name>,<name>" of the sheet's object, and a read-only
// line says, by the object's name, that it holds no tickets of it (it keeps
// none). It raises no events and applies nothing.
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
    // The text the default property was given.
    const QString& HandedText() const { return m_handed; }
    // What the line shows for a handed text: the object by its name; a text
    // of another form as it stands.
    static QString ShownText(const QString& handed);

private:
    IDispatch* m_dispatch;
    QString m_handed;
};
