#pragma once
// A cursor over one SMS container; it rewinds the container when made. The
// container is not owned and must outlive the iterator; iterators made on
// the same container share its cursor.
#include <memory>

#include "SMSItem.h"

class SMSObjectContainer;

class SMSObjectIterator {
public:
    explicit SMSObjectIterator(SMSObjectContainer& container);
    // An iterator on the other's container, which it rewinds.
    SMSObjectIterator(const SMSObjectIterator& other);
    SMSObjectIterator& operator=(const SMSObjectIterator&) = delete;
    virtual ~SMSObjectIterator();

    virtual std::unique_ptr<SMSItem> Next();
    virtual std::unique_ptr<SMSItem> Current();
    virtual bool Rewind();
    // A new iterator made as by the copy constructor (so it rewinds).
    virtual std::unique_ptr<SMSObjectIterator> Clone() const;

private:
    SMSObjectContainer* m_container;
};
