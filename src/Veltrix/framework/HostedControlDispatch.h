#pragma once
// What a hosted control's widget offers its container: the control's
// automation interface, with its properties by name and its default
// property (dispatch id 0), and the connection points of its events
// (HostedControlEvents.h).
struct IConnectionPointContainer;
struct IDispatch;

class HostedControlDispatch {
public:
    virtual ~HostedControlDispatch() = default;
    // The control's IDispatch with a reference for the caller, or null.
    virtual IDispatch* ControlDispatch() = 0;
    // The container of the control's event connection points with a
    // reference for the caller; null for a control that raises no events.
    virtual IConnectionPointContainer* ControlEvents() { return nullptr; }
};
