// Compound files exchanged with independent implementations: olefile reads
// what this layer writes, and this layer reads and rewrites a file that
// OLE::Storage_Lite wrote.
#include "RunProgram.h"
#include "StgOpen.h"
#include "StorageTestSupport.h"
#include "subStorage.h"
#include "subStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

constexpr uint32_t kPeerRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Folder of the helper scripts. The macro has to expand to a string literal set by the build,
// since the script names are appended to it below.
const std::string kPeers = QELSTORAGE_PEER_DIR;

// Runs the olefile script on the file and returns its output, one element per line. The checks are
// EXPECT because gtest's ASSERT macros need a function that returns void. After a failed run the
// caller therefore still gets whatever was printed, and its own comparison reports the difference.
std::vector<std::string> olefileListing(const std::string& path) {
    const auto r = runProgram({"/usr/bin/python3", kPeers + "/olefile_dump.py", path});
    EXPECT_EQ(r.exitCode, 0) << "olefile could not read " << path;
    std::vector<std::string> lines;
    std::istringstream in(r.output);
    // getline drops the newline and gives no extra empty line after a final one, so the expected
    // lists need no empty last element.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The file lies inside the given folder, so the caller must keep that TempDir alive as long as it
// uses the returned path.
std::string writeIndependentFile(const TempDir& dir) {
    const auto path = dir.file("lite.wsp");
    const auto r = runProgram({"/usr/bin/perl", kPeers + "/ole_storage_lite_write.pl", path});
    EXPECT_EQ(r.exitCode, 0) << "OLE::Storage_Lite could not write " << path;
    return path;
}

// The explicit length 12 keeps the zeros; without it the string would end after the first byte.
// The layout is a four-byte count, low byte first, then the text: 8 stands for the seven letters
// of "Methods" plus the terminating zero, and 4 + 8 = 12.
const std::string kLiteDocType = hexOf(bytesOf(std::string("\x08\0\0\0Methods\0", 12)));

TEST(StoragePeer, OlefileReadsTheNamesAndBytesWeWrite) {
    TempDir dir;
    const auto path = dir.file("ours.wsp");
    {
        // The holders live in this inner block so that every reference is released before olefile
        // opens the file. No Commit is called here, so the test also relies on the release to
        // bring the data to disk.
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | kPeerRW, root.out()), S_OK);
        StorageClassId clsid{};
        // Gives the bytes 1 to 16, all different, so a swapped byte shows up in the dump. The
        // first three groups of a class id are stored low byte first: 01 02 03 04 prints as
        // 04030201 and 05 06 as 0605, while the last eight bytes print in stored order.
        for (size_t i = 0; i < clsid.size(); ++i) clsid[i] = static_cast<uint8_t>(i + 1);
        ASSERT_EQ(root->SetClass(clsid), S_OK);
        putStream(root.get(), "GeneralSettings", bytesOf(std::string("\x00\x04\0\0\x00\x03\0\0\x02\0\0\0", 12)));
        // The compound-file format keeps streams below 4096 bytes in the mini stream and larger
        // ones in ordinary sectors. With 5000 bytes here and a few bytes elsewhere, both ways of
        // storing are covered, and "Nothing" adds the stream without any data.
        putStream(root.get(), "Large", patternBytes(5000, 7));
        putStream(root.get(), "Nothing", {});
        Ref<IStorage> views(subStorage(root.get(), "Views", 1));
        ASSERT_TRUE(views);
        Ref<IStorage> view(subStorage(views.get(), "001", 1));
        ASSERT_TRUE(view);
        putStream(view.get(), "Position", patternBytes(24, 3));
        // The name is UTF-8 with two letters outside ASCII. The literal is split before the "e"
        // because a hex escape takes in every hex digit that follows, so \x9Fe would be read as
        // one number too large for a char.
        putStream(view.get(), "Gr\xC3\xB6\xC3\x9F" "e", bytesOf("umlaut"));
        Ref<IStream> count(subStream(views.get(), "Count", 1));
        ASSERT_TRUE(count);
        ASSERT_EQ(count->Write("\x02\0\0\0", 4, nullptr), S_OK);
        Ref<IStorage> empty(subStorage(views.get(), "Empty", 1));
        ASSERT_TRUE(empty);
    }
    // The root line comes first, then storages, then streams, each group sorted by path. A storage
    // without a class id shows "-". The line for "Nothing" ends in a space because its hex part is
    // empty.
    EXPECT_EQ(olefileListing(path), (std::vector<std::string>{
                                         "R 04030201-0605-0807-090A-0B0C0D0E0F10",
                                         "S Views -",
                                         "S Views/001 -",
                                         "S Views/Empty -",
                                         "T GeneralSettings 12 000400000003000002000000",
                                         "T Large 5000 " + hexOf(patternBytes(5000, 7)),
                                         "T Nothing 0 ",
                                         "T Views/001/Gr\xC3\xB6\xC3\x9F" "e 6 " + hexOf(bytesOf("umlaut")),
                                         "T Views/001/Position 24 " + hexOf(patternBytes(24, 3)),
                                         "T Views/Count 4 02000000",
                                     }));
}

TEST(StoragePeer, WeReadAFileThatAnIndependentWriterMade) {
    TempDir dir;
    const auto path = writeIndependentFile(dir);
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, root.out()), S_OK);
    // This listing comes from our own reader and carries no class ids, unlike the olefile dump.
    // The "Position" bytes are the words 1 to 6, low byte first.
    EXPECT_EQ(listTree(root.get()), (std::vector<std::string>{
                                        "S Empty",
                                        "S Views",
                                        "S Views/001",
                                        "T Contents 5000 " + hexOf(patternBytes(5000, 7)),
                                        "T Views/001/DocType 12 " + kLiteDocType,
                                        "T Views/001/Position 24 010000000200000003000000040000000500000006000000",
                                        "T Views/Count 4 02000000",
                                    }));
    // A read-only file gives no read-write sub-storage; names still match without case.
    Ref<IStorage> views(subStorage(root.get(), "VIEWS", 0));
    EXPECT_FALSE(views) << "a read-only file gives no read-write sub-storage";
    Ref<IStorage> ro;
    // The same upper-case name opens in read mode, so the null above comes from the access asked
    // for and not from the spelling.
    EXPECT_EQ(root->OpenStorage("VIEWS", STGM_READ | STGM_SHARE_EXCLUSIVE, ro.out()), S_OK);
}

TEST(StoragePeer, AnIndependentFileChangedByUsStaysReadableByOlefile) {
    TempDir dir;
    const auto path = writeIndependentFile(dir);
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(path.c_str(), kPeerRW, root.out()), S_OK);
        Ref<IStorage> views(subStorage(root.get(), "Views", 0));
        ASSERT_TRUE(views);
        Ref<IStorage> view(subStorage(views.get(), "001", 0));
        ASSERT_TRUE(view);
        Ref<IStream> position(subStream(view.get(), "Position", 0));
        ASSERT_TRUE(position);
        // The stream was opened, not created, so these four bytes replace only the first word:
        // 01000000 becomes 0a000000 in the expected dump, and the size stays 24.
        ASSERT_EQ(position->Write("\x0A\0\0\0", 4, nullptr), S_OK);  // left = 10, the rest kept
        position.reset();
        Ref<IStorage> second(subStorage(views.get(), "002", 1));
        ASSERT_TRUE(second);
        // The count 6 covers "Batch" and its terminating zero, which makes 4 + 6 = 10 bytes.
        putStream(second.get(), "DocType", bytesOf(std::string("\x06\0\0\0Batch\0", 10)));
        ASSERT_EQ(root->DestroyElement("Empty"), S_OK);
        ASSERT_EQ(root->Commit(STGC_OVERWRITE), S_OK);
    }
    // "Views" and "Views/001" must keep the class ids the other writer gave them, while the new
    // "002" has none. "Empty" must be gone, and the untouched streams must come out byte for byte
    // as before.
    EXPECT_EQ(olefileListing(path), (std::vector<std::string>{
                                         "R 00020900-0000-0000-C000-000000000046",
                                         "S Views 00020900-0000-0000-C000-000000000046",
                                         "S Views/001 00020900-0000-0000-C000-000000000046",
                                         "S Views/002 -",
                                         "T Contents 5000 " + hexOf(patternBytes(5000, 7)),
                                         "T Views/001/DocType 12 " + kLiteDocType,
                                         "T Views/001/Position 24 0a0000000200000003000000040000000500000006000000",
                                         "T Views/002/DocType 10 " + hexOf(bytesOf(std::string("\x06\0\0\0Batch\0", 10))),
                                         "T Views/Count 4 02000000",
                                     }));
}

}  // namespace
