/*
 * Opens the library on construction and closes it on destruction, so functions taken from it must
 * not outlive the object.
 */
#include "QELGUILibrary.h"

#include <dlfcn.h>

QELGUILibrary::QELGUILibrary() : m_handle(dlopen(kFile, RTLD_NOW | RTLD_LOCAL)) {}

QELGUILibrary::~QELGUILibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

void* QELGUILibrary::symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }
