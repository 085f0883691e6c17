#pragma once
// What a hosted control's widget offers its container: the control's
// automation interface, with its properties by name and its default
// property (dispatch id 0), and the connection points of its events
// (HostedControlEvents.h); a control that keeps state offers its
// persistence (PersistStream.h), and a control may take its host's ambient
// properties.
struct IConnectionPointContainer;
struct IDispatch;
struct IPersistStream;

class HostedControlDispatch {
public:
    virtual ~HostedControlDispatch() = default;
    // The control's IDispatch with a reference for the caller, or null.
    virtual IDispatch* ControlDispatch() = 0;
    // The container of the control's event connection points with a
    // reference for the caller; null for a control that raises no events.
    virtual IConnectionPointContainer* ControlEvents() { return nullptr; }
    // The control's persistence with a reference for the caller; null for a
    // control that keeps no state.
    virtual IPersistStream* ControlPersistStream() { return nullptr; }
    // The host's ambient properties: an IDispatch whose property gets answer
    // the host's ids. The control takes its own reference for as long as it
    // keeps it; null takes the site away (the host goes).
    virtual void SetAmbientSite(IDispatch* site) { (void)site; }
};
