#pragma once
// Server methods: named handlers invoked by method id. The id of a named
// method comes from the store's method table; a few methods (the meta-data
// bundle) are known by id only. Each handler states the right a caller needs
// (a modify right for a method that changes the model). A named method runs
// only on objects of a class that the meta data binds it to (obj_method,
// along the is-a chain), and only with the parameters the meta data
// declares for it, each value of its declared type: "int" and "ulong" whole
// numbers, "float" and "money" numbers, "varchar" texts, "ObjID" the text
// form of an object id (object number 0 with a class number stands for the
// class).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "MethodParams.h"
#include "ModelCatalog.h"
#include "ReqSvrResult.h"
#include "StoreTypes.h"

class ReqSvrStore;

struct MethodCall {
    std::string session;  // the caller's session token
    std::string user;
    int authority = 0;
    StoreObjId obj;
    int32_t methodId = 0;
    MethodParams in;
    MethodParams out;
    uint32_t status = 0;
    std::string message;
    // The object's class and the meta data, for named methods.
    std::string cid;
    std::shared_ptr<const ModelCatalog> catalog;
};

// The object an "ObjID" parameter names: an object, or every object of a
// class (number 0).
struct ObjIdParam {
    StoreObjId id;
    std::string cid;
    bool wholeClass() const { return id.no == 0; }
};

class MethodRegistry {
public:
    static constexpr int32_t kMetaDataMethodId = 0x40000000;

    using Handler = std::function<int(ReqSvrStore&, MethodCall&)>;

    // A handler found through the store's method table by name.
    void add(const std::string& name, Handler h, const char* right = "object_view");
    // The handler added under a name (to wrap it); empty when none.
    Handler handler(const std::string& name) const;
    // A handler known by its id alone.
    void addById(int32_t id, Handler h, const char* right = "object_view");

    // Runs the method `call.methodId`: RET_NOTFOUND for an unknown method or
    // object, RET_REFUSED when the caller lacks the handler's right, the
    // method is not bound to the object's class or a parameter is not one the
    // method declares or does not fit its type (nothing runs then), else the
    // handler's result. A handler that throws answers RET_FAILED.
    int invoke(ReqSvrStore& store, MethodCall& call) const;

    // The registry with the built-in methods: the meta-data bundle,
    // "GetNotifications" and "ExecSQL", and the methods over the model's
    // objects ("GetLinks", "SetKeyStatus").
    static MethodRegistry withCoreMethods();
    void addModelMethods();

    // The "ObjID" parameter `number` of a call that invoke() checked.
    static std::optional<ObjIdParam> objIdParam(const MethodCall& call, int number);

private:
    // RET_OK when every parameter of the call is declared and fits.
    static int checkParams(const ReqSvrStore& store, MethodCall& call);

    struct Entry {
        Handler handler;
        std::string right;
    };
    std::map<std::string, Entry> m_byName;
    std::map<int32_t, Entry> m_byId;
    ModelCatalogCache m_catalog;
};
