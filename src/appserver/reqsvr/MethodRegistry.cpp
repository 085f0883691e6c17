/*
 * Maps method ids and names to handlers and runs a call through its checks. invoke() finds the
 * handler, checks the user's right and loads the catalog; for a method found by name it also
 * checks the object, the binding of the method to its class and the parameters. Each check that
 * fails sets call.message and returns before the handler is reached. Handlers then read their
 * input with findParamValue() and objIdParam() and append their results to call.out.
 */
#include "MethodRegistry.h"

#include "ObjID.h"

#include "LobEntries.h"
#include "ModelCatalog.h"
#include "ReqSvrStore.h"
#include "ServerRights.h"

// The first match wins when a number was sent twice. Tables and empty parameters are passed over,
// so they look the same as a parameter not sent.
std::optional<StoreValue> findParamValue(const MethodParams& params, int number) {
    for (const auto& p : params)
        if (p.number == number && p.kind == MethodParamValue::Value) return p.value;
    return std::nullopt;
}

// Adding a name again replaces its handler and its right.
void MethodRegistry::add(const std::string& name, Handler h, const char* right) {
    m_byName[name] = Entry{std::move(h), right};
}

// Looks among the names only, not the ids; an unknown name gives an empty handler, which the
// caller must test before calling.
MethodRegistry::Handler MethodRegistry::handler(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? Handler() : it->second.handler;
}

// A method added by id takes precedence over the store's name for that id. invoke() leaves the
// object, binding and parameter checks out for it and does not set call.cid, so the handler has to
// do what it needs of these itself.
void MethodRegistry::addById(int32_t id, Handler h, const char* right) {
    m_byId[id] = Entry{std::move(h), right};
}

namespace {
std::optional<ObjIdParam> parseObjId(const ModelCatalog& catalog, const StoreValue& v) {
    ObjID id;
    // The number is read only after set() has accepted the text, and the limit of 2147483647 keeps
    // the cast to int32_t below from overflowing.
    if (v.type != StoreValue::String || !id.set(v.s.c_str()) || id.objNum() > INT32_MAX) return std::nullopt;
    auto cid = catalog.classCode(static_cast<int16_t>(id.classNum()));
    if (!cid) return std::nullopt;
    return ObjIdParam{{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())}, *cid};
}

// What a parameter of a declared type takes, as its refusal says it.
std::string valueKind(const std::string& type) {
    if (type == "int" || type == "smallint" || type == "ulong") return "a whole number";
    if (type == "tinyint") return "a whole number from 0 to 255";
    if (type == "bit") return "0 or 1";
    if (type == "real" || type == "float" || type == "money" || type == "smallmoney") return "a number";
    if (type == "datetime" || type == "smalldatetime") return "a date and time as text";
    if (type == "ObjID") return "an object id";
    return "a text";
}
}  // namespace

// Checks what was sent, not what is absent: a declared parameter the caller left out raises no
// error, so handlers must cope with a missing value. Stops at the first parameter that does not
// fit.
int MethodRegistry::checkParams(const ReqSvrStore& store, MethodCall& call) {
    const std::vector<CatalogParam>* declared = call.catalog->methodParams(call.methodId);
    for (const auto& p : call.in) {
        const CatalogParam* d = nullptr;
        if (declared)
            for (const auto& x : *declared)
                if (x.number == p.number) d = &x;
        // Comes before the skips below, so even an empty parameter must be declared. A method
        // without declarations takes none at all.
        if (!d) {
            call.message = "The method has no parameter " + std::to_string(p.number);
            return RET_REFUSED;
        }
        if (p.kind != MethodParamValue::Value || p.value.isNone()) continue;  // an output the caller passes along
        const StoreValue& v = p.value;
        // An output only comes as an empty text: a place for the answer.
        if (!(d->flags & 1) && v.type == StoreValue::String && v.s.empty()) continue;
        const auto within = [&v](int64_t lo, int64_t hi) { return v.isInteger() && v.i >= lo && v.i <= hi; };
        // Stays true for a type the chain does not name, so such a value is accepted as it is.
        bool fits = true;
        if (d->type == "int") fits = v.isInteger();
        else if (d->type == "tinyint") fits = within(0, 255);
        else if (d->type == "bit") fits = within(0, 1);
        else if (d->type == "smallint") fits = within(INT16_MIN, INT16_MAX);
        else if (d->type == "real" || d->type == "float" || d->type == "money" || d->type == "smallmoney")
            fits = v.isInteger() || v.type == StoreValue::Float || v.type == StoreValue::Double;
        else if (d->type == "char" || d->type == "datetime" || d->type == "smalldatetime")
            fits = v.type == StoreValue::String;
        else if (d->type == "ulong") fits = v.isInteger() && v.i >= 0 && v.i <= UINT32_MAX;
        else if (d->type == "varchar") fits = v.type == StoreValue::String;
        else if (d->type == "float" || d->type == "money")
            fits = v.isInteger() || v.type == StoreValue::Float || v.type == StoreValue::Double;
        else if (d->type == "ObjID") {
            // An id for a whole class passes without a look into the store; any other must name an
            // object that exists.
            auto o = parseObjId(*call.catalog, v);
            fits = o && (o->wholeClass() || store.findObj(o->id).has_value());
        }
        if (!fits) {
            call.message = "The parameter " + d->name + " takes " + valueKind(d->type) + ".";
            return RET_REFUSED;
        }
    }
    return RET_OK;
}

// Gives nullopt for a missing value, a malformed id or an unknown class, but does not check that
// the object exists.
std::optional<ObjIdParam> MethodRegistry::objIdParam(const MethodCall& call, int number) {
    auto v = findParamValue(call.in, number);
    return v && call.catalog ? parseObjId(*call.catalog, *v) : std::nullopt;
}

int MethodRegistry::invoke(ReqSvrStore& store, MethodCall& call) const {
    const Entry* entry = nullptr;
    bool named = false;
    if (auto it = m_byId.find(call.methodId); it != m_byId.end()) {
        entry = &it->second;
    } else if (auto name = store.methodName(call.methodId)) {
        if (auto it2 = m_byName.find(*name); it2 != m_byName.end()) entry = &it2->second;
        named = true;
    }
    if (!entry) {
        call.message = "Unknown method " + std::to_string(call.methodId);
        return RET_NOTFOUND;
    }
    // Applies to methods found by id and by name alike, and comes before the object lookup, so a
    // refused user is not told whether the object exists.
    if (!ServerRights::grants(call.authority, entry->right)) {
        call.message = "The user \"" + call.user + "\" does not hold the right \"" + entry->right + "\".";
        return RET_REFUSED;
    }
    call.catalog = m_catalog.get(store);
    if (named) {
        auto obj = store.findObj(call.obj);
        if (!obj) {
            call.message = "No object " + std::to_string(call.obj.no) + ":" + std::to_string(call.obj.cls);
            return RET_NOTFOUND;
        }
        // The entry's own binding comes first; the object it stands for is tried only when the
        // entry's class does not have the method.
        call.cid = obj->cid;
        // A line-of-business entry runs the methods of the object it stands
        // for on that object.
        if (!call.catalog->methodBound(call.cid, call.methodId))
            if (auto target = LobEntries::standsFor(store, *call.catalog, *obj);
                target && call.catalog->methodBound(target->cid, call.methodId)) {
                // Object and class change together, since handlers act on call.obj and choose by
                // call.cid.
                call.obj = target->id;
                call.cid = target->cid;
            }
        if (!call.catalog->methodBound(call.cid, call.methodId)) {
            call.message = "The " + call.cid + " object cannot execute the method " + *store.methodName(call.methodId);
            return RET_REFUSED;
        }
        if (int r = checkParams(store, call); r != RET_OK) return r;
    }
    // Only the handler runs inside the try; an exception from the lookups above reaches the caller
    // of invoke().
    try {
        return entry->handler(store, call);
    } catch (const std::exception& e) {
        // Results appended before the exception are dropped, so a failed call does not carry half
        // an answer.
        call.out.clear();
        call.message = e.what();
        return RET_FAILED;
    }
}
