#pragma once
// The attribute container that a report list makes for a row of a method
// result: it owns the fields inserted into it.
#include "QELAttributeContainer.h"

class QELAttributeContainerEx : public QELAttributeContainer {
public:
    QELAttributeContainerEx() = default;
    // Takes over the field.
    bool insert(QELVField* field) { return insertAttribute(field); }
};
