#pragma once
// A fresh store in a temporary directory, with the sample model.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../fixtures/TempDir.h"
#include "../../fixtures/SampleModelDb.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"

class StoreFixture : public ::testing::Test {
protected:
    // The store starts as a copy of the sample database the build made; a
    // suite that tests the loading itself has the model file loaded instead.
    explicit StoreFixture(bool loadModelFile = false) : m_loadModelFile(loadModelFile) {}

    void SetUp() override {
        if (!m_loadModelFile) SampleModelDb::copyTo(dir.file("model.db"));
        store = std::make_unique<ReqSvrStore>(dir.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        if (m_loadModelFile) {
            ReqSvrStore::BulkLoad load(*store);
            SampleModel::populate(*store);
        }
    }

    StoreObjId makeObj(const std::string& name, const char* cid = "WNTH", StoreObjId parent = ReqSvrStore::kRootId) {
        auto id = store->createObj(name, cid, {}, {StoreLinkArg{"CONT", parent, StoreLinkArg::NewIsDestination, LinkContainment}});
        EXPECT_TRUE(id.has_value());
        return id.value_or(StoreObjId{});
    }

    // The id of an attribute of the sample model.
    int32_t attrId(const char* name) const { return store->stringToId(name).value_or(-1); }

    TempDir dir;
    std::unique_ptr<ReqSvrStore> store;

private:
    bool m_loadModelFile;
};
