#pragma once
// A bump allocator for transmit records decoded in bulk: every part of one
// decoded method-parameter list lives in it and goes in one release.
#include <cstddef>
#include <cstdint>
#include <cstring>

class QELXmitArena {
public:
    explicit QELXmitArena(size_t firstBlock = 64 * 1024) : m_next(firstBlock) {}
    ~QELXmitArena();
    QELXmitArena(const QELXmitArena&) = delete;
    QELXmitArena& operator=(const QELXmitArena&) = delete;

    // Zero-filled, 8-byte aligned memory that lives as long as the arena.
    void* alloc(size_t bytes)
    {
        bytes = (bytes + 7) & ~size_t(7);
        if (bytes > m_left)
            grow(bytes);
        void* p = m_cur;
        m_cur += bytes;
        m_left -= bytes;
        std::memset(p, 0, bytes);
        return p;
    }
    template <class T> T* alloc(size_t n) { return static_cast<T*>(alloc(sizeof(T) * (n ? n : 1))); }

    // Releases an arena given as the untyped pointer of tagMETHOD_PARAMS::arena.
    static void destroy(void* arena) { delete static_cast<QELXmitArena*>(arena); }

private:
    void grow(size_t bytes);

    void* m_last = nullptr;  // the newest block; each block starts with a pointer to the one before
    uint8_t* m_cur = nullptr;
    size_t m_left = 0;
    size_t m_next;
};
