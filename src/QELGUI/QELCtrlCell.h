#pragma once
// One dialog control bound to one attribute field of a model object.
//
// Reset asks the control's parent window to refill the control from the
// field (it posts QELM_FIELDUPDATEDCALLBACK with wParam = the control's
// window handle and lParam = the field) and marks the cell clean. Apply
// writes the control's text into the field under the model lock; a text
// longer than the field limit (99 characters) is refused with a message
// (shown once the locks are let go) and the cell stays modified. Every change of the field, on any thread,
// sets off Reset, so the control always shows the model's value.
//
// The cell holds a reference on its field (and, once bound, on the object),
// and before each Reset and Apply looks the attribute up again: when the
// object has replaced the field (a reload), the cell moves to the new one.
// Fields whose attribute name holds "Password" are shown masked.
#include <QPointer>
#include <cstdint>

#include "CWnd.h"
#include "QELCtrlObject.h"
#include "QELDirtyFlag.h"

class QELVField;
class QELVariant;

class QELCtrlCell : public QELCtrlObject {
public:
    enum : unsigned long {
        NoWriteBack = 1,  // Apply only clears the modified mark
        NoRefresh = 2,    // Reset posts nothing
    };
    static constexpr unsigned kMaxText = 99;

    explicit QELCtrlCell(QELCtrlObject& parent);
    QELCtrlCell(const QELCtrlCell& other);
    QELCtrlCell& operator=(const QELCtrlCell& other);
    ~QELCtrlCell() override;

    int IsDirty() const override { return m_flag.IsDirty(); }
    int Bind(QELAttributeContainer* object, unsigned long attributeId) override;
    int Reset() override;
    int Apply() override;
    int Validate() override { return 1; }
    int SetDirty() override;
    int ResetDirty() override;

    virtual int Initialize(CWnd* control, unsigned long flags, QELVField* field);
    virtual CWnd* GetCWnd() const;
    virtual void SetCWnd(CWnd* control);
    virtual QELVField* GetQELVField() const;
    // Replaces the field without subscribing to it.
    virtual void SetQELVField(QELVField* field);

    unsigned long GetFlags() const { return m_flags; }
    void SetFlags(unsigned long flags) { m_flags = flags; }

    // The message the parent window gets to refill a control: wParam is the
    // control, lParam the attribute id of the field the cell held; the
    // parent reads the cell's field as it is then.
    static UINT FieldUpdatedMessage();
    // True when values of this attribute must never be shown or logged.
    static bool IsSecret(const QELVField& field);

protected:
    virtual void fieldUpdatedCallback(unsigned long, void* data, QELCallbackObj*);
    // Writes `value` into `field`: false when the write did not hold (the
    // model recorded the server's reason as the thread's QELCallResult and
    // kept the value the server last confirmed). The control keeps what the
    // operator typed either way.
    // Model lock and tree lock held.
    bool WriteKept(QELVField& field, const QELVariant& value);
    // Tells the operator that the value entered does not convert to the
    // field's type (the edit stays to be mended); the box waits until the
    // Apply under way has let its locks go (BoxesAfterLocks).
    static void SayDoesNotFit();

private:
    void dirtyFlagUpdateCallback(unsigned long, void* data, QELCallbackObj*);
    // Moves to the field the bound object holds now; model lock held.
    void followField();
    void subscribe(QELVField* field);
    void unsubscribe();
    void maskSecret();
    void holdField(QELVField* field);

    QELDirtyFlag m_flag;
    HWND m_hWnd = 0;
    QELVField* m_field = nullptr;       // held (one reference)
    bool m_subscribed = false;
    QELAttributeContainer* m_object = nullptr;  // held once bound
    unsigned long m_attributeId = 0xFFFFFFFFul;
    unsigned long m_flags = 0;
};
