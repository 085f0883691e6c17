#pragma once
// What an SMS container hands out one by one: a folder (SMSObject) or a
// scalar (SMSScalar). The receiver owns it and finds its kind by a cast.
class SMSItem {
public:
    virtual ~SMSItem() = default;

protected:
    SMSItem() = default;
    SMSItem(const SMSItem&) = default;
    SMSItem& operator=(const SMSItem&) = default;
};
