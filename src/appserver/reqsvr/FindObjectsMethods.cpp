#include "FindObjectsMethods.h"

#include "ReqSvrStore.h"

namespace FindObjectsMethods {
namespace {

// Request: (1) the class code, (2) the name pattern ("%" any text, "_" one
// character). Reply: (1) a row per object found, by name: its number, class
// code and name. More than kMaxRows objects give the first kMaxRows and a
// message that says so.
int findObjects(ReqSvrStore& store, MethodCall& call) {
    auto cid = findParamValue(call.in, SearchCID);
    auto pattern = findParamValue(call.in, SearchString);
    if (!cid || cid->s.empty() || !pattern) {
        call.message = "FindObjects needs a class code and a name pattern";
        return RET_REFUSED;
    }
    if (!store.classNumber(cid->s)) {
        call.message = "FindObjects: no class " + cid->s;
        return RET_REFUSED;
    }
    std::vector<StoreObject> found = store.findObjsLike(cid->s, pattern->s, kMaxRows + 1);
    if (found.size() > kMaxRows) {
        found.resize(kMaxRows);
        call.message = "More than " + std::to_string(kMaxRows) + " objects match; the first " +
                       std::to_string(kMaxRows) + " are listed.";
    }
    MethodTable t;
    t.columns = {typedColumn("id", StoreValue::ULong, 56, 4), typedColumn("cid", StoreValue::String, 39, 8),
                 typedColumn("name", StoreValue::String, 39, 255)};
    for (const StoreObject& o : found)
        t.rows.push_back({StoreValue::ofLong(o.id.no, StoreValue::ULong), StoreValue::ofText(o.cid),
                          StoreValue::ofText(o.name)});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

MethodRegistry withFindObjects(MethodRegistry registry) {
    registry.add(kMethodName, findObjects);
    return registry;
}

}  // namespace FindObjectsMethods
