#pragma once
// A vector of attribute fields, in order.
#include <vector>

#include "QELVField.h"

class QELVFieldV : public std::vector<QELVField> {
public:
    QELVFieldV() = default;
    explicit QELVFieldV(const tagQELVFIELDV& x) { fromXmitToTarget(&x); }

    // The first field with the attribute id, or null.
    const QELVField* find(uint32_t id) const;
    QELVField* find(uint32_t id);

    // Replaces the contents by the record's fields; false (contents
    // unchanged) when the record is null or holds a value of unknown type.
    bool fromXmitToTarget(const tagQELVFIELDV* x);
    // Fills the record with newly allocated fields.
    bool fromTargetToXmit(tagQELVFIELDV* x) const;
    static void freeXmit(tagQELVFIELDV* x);
};
