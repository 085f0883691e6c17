// A saved workspace read by an independent compound-file reader (olefile):
// the storages and streams with their names and bytes.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "RunProgram.h"
#include "WorkspaceTestSupport.h"

namespace {

const std::string kPeers = std::string(VELTRIX_SOURCE_DIR) + "/tests/peers";

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class WorkspacePeerTest : public wstest::WorkspaceFixture {};

TEST_F(WorkspacePeerTest, OlefileReadsTheStoragesAndStreamsOfASavedWorkspace)
{
    ASSERT_NE(Open(payroll, QRect(30, 40, 420, 310)), nullptr);
    ASSERT_NE(Open(busc), nullptr);
    const std::string path = dir / "peer.wsp";
    ASSERT_TRUE(app->CreateWorkspaceFile(path));
    const ProgramResult r = runProgram({"/usr/bin/python3", kPeers + "/olefile_dump.py", path});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // olefile's lines, storages ("S path clsid") and streams ("T path size hex").
    std::set<std::string> storages;
    std::map<std::string, std::string> streams;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, name, size, hex;
        words >> kind >> name >> size >> hex;
        if (kind == "S") storages.insert(name);
        if (kind == "T") streams[name] = hex;
    }
    EXPECT_EQ(storages, (std::set<std::string>{"Views", "Views/001", "Views/002"}));
    // Every stream as our own reader sees it, byte for byte.
    const auto ours = wstest::FileListing(path);
    std::map<std::string, std::string> expected;
    for (const auto& [name, bytes] : ours)
        if (bytes != "<storage>") expected[name] = Hex(bytes);
    EXPECT_EQ(streams, expected);
    for (const char* name : {"GeneralSettings", "MainWindow", "Views/Count", "Views/001/DocType", "Views/001/ViewName",
                             "Views/001/Position", "Views/001/CQELTreeView", "Views/001/CVeltrixView",
                             "Views/001/Queue", "Views/001/Font", "Views/002/CVeltrixView"})
        EXPECT_TRUE(streams.count(name)) << name;
    EXPECT_EQ(streams["GeneralSettings"], "00050000" "00040000" "02000000");
    EXPECT_EQ(streams["Views/Count"], "03000000");
}

}  // namespace
