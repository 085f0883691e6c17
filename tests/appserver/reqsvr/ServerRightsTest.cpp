/*
 * Pins down which right codes each user level holds and which right each operation and class asks
 * for. ServerRights is called directly, without a store or a login, so the tests keep no state and
 * run in any order. An operation or class is first turned into a right code, and grants then
 * decides whether a level holds that code.
 */
#include <gtest/gtest.h>

#include "ServerRights.h"

namespace {

TEST(ServerRights, LevelsGrantTheConsolesRights) {
    struct Case {
        const char* code;
        bool level1;
        bool level2;
    };
    // The last rows hold the lookup to exact codes: "Object_rename" differs from a code of level 2
    // only in its capital letter and is granted to neither level.
    const Case cases[] = {
        {"object_view", true, true},     {"object_rename", false, true},
        {"object_create", false, true},  {"object_delete", false, true},
        {"object_modify", false, true},  {"object_manage", false, true},
        {"security_view", false, true},  {"notes_create", true, true},
        {"document_print", false, false}, {"gotoObj_exec", false, false},
        {"Object_rename", false, false}, {"no_such_right", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ServerRights::grants(1, c.code), c.level1) << c.code;
        EXPECT_EQ(ServerRights::grants(2, c.code), c.level2) << c.code;
        // Levels 0 and 3 lie just outside the two real ones and get nothing, not even
        // "object_view", which levels 1 and 2 both hold.
        EXPECT_FALSE(ServerRights::grants(0, c.code)) << c.code;
        EXPECT_FALSE(ServerRights::grants(3, c.code)) << c.code;
    }
}

TEST(ServerRights, CountsAndCallRights) {
    ASSERT_EQ(ServerRights::opCodes().size(), 36u);
    int l1 = 0, l2 = 0;
    for (const auto& c : ServerRights::opCodes()) {
        // grants answers a bool, so each sum counts codes. Of the 36, level 2 holds 26 and
        // therefore lacks ten; adding a code or moving it between levels changes these totals.
        l1 += ServerRights::grants(1, c);
        l2 += ServerRights::grants(2, c);
    }
    EXPECT_EQ(l1, 14);
    EXPECT_EQ(l2, 26);
    // Every change a level-1 user may not make; a method call both may.
    for (ServerOp op : {ServerOp::CreateObj, ServerOp::DeleteObj, ServerOp::RenameObj, ServerOp::MoveObj,
                        ServerOp::CopyObj, ServerOp::SetObjAttr, ServerOp::SetObjTypeAttr,
                        ServerOp::CreateLink, ServerOp::DeleteLink}) {
        EXPECT_FALSE(ServerRights::grants(1, ServerRights::rightFor(op)));
        EXPECT_TRUE(ServerRights::grants(2, ServerRights::rightFor(op)));
    }
    // This right only admits the call itself. A method that changes the model still asks for a
    // modify right when it runs.
    EXPECT_TRUE(ServerRights::grants(1, ServerRights::rightFor(ServerOp::InvokeMethod)));
}

TEST(ServerRights, ClassesWithRightsOfTheirOwn) {
    struct Case {
        const char* cid;
        const char* create;
        const char* modify;
        const char* remove;
    };
    const Case cases[] = {
        // file status request times are settings, deleted as they are made
        {"FSRQ", "ftp_settings_modify", "ftp_settings_modify", "ftp_settings_modify"},
        {"STSK", "scheduled_tasks_modify", "scheduled_tasks_modify", "object_delete"},
        {"NOTE", "notes_create", "notes_modify", "object_delete"},
        {"MVSS", "object_create", "object_modify", "object_delete"},
    };
    for (const Case& c : cases) {
        // STREQ compares the characters, not the pointers. The "MVSS" row shows the general object
        // rights a class gets when it has none of its own.
        EXPECT_STREQ(ServerRights::createRight(c.cid), c.create) << c.cid;
        EXPECT_STREQ(ServerRights::modifyRight(c.cid), c.modify) << c.cid;
        EXPECT_STREQ(ServerRights::deleteRight(c.cid), c.remove) << c.cid;
    }
}

}  // namespace
