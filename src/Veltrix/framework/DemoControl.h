#pragma once
// A small control of the console's own for pages made of a hosted control:
// it shows the name of the object it is given (default property), read
// only, names its tab ("TabTitle"), offers its page events, and counts
// "ApplyChanges" calls.
#include <QLineEdit>

#include "HostedControlDispatch.h"
#include "HostedControlEvents.h"
#include "IDispatch.h"

class DemoControl : public QLineEdit, public HostedControlDispatch {
public:
    static const char* ProgId();
    static constexpr const char* kTabTitle = "Demo";

    explicit DemoControl(QWidget* parent);
    ~DemoControl() override;
    IDispatch* ControlDispatch() override;
    IConnectionPointContainer* ControlEvents() override;
    int Applies() const { return m_applies; }

private:
    IDispatch* m_dispatch;
    HostedControlEventSource* m_events = new HostedControlEventSource;
    int m_applies = 0;
};
