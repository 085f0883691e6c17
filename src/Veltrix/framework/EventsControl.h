#pragma once
// The console's own current-events control, hosted by the general page under
// the ProgID the pages name: it is given the object as its default property
// and lists the object's current events; "HideAll" (non-zero) hides the
// closed ones. Without an object it lists nothing.
#include <QListWidget>

#include "ComPtr.h"
#include "HostedControlDispatch.h"
#include "IDispatch.h"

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
    void TakeObject(IDispatch* object);
    void Refill();

    IDispatch* m_dispatch;
    QString m_objectName;
    bool m_hideAll = false;
};
