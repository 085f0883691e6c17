// Notes on the request server: the server stamps the author and the time of
// a new note, only the author or a holder of "object_delete" changes a note,
// and "HasOwnershipNote" of the annotated object follows its ownership notes.
#include <gtest/gtest.h>

#include "QELDate.h"
#include "QELTime.h"
#include "ServiceFixture.h"

namespace {

// The helpers read attributes straight from the store, so a check sees what was really kept and
// not what the service answers.
class NoteMethods : public ServiceFixture {
protected:
    // The class must exist in the fixture's store, because the number is dereferenced without a
    // test.
    StoreObjId id(const std::string& cid, int32_t no) { return {no, *store->classNumber(cid)}; }
    std::string text(StoreObjId obj, const char* attr) {
        auto v = store->objAttr(obj, attrId(attr));
        return v ? v->asText() : "(none)";
    }
    int64_t number(StoreObjId obj, const char* attr) {
        auto v = store->objAttr(obj, attrId(attr));
        // A missing attribute gives -1 and not 0, so a check for 0 also proves that the flag is
        // there.
        return v ? v->i : -1;
    }
    // Sends an author, a date and a time that are wrong on purpose; the server has to replace all
    // three. The note hangs below its object by an "ATRC" link, and the result code is handed back
    // for the caller to check.
    int newNote(const std::string& token, StoreObjId on, const char* type, const char* status, StoreObjId* made) {
        return create(token, "NOTE", on, "ATRC",
                      {{attrId("Type"), StoreValue::ofText(type)},
                       {attrId("Status"), StoreValue::ofText(status)},
                       {attrId("UserID"), StoreValue::ofText("someone-else")},
                       {attrId("Date"), StoreValue::ofLong(QELDate(1999, 1, 1).julian(), StoreValue::Date)},
                       {attrId("Time"), StoreValue::ofLong(12345, StoreValue::Time)},
                       {attrId("Subject"), StoreValue::ofText("Taking it")}},
                      made);
    }
};

TEST_F(NoteMethods, ANewNoteIsStampedByTheServerAndLinkedFromItsObject) {
    const StoreObjId system = id("MVSS", 2);
    ASSERT_EQ(number(system, "HasOwnershipNote"), 0);
    // Taken before the call; together with a second reading afterwards it brackets the stamped
    // time, which cannot be known exactly.
    const int64_t before = QELTime().seconds();
    StoreObjId note{};
    ASSERT_EQ(newNote(opToken, system, "Ownership", "Open", &note), RET_OK);

    EXPECT_EQ(text(note, "UserID"), "operator");
    EXPECT_EQ(number(note, "Date"), QELDate().julian());
    EXPECT_GE(number(note, "Time"), before);
    EXPECT_LE(number(note, "Time"), QELTime().seconds());
    EXPECT_EQ(text(note, "Subject"), "Taking it");
    EXPECT_TRUE(store->findLink("ATRC", system, note).has_value());
    EXPECT_EQ(number(system, "HasOwnershipNote"), 1) << "an open ownership note marks its object";

    // Uses another object than the one above, whose flag is already 1 and could not show that a
    // problem note leaves it alone.
    StoreObjId problem{};
    ASSERT_EQ(newNote(opToken, id("MVSS", 3), "Problem", "Open", &problem), RET_OK);
    EXPECT_EQ(number(id("MVSS", 3), "HasOwnershipNote"), 0) << "a problem note is no ownership";
}

TEST_F(NoteMethods, OnlyTheAuthorOrAHolderOfObjectDeleteChangesANote) {
    // Note 1 was written by the administrator and note 2 by the operator; the table pairs each
    // with its author and with the other user.
    const StoreObjId byAdmin = id("NOTE", 1), byOperator = id("NOTE", 2);
    struct Case {
        const char* who;
        const std::string* token;
        StoreObjId note;
        const char* attr;
        int expected;
    };
    // The stamped author is closed to everybody: neither the author nor a holder of
    // "object_delete" may write "UserID", though both may write "Status" of the same notes.
    const Case cases[] = {
        {"the author", &opToken, byOperator, "Status", RET_OK},
        {"another user without object_delete", &opToken, byAdmin, "Status", RET_REFUSED},
        {"another user without object_delete", &opToken, byAdmin, "Subject", RET_REFUSED},
        {"a holder of object_delete", &adminToken, byOperator, "Status", RET_OK},
        {"the author, on the stamped author", &opToken, byOperator, "UserID", RET_REFUSED},
        {"a holder of object_delete, on the stamped author", &adminToken, byAdmin, "UserID", RET_REFUSED},
    };
    for (const Case& c : cases) {
        // Read just before the write, since an earlier row may have changed the same attribute.
        const std::string was = text(c.note, c.attr);
        const int r = setAttr(*c.token, c.note, attrId(c.attr), StoreValue::ofText("Closed"));
        EXPECT_EQ(r, c.expected) << c.who << " writes " << c.attr;
        if (c.expected != RET_OK) {
            EXPECT_EQ(text(c.note, c.attr), was) << c.who << " writes " << c.attr;
        }
    }
    // The stamped date is checked apart from the table, whose rows write texts. Even the note's
    // own author, who also holds "object_delete", is refused here.
    const int64_t date = number(byAdmin, "Date");
    EXPECT_EQ(setAttr(adminToken, byAdmin, attrId("Date"), StoreValue::ofLong(1, StoreValue::Date)), RET_REFUSED);
    EXPECT_EQ(number(byAdmin, "Date"), date);
}

TEST_F(NoteMethods, TheOwnershipFlagFollowsStatusAndDeletion) {
    // Note 1 belongs to the region and note 2 to the cycle, each the only ownership note of its
    // object, so one change is enough to turn the flag.
    const StoreObjId region = id("CICS", 3), cycle = id("BTCY", 3);
    ASSERT_EQ(number(region, "HasOwnershipNote"), 1);
    ASSERT_EQ(number(cycle, "HasOwnershipNote"), 1);

    ASSERT_EQ(setAttr(adminToken, id("NOTE", 1), attrId("Status"), StoreValue::ofText("Closed")), RET_OK);
    EXPECT_EQ(number(region, "HasOwnershipNote"), 0) << "closed";
    // Written in small letters on purpose: "open" has to count the same as the "Open" used for a
    // new note.
    ASSERT_EQ(setAttr(adminToken, id("NOTE", 1), attrId("Status"), StoreValue::ofText("open")), RET_OK);
    EXPECT_EQ(number(region, "HasOwnershipNote"), 1) << "opened again";

    // The note is deleted without being closed first, so the flag must follow the deletion itself
    // and not only a change of status.
    ASSERT_EQ(service->DeleteObj(adminToken, ReqSvrXmit::id(id("NOTE", 2))), RET_OK);
    EXPECT_EQ(number(cycle, "HasOwnershipNote"), 0) << "its only ownership note deleted";
}

}  // namespace
