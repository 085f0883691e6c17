#pragma once
// A fresh store in a temporary directory, with the sample meta tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../fixtures/TempDir.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<ReqSvrStore>(dir.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        ReqSvrStore::BulkLoad load(*store);
        SampleModel::populateMeta(*store);
    }

    StoreObjId makeObj(const std::string& name, const char* cid = "PHYC", StoreObjId parent = ReqSvrStore::kRootId) {
        auto id = store->createObj(name, cid, {}, {StoreLinkArg{"CONT", parent, StoreLinkArg::NewIsDestination, LinkContainment}});
        EXPECT_TRUE(id.has_value());
        return id.value_or(StoreObjId{});
    }

    TempDir dir;
    std::unique_ptr<ReqSvrStore> store;
};
