// schemagen as administrators run it: scripts against golden files of a
// small meta database, the command line, failures and their exit codes,
// incremental runs and the flag headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../fixtures/TempDir.h"
#include "../ToolRun.h"
#include "MetaFixtureDb.h"
#include "ReqSvrStore.h"
#include "SampleModel.h"
#include "SchemaGenRun.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

const std::string kSchemagen = std::string(VELTRIX_BINARY_DIR) + "/src/tools/schemagen/schemagen";
const std::string kGolden = std::string(VELTRIX_SOURCE_DIR) + "/tests/tools/schemagen/golden/";
// These names end the output files, as in "<root>_drops.sql", and the names of the golden files,
// as in "all_drops.sql".
const char* const kScripts[] = {"drops", "tables", "views", "procs", "triggers"};

// A file that cannot be opened gives an empty text and no error, which the check for a missing
// golden file relies on.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares with a golden file; VELTRIX_UPDATE_GOLDEN=1 rewrites it instead.
void expectGolden(const std::string& name, const std::string& text)
{
    const std::string path = kGolden + name;
    // Only the presence of the variable counts, so a value of 0 rewrites the files as well.
    // Nothing is compared in such a run.
    if (getenv("VELTRIX_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::string want = slurp(path);
    // A failed ASSERT leaves this function only; the calling test goes on with its next line.
    ASSERT_FALSE(want.empty()) << "no golden file " << path;
    // Compared as a bool, so a difference names the file and does not print two whole scripts.
    EXPECT_TRUE(text == want) << "differs from " << path;
}

// Each test gets a newly written meta database in a folder of its own, so it may change the file
// freely. The path db is built from dir, which must stay declared before it.
class SchemaGenProgram : public ::testing::Test {
protected:
    void SetUp() override { makeMetaDb(db); }
    ToolResult run(std::vector<std::string> args, const std::string& cwd = {})
    {
        args.insert(args.begin(), kSchemagen);
        return runTool(args, cwd);
    }

    TempDir dir;
    std::string db = dir.file("meta.db");
};

}  // namespace

TEST_F(SchemaGenProgram, WritesTheFiveScriptsOfEveryClassAsTheGoldenFiles)
{
    const std::string root = dir.file("object");
    ToolResult r = run({"-D", db, "-o", root});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* s : kScripts) expectGolden(std::string("all_") + s + ".sql", slurp(root + "_" + s + ".sql"));
    // The drops file is not in the run order.
    EXPECT_EQ(r.out, "Run the files in the following order:\n  " + root + "_tables.sql\n  " + root + "_views.sql\n  " +
                         root + "_procs.sql\n  " + root + "_triggers.sql\n");
    // Row counts and progress go to standard error, since without -o standard output is the SQL
    // itself and must hold nothing else.
    EXPECT_THAT(r.err, StartsWith("attr_types: 5 rows\nlink_types: 5 rows\nobj_classes: 11 rows\nobj_links: 9 rows\n"
                                  "obj_attrs: 27 rows\nobj_statics: 3 rows\n"));
    EXPECT_THAT(r.err, HasSubstr("PRBA: drops tables views"));
    // A skipped class writes nothing, not even its progress.
    EXPECT_THAT(r.err, Not(HasSubstr("HIDE")));
}

TEST_F(SchemaGenProgram, WithoutAnOutputRootWritesEveryScriptToStandardOutputAndEndsWithDone)
{
    ToolResult r = run({"-D", db});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, EndsWith("print 'Done'\n"));
    // Takes off the closing line, which stands in none of the golden files, so that the rest can
    // be measured against them.
    std::string all = r.out.substr(0, r.out.size() - std::string("print 'Done'\n").size());
    // The scripts of one class follow one another in the driver's order.
    for (const char* s : kScripts) EXPECT_THAT(all, HasSubstr(slurp(kGolden + "all_" + s + ".sql").substr(0, 60)));
    // The scripts are mixed class by class, so no golden file appears as one piece. The beginning
    // of each is looked for above, and the length must be the sum of all five, which shows a part
    // that is missing or written twice.
    EXPECT_EQ(all.size(), [] {
        size_t n = 0;
        for (const char* s : kScripts) n += slurp(kGolden + "all_" + s + ".sql").size();
        return n;
    }());
}

TEST_F(SchemaGenProgram, ClassListsChooseClassesWithoutTheRootPartAndRestrictTheLinkTriggers)
{
    // Commas, blanks and tabs all separate, in a row or at the end too, and the unknown XXXX
    // leaves standard output unchanged.
    struct Case {
        const char* list;
    } cases[] = {{"PRBA, LOB"}, {"PRBA,,LOB"}, {"PRBA\tLOB,"}, {"PRBA LOB XXXX"}};
    std::string first;
    for (const auto& c : cases) {
        ToolResult r = run({"-D", db, "-c", c.list});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string out = r.out;
        // The output of the first list is checked against the golden file and then serves as the
        // measure for the other lists.
        if (first.empty()) {
            first = out;
            expectGolden("chosen_PRBA_LOB.sql", out);
        }
        EXPECT_EQ(out, first) << c.list;
        EXPECT_THAT(out, Not(HasSubstr("insert ROOT_C")));
        EXPECT_THAT(r.err, HasSubstr("PRBA: drops"));
    }
    ToolResult r = run({"-D", db, "-c", "ROOT,XXXX"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.err, HasSubstr("\"XXXX\" is an invalid class id\n"));
    // Naming ROOT in the list does not bring back its insert: with -c that part is left out in any
    // case.
    EXPECT_THAT(r.out, Not(HasSubstr("insert ROOT_C")));
    // An invalid id still counts as chosen for the link triggers: none of
    // the links touches ROOT's other classes here but CONT ROOT->LOB.
    EXPECT_THAT(r.out, HasSubstr("print 'Creating triggers for ROOT_LOB_CONT'"));
    EXPECT_THAT(r.out, Not(HasSubstr("print 'Creating triggers for PRST_PRBA_ATRC'")));
}

TEST_F(SchemaGenProgram, TableOptionsWithoutCWriteNoGuards)
{
    ToolResult guarded = run({"-D", db, "-c", "LOB"});
    // The empty word reaches the program as an argument of its own because no shell is involved.
    // It replaces the default options, under which the guard is written, as the first run shows.
    ToolResult bare = run({"-D", db, "-c", "LOB", "-t", ""});
    ASSERT_EQ(bare.exitCode, 0) << bare.err;
    EXPECT_THAT(guarded.out, HasSubstr("if not exists (select * from sysobjects where name = 'LOB_C' and type = 'U')\n"));
    EXPECT_THAT(bare.out, Not(HasSubstr("if not exists")));
    // The begin stays when the condition in front of it is gone.
    EXPECT_THAT(bare.out, HasSubstr("begin\n  print 'Creating table LOB_C'"));
}

TEST_F(SchemaGenProgram, TablesOfTheIncrementalDatabaseAreLeftOut)
{
    ToolResult full = run({"-D", db});
    // Shows that a full run writes this line, so that its absence below can only come from the
    // incremental database.
    EXPECT_THAT(full.out, HasSubstr("insert ROOT_C(id, name)"));
    // Table names compare without case, as on SQL Server.
    for (const char* tables : {"CREATE TABLE ROOT_C(id); CREATE TABLE LOB_C(id); CREATE TABLE LOB_LOB_CONT(src_id);",
                               "CREATE TABLE root_c(id); CREATE TABLE Lob_C(id); CREATE TABLE lob_lob_cont(src_id);"}) {
        SCOPED_TRACE(tables);
        // A new folder each round: the second round creates tables whose names differ from the
        // first only by case, which SQLite would refuse in the same file.
        TempDir d;
        const std::string object = d.file("object.db");
        runSql(object, std::string(tables) +
                           "CREATE TABLE derived_obj_link(link_type, src_cid, dst_cid, ordinality, priority, iflags);"
                           "CREATE TABLE link_type(link_type, descr, flags);");
        ToolResult r = run({"-D", db, "-i", object});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(r.out, Not(HasSubstr("insert ROOT_C(id, name)")));
        EXPECT_THAT(r.out, Not(HasSubstr("print 'Creating table LOB_C'")));
        EXPECT_THAT(r.out, Not(HasSubstr("print 'Creating table LOB_LOB_CONT'")));
        // Only whole names count: LOB_A is still written although LOB_C exists, and ROOT_LOB_CONT
        // although both ROOT_C and LOB_LOB_CONT do.
        EXPECT_THAT(r.out, HasSubstr("print 'Creating table LOB_A'"));
        EXPECT_THAT(r.out, HasSubstr("print 'Creating table ROOT_LOB_CONT'"));
    }
}

TEST_F(SchemaGenProgram, CommandLineUsageAndItsMistakes)
{
    // Taken from the program's own source, so the test follows a change of the text.
    const std::string usage = SchemaGenRun::kUsage;
    // A usage that was asked for goes to standard output, also with "-?", whose exit code is 1
    // nevertheless. After a mistake it goes to standard error, below a line naming the option.
    // With -h the -Q behind it makes no difference.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {{"-h", "-Q"}, 0, usage, ""},
        {{"-?"}, 1, usage, ""},
        {{"-x"}, 1, "", "Invalid option -x\n" + usage},
        {{"-D"}, 1, "", "Missing parameter for option -D\n" + usage},
        {{"-D", db, "-o"}, 1, "", "Missing parameter for option -o\n" + usage},
    };
    for (const auto& c : cases) {
        ToolResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
}

TEST_F(SchemaGenProgram, APasswordOptionFollowedByAnOptionLeavesThatOptionToBeRead)
{
    // The server option is read: the log-in goes to that server (nobody
    // listens on port 1) and fails with exit code 4.
    ToolResult r = run({"-D", db, "-P", "-S", "127.0.0.1:1"});
    // Had -P taken "-S" as its password, no server would be named and this log-in error could not
    // appear.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_THAT(r.err, HasSubstr("DB-LIBRARY error:\n\t"));
    // Without -S the same words but the server are the SQLite database.
    ToolResult local = run({"-P", "-D", db, "-c", "LOB"});
    EXPECT_EQ(local.exitCode, 0) << local.err;
}

TEST_F(SchemaGenProgram, FailuresEndTheRunWithTheirExitCodes)
{
    // The first two rows make the same change and check the two ends of one message, leaving out
    // the source line number between them. The class number 26 is printed in hexadecimal, as 1a.
    struct Case {
        const char* name;
        std::string changes;
        int code;
        std::string err;
    } cases[] = {
        {"no root class", "DELETE FROM obj_class WHERE cid='ROOT';", 5,
         "SchemaGen.cpp, line "},
        {"no root class text", "DELETE FROM obj_class WHERE cid='ROOT';", 5,
         ", schemagen::create_root: ROOT class is not defined in obj_class table!\n\n"},
        {"root class number", "UPDATE obj_class SET cno=26 WHERE cid='ROOT';", 5,
         "schemagen::create_root: ROOT class id is 1a, must be 0!\n\n"},
        {"attribute type", "UPDATE obj_attr SET type=77 WHERE name='Owner';", 5,
         "SchemaGen::output_attr_column: obj_attr(LOB, Owner) has invalid type 77\n"},
        {"meta table", "DROP TABLE isa_chain;", 5, "QELLocalDBC::initialize: Cannot read the meta table isa_chain\n"},
    };
    for (const auto& c : cases) {
        TempDir d;
        const std::string broken = d.file("broken.db");
        // Starts from the complete fixture each time, so the one change of the row is the only
        // thing wrong with the database.
        makeMetaDb(broken, c.changes);
        ToolResult r = run({"-D", broken, "-o", d.file("x")});
        EXPECT_EQ(r.exitCode, c.code) << c.name << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err)) << c.name;
    }
}

TEST_F(SchemaGenProgram, ALinkTypeMissingFromTheLinkTypesEndsTheRunWithWhatWasWrittenKept)
{
    // The incremental database brings a derived link of a type that the
    // meta tables do not hold.
    const std::string object = dir.file("object.db");
    runSql(object, "CREATE TABLE derived_obj_link(link_type, src_cid, dst_cid, ordinality, priority, iflags);"
                   "INSERT INTO derived_obj_link VALUES('XLNK', 'LOB', 'HOST', 0, 0, 0);"
                   "CREATE TABLE link_type(link_type, descr, flags); INSERT INTO link_type VALUES('XLNK', '', 0);");
    const std::string root = dir.file("x");
    ToolResult r = run({"-D", db, "-i", object, "-o", root});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_THAT(r.err, EndsWith("Could not find link type XLNK in link_type table!\n"));
    // The link's heading was written before its type was looked up, so it stands in the file
    // although the run ended there. The tables came earlier and hold the link's table.
    EXPECT_THAT(slurp(root + "_triggers.sql"), HasSubstr("print 'Creating triggers for LOB_HOST_XLNK'\ngo\n\n"));
    EXPECT_THAT(slurp(root + "_tables.sql"), HasSubstr("print 'Creating table LOB_HOST_XLNK'"));
}

TEST_F(SchemaGenProgram, ADatabaseThatCannotBeOpenedOrAnOutputFileThatCannotBeCreated)
{
    ToolResult missing = run({"-D", dir.file("none.db")});
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_THAT(missing.err, HasSubstr("DB-LIBRARY error:\n\tUnable to open database"));
    EXPECT_THAT(missing.err, HasSubstr("Operating-system error:\n\tNo such file or directory\n"));
    EXPECT_EQ(missing.out, "");

    ToolResult unwritable = run({"-D", db, "-o", dir.file("no/such/folder/x")});
    EXPECT_EQ(unwritable.exitCode, 2);
    // The message ends with the drops file, the first of the five: the run stops at the first file
    // it cannot open.
    EXPECT_THAT(unwritable.err, EndsWith("Could not open output file " + dir.file("no/such/folder/x") + "_drops.sql\n"));

    // Flag headers in a folder where none can be made: each one leads below
    // a plain file (root's rights do not make that path either).
    TempDir work;
    const std::string plain = work.file("plain");
    std::ofstream(plain) << "not a folder";
    for (const char* header : {"AttrType", "LinkType", "ObjClass", "ObjLink", "ObjAttr", "ObjStatic", "Method",
                               "MethodParam", "MethodParamType", "ObjMethod", "Enumeration", "EnumValue",
                               "MethodParamRange", "ObjAttrRange", "ObjStaticRange", "IsA", "IsAChain"})
        std::filesystem::create_symlink(plain + "/" + header, work.file(std::string(header) + "Flags.H"));
    // Flag headers are written to the working folder under fixed names, which is why the links lie
    // there and the program is started in it.
    ToolResult headers = run({"-D", db, "-H"}, work.file(""));
    EXPECT_EQ(headers.exitCode, 2) << headers.err;
    EXPECT_THAT(headers.err, HasSubstr("Could not open file AttrTypeFlags.H for output\n"));
    // The first and the last header of the list above are both named, so one failure does not keep
    // the others from being tried.
    EXPECT_THAT(headers.err, HasSubstr("Could not open file IsAChainFlags.H for output\n"));
}

TEST_F(SchemaGenProgram, AnOutputThatCannotBeWrittenIsNamedAndEndsTheRunWithTwo)
{
    // A full device takes the open and refuses every write.
    const std::string root = dir.file("full");
    for (const char* script : kScripts)
        std::filesystem::create_symlink("/dev/full", root + "_" + script + ".sql");
    ToolResult scripts = run({"-D", db, "-o", root});
    EXPECT_EQ(scripts.exitCode, 2) << scripts.err;
    // Unlike a file that cannot be opened, a failed write does not stop the run at the first
    // script: each of the five is named. The list of files to run is then left out.
    for (const char* script : kScripts)
        EXPECT_THAT(scripts.err, HasSubstr("Could not write output file " + root + "_" + script + ".sql\n"));
    EXPECT_THAT(scripts.out, Not(HasSubstr("Run the files")));

    // Standard output on the full device.
    ToolResult piped = runTool({"/bin/sh", "-c", "exec \"$0\" -D \"$1\" >/dev/full", kSchemagen, db});
    // The shell above is there for the redirection, since runTool itself sends standard output to
    // a file. Its $0 and $1 are the two words after the script, and exec puts schemagen in its
    // place, so the exit code is that of schemagen.
    EXPECT_EQ(piped.exitCode, 2) << piped.err;
    EXPECT_THAT(piped.err, HasSubstr("Could not write the scripts to standard output\n"));

    // One flag header on it: named, the others still written.
    TempDir work;
    std::filesystem::create_symlink("/dev/full", work.file("ObjClassFlags.H"));
    ToolResult headers = run({"-D", db, "-H"}, work.file(""));
    EXPECT_EQ(headers.exitCode, 2) << headers.err;
    EXPECT_THAT(headers.err, HasSubstr("Could not write file ObjClassFlags.H\n"));
    EXPECT_THAT(slurp(work.file("MethodFlags.H")), HasSubstr("enum Flags {"));
}

TEST_F(SchemaGenProgram, RowCountsSayRowForOneAndRowsOtherwise)
{
    TempDir d;
    const std::string small = d.file("small.db");
    // Leaves no attribute and a single static, the one of LOB, so one run shows both the 0 with
    // "rows" and the 1 with "row".
    makeMetaDb(small, "DELETE FROM obj_static WHERE cid <> 'LOB'; DELETE FROM obj_attr;");
    ToolResult r = run({"-D", small, "-c", "LOB"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("obj_attrs: 0 rows\nobj_statics: 1 row\n"));
}

TEST_F(SchemaGenProgram, FlagHeadersNumberTheFlagColumnsAndCompile)
{
    TempDir work;
    ToolResult r = run({"-D", db, "-H"}, work.file(""));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string classHeader = slurp(work.file("ObjClassFlags.H"));
    // The time of the run follows this text, so the comparison stops here and the rest of the
    // header is looked for separately.
    EXPECT_THAT(classHeader, StartsWith("#ifndef _ObjClassFlags_H\n#define _ObjClassFlags_H\n\n"
                                        "// Flag bit definitions for obj_class\n// Created by schemagen at "));
    // Flags in column order: the third is 4.
    EXPECT_THAT(classHeader, HasSubstr("\n\n#ifdef _ObjClassTable_H\n\nenum Flags {\n  flag_none = 0x00000000,\n"
                                       "  flag_no_tables = 0x00000001,\n  flag_parent_columns = 0x00000002,\n"
                                       "  flag_skip = 0x00000004,\n};\n\n#else\n\nenum obj_class_flags {\n"
                                       "  obj_class_flag_none = 0x00000000,\n  obj_class_flag_no_tables = 0x00000001,\n"
                                       "  obj_class_flag_parent_columns = 0x00000002,\n  obj_class_flag_skip = 0x00000004,\n"
                                       "};\n\n#endif\n\n#endif // !_ObjClassFlags_H\n"));
    // "flags" itself is no flag column; a table without any has flag_none only.
    EXPECT_THAT(slurp(work.file("MethodFlags.H")), HasSubstr("enum Flags {\n  flag_none = 0x00000000,\n};"));
    // Counted because a loop over an empty folder would pass without checking anything.
    int headers = 0;
    for (const auto& e : std::filesystem::directory_iterator(work.file(""))) {
        const std::string name = e.path().filename().string();
        // The folder started empty, so anything else found in it was left by the program or by
        // this loop.
        ASSERT_THAT(name, EndsWith("Flags.H"));
        ++headers;
        // "Flags.H" has 7 characters: "ObjClassFlags.H" gives "ObjClass", from which the macro
        // _ObjClassTable_H is built. That macro chooses between the enum with short names and the
        // one whose names carry the table's name.
        const std::string table = name.substr(0, name.size() - 7);
        // Both forms compile, together with a second inclusion.
        for (const std::string& define : {std::string(), "-D_" + table + "Table_H"}) {
            const std::string source = work.file(table + ".c");
            // Included twice to try the include guard: without it the second copy would define the
            // enum again, which is an error in C.
            std::ofstream(source) << "#include \"" << name << "\"\n#include \"" << name << "\"\nint main(void) { return 0; }\n";
            // C99 is the oldest standard of C that allows the comma after the last enumerator.
            // With -fsyntax-only the compiler writes no file into the folder that is being walked
            // through.
            std::vector<std::string> cc = {"/usr/bin/cc", "-std=c99", "-Wall", "-Werror", "-fsyntax-only"};
            if (!define.empty()) cc.push_back(define);
            cc.push_back(source);
            ToolResult c = runTool(cc, work.file(""));
            EXPECT_EQ(c.exitCode, 0) << name << " " << define << "\n" << c.err;
            // Must go before the next step of the outer loop, which could otherwise come upon it
            // and fail on a name that does not end in "Flags.H".
            std::filesystem::remove(source);
        }
    }
    EXPECT_EQ(headers, 17);
}

TEST_F(SchemaGenProgram, RunsAgainstTheRequestServerStore)
{
    const std::string file = dir.file("store.db");
    // Read from the store and not written down here, so the test still holds when the sample model
    // gains classes.
    size_t classes = 0;
    {
        // The block ends the bulk load first and then the store, in the reverse order of their
        // declaration, before schemagen opens the same file.
        ReqSvrStore store(file, ReqSvrStore::OpenMode::CreateIfMissing);
        ReqSvrStore::BulkLoad load(store);
        SampleModel::populate(store);
        classes = store.metaRows(3).size();
    }
    const std::string root = dir.file("sample");
    ToolResult r = run({"-D", file, "-o", root});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("obj_classes: " + std::to_string(classes) + " rows\n"));
    // The sample model is checked for a few typical lines only. There is no golden file for it, so
    // a change of the model does not break this test as long as ROOT and LOB stay.
    EXPECT_THAT(slurp(root + "_tables.sql"), HasSubstr("insert ROOT_C(id, name) values(0, 'ROOT')\n"));
    EXPECT_THAT(slurp(root + "_procs.sql"), HasSubstr("create procedure qelsp_createLOB\n"));
    EXPECT_THAT(slurp(root + "_triggers.sql"), HasSubstr("print 'Creating link table triggers'\ngo\n"));
}
