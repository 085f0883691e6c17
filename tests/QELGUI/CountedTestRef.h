#pragma once
// A reference-holding handle over a counted test object, shaped like the
// model's object handle: copies count, moves do not, the last release
// deletes. Objects note whether they are alive and which lock their last
// release held, so tests can see an object released at the wrong time.
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

struct CountedTestObj {
    explicit CountedTestObj(int id) : id(id) { ++live; }
    ~CountedTestObj()
    {
        if (releaseMustHoldModelLock && !holdsModelLock) ++releasedWithoutLock;
        alive = 0;
        --live;
    }
    int id;
    std::atomic<long> refs{1};
    std::atomic<int> alive{0x5a5a};

    static inline std::atomic<long> live{0};
    static inline std::atomic<long> releasedWithoutLock{0};
    static inline std::atomic<bool> releaseMustHoldModelLock{false};
    static inline thread_local bool holdsModelLock = false;
};

class CountedTestRef {
public:
    CountedTestRef() = default;
    static CountedTestRef make(int id) { return CountedTestRef(new CountedTestObj(id)); }
    CountedTestRef(const CountedTestRef& o) : p_(o.p_)
    {
        if (p_) ++p_->refs;
    }
    CountedTestRef(CountedTestRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    CountedTestRef& operator=(CountedTestRef o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~CountedTestRef()
    {
        if (p_ && --p_->refs == 0) delete p_;
    }
    CountedTestObj* get() const { return p_; }
    CountedTestObj* operator->() const { return p_; }
    bool operator!() const { return p_ == nullptr; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const CountedTestRef& o) const { return p_ == o.p_; }
    long count() const { return p_ ? p_->refs.load() : 0; }

private:
    explicit CountedTestRef(CountedTestObj* p) : p_(p) {}
    CountedTestObj* p_ = nullptr;
};

template <> struct std::hash<CountedTestRef> {
    size_t operator()(const CountedTestRef& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
