// Saved list layouts against independent compound-file implementations:
// olefile reads the streams we write with their exact names and bytes, and
// we read the layout from a file that OLE::Storage_Lite wrote.
#include <gtest/gtest.h>

#include <sstream>

#include "KeyState.h"
#include "ListLayoutSupport.h"
#include "RunProgram.h"
#include "StgOpen.h"
#include "subStorage.h"
#include "support/UiTestSupport.h"

using namespace listtest;

namespace {

// Built on the source directory, so the peer scripts are found whatever directory the tests are
// started from.
const std::string kPeers = std::string(VELTRIX_SOURCE_DIR) + "/tests/peers";

// The "T path size hex" line olefile gives for a stream, or "".
std::string streamLine(const std::string& dump, const std::string& path)
{
    std::istringstream in(dump);
    std::string line;
    // Looking backwards from position 0 can match only at the start of the line. The space after
    // the path keeps a stream from matching another whose name merely begins the same way.
    while (std::getline(in, line))
        if (line.rfind("T " + path + " ", 0) == 0)
            return line;
    return std::string();
}

std::string expectedLine(const std::string& path, const Bytes& b)
{
    // Must follow the dump script's format exactly, as whole lines are compared: path, size in
    // decimal, then the bytes in hex.
    return "T " + path + " " + std::to_string(b.size()) + " " + hexOf(b);
}

class LayoutPeer : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        App();
    }
};

TEST_F(LayoutPeer, OlefileReadsTheStreamsWeWrite)
{
    WorkspaceFile file;
    {
        CQELMethodListCtrl list;
        FourColumnExample(list);
        // Makes sure the example really has rows and a key, so that the stored bytes cover the
        // sort part as well.
        ASSERT_EQ(list.GetItemCount(), 2);
        ASSERT_EQ(list.GetNumSortKeys(), 1u);
        list.StoreWorkspace(file.view);
    }
    // The file has to be finished and let go before another process opens it.
    file.close();
    const ProgramResult r = runProgram({"/usr/bin/python3", kPeers + "/olefile_dump.py", file.path});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(streamLine(r.output, "View1/CQELMethodListCtrlColumns"),
              expectedLine("View1/CQELMethodListCtrlColumns", ExampleColumnsBytes()));
    EXPECT_EQ(streamLine(r.output, "View1/CQELMethodListCtrlFont"),
              expectedLine("View1/CQELMethodListCtrlFont", ExampleFontBytes()));
}

TEST_F(LayoutPeer, WeReadALayoutThatAnIndependentWriterStored)
{
    // Used for its directory only; the file under test is the one the script creates there.
    WorkspaceFile dir;
    const std::string path = dir.dir + "/independent.wsp";
    // The order is reversed, the widths are unusual and the key is descending on column 1, so each
    // value read back can only have come from the file.
    const Bytes columns = columnsBytes(4, "3,2,1,0", "11,22,33,44", 1, "1", "1", "-1");
    const ProgramResult w = runProgram({"/usr/bin/perl", kPeers + "/ole_streams_write.pl", path, "View1",
                                        "CQELMethodListCtrlColumns", hexOf(columns), "CQELMethodListCtrlFont",
                                        hexOf(ExampleFontBytes())});
    ASSERT_EQ(w.exitCode, 0) << w.output;

    IStorage* root = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root), S_OK);
    IStorage* view = subStorage(root, "View1", 0);
    ASSERT_NE(view, nullptr);
    CQELMethodListCtrl list;
    FourColumns(list);
    EXPECT_EQ(list.RestoreWorkspace(view), 1);
    // The checks below need only the list, so the storage can go first, the inner one before its
    // root.
    view->Release();
    root->Release();

    EXPECT_EQ(list.GetColumnOrder(), (std::vector<int>{3, 2, 1, 0}));
    // Widths are stored by column, not by place: column 3 stands first on screen but takes the
    // fourth width, 44.
    EXPECT_EQ(list.GetColumnWidth(3), 44);
    ASSERT_EQ(list.GetNumSortKeys(), 1u);
    EXPECT_EQ(list.GetSortKeyColumn(0), 1);
    EXPECT_EQ(list.GetSortKeyDirection(0), QELMethodResultRowSet::Descending);
    EXPECT_EQ(list.GetLogFont(), SampleFont());
    EXPECT_EQ(list.GetTextColor(), 0x00112233u);
}

} // namespace
