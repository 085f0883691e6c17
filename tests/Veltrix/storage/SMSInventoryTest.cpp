/*
 * Runs the SMS inventory classes against small site databases and checks what they list, find, log
 * and leave open. The fixture builds a site, connects an SMSDataSource to it, and the tests go
 * from its container to folders and scalars by iterator or by path. Two side channels are checked
 * along with the results: the log, drained through LogCapture, and the call spy, which counts
 * calls, lists open handles and can make a chosen call fail. Both keep state between steps, so a
 * test drains or resets them before the step it wants to judge. The last test loads the demo's
 * sample script instead of the fixture's site.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "QELLog.h"
#include "SMSDataSource.h"
#include "SMSPathText.h"
#include "SMSScalar.h"
#include "SmsCallSpy.h"
#include "SmsSiteFixture.h"

namespace {

using Texts = std::vector<std::string>;

// Collects the log lines of the inventory classes (unit SMSDataSource).
class LogCapture {
public:
    // The old level is saved before it is lowered to 0, since the logger's settings are global and
    // the destructor has to put them back for whatever runs next.
    LogCapture()
    {
        m_level = QELLog::Level();
        QELLog::SetLevel(0);
        QELLog::SetStream(&m_out);
    }
    // The logger is detached in the destructor body, while m_out still exists. Members are
    // destroyed only after the body, so the logger is not left with a pointer to a dead stream.
    ~LogCapture()
    {
        QELLog::SetStream(nullptr);
        QELLog::SetLevel(m_level);
    }
    // The texts after the headings, in order.
    Texts Lines()
    {
        Texts texts;
        std::istringstream in(m_out.str());
        std::string line;
        while (std::getline(in, line)) {
            // When the unit is not found, `unit` is npos and the second search, starting there,
            // gives npos as well, so lines of other units drop out. A line ending in "]
            // SMSDataSource(7): Retrieved 1 folders" yields "Retrieved 1 folders": the 3 skips the
            // characters "): ".
            size_t unit = line.find("] SMSDataSource(");
            size_t text = line.find("): ", unit);
            if (unit != std::string::npos && text != std::string::npos)
                texts.push_back(line.substr(text + 3));
        }
        // Reading also empties the buffer, so a call returns only what was logged since the one
        // before. Tests call Lines() and ignore the result to throw away lines from their
        // preparation.
        m_out.str("");
        return texts;
    }

private:
    QELLogCapture m_out;
    int m_level = 0;
};

std::string Text(const SMSFolder& folder)
{
    std::ostringstream os;
    os << folder;
    return os.str();
}

std::string Text(const SMSScalar& scalar)
{
    std::ostringstream os;
    os << scalar;
    return os.str();
}

// Moves ownership from the base pointer to a T. The cast is tested before release(), so an item of
// another type is still owned by `item` and is destroyed on return. A null item gives null too,
// which is what ends the `while` loops built on this helper.
template <class T>
std::unique_ptr<T> As(std::unique_ptr<SMSItem> item)
{
    T* t = dynamic_cast<T*>(item.get());
    if (!t)
        return nullptr;
    item.release();
    return std::unique_ptr<T>(t);
}

class SMSInventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a site
        // that could not be built.
        ASSERT_TRUE(m_site.ok()) << m_site.error();
        SmsCallSpy::Reset();
    }

    // A data source connected to `site` (the fixture's by default).
    std::unique_ptr<SMSDataSource> Connected(const SmsSiteFixture* site = nullptr)
    {
        auto source = std::make_unique<SMSDataSource>();
        // EXPECT is used because the ASSERT macros need a function that returns void. The source
        // is therefore returned even if connecting failed, and callers that use its container rely
        // on the connection having worked.
        EXPECT_TRUE(source->Connect((site ? site : &m_site)->Server().c_str(), SmsSiteFixture::kDatabase, "", ""));
        return source;
    }

    // The order of these two members matters: the site is built before the capture starts and is
    // destroyed after it ends, so log lines from building the site are not collected.
    SmsSiteFixture m_site;
    LogCapture m_log;
};

// Walks every folder below `container`, depth first, as "depth id type(name)".
void Walk(SMSObjectContainer& container, int depth, Texts& out)
{
    // Making the iterator rewinds the container, so a walk starts at the first child wherever an
    // earlier reader stopped. A folder is its own container with its own position, so the
    // recursion does not disturb the loop above it.
    SMSObjectIterator it(container);
    while (std::unique_ptr<SMSFolder> folder = As<SMSFolder>(it.Next())) {
        QELString name;
        int32_t type = folder->GetType(name);
        out.push_back(std::to_string(depth) + " " + folder->GetID() + " " + std::to_string(type) + "(" + name + ")");
        Walk(*folder, depth + 1, out);
    }
}

// In "2 S01|DOM|M1 2(Machine)" the first 2 is the depth and the second the type. A machine's id is
// its whole path from the root, while the domain above it is just "DOM". The single log line comes
// from connecting; walking the tree adds none.
TEST_F(SMSInventoryTest, TheWalkCoversTheRootSiteAndItsPersonalComputersOnly)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    ASSERT_NE(source->GetContainer(), nullptr);
    Texts tree;
    Walk(*source->GetContainer(), 0, tree);
    EXPECT_EQ(tree, (Texts{
                        "0 S01 1(Site)",
                        "1 DOM 4(Domain)",
                        "2 S01|DOM|M1 2(Machine)",
                        "3 MICROSOFT|VIDEO|1.0 3(Group)",
                        "3 MICROSOFT|X86_PC_MEMORY|1.0 3(Group)",
                        "1 S03 1(Site)",
                        "2 S01|S03|M4 2(Machine)",
                    }));
    EXPECT_EQ(m_log.Lines(), Texts{"Retrieved 1 folders"});
}

TEST_F(SMSInventoryTest, TheContainerGivesNullOnceAfterItsLastFolderAndThenStartsAgain)
{
    // Making folder 2 a root site as well gives the container two entries, so the order and the
    // wrap-around can be told apart.
    SmsSiteFixture twoRoots({"UPDATE sms_folder SET root_site = 1 WHERE folder_key = 2;"});
    ASSERT_TRUE(twoRoots.ok()) << twoRoots.error();
    std::unique_ptr<SMSDataSource> source = Connected(&twoRoots);
    SMSContainer& container = *source->GetContainer();
    EXPECT_EQ(container.GetID(), "");
    QELString name = "unchanged";
    // The top-level container has no type of its own: it answers -1 and leaves the caller's name
    // as it was.
    EXPECT_EQ(container.GetType(name), -1);
    EXPECT_EQ(name, "unchanged");

    auto next = [&] {
        std::unique_ptr<SMSFolder> f = As<SMSFolder>(container.Next());
        return f ? std::string(f->GetID()) : std::string("null");
    };
    auto current = [&] {
        std::unique_ptr<SMSFolder> f = As<SMSFolder>(container.Current());
        return f ? std::string(f->GetID()) : std::string("null");
    };
    // Current works before any Next and does not advance, so the first Next still gives S01.
    EXPECT_EQ(current(), "S01");
    Texts seen;
    for (int i = 0; i < 7; ++i)
        seen.push_back(next());
    EXPECT_EQ(seen, (Texts{"S01", "S02", "null", "S01", "S02", "null", "S01"}));
    // The seventh Next gave S01, yet Current gives S02: on this container Current shows the folder
    // that the following Next will return. A folder's own Current differs and shows the one last
    // given.
    EXPECT_EQ(current(), "S02");
    EXPECT_TRUE(container.Rewind());
    EXPECT_EQ(next(), "S01");
}

TEST_F(SMSInventoryTest, FoldersAreFoundByTheirPath)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    // Sites and domains are matched piece by piece, without regard to case, and empty pieces are
    // skipped, so "S01||DOM|" finds DOM. A machine is matched by the whole path, because its id
    // contains the bars: "S01|DOM|M1" works and repeating the prefix does not. Groups are not
    // reachable from the data source, only from their machine.
    struct Case {
        const char* path;
        std::optional<std::string> found;
        int32_t type;
    } cases[] = {
        {"S01", "S01", 1},
        {"s01", "S01", 1},
        {"S01|DOM", "DOM", 4},
        {"S01|DOM|S01|DOM|M1", std::nullopt, 0},
        {"S01|DOM|M1", "S01|DOM|M1", 2},
        {"s01|Dom|m1", "S01|DOM|M1", 2},
        {"S01|S03|M4", "S01|S03|M4", 2},
        {"S01||DOM|", "DOM", 4},
        {"|S01", "S01", 1},
        {"S01|DOM|M2", std::nullopt, 0},     // a Macintosh: filtered out
        {"S02|M5", std::nullopt, 0},         // not below the root site
        {"S01|NOPE", std::nullopt, 0},
        {"S01|DOM|M1|MICROSOFT|VIDEO|1.0", std::nullopt, 0},
        {"MICROSOFT|VIDEO|1.0", std::nullopt, 0},
        {"|||", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SMSFolder> f = source->FindByPath(c.path);
        if (!c.found) {
            EXPECT_EQ(f, nullptr) << c.path << " found " << (f ? std::string(f->GetID()) : "");
            continue;
        }
        ASSERT_NE(f, nullptr) << c.path;
        QELString name;
        EXPECT_EQ(f->GetID(), *c.found) << c.path;
        EXPECT_EQ(f->GetType(name), c.type) << c.path;
    }
    // The longest path that is searched, and one byte more.
    std::string longest = "S01|" + std::string(SMSPathText::kMaxPath - 8, '|') + "DOM|";
    // Four bytes at each end plus kMaxPath - 8 bars make exactly kMaxPath. Extra bars are
    // otherwise ignored, so when one more gives null below, the length alone is the reason.
    ASSERT_EQ(longest.size(), SMSPathText::kMaxPath);
    std::unique_ptr<SMSFolder> dom = source->FindByPath(longest);
    ASSERT_NE(dom, nullptr);
    EXPECT_EQ(dom->GetID(), "DOM");
    EXPECT_EQ(source->FindByPath(longest + "|"), nullptr);
}

TEST_F(SMSInventoryTest, AGroupIsFoundBelowItsMachineByItsWholeId)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    std::unique_ptr<SMSFolder> machine = source->FindByPath("S01|DOM|M1");
    ASSERT_NE(machine, nullptr);
    // Below a machine the path is compared as one id and not split. A doubled bar therefore makes
    // it a different id here, although the data source skips empty pieces, and a leading or middle
    // part of an id finds nothing.
    struct Case {
        const char* path;
        const char* found;  // null: none
    } cases[] = {
        {"MICROSOFT|VIDEO|1.0", "MICROSOFT|VIDEO|1.0"},
        {"microsoft|video|1.0", "MICROSOFT|VIDEO|1.0"},
        {"MICROSOFT|X86_PC_MEMORY|1.0", "MICROSOFT|X86_PC_MEMORY|1.0"},
        {"MICROSOFT|VIDEO", nullptr},
        {"MICROSOFT||VIDEO|1.0", nullptr},
        {"VIDEO", nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SMSFolder> group = machine->FindByPath(c.path);
        if (!c.found) {
            EXPECT_EQ(group, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(group, nullptr) << c.path;
        EXPECT_EQ(group->GetID(), c.found);
    }
    // Scalars are no folders: looking among them finds nothing.
    SMSScalarContainer scalars(machine.get());
    EXPECT_EQ(scalars.FindByPath("Name"), nullptr);
}

TEST_F(SMSInventoryTest, IdsCompareWithoutCaseBeyondAscii)
{
    // Adds site 4 below S01 and machine 401 below that site. The machine is given the architecture
    // of a personal computer because the connection filters machines by architecture.
    SmsSiteFixture site({"INSERT INTO sms_folder (folder_key, parent_key, position, folder_type, folder_id) "
                         "VALUES (4, 1, 9, 1, 'Zürich-Ost'), (401, 4, 0, 2, 'ZÜRICH|Ätna');"
                         "UPDATE sms_folder SET architecture = 'Personal Computer' WHERE folder_key = 401;"});
    ASSERT_TRUE(site.ok()) << site.error();
    std::unique_ptr<SMSDataSource> source = Connected(&site);
    struct Case {
        const char* path;
        const char* found;
    } cases[] = {
        {"S01|ZÜRICH-OST", "Zürich-Ost"},
        {"s01|zürich-ost", "Zürich-Ost"},
        {"S01|Zurich-Ost", nullptr},
        {"zürich|ätna", nullptr},  // a machine: its id is the whole path
    };
    for (const Case& c : cases) {
        std::unique_ptr<SMSFolder> f = source->FindByPath(c.path);
        if (!c.found) {
            EXPECT_EQ(f, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.path;
        EXPECT_EQ(f->GetID(), c.found);
    }
    // The same machine id that finds nothing from the data source is found from its parent folder,
    // since a search looks below the object it is called on.
    std::unique_ptr<SMSFolder> sub = source->FindByPath("S01|Zürich-Ost");
    ASSERT_NE(sub, nullptr);
    std::unique_ptr<SMSFolder> machine = sub->FindByPath("zürich|ÄTNA");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetID(), "ZÜRICH|Ätna");
}

TEST_F(SMSInventoryTest, ScalarsBecomeVariantsOfTheirType)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    std::unique_ptr<SMSFolder> machine = source->FindByPath("S01|DOM|M1");
    ASSERT_NE(machine, nullptr);
    std::unique_ptr<SMSFolder> video = machine->FindByPath("MICROSOFT|VIDEO|1.0");
    ASSERT_NE(video, nullptr);
    // Drops the lines from connecting and searching, so that the later check for an empty log
    // covers only the reading of scalars.
    m_log.Lines();

    struct Row {
        std::string name;
        tagQELVARIANT_TYPE type;
        std::string text;
    };
    auto read = [](SMSFolder& folder) {
        std::vector<Row> rows;
        SMSObjectIterator it = folder.GetScalarIterator();
        while (std::unique_ptr<SMSScalar> s = As<SMSScalar>(it.Next()))
            rows.push_back({s->GetName(), s->type(), s->asString()});
        return rows;
    };
    std::vector<Row> rows = read(*video);
    // 4294967295 is the largest 32-bit unsigned value and would show as -1 if it passed through a
    // signed type. Times and binary data arrive as descriptive text, so their variant type is a
    // string.
    const std::vector<Row> expected = {
        {"Adapter", QELV_QELString, "Trio 64"},
        {"Colors", QELV_ULONG, "4294967295"},
        {"Scanned", QELV_QELString, "Unknown Time"},
        {"BIOS", QELV_QELString, "Binary data (size=16)"},
        // "Odd", of a type that has no variant, ends the walk.
    };
    // Fatal, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].type, expected[i].type) << rows[i].name;
        EXPECT_EQ(rows[i].text, expected[i].text) << rows[i].name;
    }
    // The folder counts five scalars although the walk delivered four: the count includes the one
    // that ended the walk. Comparing the two numbers shows whether a walk was complete.
    EXPECT_EQ(video->GetScalarCount(), 5u);
    EXPECT_EQ(video->GetFolderCount(), 0u);
    EXPECT_EQ(Text(*video), "id=MICROSOFT|VIDEO|1.0, type=3(Group), numFolders=0, numScalars=5.");
    // A second iterator starts from the first scalar again.
    EXPECT_EQ(read(*video).size(), expected.size());
    EXPECT_EQ(m_log.Lines(), Texts{});

    // A name that does not fit ends the walk with a log line; what follows
    // it is not read.
    std::unique_ptr<SMSFolder> memory = machine->FindByPath("MICROSOFT|X86_PC_MEMORY|1.0");
    ASSERT_NE(memory, nullptr);
    m_log.Lines();
    rows = read(*memory);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Total (KB)");
    EXPECT_EQ(rows[0].type, QELV_ULONG);
    EXPECT_EQ(rows[0].text, "131072");
    EXPECT_EQ(m_log.Lines(), Texts{"Could not obtain scalar as buffer length is insufficient."});

    SMSScalar scalar("Adapter", QELVariant("Trio 64"));
    EXPECT_EQ(Text(scalar), "Adapter: Trio 64");
    // The machine counts its two groups as folders and only its own scalar; the groups' scalars
    // are not added in.
    EXPECT_EQ(Text(*machine), "id=S01|DOM|M1, type=2(Machine), numFolders=2, numScalars=1.");
}

TEST_F(SMSInventoryTest, ConnectionsThatFailLeaveNoContainer)
{
    struct Case {
        const char* what;
        std::string server;
        const char* database;
        SmsStatus status;
    } cases[] = {
        {"no database file", m_site.Server(), "Missing", kSmsConnectFailed},
        {"no server", "", "SMS", kSmsInvalidParameter},
        {"a database name that is a path", m_site.Server(), "../SMS", kSmsInvalidParameter},
    };
    for (const Case& c : cases) {
        SMSDataSource source;
        EXPECT_FALSE(source.Connect(c.server.c_str(), c.database, "user", "password")) << c.what;
        EXPECT_EQ(source.GetHandle(), 0u) << c.what;
        EXPECT_EQ(source.GetContainer(), nullptr) << c.what;
        EXPECT_EQ(source.FindByPath("S01"), nullptr) << c.what;
        // Exactly one line is expected after the lookups too, so asking a source that failed to
        // connect for a folder logs nothing further under this unit.
        EXPECT_EQ(m_log.Lines(), Texts{"Connect to data source failed=" + std::to_string(c.status)}) << c.what;
    }
    SMSDataSource never;
    EXPECT_EQ(never.FindByPath("S01"), nullptr);
    EXPECT_TRUE(never.Close());
    // The spy has counted since SetUp, so this also covers the three failed connections above: a
    // connection that was not made is not disconnected.
    EXPECT_EQ(SmsCallSpy::Count("SmsDataSourceDisconnect"), 0);
}

TEST_F(SMSInventoryTest, AContainerWithoutFoldersFindsNothing)
{
    struct Case {
        const char* what;
        std::vector<std::string> scripts;
    } cases[] = {
        {"no root site", {"UPDATE sms_folder SET root_site = 0;"}},
        {"no folders at all", {"DELETE FROM sms_scalar; DELETE FROM sms_folder;"}},
    };
    for (const Case& c : cases) {
        SmsSiteFixture site(c.scripts);
        ASSERT_TRUE(site.ok()) << site.error();
        std::unique_ptr<SMSDataSource> source = Connected(&site);
        // Unlike a failed connection, an empty site still yields a container, so it can be
        // dereferenced here. It simply gives null from both Next and Current.
        SMSContainer& container = *source->GetContainer();
        EXPECT_EQ(container.Next(), nullptr) << c.what;
        EXPECT_EQ(container.Current(), nullptr) << c.what;
        EXPECT_EQ(source->FindByPath("S01"), nullptr) << c.what;
        EXPECT_EQ(m_log.Lines(), Texts{"Retrieved 0 folders"}) << c.what;
    }
}

TEST_F(SMSInventoryTest, EveryHandleIsClosedByTheOneThatOwnsIt)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    EXPECT_EQ(SmsCallSpy::OpenFilters(), std::set<SmsHandle>{});
    // The container keeps the top-level folder and nothing else.
    const std::set<SmsHandle> container = SmsCallSpy::OpenFolders();
    EXPECT_EQ(container.size(), 1u);
    {
        Texts tree;
        Walk(*source->GetContainer(), 0, tree);
        std::unique_ptr<SMSFolder> machine = source->FindByPath("S01|S03|M4");
        ASSERT_NE(machine, nullptr);
        // The machine is a temporary that is destroyed at the end of this statement, so the group
        // has to stay usable without the folder it was found in.
        std::unique_ptr<SMSFolder> group = source->FindByPath("S01|DOM|M1")->FindByPath("MICROSOFT|VIDEO|1.0");
        ASSERT_NE(group, nullptr);
        // Current hands out a second folder on the handle Next gave: it does
        // not close it.
        std::unique_ptr<SMSFolder> s01 = source->FindByPath("S01");
        // Next is called on the folder itself, with no iterator to rewind it, so the position is
        // set explicitly.
        ASSERT_TRUE(s01->Rewind());
        std::unique_ptr<SMSFolder> first = As<SMSFolder>(s01->Next());
        ASSERT_NE(first, nullptr);
        As<SMSFolder>(s01->Current()).reset();
        EXPECT_EQ(first->GetID(), "DOM");
        EXPECT_GT(SmsCallSpy::OpenFolders().size(), container.size());
    }
    // Whole sets are compared, not sizes: the folders opened in the block are closed again and the
    // container's own handle is still the same one.
    EXPECT_EQ(SmsCallSpy::OpenFolders(), container);
    source.reset();
    EXPECT_EQ(SmsCallSpy::OpenFolders(), std::set<SmsHandle>{});
    EXPECT_EQ(SmsCallSpy::Count("SmsDataSourceDisconnect"), 1);
}

TEST_F(SMSInventoryTest, AFolderKeptAfterItsDataSourceFailsQuietly)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    std::unique_ptr<SMSFolder> machine = source->FindByPath("S01|DOM|M1");
    ASSERT_NE(machine, nullptr);
    // Taken while the folder is open, because the log line expected below contains it and Close
    // sets it to 0.
    SmsHandle handle = machine->GetHandle();
    SMSObjectIterator scalars = machine->GetScalarIterator();
    EXPECT_NE(scalars.Next(), nullptr);
    EXPECT_TRUE(scalars.Rewind());
    source.reset();
    m_log.Lines();

    EXPECT_FALSE(machine->Rewind());
    EXPECT_FALSE(scalars.Rewind());
    std::ostringstream hex;
    hex << std::hex << std::showbase << handle;
    // With the source gone the folder can no longer read its own details, so its line has an empty
    // id and zero counts. The scalar line prints the handle instead, in hex with a prefix, so 31
    // would appear as 0x1f.
    EXPECT_EQ(m_log.Lines(), (Texts{"Could not rewind RW_FOLDER on folder: id=, type=0(), numFolders=0, numScalars=0.",
                                    "Could not rewind RW_SCALAR on folder: " + hex.str()}));
    EXPECT_EQ(machine->Next(), nullptr);
    EXPECT_EQ(scalars.Next(), nullptr);
    EXPECT_EQ(machine->GetID(), "");
    EXPECT_TRUE(machine->Close());
    EXPECT_EQ(machine->GetHandle(), 0u);
}

TEST_F(SMSInventoryTest, IteratorsShareTheirContainerAndRewindItWhenMade)
{
    std::unique_ptr<SMSDataSource> source = Connected();
    std::unique_ptr<SMSFolder> machine = source->FindByPath("S01|DOM|M1");
    ASSERT_NE(machine, nullptr);
    SMSObjectIterator it(*machine);
    auto id = [](std::unique_ptr<SMSItem> item) {
        std::unique_ptr<SMSFolder> f = As<SMSFolder>(std::move(item));
        return f ? std::string(f->GetID()) : std::string("null");
    };
    // Current shows the folder that Next gave while that one lives.
    std::unique_ptr<SMSFolder> first = As<SMSFolder>(it.Next());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetID(), "MICROSOFT|VIDEO|1.0");
    EXPECT_EQ(id(it.Current()), "MICROSOFT|VIDEO|1.0");
    first.reset();
    // Clone rewinds the machine that both iterators share, so `it` starts again at VIDEO and the
    // clone then gets the second group, not the first. The copy below does the same: after it, the
    // clone takes VIDEO and the copy X86_PC_MEMORY.
    std::unique_ptr<SMSObjectIterator> clone = it.Clone();
    EXPECT_EQ(id(it.Next()), "MICROSOFT|VIDEO|1.0");
    EXPECT_EQ(id(clone->Next()), "MICROSOFT|X86_PC_MEMORY|1.0");
    EXPECT_EQ(id(it.Next()), "null");
    SMSObjectIterator copy(it);
    EXPECT_EQ(id(clone->Next()), "MICROSOFT|VIDEO|1.0");
    EXPECT_EQ(id(copy.Next()), "MICROSOFT|X86_PC_MEMORY|1.0");
    EXPECT_TRUE(copy.Rewind());
    EXPECT_EQ(id(it.Next()), "MICROSOFT|VIDEO|1.0");

    // A scalar container made without a folder is inert: nothing to rewind or return, type 0
    // rather than the top-level container's -1, and the name untouched.
    SMSScalarContainer none;
    EXPECT_FALSE(none.Rewind());
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_EQ(none.Current(), nullptr);
    QELString name = "kept";
    EXPECT_EQ(none.GetType(name), 0);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(none.GetID(), "");
}

TEST_F(SMSInventoryTest, AFailingCallEndsTheConnectionWithItsLogLine)
{
    // Connecting sets two filters, site then architecture, through the same three calls, so `nth`
    // 1 or 2 picks the filter. A failed SmsCreateFilter has no line of its own: the forced status
    // 9 is not logged, and SmsAddToken reports 3, the value of kSmsInvalidHandle.
    struct Case {
        const char* call;
        int nth;
        SmsStatus status;
        bool connected;
        Texts lines;
    } cases[] = {
        {"SmsDataSourceConnect", 1, kSmsConnectFailed, false, {"Connect to data source failed=5"}},
        {"SmsOpenContainer", 1, kSmsUnsupported, false, {"SmsOpenContainer failed=9"}},
        {"SmsCreateFilter", 1, kSmsUnsupported, false, {"SmsAddToken (site)3", "Problem with setting filters."}},
        {"SmsAddToken", 1, kSmsUnsupported, false, {"SmsAddToken (site)9", "Problem with setting filters."}},
        {"SmsSetFilter", 1, kSmsInvalidHandle, false, {"SmsSetFilter (site)3", "Problem with setting filters."}},
        {"SmsCreateFilter", 2, kSmsUnsupported, false,
         {"SmsAddToken (architecture)3", "Problem with setting filters."}},
        {"SmsAddToken", 2, kSmsInvalidParameter, false,
         {"SmsAddToken (architecture)4", "Problem with setting filters."}},
        {"SmsSetFilter", 2, kSmsInvalidHandle, false,
         {"SmsSetFilter (architecture)3", "Problem with setting filters."}},
        {"SmsPopulate", 1, kSmsDatabaseError, false, {"Bad return from SmsPopulate=8"}},
        // The listing ends early, and what was listed is kept.
        {"SmsGetNextFolder", 1, kSmsDatabaseError, true, {"Retrieved 0 folders", "Failed to retrieve folder=8"}},
        {"SmsGetNextFolder", 2, kSmsDatabaseError, true, {"Retrieved 1 folders", "Failed to retrieve folder=8"}},
    };
    SmsSiteFixture twoRoots({"UPDATE sms_folder SET root_site = 1 WHERE folder_key = 2;"});
    ASSERT_TRUE(twoRoots.ok()) << twoRoots.error();
    for (const Case& c : cases) {
        SmsCallSpy::Reset();
        // The failure is set up after Reset and before Connect, so `nth` counts only the calls of
        // this case.
        SmsCallSpy::Fail(c.call, c.nth, c.status);
        auto source = std::make_unique<SMSDataSource>();
        std::string what = std::string(c.call) + " #" + std::to_string(c.nth);
        EXPECT_EQ(source->Connect(twoRoots.Server().c_str(), SmsSiteFixture::kDatabase, "", ""), c.connected) << what;
        EXPECT_EQ(m_log.Lines(), c.lines) << what;
        // No filter is left open on any path.
        EXPECT_EQ(SmsCallSpy::OpenFilters(), std::set<SmsHandle>{}) << what;
        if (c.connected) {
            // The container handle is needed only for listing and is closed by the time Connect
            // returns, even when the listing broke off.
            EXPECT_EQ(SmsCallSpy::Count("SmsCloseContainer"), 1) << what;
        }
        source.reset();
        EXPECT_EQ(SmsCallSpy::OpenFolders(), std::set<SmsHandle>{}) << what;
        // Counted after the source is gone, so it does not matter whether Connect or the
        // destructor disconnects. Only the first case has nothing to disconnect; the others fail
        // after the connection was made and must end it exactly once.
        EXPECT_EQ(SmsCallSpy::Count("SmsDataSourceDisconnect"), c.status == kSmsConnectFailed ? 0 : 1) << what;
    }
}

TEST_F(SMSInventoryTest, ConnectingAgainLetsGoOfTheFirstConnection)
{
    SMSDataSource source;
    ASSERT_TRUE(source.Connect(m_site.Server().c_str(), SmsSiteFixture::kDatabase, "", ""));
    SmsHandle first = source.GetHandle();
    ASSERT_TRUE(source.Connect(m_site.Server().c_str(), SmsSiteFixture::kDatabase, "", ""));
    EXPECT_NE(source.GetHandle(), first);
    // One disconnect and one open folder together show that the first connection and its top-level
    // folder were released, while those of the second remain in use.
    EXPECT_EQ(SmsCallSpy::Count("SmsDataSourceDisconnect"), 1);
    EXPECT_EQ(SmsCallSpy::OpenFolders().size(), 1u);
    std::unique_ptr<SMSFolder> machine = source.FindByPath("S01|DOM|M1");
    EXPECT_NE(machine, nullptr);
}

// The demo's sample inventory holds what its header promises: the machines
// with the inventory groups that the console's SMS page lists.
TEST(SMSSampleInventoryTest, TheMachinesOfTheSampleAreFoundWithTheirGroups)
{
    TempDir dir;
    std::ifstream in(std::string(VELTRIX_SOURCE_DIR) + "/data/sms-site.sql");
    std::ostringstream script;
    script << in.rdbuf();
    std::string error;
    // Connect takes the directory as the server and "SMS" as the database, so the file has to be
    // named SMS.db.
    ASSERT_TRUE(SmsSiteDatabase::Create(dir.file("SMS.db"), {script.str()}, error)) << error;
    SMSDataSource source;
    ASSERT_TRUE(source.Connect(dir.file("").c_str(), "SMS", "", ""));

    const char* groups[] = {"MICROSOFT|IDENTIFICATION|1.0", "MICROSOFT|VIDEO|1.0",   "MICROSOFT|PROCESSOR|1.0",
                            "MICROSOFT|NETCARD|1.0",        "MICROSOFT|NETWORK|1.0", "MICROSOFT|OPERATING_SYSTEM|1.0",
                            "MICROSOFT|X86_PC_MEMORY|1.0"};
    for (const char* path : {"A01|PELMORA|A0100001", "A01|PELMORA|A0100002", "A01|PELMORA|A0100003", "A01|B02|B0200001"}) {
        std::unique_ptr<SMSFolder> machine = source.FindByPath(path);
        ASSERT_NE(machine, nullptr) << path;
        QELString name;
        EXPECT_EQ(machine->GetType(name), 2) << path;
        for (const char* group : groups) {
            std::unique_ptr<SMSFolder> g = machine->FindByPath(group);
            ASSERT_NE(g, nullptr) << path << " " << group;
            SMSObjectIterator it = g->GetScalarIterator();
            size_t n = 0;
            while (it.Next())
                ++n;
            EXPECT_GT(n, 0u) << path << " " << group;
            // The iterator stops early at a scalar it cannot deliver, while the count includes it,
            // so equality proves that the walk reached the end. The check above it is needed
            // because an empty group would pass with 0 equal to 0.
            EXPECT_EQ(n, g->GetScalarCount()) << path << " " << group << ": a scalar does not fit";
        }
        std::unique_ptr<SMSFolder> software = machine->FindByPath("MICROSOFT|SOFTWARE|1.0");
        ASSERT_NE(software, nullptr) << path;
        // Software is tested apart from the other groups because its content lies one level
        // deeper, in folders of its own.
        EXPECT_GT(software->GetFolderCount(), 0u) << path;
    }
    // The Macintosh is left out by the console's architecture filter.
    EXPECT_EQ(source.FindByPath("A01|PELMORA|A0100004"), nullptr);
    // Sites and domains carry scalars themselves, not just the machines below them.
    for (const char* site : {"A01", "A01|PELMORA", "A01|B02"}) {
        std::unique_ptr<SMSFolder> f = source.FindByPath(site);
        ASSERT_NE(f, nullptr) << site;
        EXPECT_GT(f->GetScalarCount(), 0u) << site;
    }
}

}  // namespace
