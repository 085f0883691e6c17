#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "MetaSchema.h"
#include "StoreFixture.h"

namespace {

TEST(SampleModel, BuildsAFewHundredObjectsUnderTheRoot) {
    TempDir dir;
    ReqSvrStore store(dir.file("sample.db"), ReqSvrStore::OpenMode::CreateIfMissing);
    SampleModel::populate(store);
    auto all = store.findDescendents(std::nullopt, {}, "");
    EXPECT_GE(all.size(), 200u);
    EXPECT_LE(all.size(), 1000u);
    std::map<std::string, int> perClass;
    for (const auto& o : all) {
        ++perClass[o.cid];
        ASSERT_TRUE(store.parentOf(o.id).has_value()) << o.name;
        EXPECT_TRUE(store.classNumber(o.cid).has_value());
    }
    for (const char* cid : {"LOBC", "LOB", "BUSC", "PHYC", "MVSS", "ASID", "CICS", "CTRN", "DSET", "BCYC", "BJOB", "UNXH"})
        EXPECT_GT(perClass[cid], 0) << cid;
    // Every meta table the console loads has rows, and every object class
    // used has its name attribute.
    for (const auto& t : MetaSchema::tables())
        EXPECT_FALSE(store.metaRows(t.tableClass).empty()) << t.name;
    EXPECT_EQ(store.classNumber("ROOT"), 0);
    // Business containers reach physical objects through member links.
    auto bus = store.findDescendents(std::nullopt, {"BUSC"}, "Payments*");
    ASSERT_FALSE(bus.empty());
    EXPECT_FALSE(store.findLinks("LOBM", bus[0].id, std::nullopt).empty());
    EXPECT_THROW(SampleModel::populate(store), std::runtime_error);
}

TEST(SampleModel, ReadsTheDemoUsersFile) {
    auto users = SampleModel::readUsers(std::string(VELTRIX_SOURCE_DIR) + "/data/sample-users.conf");
    ASSERT_EQ(users.size(), 2u);
    std::map<int, int> levels;
    for (const auto& u : users) {
        ++levels[u.authority];
        EXPECT_FALSE(u.password.empty());
    }
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(levels[2], 1);
}

TEST(SampleModel, RejectsMalformedUserLines) {
    TempDir dir;
    const std::vector<std::pair<std::string, bool>> cases = {
        {"# only a comment\n\nop 1 pw # trailing comment\n", true},
        {"op 1\n", false},
        {"op x pw\n", false},
        {"op 1 pw extra\n", false},
        {"op -1 pw\n", false}};
    for (const auto& [text, ok] : cases) {
        std::string path = dir.file("users.conf");
        std::ofstream(path) << text;
        if (ok) {
            auto users = SampleModel::readUsers(path);
            ASSERT_EQ(users.size(), 1u);
            EXPECT_EQ(users[0].password, "pw");
        } else {
            EXPECT_THROW(SampleModel::readUsers(path), std::runtime_error) << text;
        }
    }
    EXPECT_THROW(SampleModel::readUsers(dir.file("missing.conf")), std::runtime_error);
}

}  // namespace
