#pragma once
// Base of the iterators: operator() answers the next item, or null at the
// end; key() answers the item operator() answered last; reset() starts over.
#include "QELObject.h"

class QELIterator : public QELObject {
public:
    virtual QELObject* operator()() = 0;
    virtual QELObject* key() const = 0;
    virtual void reset() = 0;
};
