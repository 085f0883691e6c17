/*
 * Chains malloc blocks newest first, adding one when alloc runs short and freeing them together in
 * the destructor.
 */
#include "QELXmitArena.h"

#include <cstdlib>
#include <new>

namespace {
constexpr size_t kLink = 16;  // the pointer to the block before, keeping 8-byte alignment
}

QELXmitArena::~QELXmitArena()
{
    while (m_last) {
        void* before = nullptr;
        std::memcpy(&before, m_last, sizeof before);
        std::free(m_last);
        m_last = before;
    }
}

void QELXmitArena::grow(size_t bytes)
{
    // A request above m_next gets a block of exactly its size; bytes left in the old block stay
    // unused.
    size_t size = m_next;
    if (size < bytes)
        size = bytes;
    void* b = std::malloc(kLink + size);
    if (!b)
        throw std::bad_alloc();
    std::memcpy(b, &m_last, sizeof m_last);
    m_last = b;
    m_cur = static_cast<uint8_t*>(b) + kLink;
    m_left = size;
    // Starting from 64 KB, doubling stops at 16 MB.
    if (m_next < 16 * 1024 * 1024)
        m_next *= 2;
}
