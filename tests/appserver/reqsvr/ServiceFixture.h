/*
 * Builds a request server over the store and wraps its calls so that tests can pass plain store
 * values. SetUp adds the two users before it logs them in, and the tokens it keeps let a test
 * choose the level it acts as. The helpers turn values into the call's own structures, make the
 * call, free what they filled and hand back the result code. Tests take a snapshot before a call
 * that must be refused and compare it afterwards.
 */
#pragma once
// The request server's calls over a store with the sample model, with an
// operator (level 1) and an administrator (level 2) logged in.
#include <memory>
#include <string>

#include "ObjTypeID.h"
#include "ReqSvrService.h"
#include "ReqSvrXmit.h"
#include "StoreFixture.h"

class ServiceFixture : public StoreFixture {
protected:
    void SetUp() override {
        // Must come first: the lines below already use the store.
        StoreFixture::SetUp();
        store->setUser("operator", "op-pw", 1, 1000);
        store->setUser("admin", "admin-pw", 2, 1000);
        service = std::make_unique<ReqSvrService>(*store, MethodRegistry::withCoreMethods());
        opToken = login("operator", "op-pw");
        adminToken = login("admin", "admin-pw");
    }

    // Gives back only the token; a test that also wants the result code or the level granted
    // passes pointers for them.
    std::string login(const char* user, const char* pw, int* result = nullptr, int32_t* level = nullptr) {
        int32_t l = 0;
        std::string message, token;
        int r = service->Login("", user, pw, "ncacn_ip_tcp:127.0.0.1[5000]", (std::string("ncalrpc:[") + user + "]").c_str(),
                               l, message, token);
        if (result) *result = r;
        if (level) *level = l;
        return token;
    }

    int setAttr(const std::string& token, StoreObjId obj, int32_t attr, const StoreValue& v) {
        tagQELVARIANT x{};
        ReqSvrXmit::fill(x, v);
        // The field only points at x, so x has to live until the call returns. A value of none
        // goes out as a null pointer, which is how an attribute is cleared.
        tagQELVFIELD field{attr, v.isNone() ? nullptr : &x};
        int r = service->SetObjAttr(token, ReqSvrXmit::id(obj), field, 0);
        QELXmit::clear(x);
        return r;
    }

    // A new object of the class linked from the parent (by a link of the
    // type whose destination it is).
    int create(const std::string& token, const char* cid, StoreObjId parent, const char* linkType,
               std::vector<StoreField> fields = {}, StoreObjId* made = nullptr) {
        // Both vectors get their full size up front, because f and fv keep addresses into them;
        // growing either one later would leave those pointers dangling.
        std::vector<tagQELVARIANT> values(fields.size());
        std::vector<tagQELVFIELD> f(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            ReqSvrXmit::fill(values[i], fields[i].value);
            f[i] = {fields[i].attrId, &values[i]};
        }
        tagQELVFIELDV fv{static_cast<uint32_t>(f.size()), f.data()};
        // The link type may be null, in which case the server picks the link that the class may
        // have below the parent.
        tagLINKARG arg{const_cast<char*>(linkType), ReqSvrXmit::id(parent), 2, 1};
        tagLINKARGV args{1, &arg};
        tagSTRUCT_OBJID newId{};
        int r = service->CreateObj(token, "new", static_cast<int32_t>(ObjTypeID::codeToID(cid)), &fv, &args, nullptr,
                                   newId);
        for (auto& v : values) QELXmit::clear(v);
        // Written after a refusal too, so the id means something only when the result is RET_OK.
        if (made) *made = ReqSvrXmit::id(newId);
        return r;
    }

    // A snapshot of everything a change could touch.
    std::string snapshot() {
        std::string s;
        for (const auto& o : store->findDescendents(std::nullopt, {}, "")) {
            s += o.name + "|" + o.cid + "|" + std::to_string(o.id.no) + ";";
            for (const auto& f : store->objAttrs(o.id)) s += std::to_string(f.attrId) + "=" + f.value.asText() + ",";
        }
        for (const auto& l : store->findLinks("", std::nullopt, std::nullopt))
            s += l.type + std::to_string(l.src.no) + ">" + std::to_string(l.dst.no) + ";";
        return s + std::to_string(store->lastEventNo());
    }

    std::unique_ptr<ReqSvrService> service;
    std::string opToken, adminToken;
};
