/*
 * Turns a link-path text into stored links, an object and an attribute. The catalog settles each
 * class code and link type before the store is asked for objects or links. The first step that
 * finds nothing writes the quoted text and its reason to why and ends with nullopt; on success why
 * keeps what the caller had in it.
 */
#include "LinkPathResolver.h"

#include "QELLinkPath.h"
#include "ReqSvrStore.h"

std::optional<ResolvedLinkPath> LinkPathResolver::resolve(const std::string& text, std::string& why) const {
    const auto fail = [&](std::string reason) -> std::optional<ResolvedLinkPath> {
        why = "\"" + text + "\": " + std::move(reason);
        return std::nullopt;
    };
    const auto path = QELLinkPath::parse(text);
    if (!path) return fail("not a link path");
    const auto dstClass = m_catalog.classNumber(path->dstCode);
    if (!dstClass) return fail("no class " + path->dstCode);
    ResolvedLinkPath out;
    if (path->isShort()) {
        out.object = m_store.findObj({static_cast<int32_t>(*path->dstNum), *dstClass});
        if (!out.object) return fail("no object " + path->dstCode + "-" + std::to_string(*path->dstNum));
    } else {
        if (!m_catalog.hasLinkType(path->linkType)) return fail("no link type " + path->linkType);
        const auto srcClass = m_catalog.classNumber(path->srcCode);
        if (!srcClass) return fail("no class " + path->srcCode);
        const StoreObjId src{static_cast<int32_t>(path->srcNum), *srcClass};
        if (!m_store.findObj(src)) return fail("no object " + path->srcCode + "-" + std::to_string(path->srcNum));
        // The store narrows by link type and source, the loop by destination: a link to an object
        // of a derived class counts when the path names its base, and one whose class number the
        // catalog lacks is passed over.
        for (const auto& l : m_store.findLinks(path->linkType, src, std::nullopt)) {
            auto cid = m_catalog.classCode(l.dst.cls);
            if (!cid || !m_catalog.isKindOf(*cid, path->dstCode)) continue;
            if (path->dstNum && l.dst.no != static_cast<int32_t>(*path->dstNum)) continue;
            out.links.push_back(l);
        }
        // Without a destination number an empty list of links is still a success.
        if (path->dstNum) {
            if (out.links.empty())
                return fail(path->srcCode + "-" + std::to_string(path->srcNum) + " holds no " + path->dstCode + "-" +
                            std::to_string(*path->dstNum) + " by " + path->linkType);
            // Number 3 may exist in two classes of the same kind; the first matching link then
            // gives the object.
            out.object = m_store.findObj(out.links.front().dst);
            if (!out.object) return fail("the linked object is gone");
        }
    }
    if (!path->attr.empty()) {
        out.attr = m_catalog.attr(out.object->cid, path->attr);
        if (!out.attr) return fail("class " + out.object->cid + " has no attribute " + path->attr);
    }
    return out;
}
