#pragma once
// One scalar of an SMS folder: its name, and its value as the variant itself.
#include <ostream>

#include "QELString.h"
#include "QELVariant.h"
#include "SMSItem.h"

class SMSScalar : public QELVariant, public SMSItem {
public:
    SMSScalar(const QELString& name, const QELVariant& value) : QELVariant(value), m_name(name) {}
    ~SMSScalar() override;

    const QELString& GetName() const { return m_name; }

private:
    QELString m_name;
};

// Diagnostic text: "name: value".
std::ostream& operator<<(std::ostream& os, const SMSScalar& scalar);
