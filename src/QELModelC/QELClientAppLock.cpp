/*
 * Locks the mutex in the constructor and unlocks it in the destructor through the same pointer,
 * doing neither when there is no application.
 */
#include "QELClientAppLock.h"

#include "QELAbstractApp.h"

QELClientAppLock::QELClientAppLock(const char* name)
    : m_message(name), m_app(g_theQELAbstractApp ? g_theQELAbstractApp->instance() : nullptr)
{
    if (m_app)
        m_app->mutex().lock();
}

QELClientAppLock::QELClientAppLock(QELAbstractApp& app, const char* name) : m_message(name), m_app(&app)
{
    m_app->mutex().lock();
}

QELClientAppLock::~QELClientAppLock()
{
    if (m_app)
        m_app->mutex().unlock();
}
