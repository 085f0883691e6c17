#pragma once
// Root of the SMS inventory classes: one handle of the SMS calls (0: none).
#include "SMSItem.h"
#include "SmsApi.h"

class SMSObject : public SMSItem {
public:
    ~SMSObject() override;
    SMSObject(const SMSObject&) = delete;
    SMSObject& operator=(const SMSObject&) = delete;

    // Lets go of the handle; true when done.
    virtual bool Close() = 0;

    SmsHandle GetHandle() const { return m_handle; }

protected:
    explicit SMSObject(SmsHandle handle = 0) : m_handle(handle) {}

    SmsHandle m_handle;
};
