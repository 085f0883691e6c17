/*
 * Remembers the application at construction, so the unlock matches the lock; without one, nothing
 * is locked.
 */
#include "ModelLockScope.h"

#include "QELAbstractApp.h"

ModelLockScope::ModelLockScope() : m_app(g_theQELAbstractApp)
{
    if (m_app) m_app->mutex().lock();
}

ModelLockScope::~ModelLockScope()
{
    if (m_app) m_app->mutex().unlock();
}
