#pragma once
// The lock count of one library: its live objects and its class-factory
// locks. An in-process server answers DllCanUnloadNow with S_OK only when
// the count is 0. Each library keeps one (a static object of its own).
#include <atomic>

#include "AutomationTypes.h"

class ComModule {
public:
    LONG Lock() { return ++m_locks; }
    LONG Unlock() { return --m_locks; }
    LONG GetLockCount() const { return m_locks; }
    // S_OK when nothing holds the library, else S_FALSE.
    HRESULT CanUnloadNow() const { return m_locks == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<LONG> m_locks{0};
};

// Holds a library's lock for the life of the holder (an object member).
class ComModuleLock {
public:
    explicit ComModuleLock(ComModule& module) : m_module(module) { m_module.Lock(); }
    ComModuleLock(const ComModuleLock& o) : m_module(o.m_module) { m_module.Lock(); }
    ComModuleLock& operator=(const ComModuleLock&) { return *this; }
    ~ComModuleLock() { m_module.Unlock(); }

private:
    ComModule& m_module;
};
