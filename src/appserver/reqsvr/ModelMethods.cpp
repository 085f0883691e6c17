// Methods over the model's objects: the objects linked to an object
// ("GetLinks") and making a batch job a key or a non-key job
// ("SetKeyStatus").
#include "MethodRegistry.h"

#include <climits>
#include <optional>

#include "ReqSvrStore.h"

namespace {
MethodColumn attrColumn(const char* name, int variantType) {
    MethodColumn c = valueColumn(name, variantType);
    // The reader finds the attribute by the column's name, so that a row's
    // "id", "cid" and "name" are its object's.
    c.id = 0;
    return c;
}

// Request: (1) a link type, (2) the source and (3) the destination, each an
// object or a class (object number 0). Reply: (1) a row per link of the
// type between them, with the "id", "cid" and "name" of the object at the
// end given as a class (the destination when both or neither are).
int getLinks(ReqSvrStore& store, MethodCall& call) {
    auto type = findParamValue(call.in, 1);
    auto src = MethodRegistry::objIdParam(call, 2);
    auto dst = MethodRegistry::objIdParam(call, 3);
    if (!type || type->s.empty() || !src || !dst) {
        call.message = "GetLinks needs a link type, a source and a destination";
        return RET_REFUSED;
    }
    const bool listSources = src->wholeClass() && !dst->wholeClass();
    MethodTable t;
    t.columns = {attrColumn("id", StoreValue::ULong), attrColumn("cid", StoreValue::String),
                 attrColumn("name", StoreValue::String)};
    const auto links = store.findLinks(type->s, src->wholeClass() ? std::nullopt : std::optional(src->id),
                                       dst->wholeClass() ? std::nullopt : std::optional(dst->id));
    for (const auto& l : links) {
        if ((src->wholeClass() && l.src.cls != src->id.cls) || (dst->wholeClass() && l.dst.cls != dst->id.cls))
            continue;
        auto o = store.findObj(listSources ? l.src : l.dst);
        if (!o) continue;
        t.rows.push_back({StoreValue::ofLong(o->id.no, StoreValue::ULong), StoreValue::ofText(o->cid),
                          StoreValue::ofText(o->name)});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// The batch job whose "KeyStatus" makes a job row a key job: the batch job
// itself, or the one a cycle's entry stands for ("batc_id"); nullopt when
// the entry stands for none.
std::optional<StoreObjId> keyedJob(const ReqSvrStore& store, const MethodCall& call) {
    if (call.cid != "BCJ") return call.obj;
    const auto batc = store.classNumber("BATC");
    const auto attr = store.stringToId("batc_id");
    const auto no = attr ? store.objAttr(call.obj, *attr) : std::nullopt;
    if (!batc || !no || !no->isInteger() || no->i <= 0 || no->i > INT32_MAX) return std::nullopt;
    const StoreObjId job{static_cast<int32_t>(no->i), *batc};
    if (!store.findObj(job)) return std::nullopt;
    return job;
}

// Request: (1) the new key status, 1 a non-key job, 2 a key job. A cycle's
// entry stands for its batch job, whose "KeyStatus" decides what every row
// of it is: that one changes (and is announced like any change of an
// attribute), so that the change can be made back from the row it made.
int setKeyStatus(ReqSvrStore& store, MethodCall& call) {
    auto status = findParamValue(call.in, 1);
    const CatalogAttr* a = call.catalog->attr("BATC", "KeyStatus");
    if (!status || (status->i != 1 && status->i != 2) || !a) {
        call.message = "SetKeyStatus takes 1 (non-key job) or 2 (key job)";
        return RET_REFUSED;
    }
    const auto job = keyedJob(store, call);
    if (!job) {
        auto self = store.findObj(call.obj);
        call.message = "SetKeyStatus: the job " + (self ? self->name : std::string()) +
                       " stands for no batch job, so it cannot become a key job";
        return RET_REFUSED;
    }
    return store.setObjAttr(*job, {a->id, StoreValue::ofLong(status->i, a->valueType)}) ? RET_OK : RET_NOTFOUND;
}
}  // namespace

void MethodRegistry::addModelMethods() {
    add("GetLinks", getLinks);
    add("SetKeyStatus", setKeyStatus, "object_modify");
}
