#pragma once
// The console's own current-events control, hosted by the general page under
// the ProgID the pages name: it is given the object and lists the object's
// current events, its exceptions and messages (those of the object an entry
// of a line of business stands for), each as its kind, name and text, in the
// order the server keeps them; "HideAll" (non-zero) hides the closed ones,
// those without an alert state. Without an object it lists nothing; an
// object without events says so.
#include <QListWidget>

#include "ComPtr.h"
#include "HostedControlDispatch.h"
#include "IDispatch.h"
#include "ObjID.h"

class EventsControl : public QListWidget, public HostedControlDispatch {
public:
    // The id the control is registered and allowed under.
    static const char* ProgId();

    explicit EventsControl(QWidget* parent);
    ~EventsControl() override;
    IDispatch* ControlDispatch() override;

    // The name of the object shown, "" without one.
    const QString& ObjectName() const { return m_objectName; }
    bool HideAll() const { return m_hideAll; }

private:
    // Takes what the list shows from the object; keeps no reference to it.
    void TakeObject(const VARIANT& object);
    void Refill();

    IDispatch* m_dispatch;
    QString m_objectName;
    ObjID m_objectId;  // null when not known
    bool m_hideAll = false;
};
