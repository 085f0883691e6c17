/*
 * Loads small SQL model files into new stores and checks what ends up there: defaults, labels,
 * error texts, load order and scaled copies. Most cases append a tail to a common valid prefix,
 * write the result to a temporary directory and hand the path to ModelFile::load. A load either
 * takes the whole model or throws ModelFileError and keeps none of it, so the failure cases look
 * for leftovers from the valid prefix too. The scale case works on the sample model instead and
 * compares a store populated once with one populated at factor 3.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <sqlite3.h>

#include "MetaSchema.h"
#include "ModelFile.h"
#include "StoreFixture.h"

namespace {

// The least a model file needs: value types, two classes, one attribute of
// each kind the cases use, a link type and the root with one child.
const char* const kPrefix = R"SQL(
INSERT INTO meta_attr_type(attr_type, name, descr, sql_type, default_size, format, native_name, native_type)
  VALUES (1, 'int', '', 'int', 4, '', '', 4), (2, 'varchar', '', 'varchar', 255, '', '', 9),
         (3, 'link', '', 'varchar', 255, '', '', 11);
INSERT INTO class(cid, cno, label, isa, flags) VALUES ('ROOT', 0, 'Root', NULL, 0), ('HOST', 5, 'Host', 'ROOT', 0);
INSERT INTO attr_name(name, id) VALUES ('Code', 10), ('Count', 11), ('Peer', 12), ('Spare', 13), ('Limit', 14);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('HOST', 'Code', 'varchar', 4, 'none', 0), ('HOST', 'Count', 'int', 0, '7', 0), ('HOST', 'Peer', 'link', 0, NULL, 0), ('HOST', 'Spare', 'int', 0, NULL, 0), ('HOST', 'Limit', 'int', 0, 'NULL', 0);
INSERT INTO link_type(code, descr, flags) VALUES ('PHYC', 'containment', 3);
INSERT INTO obj(cid, no, name, parent, link) VALUES ('ROOT', 0, 'Root', NULL, NULL), ('HOST', 1, 'h1', 'ROOT-0', 'PHYC');
)SQL";

// Supplies model files and empty stores that share one temporary directory. A test may hold
// several stores at once, since their database files have different names.
class ModelFileTest : public ::testing::Test {
protected:
    // Writes the prefix and then the tail to model.sql, replacing what an earlier call wrote. The
    // unnamed stream is destroyed at the end of its statement, which flushes and closes the file
    // before the caller loads it.
    std::string write(const std::string& tail) {
        const std::string path = dir.file("model.sql");
        std::ofstream(path) << kPrefix << tail;
        return path;
    }
    // Numbers the database files m1.db, m2.db and so on, so a store never opens rows that an
    // earlier one in the same test left behind.
    std::unique_ptr<ReqSvrStore> freshStore() {
        return std::make_unique<ReqSvrStore>(dir.file("m" + std::to_string(++n) + ".db"),
                                             ReqSvrStore::OpenMode::CreateIfMissing);
    }
    TempDir dir;
    int n = 0;
};

// HOST-1 comes from the prefix and the tail sets its Code alone. The other attributes must
// therefore be filled in by the load itself.
TEST_F(ModelFileTest, ObjectsGetTheDefaultsTheFileLeftOut) {
    auto store = freshStore();
    ModelFile::load(*store, write("INSERT INTO val(obj, attr, value) VALUES ('HOST-1', 'Code', 'h');\n"));
    // The object number comes first, then the class number: HOST has cno 5 in the prefix. The
    // attribute ids 10 to 14 below are those of attr_name.
    const StoreObjId host{1, 5};
    // A value from the file wins over the declared default, which is 'none' for Code.
    EXPECT_EQ(store->objAttr(host, 10)->s, "h");
    EXPECT_EQ(store->objAttr(host, 11), StoreValue::ofLong(7));
    EXPECT_EQ(store->objAttr(host, 12), StoreValue::ofText("", StoreValue::LinkAttr));
    // A number without a default is 0; one whose default is NULL has no value until one is set.
    EXPECT_EQ(store->objAttr(host, 13), StoreValue::ofLong(0));
    // Limit declares the text 'NULL' as its default, while Spare has an SQL NULL there. The first
    // means a present attribute with an empty value, the second falls back to the type's zero.
    EXPECT_EQ(store->objAttr(host, 14), StoreValue());
    EXPECT_EQ(store->parentOf(host), ReqSvrStore::kRootId);
    // The load has already filled every gap, so a second pass finds nothing to add.
    EXPECT_EQ(ModelFile::fillDefaults(*store), 0u);
}

// An attribute is labelled and described in words a person reads, not by
// its name as the code spells it.
TEST_F(ModelFileTest, AnAttributesLabelIsItsNameInWords) {
    const std::string db = dir.file("labels.db");
    {
        // The store lives in its own block so that it is closed before the database file is opened
        // again below through plain SQLite.
        ReqSvrStore store(db, ReqSvrStore::OpenMode::CreateIfMissing);
        ModelFile::load(store, write(R"SQL(
INSERT INTO attr_name(name, id) VALUES ('HasOwnershipNote', 20), ('parent_id', 21), ('SMFID', 22),
  ('FirstDiscoveryDate', 23), ('Disk2Name', 24), ('name', 25), ('OSLevel', 26), ('MonitoringOSID', 27);
INSERT INTO attribute(cid, name, type, length, defval, flags) VALUES
  ('HOST', 'HasOwnershipNote', 'int', 0, NULL, 0), ('HOST', 'parent_id', 'int', 0, NULL, 0),
  ('HOST', 'SMFID', 'varchar', 4, NULL, 0), ('HOST', 'FirstDiscoveryDate', 'varchar', 20, NULL, 0),
  ('HOST', 'Disk2Name', 'varchar', 8, NULL, 0), ('HOST', 'name', 'varchar', 8, NULL, 0),
  ('HOST', 'OSLevel', 'varchar', 8, NULL, 0), ('HOST', 'MonitoringOSID', 'int', 0, NULL, 0);
)SQL"));
    }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Closes the handle also when an ASSERT leaves the test early.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(handle, sqlite3_close);
    struct Case {
        const char* name;
        const char* label;
    };
    // A capital after a small letter or digit starts a word, and an underscore becomes a space. A
    // run of capitals stays together, except that its last one goes with a small letter that
    // follows: OSLevel gives "OS Level", while SMFID stays whole. The first letter is raised, but
    // the "id" of parent_id is not.
    for (const Case& c : {Case{"HasOwnershipNote", "Has Ownership Note"}, Case{"parent_id", "Parent id"},
                          Case{"SMFID", "SMFID"}, Case{"FirstDiscoveryDate", "First Discovery Date"},
                          Case{"Disk2Name", "Disk2 Name"}, Case{"name", "Name"}, Case{"OSLevel", "OS Level"},
                          Case{"MonitoringOSID", "Monitoring OSID"}, Case{"Code", "Code"}}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT label, descr, name FROM meta_obj_attr WHERE name = ?", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds here because the
        // names are string literals, which outlive the statement.
        sqlite3_bind_text(st, 1, c.name, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << c.name;
        // The column texts belong to the statement, so they are compared before it is finalized.
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), c.label);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), c.label);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), c.name) << "the name stays";
        sqlite3_finalize(st);
    }
}

TEST_F(ModelFileTest, AFaultyFileNamesItsLineAndLeavesTheStoreEmpty) {
    // The error is a fragment to be found in the exception's text, not the whole message.
    struct Case {
        const char* tail;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"\n\nINSERT INTO obj(cid, no, name, parent, link) VALUES ('NOPE', 1, 'x', NULL, NULL);\n",
         "model.sql:13: obj: unknown class"},
        {"INSERT INTO val(obj, attr, value) VALUES ('HOST-1', 'Nope', 1);\n", "not a stored attribute"},
        {"INSERT INTO val(obj, attr, value) VALUES ('HOST-2', 'Code', 'x');\n", "val: no such object"},
        {"INSERT INTO link(type, src, dst, flags) VALUES ('XLNK', 'ROOT-0', 'HOST-1', 0);\n", "unknown link type"},
        {"INSERT INTO val(obj, attr, value) VALUES ('HOST-1', 'Code', 'toolong');\n", "at most 4 characters"},
        {"INSERT INTO val(obj, attr, value) VALUES ('HOST-1', 'Peer', 'PHYC/ROOT-0/HOST-9');\n", "holds no HOST-9"},
        {"INSERT INTO val(obj, attr, value) VALUES ('HOST-1', 'Count', 'many');\n", "a value of another type"},
        // a model file adds model rows, nothing else
        {"INSERT INTO users(name, pw_hash, authority) VALUES ('evil', 'x', 2);\n", "not authorized"},
        {"DELETE FROM objects;\n", "not authorized"},
        {"UPDATE objects SET name = 'x';\n", "not authorized"},
        {"DROP TABLE links;\n", "not authorized"},
        {"CREATE TABLE extra(x);\n", "not authorized"},
        {"ATTACH DATABASE 'other.db' AS other;\n", "not authorized"},
        {"PRAGMA writable_schema = 1;\n", "not authorized"},
        {"COMMIT;\n", "not authorized"},
        {"this is not SQL;\n", "syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        // Each case gets a new store, so rows kept by one faulty load cannot be hidden by or
        // blamed on another.
        auto store = freshStore();
        try {
            ModelFile::load(*store, write(c.tail));
            // Reached when the load returns without throwing, which is a failure for all these
            // tails.
            ADD_FAILURE() << "loaded";
        } catch (const ModelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // The prefix is valid and comes before the fault, so an empty class table and a missing
        // root show that the rows already accepted were taken back. The count of users covers the
        // tail that tries to add one.
        EXPECT_TRUE(store->metaRows(MetaSchema::ObjClass).empty());
        EXPECT_FALSE(store->findObj(ReqSvrStore::kRootId).has_value());
        auto users = store->db().prepare("SELECT count(*) FROM users");
        ASSERT_TRUE(users.step());
        EXPECT_EQ(users.int64(0), 0);
    }
    auto store = freshStore();
    // A file that cannot be found is reported by the same exception type as a faulty one.
    EXPECT_THROW(ModelFile::load(*store, dir.file("missing.sql")), ModelFileError);
    // The store stays usable after a failed load: the real file loads.
    ModelFile::load(*store, SampleModel::defaultModelFile());
    EXPECT_TRUE(store->findObjByName("MVSS", "SYSA").has_value());
}

TEST_F(ModelFileTest, TheFilesBesideTheModelLoadInTheOrderOfTheirNames) {
    const std::string path = write("");
    const std::string more = dir.file("model.d");
    std::filesystem::create_directory(more);
    // The second file names the object the first adds; a file of another kind is not read.
    std::ofstream(more + "/20-values.sql") << "INSERT INTO val(obj, attr, value) VALUES ('HOST-2', 'Code', 'b');\n";
    // This file is written after 20-values.sql but has to load before it. With the order of
    // creation, HOST-2 would not exist yet when its value is set.
    std::ofstream(more + "/10-hosts.sql")
        << "INSERT INTO obj(cid, no, name, parent, link) VALUES ('HOST', 2, 'h2', 'ROOT-0', 'PHYC');\n";
    std::ofstream(more + "/notes.txt") << "this is not SQL";
    // The model file itself comes first, then the .sql files of the directory that carries its
    // name with the ending .d.
    EXPECT_EQ(ModelFile::filesOf(path), (std::vector<std::string>{path, more + "/10-hosts.sql", more + "/20-values.sql"}));
    auto store = freshStore();
    ModelFile::load(*store, path);
    EXPECT_EQ(store->objAttr(StoreObjId{2, 5}, 10)->s, "b");

    // A fault in a later file names that file and its line, and nothing is kept.
    std::ofstream(more + "/30-bad.sql") << "\nINSERT INTO val(obj, attr, value) VALUES ('HOST-9', 'Code', 'x');\n";
    auto other = freshStore();
    try {
        ModelFile::load(*other, path);
        ADD_FAILURE() << "loaded";
    } catch (const ModelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("30-bad.sql:2: val: no such object"), std::string::npos) << e.what();
    }
    // The classes came from model.sql, two files before the fault, and are gone as well: all the
    // files load as one unit.
    EXPECT_TRUE(other->metaRows(MetaSchema::ObjClass).empty());
}

TEST_F(ModelFileTest, ScaleRepeatsTheEnterpriseButNotTheVocabulary) {
    auto once = freshStore();
    SampleModel::populate(*once);
    auto store = freshStore();
    // Factor 3 means three of each repeated object in all: the original and the copies named with
    // " #2" and " #3".
    SampleModel::populate(*store, SampleModel::defaultModelFile(), 3);
    auto count = [](ReqSvrStore& s, const char* cid) { return s.findDescendents(std::nullopt, {cid}, "").size(); };
    for (const char* cid : {"MVSS", "CICS", "LOB", "BCJ", "SMSM"}) EXPECT_EQ(count(*store, cid), 3 * count(*once, cid)) << cid;
    // Counts rows of the table directly, whereas the count above goes through the store's search
    // for descendants.
    auto objects = [](ReqSvrStore& s, const char* cid) {
        auto st = s.db().prepare("SELECT count(*) FROM objects WHERE cid = ?");
        st.bind(1, cid);
        st.step();
        return st.int64(0);
    };
    // These classes are shared by the copies. Repeating them would leave several objects for one
    // meaning, so their number must not depend on the factor.
    for (const char* cid : {"ALRS", "STTP", "OPRI", "PRI6", "STCR", "LOBC", "BUSC", "ROOT"})
        EXPECT_EQ(objects(*store, cid), objects(*once, cid)) << cid;
    EXPECT_EQ(objects(*store, "NOTE"), 3 * objects(*once, "NOTE"));
    // A copy is whole: its entries stand for objects of the same copy, its
    // regions hang below its own CICSPlex, its values came along.
    auto sysa3 = store->findObjByName("MVSS", "SYSA #3");
    ASSERT_TRUE(sysa3.has_value());
    auto entry = store->findObjByName("LOB", "SYSA #3");
    ASSERT_TRUE(entry.has_value());
    // Follows the LOBL links out of the copied entry. A link still aimed at the original SYSA
    // would give another object number here.
    auto physical = store->findLinks("LOBL", entry->id, std::nullopt);
    ASSERT_EQ(physical.size(), 1u);
    EXPECT_EQ(physical[0].dst, sysa3->id);
    auto region = store->findObjByName("CICS", "CICSPB1 #2");
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(store->findObj(*store->parentOf(region->id))->name, "PLEXPROD #2");
    // The path names shared objects, so the copy keeps it unchanged. The id 11 belongs to the
    // sample model and has nothing to do with Count in the prefix above.
    EXPECT_EQ(store->objAttr(region->id, 11)->s, "GENC/STCR-1/ALRS-3/T/Desc");
    // Two levels up the copy meets BUSC-1, which is not repeated: the copied CICSPlex hangs below
    // the same parent as the original.
    EXPECT_EQ(store->parentOf(*store->parentOf(region->id)), (StoreObjId{1, *store->classNumber("BUSC")}));
    // New objects take numbers after every copy.
    auto made = store->createObj("SYSD", "MVSS", {}, {});
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->no, 12);  // the copies took 5 to 7 and 9 to 11
    // Factors just outside the accepted range at both ends throw instead of being clamped.
    EXPECT_THROW(ModelFile::scale(*store, 0), ModelFileError);
    EXPECT_THROW(ModelFile::scale(*store, ModelFile::kMaxScale + 1), ModelFileError);
}

}  // namespace
