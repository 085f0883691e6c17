/*
 * Locks the model for a scope; the application is remembered at construction, so the destructor
 * unlocks the same one even if the global pointer has changed.
 */
#include "QELLOBAppLock.h"

#include "QELLOBApp.h"

QELLOBAppLock::QELLOBAppLock(const char* name) : m_message(name ? name : ""), m_app(g_theQELAbstractApp)
{
    if (auto* lob = dynamic_cast<QELLOBApp*>(m_app))
        lob->Lock();
    else if (m_app)
        m_app->mutex().lock();
}

QELLOBAppLock::~QELLOBAppLock()
{
    if (auto* lob = dynamic_cast<QELLOBApp*>(m_app))
        lob->Unlock();
    else if (m_app)
        m_app->mutex().unlock();
}
