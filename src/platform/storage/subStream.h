#pragma once
// Opens the named stream of a storage read-write and exclusive; when it does
// not exist and create is nonzero, creates it. Null on any failure (also a
// null parent). The caller releases the stream it gets; the parent is
// neither committed nor released.
#include "IStorage.h"

IStream* subStream(IStorage* parent, const char* name, int create);
