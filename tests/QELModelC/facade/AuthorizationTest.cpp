// The rights table: every right at every kind of level, exact codes, the
// descriptor walk and the application's answer.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "QELAuthDescr.h"
#include "QELAuthorization.h"
#include "FacadeFixture.h"

namespace {

// Checks QELAuthorization against a written-out copy of its rights table. Each row of kRights
// holds the expected answers for levels 1 and 2, and otherLevel() derives the answer for any other
// level from the row. The plain tests ask an authorization directly, before, during and after it
// is authorized. The fixture tests go through the application, whose own authorization supplies
// the answers even for iterators obtained from another one. Row order matters, because the
// iterator walk is compared with the table by index.
struct Right {
    const char* code;
    const char* descr;
    unsigned level1; // answer once authorized at level 1
    unsigned level2; // ... at level 2
};

// The whole table in its order: 4 refused, 5 not implemented.
const Right kRights[] = {
    {"security_view", "View Security Setting(s)", 4, 0},
    {"wkspcFont_modify", "Modify Workspace Font", 0, 0},
    {"gotoObj_exec", "Goto Object", 5, 5},
    {"queryObjs_exec", "Query Objects", 5, 5},
    {"sortObjs_exec", "Sort Objects", 5, 5},
    {"calendars_view", "View Calendars", 5, 5},
    {"schedules_view", "View Schedules", 5, 5},
    {"discovery_view", "View Discovery", 5, 5},
    {"filter_view", "View Filter", 5, 5},
    {"document_new", "Create new document", 4, 0},
    {"document_open", "Open existing document", 4, 0},
    {"document_save", "Save document", 5, 5},
    {"document_saveas", "Save document as", 5, 5},
    {"document_print", "Print document", 5, 5},
    {"mail_exec", "Execute mail client", 0, 0},
    {"recentfile_view", "View recent file list", 0, 0},
    {"userOptions_view", "View User Options", 0, 0},
    {"userOptions_modify", "Modify User Options", 0, 0},
    {"object_view", "View Object(s)", 0, 0},
    {"object_modify", "Modify Object(s)", 4, 0},
    {"object_create", "Create Object(s)", 4, 0},
    {"object_delete", "Delete Object(s)", 4, 0},
    {"object_rename", "Rename Object(s)", 4, 0},
    {"object_manage", "Manage Object(s)", 4, 0},
    {"objTypePropgSettings_view", "View Object Type Propagation Setting(s)", 0, 0},
    {"objTypePropgSettings_modify", "Modify Object Type Propagation Setting(s)", 4, 0},
    {"notes_view", "View Note(s)", 0, 0},
    {"notes_modify", "Modify Note(s)", 0, 0},
    {"notes_create", "Create Problem Note(s)", 0, 0},
    {"ownershipNotes_create", "Create Ownership Note(s)", 0, 0},
    {"recipientList_view", "View Recipient List", 0, 0},
    {"recipientList_modify", "Modify Recipient List", 4, 0},
    {"ftp_settings_view", "View FTP Settings", 0, 0},
    {"ftp_settings_modify", "Modify FTP Settings", 4, 0},
    {"scheduled_tasks_view", "View Scheduled Task(s)", 0, 0},
    {"scheduled_tasks_modify", "Modify Scheduled Task(s)", 4, 0},
};

// What a level other than 1 and 2 answers: nothing granted, unimplemented
// rights stay unimplemented.
unsigned otherLevel(const Right& r) { return r.level2 == 5 ? 5 : 4; }

} // namespace

TEST(AuthorizationTest, EveryRightAtEveryLevel)
{
    // Adding or removing a right without changing this table stops the build.
    static_assert(sizeof(kRights) / sizeof(kRights[0]) == QELAuthorization::kRights);
    QELAuthorization auth;
    for (const Right& r : kRights)
        EXPECT_EQ(auth.getAuthorization(r.code, nullptr, nullptr), QELAUTH_E_NOTINITIALIZED) << r.code;
    // The missing authorization is reported before the code is looked up, so even an unknown code
    // gets this answer here.
    EXPECT_EQ(auth.getAuthorization("no_such_right", nullptr, nullptr), QELAUTH_E_NOTINITIALIZED);

    // Lambdas without captures convert to the plain function pointer, so they can stand beside
    // otherLevel in one array.
    struct Case {
        long level;
        unsigned (*expected)(const Right&);
    } cases[] = {
        {1, [](const Right& r) { return r.level1; }},
        {2, [](const Right& r) { return r.level2; }},
        {3, otherLevel},
        {0, otherLevel},
        {-4, otherLevel},
    };
    // Indexed by level; slot 0 stays unused.
    int grantedAt[3] = {0, 0, 0};
    for (const Case& c : cases) {
        // Each call replaces the previous level without unAuthorize in between, and it succeeds
        // even for levels that grant nothing, such as 0 or -4.
        EXPECT_TRUE(auth.authorize(c.level));
        for (const Right& r : kRights) {
            unsigned long answer = auth.getAuthorization(r.code, nullptr, nullptr);
            EXPECT_EQ(answer, c.expected(r)) << r.code << " at level " << c.level;
            // The range test also guards the array index, as the cases include -4 and 3.
            if (answer == QELAUTH_OK && c.level >= 1 && c.level <= 2)
                ++grantedAt[c.level];
        }
    }
    // Of the 36 rights, 10 are unimplemented and 12 are refused at level 1, which leaves 14. Level
    // 2 grants those 12 as well, giving 26.
    EXPECT_EQ(grantedAt[1], 14);
    EXPECT_EQ(grantedAt[2], 26);

    EXPECT_TRUE(auth.unAuthorize());
    EXPECT_EQ(auth.getAuthorization("object_view", nullptr, nullptr), QELAUTH_E_NOTINITIALIZED);
}

TEST(AuthorizationTest, CodesAreExact)
{
    QELAuthorization auth;
    // Without this every code would answer "not initialized" and the lookup would not be tested.
    auth.authorize(2);
    // Differences in case, a trailing blank and a mere beginning of a code all count as unknown.
    for (const char* code : {"Object_Rename", "OBJECT_VIEW", "object_view ", "", "object"})
        EXPECT_EQ(auth.getAuthorization(code, nullptr, nullptr), QELAUTH_E_OPCODENOTDEFINED) << code;
    EXPECT_EQ(auth.getAuthorization(nullptr, nullptr, nullptr), QELAUTH_E_OPCODENOTDEFINED);
}

TEST(AuthorizationTest, OtherAuthorizationsDoNotDisturbEachOther)
{
    QELAuthorization kept;
    kept.authorize(2);
    { QELAuthorization passing; }
    // Asked after the other instance has been destroyed: its destructor must leave the rights that
    // this one uses intact.
    EXPECT_EQ(kept.getAuthorization("object_rename", nullptr, nullptr), QELAUTH_OK);
}

TEST(AuthorizationTest, DescriptorPrintsNameOrNumber)
{
    std::ostringstream os;
    os << QELAuthDescr("object_view", "View Object(s)", 0) << ";" << QELAuthDescr("document_print", "Print document", 5);
    // Answer 0 is printed by name, while 5 appears as the bare number.
    EXPECT_EQ(os.str(), "View Object(s)(object_view): QELAUTH_OK;Print document(document_print): 5");
    // A default descriptor holds all ones, a value that no row of the table uses.
    EXPECT_EQ(QELAuthDescr().authorization(), 0xFFFFFFFFu);
}

class AppAuthorizationTest : public FacadeFixture {};

TEST_F(AppAuthorizationTest, WalkGivesTheApplicationsAnswers)
{
    // The two authorizations get different levels on purpose: "security_view" answers 4 at level 1
    // and 0 at level 2, so an iterator using the wrong one fails on its first row.
    app->authorization()->authorize(1);
    // Made from another authorization: the answers are still the application's.
    QELAuthorization other;
    other.authorize(2);
    const ObjID obj(5, kMVSS);
    for (QELAuthDescrIterator it : {app->authorizationIterator(&obj), other.authorizationIterator(&obj)}) {
        size_t n = 0;
        // Each call advances the iterator and returns an object that the caller must release; null
        // marks the end.
        while (QELObject* o = it()) {
            auto* d = static_cast<QELAuthDescr*>(o);
            // Stops the test before kRights is indexed past its last row.
            ASSERT_LT(n, 36u);
            EXPECT_EQ(d->opCode(), kRights[n].code);
            EXPECT_EQ(d->descr(), kRights[n].descr);
            EXPECT_EQ(d->authorization(), kRights[n].level1) << d->opCode();
            d->Release();
            ++n;
        }
        EXPECT_EQ(n, 36u);
        // A finished iterator stays finished when it is called again.
        EXPECT_EQ(it(), nullptr);
        // A copy starts over.
        QELAuthDescrIterator copy(it);
        QELObject* first = copy();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(static_cast<QELAuthDescr*>(first)->opCode(), "security_view");
        first->Release();
    }
    QELAuthDescr d;
    // Valid indexes run from 0 to 35. One past the end answers false and leaves the descriptor at
    // its default.
    EXPECT_FALSE(other.descr(36, d, nullptr));
    EXPECT_EQ(d.authorization(), 0xFFFFFFFFu);
}

TEST_F(AppAuthorizationTest, ApplicationAnswersThroughItsAuthorization)
{
    EXPECT_EQ(app->getAuthorization("object_rename"), QELAUTH_E_NOTINITIALIZED);
    app->authorization()->authorize(2);
    EXPECT_EQ(app->getAuthorization("object_rename"), QELAUTH_OK);
    // Logging out also drops the authorization, so the answer returns to the one given before any
    // authorize call.
    app->logout();
    EXPECT_EQ(app->getAuthorization("object_rename"), QELAUTH_E_NOTINITIALIZED);
}
