/*
 * Resolves an attribute's name to its id, then reads it from an object or an object type; an
 * unknown name counts as no value.
 */
#include "StoreAttributes.h"

#include "ReqSvrStore.h"

namespace StoreAttributes {

std::optional<StoreValue> value(const ReqSvrStore& store, StoreObjId id, const char* name)
{
    auto attr = store.stringToId(name);
    return attr ? store.objAttr(id, *attr) : std::nullopt;
}

std::string text(const ReqSvrStore& store, StoreObjId id, const char* name)
{
    auto v = value(store, id, name);
    return v && v->isText() ? v->s : std::string();
}

// Reads the value held for the class code itself, so no object is needed.
std::string typeText(const ReqSvrStore& store, const std::string& cid, const char* name)
{
    auto attr = store.stringToId(name);
    auto v = attr ? store.objTypeAttr(cid, *attr) : std::nullopt;
    return v && v->isText() ? v->s : std::string();
}

}  // namespace StoreAttributes
