#pragma once
// Opens the named sub-storage of a storage read-write and exclusive; when it
// does not exist and create is nonzero, creates it. Null on any failure
// (also a null parent). The caller releases the storage it gets; the parent
// is neither committed nor released.
#include "IStorage.h"

IStorage* subStorage(IStorage* parent, const char* name, int create);
