#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "MetaSchema.h"
#include "StoreFixture.h"

namespace {

TEST(ReqSvrStoreOpen, NewFileGetsSchemaAndKeepsDataAcrossReopen) {
    TempDir dir;
    const std::string path = dir.file("a.db");
    StoreObjId id;
    {
        ReqSvrStore s(path, ReqSvrStore::OpenMode::CreateIfMissing);
        SampleModel::populate(s);
        id = s.createObj("kept", "WNTH", {}, {}).value();
    }
    ReqSvrStore s(path, ReqSvrStore::OpenMode::Existing);
    ASSERT_TRUE(s.findObj(id).has_value());
    EXPECT_EQ(s.findObj(id)->name, "kept");
}

// A read left part-way through its rows holds the connection's read
// transaction; no checkpoint can then run and the write-ahead log grows
// with every change for as long as the server runs.
TEST(ReqSvrStoreOpen, TheWriteAheadLogIsCheckpointedAfterReadsThatStopPartWay) {
    TempDir dir;
    const std::string path = dir.file("a.db");
    ReqSvrStore s(path, ReqSvrStore::OpenMode::CreateIfMissing);
    SampleModel::populate(s);
    const StoreObjId id = s.createObj("renamed", "WNTH", {}, {}).value();
    // Reads that take the first row of many, and lookups of one row.
    ASSERT_FALSE(s.findDescendents(std::nullopt, {}, "").empty());
    ASSERT_TRUE(s.findObj(id).has_value());
    ASSERT_TRUE(s.findObjByName("WNTH", "renamed").has_value());
    // Tens of thousands of log pages of changes, each committed on its own.
    ReqSvrStore::BulkLoad unsynced(s);
    uintmax_t largest = 0;
    for (int i = 0; i < 12000; ++i) {
        ASSERT_TRUE(s.renameObj(id, "renamed-" + std::to_string(i) + std::string(200, 'x')));
        if (i % 100 == 0) {
            ASSERT_TRUE(s.findObj(id).has_value());
        }
        largest = std::max(largest, std::filesystem::file_size(path + "-wal"));
    }
    // The log is copied and written from its start again once it holds
    // sixteen thousand pages (64 MB); never started anew, it would grow with
    // every change (to about 200 MB here).
    EXPECT_LT(largest, uintmax_t(80) << 20);
    EXPECT_EQ(s.findObj(id)->name, "renamed-11999" + std::string(200, 'x'));
}

TEST(ReqSvrStoreOpen, RefusesWhatItCannotUse) {
    TempDir dir;
    // A missing file without the create mode.
    EXPECT_THROW(ReqSvrStore(dir.file("missing.db"), ReqSvrStore::OpenMode::Existing), SqliteError);
    // A schema version from another program version.
    {
        ReqSvrStore s(dir.file("v.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        s.db().exec("UPDATE schema_info SET value = 99 WHERE name = 'version'");
    }
    try {
        ReqSvrStore s(dir.file("v.db"), ReqSvrStore::OpenMode::Existing);
        FAIL() << "opened a database of schema version 99";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
    }
    // Somebody else's database.
    {
        SqliteDb other(dir.file("other.db"), true);
        other.exec("CREATE TABLE t(x)");
    }
    EXPECT_THROW(ReqSvrStore(dir.file("other.db"), ReqSvrStore::OpenMode::Existing), StoreError);
    // Not a database at all.
    {
        std::ofstream junk(dir.file("junk.db"));
        junk << "this is no database file, just text that is long enough to look like a header";
    }
    EXPECT_THROW(ReqSvrStore(dir.file("junk.db"), ReqSvrStore::OpenMode::Existing), SqliteError);
}

// An object's number stays its own once the object was made, whatever
// happens to the object or to the server: a number given out again would
// name two objects in consoles and journals that knew the first.
TEST(ReqSvrStoreOpen, NumbersGivenOutAreNotGivenAgainAfterARestartOrACrash) {
    TempDir dir;
    const std::string path = dir.file("model.db");
    SampleModelDb::copyTo(path);
    const auto make = [](ReqSvrStore& s, const char* name) {
        return s.createObj(name, "WNTH", {},
                           {StoreLinkArg{"CONT", ReqSvrStore::kRootId, StoreLinkArg::NewIsDestination, LinkContainment}});
    };
    // The newest object of its class, deleted before the server stops.
    int32_t newest = 0;
    {
        ReqSvrStore s(path, ReqSvrStore::OpenMode::Existing);
        const auto made = make(s, "a");
        ASSERT_TRUE(made.has_value());
        newest = made->no;
        ASSERT_TRUE(s.deleteObj(*made));
    }
    {
        ReqSvrStore s(path, ReqSvrStore::OpenMode::Existing);
        const auto made = make(s, "b");
        ASSERT_TRUE(made.has_value());
        EXPECT_GT(made->no, newest);
        newest = made->no;
    }
    // A server that makes and deletes an object, then dies while its next
    // change is committed but not yet on disk (nor answered).
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        int32_t given = -1;
        try {
            ReqSvrStore s(path, ReqSvrStore::OpenMode::Existing);
            const auto made = make(s, "c");
            if (made && s.deleteObj(*made)) given = made->no;
            if (write(fds[1], &given, sizeof given) != sizeof given) _exit(2);
            s.setSyncHook([] { _exit(0); });
            make(s, "d");
        } catch (...) {
        }
        _exit(1);
    }
    close(fds[1]);
    int32_t given = -1;
    EXPECT_EQ(read(fds[0], &given, sizeof given), static_cast<ssize_t>(sizeof given));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GT(given, newest);
    ReqSvrStore s(path, ReqSvrStore::OpenMode::Existing);
    const auto after = make(s, "e");
    ASSERT_TRUE(after.has_value());
    EXPECT_GT(after->no, given);
}

using ReqSvrStoreObjects = StoreFixture;

// A change with more journal entries than go into the journal at once: they
// are journaled in order, numbered one after the other, and published under
// the numbers the journal gives them.
TEST_F(ReqSvrStoreObjects, AChangeOfManyEntriesIsJournaledAndPublishedUnderTheSameNumbers) {
    std::vector<StoreObjId> others;
    std::vector<StoreLinkArg> links{{"CONT", ReqSvrStore::kRootId, StoreLinkArg::NewIsDestination, LinkContainment}};
    for (int i = 0; i < 70; ++i) {
        others.push_back(makeObj("other " + std::to_string(i)));
        links.push_back({"REF", others.back(), StoreLinkArg::NewIsSource, 0});
    }
    std::vector<JournalEntry> seen;
    store->setChangeListener([&](const JournalEntry& e) { seen.push_back(e); });
    const int64_t before = store->lastEventNo();
    const auto id = store->createObj("many", "WNTH", {}, links);
    ASSERT_TRUE(id.has_value());
    const auto journal = store->journalSince(before, 1000);
    ASSERT_EQ(journal.size(), 71u);
    ASSERT_EQ(seen.size(), journal.size());
    for (size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].eventNo, before + 1 + static_cast<int64_t>(i));
        EXPECT_EQ(seen[i].eventNo, journal[i].eventNo);
        EXPECT_EQ(seen[i].code, journal[i].code);
        EXPECT_EQ(seen[i].other, journal[i].other);
    }
    EXPECT_EQ(journal[0].code, JournalEntry::Created);
    for (size_t i = 1; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].code, JournalEntry::LinkCreated);
        EXPECT_EQ(journal[i].obj, *id);
        EXPECT_EQ(journal[i].other, others[i - 1]);
    }
    EXPECT_EQ(store->lastEventNo(), before + 71);
    store->setChangeListener(nullptr);
}

TEST_F(ReqSvrStoreObjects, CreateRenameDeleteAreJournaledAndPublishedInOrder) {
    std::vector<JournalEntry> seen;
    store->setChangeListener([&](const JournalEntry& e) { seen.push_back(e); });
    int64_t before = store->lastEventNo();

    StoreObjId id = makeObj("first");
    EXPECT_EQ(id.cls, 51);  // WNTH
    ASSERT_TRUE(store->renameObj(id, "second"));
    EXPECT_EQ(store->findObj(id)->name, "second");
    ASSERT_TRUE(store->deleteObj(id));
    EXPECT_FALSE(store->findObj(id).has_value());
    EXPECT_FALSE(store->renameObj(id, "gone"));
    EXPECT_FALSE(store->deleteObj(id));

    auto journal = store->journalSince(before, 100);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].code, JournalEntry::Created);
    EXPECT_EQ(journal[0].obj, id);
    EXPECT_EQ(journal[0].other, ReqSvrStore::kRootId);
    EXPECT_EQ(journal[0].linkType, "CONT");
    EXPECT_EQ(journal[0].typeCode, "WNTH");
    EXPECT_EQ(journal[0].text, "first");
    EXPECT_EQ(journal[1].code, JournalEntry::Renamed);
    EXPECT_EQ(journal[1].text, "second");
    EXPECT_EQ(journal[2].code, JournalEntry::Deleted);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].eventNo, journal[i].eventNo);
        EXPECT_EQ(seen[i].code, journal[i].code);
    }
    EXPECT_LT(journal[0].eventNo, journal[1].eventNo);
}

TEST_F(ReqSvrStoreObjects, NamesHoldingQuotesAndSqlAreStoredVerbatim) {
    const std::vector<std::string> names = {
        "O'Brien's \"box\"", "x'); DROP TABLE objects; --", "%_*?[", std::string("nul\0inside", 10),
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", ""};
    for (const auto& name : names) {
        StoreObjId id = makeObj(name);
        ASSERT_EQ(store->findObj(id)->name, name);
        ASSERT_TRUE(store->renameObj(id, name + "'"));
        EXPECT_EQ(store->findObj(id)->name, name + "'");
        EXPECT_EQ(store->findObjByName("WNTH", name + "'")->id, id);
    }
    EXPECT_EQ(store->findObj(ReqSvrStore::kRootId)->cid, "ROOT");  // the tables are all still there
}

TEST_F(ReqSvrStoreObjects, RefusedCreationChangesNothing) {
    int64_t before = store->lastEventNo();
    EXPECT_FALSE(store->createObj("x", "NOPE", {}, {}).has_value());
    // A link to an object that does not exist rolls the whole creation back.
    EXPECT_FALSE(store->createObj("orphan", "WNTH", {{1, StoreValue::ofText("v")}},
                                  {StoreLinkArg{"CONT", StoreObjId{999, 4}, StoreLinkArg::NewIsDestination, LinkContainment}})
                     .has_value());
    EXPECT_FALSE(store->findObjByName("WNTH", "orphan").has_value());
    EXPECT_EQ(store->lastEventNo(), before);
    // The failed attempt used no number that a later object would skip or reuse wrongly.
    StoreObjId a = makeObj("a");
    StoreObjId b = makeObj("b");
    EXPECT_EQ(b.no, a.no + 1);
}

TEST_F(ReqSvrStoreObjects, AnObjectNamedByAnotherIsMadeWithItsNameOrNotAtAll) {
    const StoreObjId owner = makeObj("owner");
    const int32_t attr = attrId("Count");
    ASSERT_GT(attr, 0);
    const auto make = [&](StoreObjId linkedTo) {
        return store->createObjNamedBy(owner, attr, "", "WNTH", {{1, StoreValue::ofText("v")}},
                                       {StoreLinkArg{"CONT", linkedTo, StoreLinkArg::NewIsDestination, LinkContainment}});
    };
    // A link that cannot be made: neither the object nor the name.
    int64_t before = store->lastEventNo();
    EXPECT_FALSE(make(StoreObjId{999, 4}).has_value());
    EXPECT_EQ(store->lastEventNo(), before);
    EXPECT_FALSE(store->objAttr(owner, attr).has_value());

    const auto first = make(owner);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(store->objAttr(owner, attr)->i, first->no);
    const auto written = store->journalSince(before, 10);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].code, JournalEntry::Created);
    EXPECT_EQ(written[1].obj, owner);

    // While the named object exists, a second one is refused whole.
    before = store->lastEventNo();
    EXPECT_FALSE(make(owner).has_value());
    EXPECT_EQ(store->lastEventNo(), before);
    EXPECT_EQ(store->objAttr(owner, attr)->i, first->no);

    // A name that leads nowhere is replaced; a missing owner gets nothing.
    ASSERT_TRUE(store->deleteObj(*first));
    const auto second = make(owner);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(store->objAttr(owner, attr)->i, second->no);
    before = store->lastEventNo();
    EXPECT_FALSE(store->createObjNamedBy(StoreObjId{999, owner.cls}, attr, "", "WNTH", {}, {}).has_value());
    EXPECT_EQ(store->lastEventNo(), before);
}

TEST_F(ReqSvrStoreObjects, NumbersAreNeverReusedAfterDelete) {
    StoreObjId a = makeObj("a");
    StoreObjId b = makeObj("b");
    ASSERT_TRUE(store->deleteObj(b));
    StoreObjId c = makeObj("c");
    EXPECT_GT(c.no, b.no);
    EXPECT_NE(c, a);
}

TEST_F(ReqSvrStoreObjects, AChildListCarriesTheLinksByWhichChildrenStandForOthers) {
    StoreObjId top = makeObj("top");
    StoreObjId mvs = makeObj("SYSA", "MVSS", top);
    StoreObjId entry = makeObj("entry of SYSA", "WNTH", top);
    ASSERT_TRUE(store->createLink({"ASSC", entry, mvs, 4}));
    ASSERT_TRUE(store->createLink({"ASSC", mvs, entry, 0}));  // not a stand-for link
    std::vector<StoreObject> objects;
    std::vector<StoreLink> links;
    ASSERT_TRUE(store->childList(top, objects, links));
    EXPECT_EQ(std::count(links.begin(), links.end(), StoreLink{"ASSC", entry, mvs, 4}), 1);
    EXPECT_EQ(std::count(links.begin(), links.end(), StoreLink{"ASSC", mvs, entry, 0}), 0);
}

// Besides the children and the links to them: for each child (in the order
// of the children, each once even when two links lead to it) its first
// child link in key order and every link by which it stands for another.
TEST_F(ReqSvrStoreObjects, AChildListGivesEachChildItsFirstChildLinkAndItsStandForLinks) {
    StoreObjId top = makeObj("top");
    StoreObjId b = makeObj("b", "MVSS", top);
    StoreObjId a = makeObj("a", "MVSS", top);
    StoreObjId leaf = makeObj("c", "MVSS", top);
    StoreObjId b2 = makeObj("b2", "CICS", b);
    StoreObjId b1 = makeObj("b1", "CICS", b);
    StoreObjId a1 = makeObj("a1", "CICS", a);
    ASSERT_TRUE(store->createLink({"ASSC", top, a, LinkContainment}));  // a second way to a
    ASSERT_TRUE(store->createLink({"ASSC", b, b1, 4}));
    ASSERT_TRUE(store->createLink({"ASSC", a, leaf, 4}));
    ASSERT_TRUE(store->createLink({"ASSC", b, leaf, 0}));  // neither a child nor a stand-for link
    std::vector<StoreObject> objects;
    std::vector<StoreLink> links;
    ASSERT_TRUE(store->childList(top, objects, links));
    std::vector<StoreObjId> children;
    for (const StoreObject& o : objects) children.push_back(o.id);
    EXPECT_EQ(children, (std::vector<StoreObjId>{a, b, leaf}));
    // The links to the children first (in the order of the children).
    ASSERT_EQ(links.size(), 8u);
    const std::vector<StoreLink> toChildren(links.begin(), links.begin() + 4);
    for (const StoreLink& l : {StoreLink{"ASSC", top, a, LinkContainment}, StoreLink{"CONT", top, a, LinkContainment},
                               StoreLink{"CONT", top, b, LinkContainment}, StoreLink{"CONT", top, leaf, LinkContainment}})
        EXPECT_EQ(std::count(toChildren.begin(), toChildren.end(), l), 1);
    EXPECT_EQ(toChildren.back(), (StoreLink{"CONT", top, leaf, LinkContainment}));
    const std::vector<StoreLink> ofChildren(links.begin() + 4, links.end());
    EXPECT_EQ(ofChildren, (std::vector<StoreLink>{{"CONT", a, a1, LinkContainment},
                                                  {"ASSC", a, leaf, 4},
                                                  {"CONT", b, b2, LinkContainment},  // b2 has the lower number
                                                  {"ASSC", b, b1, 4}}));
}

// The attributes of a level of the tree in one read: each child's own, as
// objAttrs gives them; objects linked otherwise, and grandchildren, have none.
TEST_F(ReqSvrStoreObjects, ChildAttrsGivesEachChildItsOwnAttributes) {
    StoreObjId top = makeObj("top");
    StoreObjId a = makeObj("SYSA", "MVSS", top);
    StoreObjId b = makeObj("SYSB", "MVSS", top);
    StoreObjId bare = makeObj("SYSC", "MVSS", top);
    StoreObjId grandchild = makeObj("CICSA1", "CICS", a);
    StoreObjId other = makeObj("elsewhere");
    ASSERT_TRUE(store->createLink({"ASSC", top, other, 0}));
    ASSERT_TRUE(store->setObjAttr(a, {41, StoreValue::ofText("a41")}));
    ASSERT_TRUE(store->setObjAttr(a, {40, StoreValue::ofText("a40")}));
    ASSERT_TRUE(store->setObjAttr(b, {40, StoreValue::ofText("b40")}));
    ASSERT_TRUE(store->setObjAttr(grandchild, {40, StoreValue::ofText("g40")}));
    ASSERT_TRUE(store->setObjAttr(other, {40, StoreValue::ofText("o40")}));

    const auto byObject = store->childAttrs(top);
    for (StoreObjId child : {a, b}) {
        ASSERT_TRUE(byObject.count(child));
        const auto& got = byObject.at(child);
        const auto own = store->objAttrs(child);
        ASSERT_EQ(got.size(), own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(got[i].attrId, own[i].attrId);
            EXPECT_EQ(got[i].value, own[i].value);
        }
    }
    EXPECT_EQ(byObject.at(a).size(), 2u);
    for (StoreObjId absent : {bare, grandchild, other}) EXPECT_FALSE(byObject.count(absent));
}

// Many child lists in one read: each id's part is what childList gives for
// it alone, with each child's own attributes (objAttrs), whatever
// else the batch holds (the same id twice, a child that two ids share, ids
// that name nothing, leaves).
TEST_F(ReqSvrStoreObjects, ChildListsGiveEachIdWhatItsOwnChildListGives) {
    StoreObjId top = makeObj("top");
    StoreObjId b = makeObj("b", "MVSS", top);
    StoreObjId a = makeObj("a", "MVSS", top);
    StoreObjId leaf = makeObj("c", "MVSS", top);
    StoreObjId b1 = makeObj("b1", "CICS", b);
    StoreObjId a1 = makeObj("a1", "CICS", a);
    StoreObjId other = makeObj("other");
    ASSERT_TRUE(store->createLink({"ASSC", top, a, LinkContainment}));  // a second way to a
    ASSERT_TRUE(store->createLink({"ASSC", other, a, LinkContainment}));  // a shared with another parent
    ASSERT_TRUE(store->createLink({"ASSC", b, b1, 4}));                // b stands for its child
    ASSERT_TRUE(store->createLink({"ASSC", a, leaf, 4}));
    ASSERT_TRUE(store->createLink({"ASSC", b, leaf, 0}));  // neither a child nor a stand-for link
    ASSERT_TRUE(store->setObjAttr(a, {41, StoreValue::ofText("a41")}));
    ASSERT_TRUE(store->setObjAttr(a, {40, StoreValue::ofLong(7)}));
    ASSERT_TRUE(store->setObjAttr(b1, {40, StoreValue::ofDouble(2.5)}));
    ASSERT_TRUE(store->setObjAttr(top, {40, StoreValue::ofText("not a child's")}));
    const StoreObjId unknown{4242, 4};
    // Leaves and unknown ids between ids with children; batches that fill
    // their statement's slots and batches that do not.
    std::vector<StoreObjId> many;
    for (int i = 0; i < 37; ++i) many.push_back(std::vector<StoreObjId>{top, leaf, a, unknown, b, other, a1}[i % 7]);
    const std::vector<std::vector<StoreObjId>> batches{
        {top},
        {unknown},
        {leaf},
        {top, other},
        {other, top, top, unknown, b},
        {unknown, a, b, leaf, top, a1, other, b1},
        many,
    };
    for (const auto& ids : batches) {
        SCOPED_TRACE("a batch of " + std::to_string(ids.size()));
        const ReqSvrStore::ChildLists got = store->childLists(ids);
        ASSERT_EQ(got.parts.size(), ids.size());
        ASSERT_EQ(got.fields.size(), got.objects.size());
        size_t o = 0, l = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE("id " + std::to_string(i));
            std::vector<StoreObject> objects;
            std::vector<StoreLink> links;
            const bool found = store->childList(ids[i], objects, links);
            EXPECT_EQ(got.parts[i].found, found);
            ASSERT_EQ(got.parts[i].objects, objects.size());
            ASSERT_EQ(got.parts[i].links, links.size());
            ASSERT_LE(o + objects.size(), got.objects.size());
            ASSERT_LE(l + links.size(), got.links.size());
            for (size_t k = 0; k < objects.size(); ++k, ++o) {
                EXPECT_EQ(got.objects[o].id, objects[k].id);
                EXPECT_EQ(got.objects[o].cid, objects[k].cid);
                EXPECT_EQ(got.objects[o].name, objects[k].name);
                const std::vector<StoreField> want = store->objAttrs(objects[k].id);
                ASSERT_EQ(got.fields[o].size(), want.size());
                for (size_t f = 0; f < want.size(); ++f) {
                    EXPECT_EQ(got.fields[o][f].attrId, want[f].attrId);
                    EXPECT_EQ(got.fields[o][f].value, want[f].value);
                }
            }
            EXPECT_EQ(std::vector<StoreLink>(got.links.begin() + static_cast<std::ptrdiff_t>(l),
                                             got.links.begin() + static_cast<std::ptrdiff_t>(l + links.size())),
                      links);
            l += links.size();
        }
        EXPECT_EQ(o, got.objects.size());
        EXPECT_EQ(l, got.links.size());
    }
    // What the parts hold, spelt out for one batch.
    const ReqSvrStore::ChildLists got = store->childLists({unknown, other, leaf, a});
    EXPECT_FALSE(got.parts[0].found);
    EXPECT_EQ(got.parts[0].objects + got.parts[0].links, 0u);
    ASSERT_EQ(got.parts[1].objects, 1u);
    EXPECT_EQ(got.objects[0].id, a);
    EXPECT_EQ(got.fields[0].size(), 2u);
    EXPECT_EQ(std::vector<StoreLink>(got.links.begin(), got.links.begin() + 3),
              (std::vector<StoreLink>{{"ASSC", other, a, LinkContainment},
                                      {"CONT", a, a1, LinkContainment},
                                      {"ASSC", a, leaf, 4}}));
    EXPECT_TRUE(got.parts[2].found);
    EXPECT_EQ(got.parts[2].objects + got.parts[2].links, 0u) << "a leaf";
    ASSERT_EQ(got.parts[3].objects, 1u);
    EXPECT_EQ(got.objects[1].id, a1);
    EXPECT_TRUE(got.fields[1].empty());
    EXPECT_EQ(store->childLists({}).parts.size(), 0u);
}

TEST_F(ReqSvrStoreObjects, ChildrenDescendantsMoveAndCopy) {
    StoreObjId top = makeObj("top");
    StoreObjId mvs = makeObj("SYSA", "MVSS", top);
    StoreObjId cics = makeObj("CICSA1", "CICS", mvs);
    StoreObjId tran = makeObj("TA1A", "TRAN", cics);
    ASSERT_TRUE(store->setObjAttr(tran, {40, StoreValue::ofText("TA1A")}));

    std::vector<StoreObject> objects;
    std::vector<StoreLink> links;
    ASSERT_TRUE(store->childList(mvs, objects, links));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].id, cics);
    // The child's own first child link tells that it has children.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], (StoreLink{"CONT", mvs, cics, LinkContainment}));
    EXPECT_EQ(links[1], (StoreLink{"CONT", cics, tran, LinkContainment}));
    objects.clear();
    links.clear();
    ASSERT_TRUE(store->childList(cics, objects, links));
    EXPECT_EQ(links, (std::vector<StoreLink>{{"CONT", cics, tran, LinkContainment}})) << "a leaf child adds nothing";

    EXPECT_FALSE(store->childList(StoreObjId{4242, 4}, objects, links));

    auto all = store->findDescendents(top, {}, "");
    EXPECT_EQ(all.size(), 3u);
    auto trans = store->findDescendents(top, {"TRAN"}, "");
    ASSERT_EQ(trans.size(), 1u);
    EXPECT_EQ(trans[0].id, tran);
    EXPECT_EQ(store->findDescendents(top, {"CICS", "TRAN"}, "CICS*").size(), 1u);
    EXPECT_TRUE(store->findDescendents(cics, {"MVSS"}, "").empty());

    // A move below one's own descendant is refused; a proper move re-parents.
    EXPECT_FALSE(store->moveObj(mvs, tran, ""));
    EXPECT_FALSE(store->moveObj(mvs, mvs, ""));
    StoreObjId other = makeObj("SYSB", "MVSS", top);
    ASSERT_TRUE(store->moveObj(cics, other, "CICSB1"));
    EXPECT_EQ(store->parentOf(cics), other);
    EXPECT_EQ(store->findObj(cics)->name, "CICSB1");
    EXPECT_EQ(store->findLinks("", std::nullopt, cics).size(), 1u);

    auto copy = store->copyObj(tran, mvs, "TA1B");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(store->findObj(*copy)->cid, "TRAN");
    EXPECT_EQ(store->parentOf(*copy), mvs);
    ASSERT_TRUE(store->objAttr(*copy, 40).has_value());
    EXPECT_EQ(store->objAttr(*copy, 40)->s, "TA1A");
}

TEST_F(ReqSvrStoreObjects, LinksAndDeleteCleanup) {
    StoreObjId a = makeObj("a");
    StoreObjId b = makeObj("b");
    StoreLink l{"ASSC", a, b, 0};
    EXPECT_FALSE(store->createLink({"ASSC", a, StoreObjId{777, 4}, 0}));
    EXPECT_FALSE(store->createLink({"", a, b, 0}));
    ASSERT_TRUE(store->createLink(l));
    EXPECT_EQ(store->findLink("ASSC", a, b), l);
    EXPECT_FALSE(store->findLink("ASSC", b, a).has_value());
    EXPECT_EQ(store->findLinks("ASSC", std::nullopt, std::nullopt).size(), 1u);
    EXPECT_EQ(store->findLinks("", a, std::nullopt).size(), 1u);
    EXPECT_EQ(store->findLinks("", std::nullopt, a).size(), 1u);  // its parent link
    ASSERT_TRUE(store->deleteLink(l));
    EXPECT_FALSE(store->deleteLink(l));
    ASSERT_TRUE(store->createLink(l));
    // Links given with a new object, on either side.
    auto c = store->createObj("c", "WNTH", {},
                              {{"CONT", a, StoreLinkArg::NewIsDestination, LinkContainment},
                               {"ASSC", b, StoreLinkArg::NewIsSource, 0}});
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(store->parentOf(*c), a);
    EXPECT_TRUE(store->findLink("ASSC", *c, b).has_value());
    EXPECT_FALSE(store->createObj("d", "WNTH", {}, {{"", a, StoreLinkArg::NewIsDestination, 0}}).has_value());
    ASSERT_TRUE(store->deleteObj(b));
    EXPECT_TRUE(store->findLinks("", std::nullopt, b).empty());
    EXPECT_TRUE(store->findLinks("ASSC", a, std::nullopt).empty());
}

// A new object's values, more than go in at once, and one attribute given
// twice: the later value is the one kept.
TEST_F(ReqSvrStoreObjects, ANewObjectKeepsEveryValueItWasMadeWith) {
    std::vector<StoreField> fields;
    for (int32_t i = 0; i < 40; ++i) fields.push_back({200 + i, StoreValue::ofLong(1000 + i)});
    fields.push_back({203, StoreValue::ofText("again")});
    const auto id = store->createObj("valued", "WNTH", fields,
                                     {StoreLinkArg{"CONT", ReqSvrStore::kRootId, StoreLinkArg::NewIsDestination, LinkContainment}});
    ASSERT_TRUE(id.has_value());
    const auto back = store->objAttrs(*id);
    ASSERT_EQ(back.size(), 40u);
    for (int32_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[static_cast<size_t>(i)].attrId, 200 + i);
        EXPECT_EQ(back[static_cast<size_t>(i)].value, i == 3 ? StoreValue::ofText("again") : StoreValue::ofLong(1000 + i));
    }
}

TEST_F(ReqSvrStoreObjects, AttributeValuesKeepTheirTypes) {
    StoreObjId id = makeObj("attrs");
    std::string systime = std::string("\xea\x07\x0c\x00\x01\x00\x0e\x00\x0d\x00\x05\x00\x09\x00\x2a\x00", 16);
    const std::vector<StoreValue> values = {
        StoreValue::ofLong(255, StoreValue::Byte),     StoreValue::ofLong(-32768, StoreValue::Short),
        StoreValue::ofLong(65535, StoreValue::UShort), StoreValue::ofLong(-2147483648LL),
        StoreValue::ofLong(4294967295LL, StoreValue::ULong), StoreValue::ofDouble(1.5, StoreValue::Float),
        StoreValue::ofDouble(-1e300),                  StoreValue::ofLong(20261214, StoreValue::Date),
        StoreValue::ofText(""),                        StoreValue::ofText("it's"),
        StoreValue::ofLong(3600, StoreValue::Time),    StoreValue::ofText("CONT:1:0", StoreValue::LinkAttr),
        StoreValue::ofText("CONT MVSS CICS", StoreValue::LinkVAttr),
        StoreValue::ofText(systime, StoreValue::SystemTime)};
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(store->setObjAttr(id, {100 + static_cast<int32_t>(i), values[i]}));
        auto back = store->objAttr(id, 100 + static_cast<int32_t>(i));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, values[i]);
    }
    EXPECT_EQ(store->objAttrs(id).size(), values.size());
    EXPECT_EQ(values.back().asText(), "2026-12-14 13:05:09.042");

    int64_t before = store->lastEventNo();
    ASSERT_TRUE(store->setObjAttr(id, {100, StoreValue{}}));  // no value: invalidated
    EXPECT_FALSE(store->objAttr(id, 100).has_value());
    auto j = store->journalSince(before, 10);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].code, JournalEntry::AttrInvalidated);
    EXPECT_FALSE(store->setObjAttr(StoreObjId{9999, 4}, {1, StoreValue::ofText("x")}));
}

TEST_F(ReqSvrStoreObjects, ObjectTypeAttributesAndTheirLinks) {
    ASSERT_TRUE(store->setObjTypeAttr("MVSS", {90, StoreValue::ofText("mvs.png")}));
    EXPECT_EQ(store->objTypeAttr("MVSS", 90)->s, "mvs.png");
    EXPECT_FALSE(store->setObjTypeAttr("NOPE", {90, StoreValue::ofText("x")}));
    EXPECT_FALSE(store->objTypeAttr("MVSS", 92).has_value());
    StoreLink l{"ASSC", ReqSvrStore::kRootId, StoreObjId{5, 10}, 0};
    store->addObjTypeAttrLink("MVSS", 92, l);
    ASSERT_EQ(store->objTypeAttrLinks("MVSS", 92).size(), 1u);
    EXPECT_EQ(store->objTypeAttrLinks("MVSS", 92)[0], l);
}

TEST_F(ReqSvrStoreObjects, MetaStampChangesOnlyWithTheMetaTables) {
    int32_t stamp = store->metaStamp();
    EXPECT_NE(stamp, 0);
    makeObj("no meta change");
    EXPECT_EQ(store->metaStamp(), stamp);
    store->insertMetaRow(MetaSchema::MethodParamType, {StoreValue::ofText("float"), StoreValue::ofLong(62)});
    EXPECT_NE(store->metaStamp(), stamp);
    EXPECT_THROW(store->insertMetaRow(MetaSchema::MethodParamType, {StoreValue::ofText("short")}), StoreError);
    EXPECT_THROW(store->insertMetaRow(99, {}), StoreError);
}

TEST_F(ReqSvrStoreObjects, IdsAndTexts) {
    EXPECT_EQ(store->idToString(1), "name");
    EXPECT_EQ(store->idToString(SampleModel::MethodExecSQL), "ExecSQL");
    EXPECT_EQ(store->stringToId("AlertState"), 11);
    EXPECT_EQ(store->stringToId("GetNotifications"), SampleModel::MethodGetNotifications);
    EXPECT_FALSE(store->stringToId("name' OR '1'='1").has_value());
    EXPECT_FALSE(store->idToString(-1).has_value());
    EXPECT_EQ(store->classNumber("MVSS"), 20);
    EXPECT_EQ(store->classCode(20), "MVSS");
    EXPECT_EQ(store->linkTypeFlags("PHYC"), LinkContainment);
}

TEST_F(ReqSvrStoreObjects, SessionsOpenCloseAndExpire) {
    int64_t a = store->openSession("operator", 1, "ncalrpc:[a]", "ncacn_ip_tcp:127.0.0.1[1]", 100);
    int64_t b = store->openSession("admin", 2, "ncalrpc:[b]", "", 100);
    // The same console logging in again replaces its session.
    int64_t a2 = store->openSession("operator", 1, "ncalrpc:[a]", "", 150);
    EXPECT_NE(a, a2);
    ASSERT_EQ(store->sessions().size(), 2u);
    store->touchSession(b, 200);
    auto gone = store->expireSessions(180);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].id, a2);
    EXPECT_EQ(store->closeSession("admin", "ncalrpc:[other]"), 0);
    EXPECT_EQ(store->closeSession("admin", "ncalrpc:[b]"), 1);
    EXPECT_TRUE(store->sessions().empty());
}

TEST_F(ReqSvrStoreObjects, LoginChecksTheSaltedHash) {
    store->setUser("op", "s3cret 'pw'", 1, 1000);
    EXPECT_EQ(store->checkLogin("op", "s3cret 'pw'"), 1);
    EXPECT_FALSE(store->checkLogin("op", "s3cret").has_value());
    EXPECT_FALSE(store->checkLogin("op", "").has_value());
    EXPECT_FALSE(store->checkLogin("nobody", "s3cret 'pw'").has_value());
    EXPECT_FALSE(store->checkLogin("op' --", "x").has_value());
    // The password itself is nowhere in the database.
    auto st = store->db().prepare("SELECT pw_hash FROM users WHERE name = 'op'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0).find("s3cret"), std::string::npos);
    EXPECT_THROW(store->setUser("", "x", 1, 1000), StoreError);
}

TEST_F(ReqSvrStoreObjects, ConcurrentWritersLoseNoUpdate) {
    StoreObjId id = makeObj("contended");
    int64_t before = store->lastEventNo();
    constexpr int kPerThread = 50;
    std::vector<std::thread> threads;
    std::vector<std::vector<StoreObjId>> created(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                store->renameObj(id, "t" + std::to_string(t) + "-" + std::to_string(i));
                created[t].push_back(makeObj("c"));
            }
        });
    for (auto& th : threads) th.join();
    auto journal = store->journalSince(before, 10000);
    EXPECT_EQ(journal.size(), 4u * kPerThread * 2);
    // The last rename journaled is the name that stayed.
    std::string lastName;
    for (const auto& e : journal)
        if (e.code == JournalEntry::Renamed) lastName = e.text;
    EXPECT_EQ(store->findObj(id)->name, lastName);
    std::set<StoreObjId> ids;
    for (const auto& v : created) ids.insert(v.begin(), v.end());
    EXPECT_EQ(ids.size(), 4u * kPerThread);
}

// Holds the group of a rename to "held" before its log is synced until
// released, so that the changes made meanwhile wait and then go into one
// group together.
class HeldGroup {
public:
    explicit HeldGroup(ReqSvrStore& store) : m_store(store) {
        store.setChangeListener([this](const JournalEntry& e) {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(e);
        });
    }
    ~HeldGroup() { m_store.setSyncHook(nullptr); }
    // Renames `id` to "held" on a thread of its own; returns once its group is held.
    void hold(StoreObjId id) {
        m_store.setSyncHook([this] {
            std::unique_lock lock(m_mutex);
            m_holding = true;
            m_cv.notify_all();
            m_cv.wait(lock, [this] { return m_released; });
        });
        m_holder = std::thread([this, id] { EXPECT_TRUE(m_store.renameObj(id, "held")); });
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_holding; });
    }
    // Waits until n changes wait for the next group, then lets the held group end.
    void release(size_t n) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_store.changesWaiting() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(m_store.changesWaiting(), n);
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        m_holder.join();
    }
    std::vector<JournalEntry> seen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    ReqSvrStore& m_store;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<JournalEntry> m_seen;
    bool m_holding = false;
    bool m_released = false;
    std::thread m_holder;
};

TEST_F(ReqSvrStoreObjects, ChangesOfOneGroupSucceedOrFailEachOnTheirOwn) {
    StoreObjId a = makeObj("a"), b = makeObj("b"), blocker = makeObj("blocker");
    // The object numbers of class MVSS are used up: creating one throws.
    auto up = store->db().prepare("INSERT OR REPLACE INTO obj_counters(cls_no, next_no) VALUES(?, ?)");
    up.bind(1, static_cast<int64_t>(*store->classNumber("MVSS"))).bind(2, int64_t(INT32_MAX) + 1).run();
    int64_t before = store->lastEventNo();

    HeldGroup group(*store);
    group.hold(blocker);
    bool renamedA = false, renamedB = false, renamedNobody = true;
    std::optional<StoreObjId> orphan{StoreObjId{1, 1}};
    bool threw = false;
    std::vector<std::thread> changers;
    changers.emplace_back([&] { renamedA = store->renameObj(a, "a2"); });
    changers.emplace_back([&] {
        // Inserted, then rolled back for its link to a missing object.
        orphan = store->createObj("orphan", "PHYC", {{1, StoreValue::ofText("v")}},
                                  {StoreLinkArg{"CONT", StoreObjId{999, 4}, StoreLinkArg::NewIsDestination, LinkContainment}});
    });
    changers.emplace_back([&] {
        try {
            store->createObj("x", "MVSS", {}, {});
        } catch (const StoreError&) {
            threw = true;
        }
    });
    changers.emplace_back([&] { renamedNobody = store->renameObj(StoreObjId{12345, 4}, "nobody"); });
    changers.emplace_back([&] { renamedB = store->renameObj(b, "b2"); });
    group.release(changers.size());
    for (auto& t : changers) t.join();

    EXPECT_TRUE(renamedA);
    EXPECT_TRUE(renamedB);
    EXPECT_FALSE(renamedNobody);
    EXPECT_FALSE(orphan.has_value());
    EXPECT_TRUE(threw);
    EXPECT_EQ(store->findObj(a)->name, "a2");
    EXPECT_EQ(store->findObj(b)->name, "b2");
    EXPECT_FALSE(store->findObjByName("PHYC", "orphan").has_value());
    // Journaled and published: the held rename, then the two of the group, in commit order.
    auto journal = store->journalSince(before, 100);
    auto seen = group.seen();
    ASSERT_EQ(journal.size(), 3u);
    ASSERT_EQ(seen.size(), 3u);
    std::set<std::string> names;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].eventNo, journal[i].eventNo);
        EXPECT_EQ(seen[i].text, journal[i].text);
        names.insert(journal[i].text);
    }
    EXPECT_EQ(names, (std::set<std::string>{"held", "a2", "b2"}));
    EXPECT_EQ(journal[0].text, "held");
    // The rolled-back creation took no object number.
    StoreObjId next = makeObj("next");
    EXPECT_EQ(next.no, blocker.no + 1);
}

// The log is free for the next group once a group is on disk: a listener
// slow to hear of one group does not keep the changes after it from being
// made durable (and read), and still hears of them after it.
TEST_F(ReqSvrStoreObjects, TheNextGroupIsMadeDurableWhileTheOneBeforeIsStillPublished) {
    StoreObjId a = makeObj("a"), b = makeObj("b");
    std::mutex m;
    std::condition_variable cv;
    bool listening = false, released = false;
    std::vector<std::string> heard;
    store->setChangeListener([&](const JournalEntry& e) {
        std::unique_lock lock(m);
        heard.push_back(e.text);
        if (e.text != "held") return;
        listening = true;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
    });
    std::thread held([&] { EXPECT_TRUE(store->renameObj(a, "held")); });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return listening; });
    }
    std::thread next([&] { EXPECT_TRUE(store->renameObj(b, "next")); });
    auto read = std::async(std::launch::async, [&] {
        for (int i = 0; i < 5000; ++i) {
            if (store->findObj(b)->name == "next") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    });
    bool readInTime = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready && read.get();
    {
        std::lock_guard lock(m);
        EXPECT_EQ(heard, std::vector<std::string>{"held"});
        released = true;
    }
    cv.notify_all();
    held.join();
    next.join();
    EXPECT_TRUE(readInTime);
    EXPECT_EQ(heard, (std::vector<std::string>{"held", "next"}));
    store->setChangeListener(nullptr);
}

TEST_F(ReqSvrStoreObjects, AFailingListenerLeavesTheChangeMadeAndTheStoreWorking) {
    StoreObjId id = makeObj("x");
    int calls = 0;
    store->setChangeListener([&](const JournalEntry&) {
        ++calls;
        throw std::runtime_error("listener down");
    });
    EXPECT_TRUE(store->renameObj(id, "first"));
    EXPECT_TRUE(store->renameObj(id, "second"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(store->findObj(id)->name, "second");
}

TEST_F(ReqSvrStoreObjects, AListenerThatChangesTheStoreIsRefusedInsteadOfWaitingForItself) {
    StoreObjId id = makeObj("x");
    bool refused = false;
    store->setChangeListener([&](const JournalEntry& e) {
        if (e.text != "renamed") return;
        try {
            store->renameObj(id, "again");
        } catch (const StoreError&) {
            refused = true;
        }
    });
    EXPECT_TRUE(store->renameObj(id, "renamed"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(store->findObj(id)->name, "renamed");
}

// The next group holds the connection while a group is published: a
// listener that reads would wait for itself.
TEST_F(ReqSvrStoreObjects, AListenerThatReadsTheStoreIsRefusedAndTheNextChangesGoOn) {
    StoreObjId id = makeObj("x");
    int refused = 0;
    store->setChangeListener([&](const JournalEntry&) {
        try {
            store->findObj(id);
        } catch (const StoreError&) {
            ++refused;
        }
    });
    std::vector<std::thread> changers;
    for (int i = 0; i < 4; ++i)
        changers.emplace_back([&, i] { EXPECT_TRUE(store->renameObj(id, "r" + std::to_string(i))); });
    for (auto& t : changers) t.join();
    EXPECT_EQ(refused, 4);
    store->setChangeListener(nullptr);
    EXPECT_TRUE(store->findObj(id).has_value());
}

// While a group is synced the next one gathers on the store's connection:
// reads go on beside both, a call's answer waits until what it read is
// durable, and a read outside a call returns only then.
TEST_F(ReqSvrStoreObjects, ReadsGoOnWhileGroupsCommitAndWhatTheyReadComesOutOnceDurable) {
    StoreObjId a = makeObj("a"), b = makeObj("b");
    HeldGroup group(*store);
    group.hold(a);
    std::thread next([&] { EXPECT_TRUE(store->renameObj(b, "next")); });
    std::atomic<bool> read{false}, answered{false}, plainRead{false};
    std::string seen, plainSeen;
    std::thread call([&] {
        {
            ReqSvrStore::OneAnswer answer(*store);
            seen = store->findObj(a)->name;
            read = true;
        }
        answered = true;
    });
    std::thread plain([&] {
        plainSeen = store->findObj(a)->name;
        plainRead = true;
    });
    for (int i = 0; i < 5000 && !read; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(read.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered.load());
    EXPECT_FALSE(plainRead.load());
    group.release(1);
    call.join();
    plain.join();
    next.join();
    EXPECT_TRUE(answered.load());
    EXPECT_EQ(seen, "held");
    EXPECT_EQ(plainSeen, "held");
    EXPECT_EQ(store->findObj(b)->name, "next");
}

}  // namespace
