#include "AttributePageMethods.h"

#include <string>

#include "ReqSvrStore.h"

namespace AttributePageMethods {
namespace {

// The number of the object of the class named by parameter 1, or 0.
int64_t lookup(const ReqSvrStore& store, const MethodCall& call, const char* cid)
{
    const auto name = findParamValue(call.in, 1);
    if (!name || !name->isText() || name->s.empty()) return 0;
    const auto found = store.findObjByName(cid, name->s);
    return found ? found->id.no : 0;
}

// Request: (1) volume serial, (2) host, (3) 0. Reply: (1) 0, (2) the disk volume's number.
int lookupDasd(ReqSvrStore& store, MethodCall& call)
{
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(0, StoreValue::ULong)));
    call.out.push_back(MethodParamValue::ofValue(2, StoreValue::ofLong(lookup(store, call, "DASD"), StoreValue::ULong)));
    return RET_OK;
}

// Request: (1) drive, (2) host, (3) 0. Reply: (1) the drive's number.
int lookupVmpd(ReqSvrStore& store, MethodCall& call)
{
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(lookup(store, call, "VMPD"), StoreValue::ULong)));
    return RET_OK;
}

}  // namespace

MethodRegistry withAttributePageMethods(MethodRegistry registry)
{
    registry.add("LookupDASD", lookupDasd);
    registry.add("LookupVMPD", lookupVmpd);
    return registry;
}

}  // namespace AttributePageMethods
