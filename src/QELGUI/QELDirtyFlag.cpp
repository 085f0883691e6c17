/*
 * Holds a modified state and notifies listeners of it; change stores the new state before calling
 * them, so a listener reading IsDirty sees it.
 */
#include "QELDirtyFlag.h"

const char* const QELDirtyFlag::updateCallback = "ucb";

int QELDirtyFlag::change(std::int32_t state)
{
    const std::int32_t previous = m_state;
    m_state = state;
    if (previous != state) callCallbacks(updateCallback, reinterpret_cast<void*>(static_cast<std::intptr_t>(state)));
    return previous;
}

int QELDirtyFlag::Initialize()
{
    callCallbacks(updateCallback, reinterpret_cast<void*>(static_cast<std::intptr_t>(m_state)));
    return 1;
}
