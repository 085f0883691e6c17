#pragma once
// The console's demo control for the ActiveX view ("Veltrix.DemoView"): it
// shows the object its host offers through the ambient properties (name,
// full name, type and number), or the object put into its default property
// (the control dialog's way: its name), the view text it is given
// ("AdditionalInfo"), names itself ("Title") and its object
// ("CurrentObject", "CODE, number"), and keeps a note that the operator
// types through its persistence stream (a counted text).
#include <QWidget>

#include "HostedControlDispatch.h"
#include "IDispatch.h"
#include "QELString.h"

class PersistStreamOf;
class QLabel;
class QLineEdit;

class DemoViewControl : public QWidget, public HostedControlDispatch {
public:
    static constexpr const char* kProgID = "Veltrix.DemoView";
    static constexpr const char* kTitle = "Demo View";
    // The longest note the stream gives back.
    static constexpr uint32_t kMaxNoteLength = 4096;
    // Registers the control with the control host and allows it.
    static void Register();

    explicit DemoViewControl(QWidget* parent);
    ~DemoViewControl() override;

    IDispatch* ControlDispatch() override;
    IPersistStream* ControlPersistStream() override;
    void SetAmbientSite(IDispatch* site) override;

    // The object line as shown.
    QString ShownObject() const;
    QString Note() const;
    void SetNote(const QString& note);
    const QELString& ObjectText() const { return m_objectText; }
    const QELString& AdditionalInfo() const { return m_additionalInfo; }

private:
    void ReadAmbients();
    void TakeObject(IDispatch* object);

    IDispatch* m_dispatch;
    PersistStreamOf* m_persist;
    IDispatch* m_site = nullptr;
    QLabel* m_object;
    QLabel* m_info;
    QLineEdit* m_note;
    QELString m_objectText;
    QELString m_additionalInfo;
};
