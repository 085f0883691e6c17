/*
 * Calls the request server's service directly against the fixture's store and checks both its
 * answers and what the store then holds. A login yields a token, the other calls are made with it,
 * and the session behind it decides whether a change is allowed. Records come back through out
 * pointers and are released by the test, while variants it fills itself are cleared once no call
 * needs them. Refused changes are checked by comparing a snapshot of the store before and after.
 * The last test needs no service and sends values through their records and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "MetaSchema.h"
#include "ObjID.h"
#include "ObjTypeID.h"
#include "QELMetaDatabase.h"
#include "ReqSvrClient.h"
#include "ReqSvrService.h"
#include "ReqSvrXmit.h"
#include "ServiceFixture.h"
#include "XmitExpect.h"

namespace {

using ReqSvrServiceTest = ServiceFixture;

// Covers the level of a good login, the single answer for all kinds of bad ones, and the authority
// names that count as the server's own.
TEST_F(ReqSvrServiceTest, LoginAnswersTheLevelOrRefuses) {
    int r = 0;
    int32_t level = 0;
    login("admin", "admin-pw", &r, &level);
    EXPECT_EQ(r, RET_OK);
    EXPECT_EQ(level, 2);
    struct Case {
        const char* authority;
        const char* user;
        const char* pw;
    };
    // A wrong password, an unknown user, an empty password, a foreign authority and a missing
    // user. All get the same message, so the answer does not tell which part was wrong.
    for (const Case& c : {Case{"", "admin", "wrong"}, Case{"", "nobody", "admin-pw"}, Case{"", "admin", ""},
                          Case{"Elsewhere", "admin", "admin-pw"}, Case{"", nullptr, nullptr}}) {
        int32_t l = 7;
        std::string message, token;
        EXPECT_EQ(service->Login(c.authority, c.user, c.pw, "", "ncalrpc:[x]", l, message, token), RET_REFUSED);
        EXPECT_EQ(l, ReqSvrService::kLoginRefused);
        EXPECT_TRUE(token.empty());
        EXPECT_EQ(message, "Invalid user name or password");
    }
    // The server's own authority, and a console's text for none.
    for (const char* authority : {ReqSvrService::kAuthorityName, "<No Login Authorities Defined>"}) {
        std::string message, token;
        EXPECT_EQ(service->Login(authority, "operator", "op-pw", "", "ncalrpc:[y]", level, message, token), RET_OK)
            << authority;
        // level still holds the administrator's 2 on the first pass, so a 1 shows that the call
        // wrote it.
        EXPECT_EQ(level, 1);
    }
    std::vector<std::string> authorities;
    EXPECT_EQ(service->LoginAuthorities(authorities), RET_OK);
    EXPECT_EQ(authorities, std::vector<std::string>{ReqSvrService::kAuthorityName});
}

// Follows the number of sessions in the service and in the store through logout, a repeated login
// and logins without an endpoint; the two have to stay in step.
TEST_F(ReqSvrServiceTest, LogoutEndsTheSessionAndItsToken) {
    // The administrator's and the operator's, opened by the fixture.
    EXPECT_EQ(store->sessions().size(), 2u);
    EXPECT_EQ(service->Logout(opToken, "admin", "", "ncalrpc:[operator]"), RET_REFUSED);  // not its user
    EXPECT_EQ(service->Logout(opToken, "operator", "", "ncalrpc:[operator]"), RET_OK);
    EXPECT_EQ(store->sessions().size(), 1u);
    tagLOB* lob = nullptr;
    // The ended token and an empty one are both refused, while the other user's session goes on
    // undisturbed.
    EXPECT_EQ(service->FindObj(opToken, {0, 0}, &lob), RET_REFUSED);
    EXPECT_EQ(service->FindObj("", {0, 0}, &lob), RET_REFUSED);
    EXPECT_EQ(service->FindObj(adminToken, {0, 0}, &lob), RET_OK);
    QELXmit::release(lob);
    // Logging in again from the same endpoint replaces the old session.
    std::string again = login("admin", "admin-pw");
    // Still one: the operator's session has ended and the new login took the place of the
    // administrator's old one, whose token no longer names a session.
    EXPECT_EQ(service->sessions().size(), 1u);
    EXPECT_FALSE(service->session(adminToken).has_value());
    EXPECT_TRUE(service->endSession(again));
    // Ending a session twice is harmless; the second time answers false because nothing was there
    // to end.
    EXPECT_FALSE(service->endSession(again));
    // Tools log in without an endpoint: each login is a session of its own,
    // and ending one leaves the others.
    std::string message, one, two;
    int32_t level = 0;
    ASSERT_EQ(service->Login("", "admin", "admin-pw", "", "", level, message, one), RET_OK);
    ASSERT_EQ(service->Login("", "admin", "admin-pw", "", "", level, message, two), RET_OK);
    // The session called again has just ended, so these two are the only ones. A login without an
    // endpoint must not replace another, although user and endpoint are the same.
    EXPECT_EQ(service->sessions().size(), 2u);
    EXPECT_EQ(store->sessions().size(), 2u);
    EXPECT_TRUE(service->endSession(one));
    EXPECT_TRUE(service->session(two).has_value());
    EXPECT_EQ(store->sessions().size(), 1u);
}

// Runs the same eight changes with three tokens. The operator's and a made-up one must leave the
// store as it was, and the administrator's must succeed, which shows that the refusals were not
// due to bad arguments.
TEST_F(ReqSvrServiceTest, AnOperatorsChangesAreRefusedAndChangeNothing) {
    StoreObjId obj = makeObj("target");
    StoreObjId other = makeObj("other");
    const tagSTRUCT_OBJID id = ReqSvrXmit::id(obj), otherId = ReqSvrXmit::id(other);
    tagQELVARIANT value{};
    // The closures below refer to this value through field, so it is cleared only after the
    // administrator's run.
    ReqSvrXmit::fill(value, StoreValue::ofText("changed"));
    tagQELVFIELD field{attrId("Status"), &value};
    // The record wants a writable char pointer, hence the cast; the literal itself must not be
    // written to.
    tagLINK link{const_cast<char*>("ASSC"), id, otherId, 0};
    // Each change is a function of the token alone. The order matters for the administrator's run:
    // the deletion stands last because the others need the object.
    const std::vector<std::pair<const char*, std::function<int(const std::string&)>>> changes = {
        {"rename", [&](const std::string& t) { return service->RenameObj(t, id, "x'; DELETE FROM objects; --"); }},
        {"move", [&](const std::string& t) { return service->MoveObjTo(t, id, otherId, ""); }},
        {"copy", [&](const std::string& t) { return service->CopyObjTo(t, id, otherId, "copy", nullptr); }},
        {"attribute", [&](const std::string& t) { return service->SetObjAttr(t, id, field, 0); }},
        {"type attribute", [&](const std::string& t) {
             return service->SetObjTypeAttr(t, static_cast<int32_t>(ObjTypeID::codeToID("WNTH")), field, 0);
         }},
        {"link", [&](const std::string& t) { return service->CreateLink(t, link); }},
        {"create", [&](const std::string& t) {
             tagSTRUCT_OBJID newId{};
             return service->CreateObj(t, "new", static_cast<int32_t>(ObjTypeID::codeToID("WNTH")), nullptr,
                                       nullptr, nullptr, newId);
         }},
        {"delete", [&](const std::string& t) { return service->DeleteObj(t, id); }},
    };
    const std::string before = snapshot();
    for (const auto& [what, change] : changes) {
        EXPECT_EQ(change(opToken), RET_REFUSED) << what;
        EXPECT_EQ(change("forged-token"), RET_REFUSED) << what;
        // Compared after each change and not once at the end, so a failure names the change that
        // got through.
        EXPECT_EQ(snapshot(), before) << what;
    }
    // The same changes from an administrator go through.
    for (const auto& [what, change] : changes) EXPECT_EQ(change(adminToken), RET_OK) << what;
    // The last change of the administrator's run was the deletion, so the object must be gone from
    // the store itself.
    EXPECT_FALSE(store->findObj(obj).has_value());
    QELXmit::clear(value);
}

// A change the server cannot make says why: a move below the object itself
// or its own descendant, a parent or an object that is gone, a link to
// nothing, an object type the server does not know.
TEST_F(ReqSvrServiceTest, AChangeThatCannotBeMadeIsRefusedWithItsReason) {
    const StoreObjId parent = makeObj("parent");
    const StoreObjId child = makeObj("child", "WNTH", parent);
    const StoreObjId gone = makeObj("gone");
    // The id is kept after the deletion. It is well formed and was once valid, as with a console
    // that has not yet heard of the deletion.
    ASSERT_TRUE(store->deleteObj(gone));
    const tagSTRUCT_OBJID p = ReqSvrXmit::id(parent), c = ReqSvrXmit::id(child), g = ReqSvrXmit::id(gone);
    tagQELVARIANT value{};
    ReqSvrXmit::fill(value, StoreValue::ofText("x"));
    tagQELVFIELD field{attrId("Status"), &value};
    tagLINK toNothing{const_cast<char*>("ASSC"), p, g, 0};
    // One change that cannot be made, with the code and the exact text that the user is to get.
    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        const char* reason;
    };
    // A move that would close a loop is refused, whereas whatever names something missing answers
    // not found. The reason says which part is missing: the object, the new parent, an end of the
    // link or the type.
    const Case cases[] = {
        {"below its child", [&] { return service->MoveObjTo(adminToken, p, c, ""); }, RET_REFUSED,
         "An object cannot be moved below itself or one of its descendants."},
        {"below itself", [&] { return service->MoveObjTo(adminToken, p, p, ""); }, RET_REFUSED,
         "An object cannot be moved below itself or one of its descendants."},
        {"move of a gone object", [&] { return service->MoveObjTo(adminToken, g, p, ""); }, RET_NOTFOUND,
         "The object is no longer on the server."},
        {"move below a gone parent", [&] { return service->MoveObjTo(adminToken, c, g, ""); }, RET_NOTFOUND,
         "The new parent is no longer on the server."},
        {"copy below a gone parent", [&] { return service->CopyObjTo(adminToken, c, g, "c", nullptr); },
         RET_NOTFOUND, "The new parent is no longer on the server."},
        {"link to a gone object", [&] { return service->CreateLink(adminToken, toNothing); }, RET_NOTFOUND,
         "An object of the link is no longer on the server."},
        {"unknown object type", [&] { return service->SetObjTypeAttr(adminToken, 0x7FFFFFF0, field, 0); },
         RET_NOTFOUND, "The object type is not known to the server."},
    };
    const std::string before = snapshot();
    for (const Case& k : cases) {
        // The reason stays from one call to the next, and the first two rows expect the same text.
        // Without clearing, the second could pass on what the first left behind.
        ReqSvrService::ClearReason();
        EXPECT_EQ(k.call(), k.result) << k.what;
        EXPECT_EQ(ReqSvrService::Reason(), k.reason) << k.what;
        // A change that fails halfway must not leave a part of it in the store.
        EXPECT_EQ(snapshot(), before) << k.what;
    }
    // A copy may go below the object itself (the copy is new); a move of
    // the child up goes through.
    EXPECT_EQ(service->CopyObjTo(adminToken, p, c, "copy", nullptr), RET_OK);
    // The child is still below its old parent here, since the earlier attempts to move it failed.
    EXPECT_EQ(service->MoveObjTo(adminToken, c, ReqSvrXmit::id(ReqSvrStore::kRootId), ""), RET_OK);
    QELXmit::clear(value);
}

// Many child lists in one call: each id's part is what GetChildList answers
// for it alone, the parts' objects and links following each other; an id
// that names nothing gets a part of its own.
TEST_F(ReqSvrServiceTest, ChildListsOfManyObjectsAreEachOnesChildListInOneCall) {
    // The root comes first, then up to 39 descendants, then the two special ids below, so at most
    // 42 are asked for.
    const tagSTRUCT_OBJID root = ReqSvrXmit::id(ReqSvrStore::kRootId);
    std::vector<tagSTRUCT_OBJID> ids{root};
    for (const StoreObject& o : store->findDescendents(std::nullopt, {}, ""))
        if (ids.size() < 40) ids.push_back(ReqSvrXmit::id(o.id));  // the first levels, leaves among them
    ids.push_back(ids[1]);                  // an object twice
    ids.push_back({987654, ids[1].classNum});  // one that is not there
    // Points into the vector, which must not grow from here on. The record is used again for the
    // call without a session further down.
    const tagOBJIDV asked{static_cast<uint32_t>(ids.size()), ids.data()};
    std::vector<ReqSvrService::ChildListPart> parts;
    tagLOBLIST* objects = nullptr;
    tagLINKV* links = nullptr;
    ASSERT_EQ(service->GetChildLists(opToken, asked, parts, &objects, &links), RET_OK);
    ASSERT_EQ(parts.size(), ids.size());
    // Running offsets into the two flat arrays. If the first parts held 3 and 2 objects, the
    // second would start at objects->lobs + 3 and the third at + 5; links work the same way with
    // l.
    uint32_t o = 0, l = 0, lists = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE("id " + std::to_string(i));
        tagLOBLIST* alone = nullptr;
        tagLINKV* aloneLinks = nullptr;
        // The single call is the measure: result, counts and contents of the part have to agree
        // with it.
        const int r = service->GetChildList(opToken, ids[i], &alone, &aloneLinks);
        EXPECT_EQ(parts[i].result, r);
        if (r == RET_OK) {
            ++lists;
            // The counts are asserted before the records are compared, because the comparison
            // walks both arrays for this many entries.
            ASSERT_EQ(parts[i].objects, alone->count);
            ASSERT_EQ(parts[i].links, aloneLinks->count);
            // Keeps the comparison within the shared array if the parts claim more than it holds.
            ASSERT_LE(o + alone->count, objects->count);
            ASSERT_LE(l + aloneLinks->count, links->count);
            expectSameObjects(objects->lobs + o, alone->lobs, alone->count);
            expectSameLinks(links->links + l, aloneLinks->links, aloneLinks->count);
        } else {
            // An id without an object takes no room, so the offsets stand still and the next part
            // follows directly.
            EXPECT_EQ(parts[i].objects + parts[i].links, 0u);
        }
        o += parts[i].objects;
        l += parts[i].links;
        QELXmit::release(alone);
        QELXmit::release(aloneLinks);
    }
    EXPECT_EQ(parts.back().result, RET_NOTFOUND);
    // Only the unknown id fails; the object that was asked for twice counts both times.
    EXPECT_EQ(lists, ids.size() - 1);
    EXPECT_GT(objects->count, ids.size()) << "children were listed";
    // The parts must use up both arrays exactly, so no object or link belongs to no part.
    EXPECT_EQ(o, objects->count);
    EXPECT_EQ(l, links->count);
    QELXmit::release(objects);
    QELXmit::release(links);
    // Released pointers are not null, and the refused cases below expect null.
    objects = nullptr;
    links = nullptr;

    // Refused whole: no session; more ids than one call carries. None: no parts.
    std::vector<tagSTRUCT_OBJID> tooMany(ReqSvrClient::kMaxChildLists + 1, root);
    const tagOBJIDV none{0, nullptr};
    struct Case {
        const char* what;
        std::string token;
        tagOBJIDV ids;
        int result;
    };
    for (const Case& c : {Case{"no session", "", asked, RET_REFUSED},
                          Case{"too many", opToken, {static_cast<uint32_t>(tooMany.size()), tooMany.data()}, RET_REFUSED},
                          Case{"none", opToken, none, RET_OK}}) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so an empty list afterwards shows that the call clears what the
        // caller passed in, when it refuses as well.
        parts.assign(3, {});
        EXPECT_EQ(service->GetChildLists(c.token, c.ids, parts, &objects, &links), c.result);
        EXPECT_TRUE(parts.empty());
        if (c.result == RET_OK) {
            // Asking for nothing succeeds and still hands out two lists, each with a count of 0;
            // only a refusal leaves the pointers null.
            EXPECT_EQ(objects->count + links->count, 0u);
        } else {
            EXPECT_EQ(objects, nullptr);
            EXPECT_EQ(links, nullptr);
        }
        // Done for the refused cases too, where both pointers are null.
        QELXmit::release(objects);
        QELXmit::release(links);
        objects = nullptr;
        links = nullptr;
    }
}

// Creates one object below a parent and reads it back through the different calls for objects,
// children, attributes and links. The object keeps its id throughout, while its name changes
// halfway from SYSZ to SYSY.
TEST_F(ReqSvrServiceTest, ObjectsTravelAsRecords) {
    const int32_t mvsType = static_cast<int32_t>(ObjTypeID::codeToID("MVSS"));
    tagQELVARIANT smf{};
    ReqSvrXmit::fill(smf, StoreValue::ofText("SYSZ"));
    tagQELVFIELD f{attrId("SMFID"), &smf};
    // The records only point to each other, from fields to f to smf, so all three must stay in
    // place until CreateObj has returned.
    tagQELVFIELDV fields{1, &f};
    const tagSTRUCT_OBJID parent = ReqSvrXmit::id(makeObj("Mainframes", "BUSC"));
    tagLINKARG parentArg{nullptr, parent, 2, LinkContainment};  // no type: the permitted link
    tagLINKARGV args{1, &parentArg};
    tagSTRUCT_OBJID newId{};
    ASSERT_EQ(service->CreateObj(adminToken, "SYSZ", mvsType, &fields, &args, nullptr, newId), RET_OK);
    // Can be cleared now, because the later reads fetch the value from the store.
    QELXmit::clear(smf);

    tagLOB* lob = nullptr;
    ASSERT_EQ(service->FindObj(opToken, newId, &lob), RET_OK);
    EXPECT_STREQ(lob->name, "SYSZ");
    EXPECT_EQ(lob->objTypeID, mvsType);
    EXPECT_EQ(lob->id.classNum, 20);
    QELXmit::release(lob);
    // Reset after the release, so that the null below comes from the failed search and not from a
    // pointer left over.
    lob = nullptr;
    EXPECT_EQ(service->FindObj(opToken, {9999, 10}, &lob), RET_NOTFOUND);
    EXPECT_EQ(lob, nullptr);

    tagLOBLIST* children = nullptr;
    tagLINKV* links = nullptr;
    ASSERT_EQ(service->GetChildList(opToken, parent, &children, &links), RET_OK);
    ASSERT_EQ(children->count, 1u);
    EXPECT_STREQ(children->lobs[0].name, "SYSZ");
    // With its attributes (all but the name, which the record carries).
    ASSERT_NE(children->lobs[0].fields, nullptr);
    EXPECT_EQ(children->lobs[0].fields->count, 20u);
    ASSERT_EQ(links->count, 1u);
    // The type that the server chose for the link that was given without one.
    EXPECT_STREQ(links->links[0].linkType, "PHYC");
    EXPECT_EQ(links->links[0].flags & 2, 2);
    QELXmit::release(children);
    QELXmit::release(links);

    tagQELVFIELDV* attrs = nullptr;
    ASSERT_EQ(service->FindObjAttrs(opToken, newId, &attrs), RET_OK);
    // The name, the one given and every other attribute of "MVS System" with its default.
    ASSERT_EQ(attrs->count, 21u);
    EXPECT_EQ(attrs->fields[0].attrID, 1);
    std::map<int32_t, StoreValue> got;
    for (uint32_t i = 1; i < attrs->count; ++i)
        got[attrs->fields[i].attrID] = *ReqSvrXmit::value(*attrs->fields[i].value);
    EXPECT_EQ(got[attrId("SMFID")], StoreValue::ofText("SYSZ"));
    // Not given at creation, so these are the defaults of the model, each with its own value type.
    EXPECT_EQ(got[attrId("AlertState")], StoreValue::ofText("GENC/STCR-1/ALRS-1/T/Desc", StoreValue::LinkAttr));
    EXPECT_EQ(got[attrId("HasOwnershipNote")], StoreValue::ofLong(0, StoreValue::Byte));
    EXPECT_EQ(got[attrId("CPUBusy")], StoreValue::ofDouble(0));
    EXPECT_EQ(got[attrId("Notes")], StoreValue::ofText("ATRC:MNO2:NOTE", StoreValue::LinkVAttr));
    QELXmit::release(attrs);

    // The name attribute is the object's name, read and written.
    tagQELVARIANT* name = nullptr;
    ASSERT_EQ(service->FindObjAttr(opToken, newId, attrId("name"), &name), RET_OK);
    EXPECT_EQ(ReqSvrXmit::value(*name)->s, "SYSZ");
    QELXmit::release(name);
    tagQELVARIANT renamed{};
    ReqSvrXmit::fill(renamed, StoreValue::ofText("SYSY"));
    tagQELVFIELD nameField{attrId("name"), &renamed};
    // Renaming by way of the attribute needs the same right as RenameObj, so the operator is
    // refused here too.
    EXPECT_EQ(service->SetObjAttr(opToken, newId, nameField, 0), RET_REFUSED);
    ASSERT_EQ(service->SetObjAttr(adminToken, newId, nameField, 0), RET_OK);
    QELXmit::clear(renamed);
    // The new name lands in the object itself, and no attribute of that id is stored beside it;
    // otherwise the two could come to differ.
    EXPECT_EQ(store->findObj(ReqSvrXmit::id(newId))->name, "SYSY");
    EXPECT_FALSE(store->objAttr(ReqSvrXmit::id(newId), attrId("name")).has_value());

    tagLINKV* found = nullptr;
    // FindLinks takes its ends as text, so the id is put into its written form first. An empty
    // type and a missing source leave those two open.
    std::string key = ObjID(static_cast<uint32_t>(newId.objNum), static_cast<uint16_t>(newId.classNum)).asString();
    ASSERT_EQ(service->FindLinks(opToken, "", nullptr, key.c_str(), &found), RET_OK);
    EXPECT_EQ(found->count, 1u);
    QELXmit::release(found);
    // A text that is no id matches nothing: the call succeeds with an empty list and does not
    // fail.
    ASSERT_EQ(service->FindLinks(opToken, "CONT", "not an id", nullptr, &found), RET_OK);
    EXPECT_EQ(found->count, 0u);
    QELXmit::release(found);
    // The link is found only under its own type; the same two objects with another type count as
    // not linked.
    EXPECT_EQ(service->FindLink(opToken, "PHYC", parent, newId), RET_OK);
    EXPECT_EQ(service->FindLink(opToken, "ASSC", parent, newId), RET_NOTFOUND);

    tagOBJIDV* ids = nullptr;
    tagLOBLIST* objects = nullptr;
    int32_t typeIds[] = {mvsType};
    tagOBJTYPEIDV types{1, typeIds};
    // The brackets stand for one character out of the set, so the pattern matches SYSY, the name
    // after the renaming above. No start object is given here.
    ASSERT_EQ(service->FindDescendents(opToken, nullptr, &types, "SYS[XYZ]", &ids, &objects), RET_OK);
    EXPECT_EQ(ids->count, 1u);
    EXPECT_EQ(objects->count, 1u);
    QELXmit::release(ids);
    QELXmit::release(objects);
    tagSTRUCT_OBJID missing{4242, 10};
    // A start object that does not exist is an error, unlike a search that finds nothing.
    EXPECT_EQ(service->FindDescendents(opToken, &missing, nullptr, nullptr, &ids, &objects), RET_NOTFOUND);
}

// Reads the description of the model in three ways: table by table, by name or id, and as the
// bundle that one method call returns.
TEST_F(ReqSvrServiceTest, MetaTablesIdsAndMethods) {
    tagQELDBTABLE* table = nullptr;
    ASSERT_EQ(service->GetQELDBTable(opToken, MetaSchema::ObjClass, &table), RET_OK);
    EXPECT_EQ(table->tableClass, MetaSchema::ObjClass);
    EXPECT_EQ(table->rowCount, store->metaRows(MetaSchema::ObjClass).size());
    // The columns are compared with the schema and the rows with the store, so the test does not
    // repeat their numbers.
    ASSERT_EQ(table->columns->count, MetaSchema::byClass(MetaSchema::ObjClass)->columns.size());
    EXPECT_EQ(table->columns->descs[1].type, 52);
    QELXmit::release(table);
    EXPECT_EQ(service->GetQELDBTable(opToken, 99, &table), RET_NOTFOUND);
    // Emptied to tell two answers apart: a table that is known but has no rows is not the same as
    // an unknown table number such as 99.
    store->db().exec("DELETE FROM meta_isa_chain");
    EXPECT_EQ(service->GetQELDBTable(opToken, MetaSchema::IsAChain, &table), RET_NOROWS);
    // The pointer was not reset after the release above, so the service has to set it to null by
    // itself.
    EXPECT_EQ(table, nullptr);

    std::string text;
    EXPECT_EQ(service->QELIDToString(opToken, attrId("Status"), &text), RET_OK);
    EXPECT_EQ(text, "Status");
    EXPECT_EQ(service->QELIDToString(opToken, 123456, &text), RET_NOTFOUND);
    uint32_t id = 0;
    EXPECT_EQ(service->StringToQELID(opToken, "ExecSQL", id), RET_OK);
    EXPECT_EQ(id, static_cast<uint32_t>(SampleModel::MethodExecSQL));
    EXPECT_EQ(service->StringToQELID(opToken, "unknown", id), RET_NOTFOUND);
    // The id held that of ExecSQL before, so an unknown name must overwrite it with all ones and
    // not leave the old answer standing.
    EXPECT_EQ(id, 0xFFFFFFFFu);

    // The meta-data bundle, as the console asks for it.
    tagMETHOD_PARAMS* request = ReqSvrXmit::newParams({MethodParamValue::ofValue(1, StoreValue::ofLong(0))});
    tagMETHOD_PARAMS* reply = nullptr;
    uint32_t status = 1;
    std::string message;
    ASSERT_EQ(service->InvokeObjectMethod(opToken, {0, 0}, MethodRegistry::kMetaDataMethodId, request, &reply,
                                          status, message),
              RET_OK);
    EXPECT_EQ(status, 0u);
    // The place in the reply tells what a parameter is: index 2 is the class table, index 17 is a
    // set of rows and index 18 is the stamp of the store's meta-data.
    ASSERT_EQ(reply->count, 19u);
    EXPECT_EQ(reply->params[0].type, METHOD_PARAM_DBTABLE);
    EXPECT_EQ(reply->params[17].type, METHOD_PARAM_ROWS);
    EXPECT_EQ(reply->params[18].value.u.longVal, store->metaStamp());
    // Turned back into the server's own values, so that the rows can be compared with the store as
    // a whole.
    auto back = ReqSvrXmit::params(reply);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->at(2).table.rows, store->metaRows(MetaSchema::ObjClass));
    QELXmit::release(reply);
    QELXmit::release(request);
    EXPECT_EQ(service->InvokeObjectMethod("nope", {0, 0}, MethodRegistry::kMetaDataMethodId, nullptr, &reply, status,
                                          message),
              RET_REFUSED);
}

// While an object is marked pending, a caller gets an answer of its own kind, neither the object
// nor "not found", and it can ask again later.
TEST_F(ReqSvrServiceTest, APendingObjectAnswersPendingUntilItsCreationIsDone) {
    const StoreObjId obj = makeObj("Pending");
    const tagSTRUCT_OBJID id = ReqSvrXmit::id(obj);
    // The mark is kept by the service. The object is in the store already, so without the mark the
    // search below would find it.
    service->setPending(obj, true);
    tagLOB* lob = nullptr;
    EXPECT_EQ(service->FindObj(opToken, id, &lob), RET_PENDING);
    EXPECT_EQ(lob, nullptr);
    tagOBJIDV* ids = nullptr;
    tagLOBLIST* objects = nullptr;
    // A search that starts at a pending object is held back as well, and gives neither of its two
    // lists.
    EXPECT_EQ(service->FindDescendents(opToken, &id, nullptr, nullptr, &ids, &objects), RET_PENDING);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(objects, nullptr);
    // Other objects are not held up.
    ASSERT_EQ(service->FindDescendents(opToken, nullptr, nullptr, nullptr, &ids, &objects), RET_OK);
    QELXmit::release(ids);
    QELXmit::release(objects);

    service->setPending(obj, false);
    ASSERT_EQ(service->FindObj(opToken, id, &lob), RET_OK);
    QELXmit::release(lob);
}

// The attribute's text names a link type, then further parts. Both ways of separating them have to
// lead to the same single child.
TEST_F(ReqSvrServiceTest, ALinkVectorAttributeNamesItsLinkTypeWithColonsOrBlanks) {
    const StoreObjId phys = makeObj("Mainframes");
    const StoreObjId mvs = makeObj("SYSA", "MVSS", phys);
    for (const char* text : {"CONT:PHYC:MVSS", "CONT PHYC MVSS"}) {
        SCOPED_TRACE(text);
        // The second pass overwrites attribute 77, so each text is tried alone on the same object.
        ASSERT_TRUE(store->setObjAttr(phys, {77, StoreValue::ofText(text, StoreValue::LinkVAttr)}));
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
        ASSERT_EQ(service->FindObjLinkVAttributeLinkV(opToken, ReqSvrXmit::id(phys), 77, &objects, &links), RET_OK);
        ASSERT_EQ(links->count, 1u);
        EXPECT_STREQ(links->links[0].linkType, "CONT");
        ASSERT_EQ(objects->count, 1u);
        EXPECT_EQ(objects->lobs[0].id.objNum, mvs.no);
        QELXmit::release(objects);
        QELXmit::release(links);
    }
}

// Loads the tables that the service sends into the model a console works with. A column name that
// the model does not know would show as a missing or empty entry in the lookups.
TEST_F(ReqSvrServiceTest, MetaTablesTravelWithTheColumnNamesTheModelReads) {
    // Indexed by table number. Slot 0 stays null, as the numbers start at 1.
    std::vector<tagQELDBTABLE*> tables(QELMetaDatabase::kSlots, nullptr);
    for (int tc = 1; tc < QELMetaDatabase::kSlots; ++tc) {
        SCOPED_TRACE(tc);
        int r = service->GetQELDBTable(opToken, tc, &tables[tc]);
        // A table without rows is fine here and leaves its slot null, so the model has to accept
        // gaps.
        ASSERT_TRUE(r == RET_OK || r == RET_NOROWS);
    }
    QELMetaDatabase meta;
    ASSERT_TRUE(meta.initialize(tables));
    ASSERT_NE(meta.objAttr("MVSS", attrId("SMFID")), nullptr);
    EXPECT_EQ(meta.objAttr("MVSS", attrId("SMFID"))->name, "SMFID");
    EXPECT_EQ(meta.objAttr("MVSS", "SMFID")->type, 6);
    // Attributes of a base class are found through the is-a chain.
    ASSERT_NE(meta.objAttr("MVSS", "AlertState"), nullptr);
    // The lookup asks for MVSS, but the entry names MNO2, the class that declares the attribute.
    EXPECT_EQ(meta.objAttr("MVSS", "AlertState")->cid, "MNO2");
    ASSERT_NE(meta.method("ExecSQL"), nullptr);
    EXPECT_EQ(meta.method("ExecSQL")->id, SampleModel::MethodExecSQL);
    ASSERT_NE(meta.methodParam(SampleModel::MethodGetNotifications, int16_t(2)), nullptr);
    EXPECT_EQ(meta.methodParam(SampleModel::MethodGetNotifications, int16_t(2))->paramType, "int");
    EXPECT_EQ(meta.objClass("MVSS")->label, "MVS System");
    EXPECT_TRUE(meta.isKindOf("MVSS", "ROOT"));
    ASSERT_NE(meta.enumValue(1, 2), nullptr);
    EXPECT_EQ(meta.enumValue(1, 2)->label, "Yellow");
    ASSERT_NE(meta.linkType("PHYC"), nullptr);
    EXPECT_EQ(meta.linkType("PHYC")->flags, LinkContainment);
    // The slots without a table are null and go through the same call.
    for (tagQELDBTABLE* t : tables) QELXmit::release(t);
}

TEST(ReqSvrXmitTest, ValuesRoundTripThroughTheirRecords) {
    // Chosen at the edges of the types: 60000 does not fit a signed 16-bit number, 4000000000 does
    // not fit a signed 32-bit one, and 86399 is the last second of a day. The last text gives its
    // length of 16, since it holds zero bytes at which a plain literal would end.
    const std::vector<StoreValue> values = {
        StoreValue{}, StoreValue::ofLong(200, StoreValue::Byte), StoreValue::ofLong(-5, StoreValue::Short),
        StoreValue::ofLong(60000, StoreValue::UShort), StoreValue::ofLong(-7), StoreValue::ofLong(4000000000LL, StoreValue::ULong),
        StoreValue::ofDouble(0.5, StoreValue::Float), StoreValue::ofDouble(2.25), StoreValue::ofLong(738000, StoreValue::Date),
        StoreValue::ofText(""), StoreValue::ofText("a'b\"c"), StoreValue::ofLong(86399, StoreValue::Time),
        StoreValue::ofText("CONT", StoreValue::LinkAttr), StoreValue::ofText("CONT MVSS CICS", StoreValue::LinkVAttr),
        StoreValue::ofText(std::string("\xea\x07\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00\x07\x00", 16), StoreValue::SystemTime)};
    for (const auto& v : values) {
        tagQELVARIANT x{};
        ReqSvrXmit::fill(x, v);
        // Compared as a whole with the original, so a value that comes back with another type does
        // not pass for the same.
        auto back = ReqSvrXmit::value(x);
        ASSERT_TRUE(back.has_value()) << v.type;
        EXPECT_EQ(*back, v) << v.type;
        QELXmit::clear(x);
    }
    tagQELVARIANT bad{};
    // A type number that the conversion does not know must give no value at all.
    bad.type = static_cast<tagQELVARIANT_TYPE>(14);
    EXPECT_FALSE(ReqSvrXmit::value(bad).has_value());
    // A counted text sent without its terminating zero keeps every character.
    char chars[] = {'a', 'b'};
    // The count of 2 is the only thing that marks the end, so reading up to a zero byte would run
    // past the array.
    tagQELSTRING s{2, chars};
    tagQELVARIANT t{};
    t.type = QELV_QELString;
    t.u.string = &s;
    EXPECT_EQ(ReqSvrXmit::value(t)->s, "ab");
}

}  // namespace
