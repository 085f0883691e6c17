#include "MethodRegistry.h"

#include "ReqSvrStore.h"
#include "ServerRights.h"

std::optional<StoreValue> findParamValue(const MethodParams& params, int number) {
    for (const auto& p : params)
        if (p.number == number && p.kind == MethodParamValue::Value) return p.value;
    return std::nullopt;
}

void MethodRegistry::add(const std::string& name, Handler h, const char* right) {
    m_byName[name] = Entry{std::move(h), right};
}

void MethodRegistry::addById(int32_t id, Handler h, const char* right) {
    m_byId[id] = Entry{std::move(h), right};
}

int MethodRegistry::invoke(ReqSvrStore& store, MethodCall& call) const {
    const Entry* entry = nullptr;
    if (auto it = m_byId.find(call.methodId); it != m_byId.end()) {
        entry = &it->second;
    } else if (auto name = store.methodName(call.methodId)) {
        if (auto it2 = m_byName.find(*name); it2 != m_byName.end()) entry = &it2->second;
    }
    if (!entry) {
        call.message = "Unknown method " + std::to_string(call.methodId);
        return RET_NOTFOUND;
    }
    if (!ServerRights::grants(call.authority, entry->right)) {
        call.message = "Not authorized";
        return RET_REFUSED;
    }
    try {
        return entry->handler(store, call);
    } catch (const std::exception& e) {
        call.out.clear();
        call.message = e.what();
        return RET_FAILED;
    }
}
