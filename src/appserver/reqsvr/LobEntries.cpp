/*
 * Follows the LOBL links of an entry and takes the first whose object still exists and is not the
 * entry itself.
 */
#include "LobEntries.h"

#include "ModelCatalog.h"
#include "ReqSvrStore.h"

namespace LobEntries {

std::optional<StoreObject> standsFor(const ReqSvrStore& store, const ModelCatalog& catalog, const StoreObject& entry)
{
    if (!catalog.isKindOf(entry.cid, "LOB")) return std::nullopt;
    for (const StoreLink& l : store.findLinks("LOBL", entry.id, std::nullopt))
        if (auto target = store.findObj(l.dst); target && !(target->id == entry.id)) return target;
    return std::nullopt;
}

}  // namespace LobEntries
