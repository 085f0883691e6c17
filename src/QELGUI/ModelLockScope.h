#pragma once
// Holds the model lock of the process's application for a scope: the
// application's own recursive mutex, the one every QELLOBAppLock takes
// first. Controls take it before their own locks, never inside them.
#include <mutex>

class QELAbstractApp;

class ModelLockScope {
public:
    ModelLockScope();
    ~ModelLockScope();
    ModelLockScope(const ModelLockScope&) = delete;
    ModelLockScope& operator=(const ModelLockScope&) = delete;

private:
    QELAbstractApp* m_app;
};
