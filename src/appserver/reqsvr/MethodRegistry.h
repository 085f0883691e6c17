#pragma once
// Server methods: named handlers invoked by method id. The id of a named
// method comes from the store's method table; a few methods (the meta-data
// bundle) are known by id only. Each handler states the right a caller needs.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "MethodParams.h"
#include "ReqSvrResult.h"
#include "StoreTypes.h"

class ReqSvrStore;

struct MethodCall {
    std::string user;
    int authority = 0;
    StoreObjId obj;
    int32_t methodId = 0;
    MethodParams in;
    MethodParams out;
    uint32_t status = 0;
    std::string message;
};

class MethodRegistry {
public:
    static constexpr int32_t kMetaDataMethodId = 0x40000000;

    using Handler = std::function<int(ReqSvrStore&, MethodCall&)>;

    // A handler found through the store's method table by name.
    void add(const std::string& name, Handler h, const char* right = "object_view");
    // A handler known by its id alone.
    void addById(int32_t id, Handler h, const char* right = "object_view");

    // Runs the method `call.methodId`: RET_NOTFOUND for an unknown method,
    // RET_REFUSED when the caller lacks the handler's right (nothing runs),
    // else the handler's result. A handler that throws answers RET_FAILED.
    int invoke(ReqSvrStore& store, MethodCall& call) const;

    // The registry with the built-in methods: the meta-data bundle,
    // "GetNotifications" and "ExecSQL".
    static MethodRegistry withCoreMethods();

private:
    struct Entry {
        Handler handler;
        std::string right;
    };
    std::map<std::string, Entry> m_byName;
    std::map<int32_t, Entry> m_byId;
};
