#pragma once
// Type libraries on the machine. A registered library has the key
// HKEY_CLASSES_ROOT\TypeLib\{LIBID}\<major>.<minor> (default value: its help
// string) with "0\linux" naming the shared object that publishes its
// description and "FLAGS" and "HELPDIR"; each of its interfaces has
// HKEY_CLASSES_ROOT\Interface\{IID} (default value: its name) with
// "TypeLib" naming the library and its "Version".
//
// LoadRegTypeLib finds the registration (TYPE_E_LIBNOTREGISTERED without
// one), then the description published in the process, loading the
// registered shared object when no loaded one publishes it
// (TYPE_E_CANTLOADLIBRARY when that does not help).
#include "TypeLibrary.h"

HRESULT RegisterTypeLib(const TypeLibrary& lib, const char* modulePath);
HRESULT UnRegisterTypeLib(const TypeLibrary& lib);
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib** lib);

// The shared object file that holds the given address (for registering a
// library's own path): "" when unknown.
std::string ModuleFileOf(const void* address);
