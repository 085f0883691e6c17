#pragma once
// Resolves link-path texts (QELLinkPath) against the store: the links a path
// names ("GENC/STCR-1/OPRI"), the one object it names ("GENC/STCR-1/OPRI-3")
// and the attribute of that object ("GENC/STCR-1/OPRI-3/T/Priority"). A path
// whose link type, classes, objects or attribute do not exist names nothing,
// and resolving it fails with the reason.
#include <optional>
#include <string>
#include <vector>

#include "ModelCatalog.h"
#include "StoreTypes.h"

class ReqSvrStore;

struct ResolvedLinkPath {
    std::vector<StoreLink> links;       // the links the path follows (one for an object)
    std::optional<StoreObject> object;  // the object it names, if it names one
    const CatalogAttr* attr = nullptr;  // the attribute it names, if any
};

class LinkPathResolver {
public:
    LinkPathResolver(const ReqSvrStore& store, const ModelCatalog& catalog) : m_store(store), m_catalog(catalog) {}

    std::optional<ResolvedLinkPath> resolve(const std::string& text, std::string& why) const;

private:
    const ReqSvrStore& m_store;
    const ModelCatalog& m_catalog;
};
