#pragma once
// Modified state of one bound control: 1 modified, 0 clean (a new flag is
// modified). A change is reported under QELDirtyFlag::updateCallback with
// the new state as the data (1 or 0).
#include <cstdint>

#include "QELCallbackObj.h"

class QELDirtyFlag : public QELCallbackObj {
public:
    static const char* const updateCallback;

    QELDirtyFlag() = default;
    // A copy has the state and no listeners; assignment copies the state
    // and reports nothing.
    QELDirtyFlag(const QELDirtyFlag& other) : QELCallbackObj(), m_state(other.m_state) {}
    QELDirtyFlag& operator=(const QELDirtyFlag& other)
    {
        m_state = other.m_state;
        return *this;
    }

    int IsDirty() const { return m_state; }
    // Both answer the previous state and report only a change.
    int Set() { return change(1); }
    int Reset() { return change(0); }
    // Reports the present state whether or not it changed.
    int Initialize();

private:
    int change(std::int32_t state);
    std::int32_t m_state = 1;
};
