/*
 * Passes each step of a walk on to the container, which keeps the cursor; the iterator itself
 * holds no position. Both constructors rewind, so copying or cloning an iterator in mid-walk also
 * sends the original back to the first child.
 */
#include "SMSObjectIterator.h"

#include "SMSObjectContainer.h"

SMSObjectIterator::SMSObjectIterator(SMSObjectContainer& container) : m_container(&container)
{
    m_container->Rewind();
}

SMSObjectIterator::SMSObjectIterator(const SMSObjectIterator& other) : m_container(other.m_container)
{
    m_container->Rewind();
}

SMSObjectIterator::~SMSObjectIterator() = default;

std::unique_ptr<SMSItem> SMSObjectIterator::Next() { return m_container->Next(); }

std::unique_ptr<SMSItem> SMSObjectIterator::Current() { return m_container->Current(); }

bool SMSObjectIterator::Rewind() { return m_container->Rewind(); }

std::unique_ptr<SMSObjectIterator> SMSObjectIterator::Clone() const
{
    return std::make_unique<SMSObjectIterator>(*this);
}
