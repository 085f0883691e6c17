#pragma once
// A line-of-business entry (an object of a kind of "LOB" that points at
// another object by a "LOBL" link) stands for that object: the menu it
// offers and the methods it runs are the object's as well as its own.
#include <optional>

#include "StoreTypes.h"

class ModelCatalog;
class ReqSvrStore;

namespace LobEntries {
// The object the entry stands for; nullopt for an object that is no entry,
// or an entry whose object is gone.
std::optional<StoreObject> standsFor(const ReqSvrStore& store, const ModelCatalog& catalog, const StoreObject& entry);
}  // namespace LobEntries
