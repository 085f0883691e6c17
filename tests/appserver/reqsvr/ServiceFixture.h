#pragma once
// The request server's calls over a store with the sample model, with an
// operator (level 1) and an administrator (level 2) logged in.
#include <memory>
#include <string>

#include "ReqSvrService.h"
#include "StoreFixture.h"

class ServiceFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        store->setUser("operator", "op-pw", 1, 1000);
        store->setUser("admin", "admin-pw", 2, 1000);
        service = std::make_unique<ReqSvrService>(*store, MethodRegistry::withCoreMethods());
        opToken = login("operator", "op-pw");
        adminToken = login("admin", "admin-pw");
    }

    std::string login(const char* user, const char* pw, int* result = nullptr, int32_t* level = nullptr) {
        int32_t l = 0;
        std::string message, token;
        int r = service->Login("", user, pw, "ncacn_ip_tcp:127.0.0.1[5000]", (std::string("ncalrpc:[") + user + "]").c_str(),
                               l, message, token);
        if (result) *result = r;
        if (level) *level = l;
        return token;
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
