// Root storages, sub-storages and streams of compound files: round trips
// through real files, the open and create rules, sharing, and damaged files.
#include "CompoundFile.h"
#include "CompoundStream.h"
#include "QELLog.h"
#include "StgOpen.h"
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Both modes are exclusive because elements inside a storage are opened with them too, and a
// shared mode is refused there with STG_E_INVALIDFLAG.
constexpr uint32_t kRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr uint32_t kRO = STGM_READ | STGM_SHARE_EXCLUSIVE;

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives an empty vector for a file that can't be opened, so a comparison against it fails instead
// of throwing.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A workspace-like tree: small and large streams, an empty stream, nested
// and empty storages, a name outside ASCII.
void buildSampleTree(IStorage* root) {
    // The length is spelled out because the bytes begin with a NUL.
    putStream(root, "GeneralSettings", bytesOf(std::string("\x00\x04\x00\x00\x00\x03\x00\x00\x02\x00\x00\x00", 12)));
    // The compound file format normally keeps streams below 4096 bytes in a shared mini stream and
    // larger ones in sectors of their own. With 5000 bytes here and a few bytes in the others,
    // both ways of storing are used.
    putStream(root, "Large", patternBytes(5000, 7));
    putStream(root, "Nothing", {});
    Ref<IStorage> views;
    ASSERT_EQ(root->CreateStorage("Views", kRW, views.out()), S_OK);
    Ref<IStorage> view;
    ASSERT_EQ(views->CreateStorage("001", kRW, view.out()), S_OK);
    putStream(view.get(), "Position", patternBytes(24, 3));
    // The literal is split before the e, which is a hex digit and would otherwise be taken into
    // the escape in front of it.
    putStream(view.get(), "Gr\xC3\xB6\xC3\x9F" "e", bytesOf("umlaut"));
    Ref<IStorage> empty;
    ASSERT_EQ(views->CreateStorage("Empty", kRW, empty.out()), S_OK);
}

// Must be kept in step with buildSampleTree. A line holds the kind, the path from the root and,
// for streams, the size and the bytes in hex. Storages come before streams, and the empty stream
// leaves a blank at the end of its line.
const std::vector<std::string> kSampleListing = {
    "S Views",
    "S Views/001",
    "S Views/Empty",
    "T GeneralSettings 12 000400000003000002000000",
    "T Large 5000 " + hexOf(patternBytes(5000, 7)),
    "T Nothing 0 ",
    "T Views/001/Gr\xC3\xB6\xC3\x9F" "e 6 " + hexOf(bytesOf("umlaut")),
    "T Views/001/Position 24 " + hexOf(patternBytes(24, 3)),
};

TEST(CompoundStorage, TreeSurvivesWriteAndReopen) {
    TempDir dir;
    const auto path = dir.file("a.wsp");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | kRW, root.out()), S_OK);
        buildSampleTree(root.get());
        StorageClassId clsid{};
        // Numbers the sixteen bytes from 1 to 16, so that checking the first and the last after
        // reopening shows that the class came back whole and in order.
        for (size_t i = 0; i < clsid.size(); ++i) clsid[i] = static_cast<uint8_t>(i + 1);
        ASSERT_EQ(root->SetClass(clsid), S_OK);
    }  // the last release writes the file
    EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
    Ref<IStorage> root;
    // Opened read-only with a fresh reference, so the listing comes from the file and not from the
    // tree that wrote it.
    ASSERT_EQ(StgOpenStorage(path.c_str(), kRO, root.out()), S_OK);
    EXPECT_EQ(listTree(root.get()), kSampleListing);
    STATSTG st;
    ASSERT_EQ(root->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.type, STGTY_STORAGE);
    EXPECT_EQ(st.clsid[0], 1);
    EXPECT_EQ(st.clsid[15], 16);
}

TEST(CompoundStorage, OpenAndCreateFailuresOfRootFiles) {
    TempDir dir;
    const auto missing = dir.file("missing.wsp");
    const auto text = dir.file("text.wsp");
    writeFile(text, bytesOf("REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n"));
    const auto existing = dir.file("existing.wsp");
    { Ref<IStorage> s; ASSERT_EQ(StgCreateDocfile(existing.c_str(), kRW, s.out()), S_OK); }
    // A compound-file signature followed by nothing usable.
    const auto headerOnly = dir.file("header.wsp");
    auto image = readFile(existing);
    // Forty bytes keep the 8-byte signature but not the 512-byte header. The file is thus taken
    // for a compound file and then found corrupt, unlike the text file, which fails at the
    // signature and gets another status.
    image.resize(40);
    writeFile(headerOnly, image);

    // The create flag picks which of the two functions gets the path and mode. Access bits of 3
    // match none of read, write and read-write, which are 0, 1 and 2.
    struct Case {
        const char* what;
        std::string path;
        bool create;
        uint32_t mode;
        HRESULT expected;
    } cases[] = {
        {"missing file", missing, false, kRW, STG_E_FILENOTFOUND},
        {"not a compound file", text, false, kRW, STG_E_FILEALREADYEXISTS},
        {"signature only", headerOnly, false, kRO, STG_E_DOCFILECORRUPT},
        {"create over existing without STGM_CREATE", existing, true, kRW, STG_E_FILEALREADYEXISTS},
        {"create in a missing folder", dir.file("no/such/x.wsp"), true, STGM_CREATE | kRW, STG_E_PATHNOTFOUND},
        {"create read-only", dir.file("ro.wsp"), true, STGM_CREATE | kRO, STG_E_INVALIDFLAG},
        {"transacted", existing, false, kRW | STGM_TRANSACTED, STG_E_INVALIDFLAG},
        {"bad access bits", existing, false, 3 | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"empty path", "", false, kRW, STG_E_INVALIDNAME},
    };
    for (const auto& c : cases) {
        // A pointer that is neither null nor usable proves that a failing call clears its result.
        // It is compared but not followed.
        IStorage* storage = reinterpret_cast<IStorage*>(1);
        const HRESULT hr = c.create ? StgCreateDocfile(c.path.c_str(), c.mode, &storage)
                                    : StgOpenStorage(c.path.c_str(), c.mode, &storage);
        EXPECT_EQ(hr, c.expected) << c.what;
        EXPECT_EQ(storage, nullptr) << c.what;
    }
    // S_FALSE counts as success in COM, so code testing with SUCCEEDED takes a text file for a
    // storage. The answer has to be compared with S_OK.
    EXPECT_EQ(StgIsStorageFile(text.c_str()), S_FALSE);
    EXPECT_EQ(StgIsStorageFile(missing.c_str()), STG_E_FILENOTFOUND);
    // The failed open above must not have made the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CompoundStorage, AnOpenFileIsRefusedToASecondWriterUntilReleased) {
    TempDir dir;
    const auto path = dir.file("shared.wsp");
    Ref<IStorage> first;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, first.out()), S_OK);
    putStream(first.get(), "Count", {1, 0, 0, 0});
    // Without this commit the data would still be in memory alone, and the sharing reader below
    // would not find the stream.
    ASSERT_EQ(first->Commit(STGC_OVERWRITE), S_OK);

    Ref<IStorage> second;
    EXPECT_EQ(StgOpenStorage(path.c_str(), kRW, second.out()), STG_E_SHAREVIOLATION);
    // Reading isn't enough to get in: the reader demands that nobody writes, and the first storage
    // is open for writing.
    EXPECT_EQ(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, second.out()), STG_E_SHAREVIOLATION);
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | kRW, second.out()), STG_E_SHAREVIOLATION);
    // A reader that shares with everybody sees the committed state.
    ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, second.out()), S_OK);
    EXPECT_EQ(getStream(second.get(), "Count"), (std::vector<uint8_t>{1, 0, 0, 0}));
    // Releases the reader first, so the open at the end depends on nothing but the release of the
    // writer.
    second.reset();

    first.reset();
    EXPECT_EQ(StgOpenStorage(path.c_str(), kRW, second.out()), S_OK);
}

TEST(CompoundStorage, FileChangesOnlyAtCommitOrLastReleaseAndWholeAtOnce) {
    TempDir dir;
    const auto path = dir.file("w.wsp");
    { Ref<IStorage> s; ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, s.out()), S_OK); putStream(s.get(), "A", {1}); }
    ::chmod(path.c_str(), 0640);
    // Taken after the first storage was released and written, as the state that the uncommitted
    // change must leave alone.
    const auto before = readFile(path);

    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), kRW, root.out()), S_OK);
    putStream(root.get(), "B", {2, 2});
    EXPECT_EQ(readFile(path), before) << "nothing is written before the commit";
    ASSERT_EQ(root->Commit(STGC_OVERWRITE), S_OK);
    {
        // The writer is still open here, so this reader shows that the commit itself put the whole
        // tree on disk.
        Ref<IStorage> reader;
        ASSERT_EQ(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, reader.out()), S_OK);
        EXPECT_EQ(getStream(reader.get(), "B"), (std::vector<uint8_t>{2, 2}));
    }
    // Left uncommitted on purpose: C can reach the final listing through the last release alone.
    putStream(root.get(), "C", {3});
    root.reset();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the rewrite keeps the file's permissions";
    size_t entries = 0;
    // Counting what is in the folder would reveal a helper file left by either of the two
    // rewrites, the commit or the release.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
    ASSERT_EQ(StgOpenStorage(path.c_str(), kRO, root.out()), S_OK);
    EXPECT_EQ(listTree(root.get()), (std::vector<std::string>{"T A 1 01", "T B 2 0202", "T C 1 03"}));
}

TEST(CompoundStorage, RewritingThroughASymbolicLinkKeepsTheLink) {
    TempDir dir;
    const auto target = dir.file("real.wsp");
    const auto link = dir.file("link.wsp");
    { Ref<IStorage> s; ASSERT_EQ(StgCreateDocfile(target.c_str(), kRW, s.out()), S_OK); }
    std::filesystem::create_symlink(target, link);
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(link.c_str(), kRW, root.out()), S_OK);
        putStream(root.get(), "A", {5});
    }
    // Had a new file been moved over the path that was opened, the link would now be a plain file
    // and the target would still have its old content.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(target.c_str(), kRO, root.out()), S_OK);
    // Read through the target's own path, so the new stream must have reached the real file.
    EXPECT_EQ(getStream(root.get(), "A"), (std::vector<uint8_t>{5}));
}

TEST(CompoundStorage, ReadOnlyOpenNeverRewritesTheFile) {
    TempDir dir;
    const auto path = dir.file("r.wsp");
    { Ref<IStorage> s; ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, s.out()), S_OK); putStream(s.get(), "A", {1}); }
    // The inode numbers are compared at the end. A rewrite that puts a new file in the old one's
    // place would change the number, even with equal content.
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(path.c_str(), kRO, root.out()), S_OK);
        Ref<IStream> stream;
        EXPECT_EQ(root->CreateStream("B", kRW, stream.out()), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->OpenStream("A", kRW, stream.out()), STG_E_ACCESSDENIED);
        ASSERT_EQ(root->OpenStream("A", kRO, stream.out()), S_OK);
        EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
        EXPECT_EQ(root->DestroyElement("A"), STG_E_ACCESSDENIED);
        // With nothing to save, committing a read-only storage is a success and not an access
        // error.
        EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(CompoundStorage, ElementNamesAndModes) {
    TempDir dir;
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(dir.file("n.wsp").c_str(), kRW, root.out()), S_OK);
    putStream(root.get(), "Position", {9});
    Ref<IStorage> sub;
    ASSERT_EQ(root->CreateStorage("Views", kRW, sub.out()), S_OK);
    sub.reset();

    // The limit is 31 UTF-16 units, as a directory entry has room for 32 with the terminator. It
    // isn't counted in bytes: the two-byte letter below is one unit, so 30 plus 1 still fits,
    // while the four-byte character is two units and makes 32.
    const std::string name31(31, 'n');
    const std::string name32(32, 'n');
    const std::string wide31 = std::string(30, 'w') + "\xC3\xA9";     // 31 UTF-16 units
    const std::string wide32 = std::string(30, 'w') + "\xF0\x9F\x98\x80";  // 32 units (surrogate pair)
    struct Case {
        const char* what;
        const char* name;
        uint32_t mode;
        HRESULT expected;
    } cases[] = {
        {"31 units", name31.c_str(), kRW, S_OK},
        {"31 units with a two-byte letter", wide31.c_str(), kRW, S_OK},
        {"32 units", name32.c_str(), kRW, STG_E_INVALIDNAME},
        {"32 units with a surrogate pair", wide32.c_str(), kRW, STG_E_INVALIDNAME},
        {"empty", "", kRW, STG_E_INVALIDNAME},
        {"slash", "a/b", kRW, STG_E_INVALIDNAME},
        {"backslash", "a\\b", kRW, STG_E_INVALIDNAME},
        {"colon", "a:b", kRW, STG_E_INVALIDNAME},
        {"exclamation mark", "a!b", kRW, STG_E_INVALIDNAME},
        {"not UTF-8", "\xC3(", kRW, STG_E_INVALIDNAME},
        {"existing name, other case", "POSITION", kRW, STG_E_FILEALREADYEXISTS},
        {"existing storage name", "views", kRW, STG_E_FILEALREADYEXISTS},
        {"not exclusive", "Other", STGM_READWRITE | STGM_SHARE_DENY_NONE, STG_E_INVALIDFLAG},
        {"transacted", "Other", kRW | STGM_TRANSACTED, STG_E_INVALIDFLAG},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a stream that was created is released before the next row
        // and doesn't count as open.
        Ref<IStream> stream;
        EXPECT_EQ(root->CreateStream(c.name, c.mode, stream.out()), c.expected) << c.what;
        EXPECT_EQ(bool(stream), c.expected == S_OK) << c.what;
    }

    Ref<IStream> stream;
    ASSERT_EQ(root->OpenStream("pOSITION", kRW, stream.out()), S_OK) << "names compare without case";
    Ref<IStream> again;
    // The first stream is held open on purpose for this check and the next. The refusal holds
    // within the same storage object, and STGM_CREATE doesn't get round it.
    EXPECT_EQ(root->OpenStream("Position", kRW, again.out()), STG_E_ACCESSDENIED) << "an open element is not shared";
    EXPECT_EQ(root->CreateStream("Position", STGM_CREATE | kRW, again.out()), STG_E_ACCESSDENIED)
        << "an open element is not replaced";
    stream.reset();
    // Opening under the wrong kind reports a missing element, so a caller can't tell from the
    // status that the name is in use.
    EXPECT_EQ(root->OpenStream("Views", kRW, stream.out()), STG_E_FILENOTFOUND) << "a storage is not a stream";
    EXPECT_EQ(root->OpenStorage("Position", kRW, sub.out()), STG_E_FILENOTFOUND) << "a stream is not a storage";
    EXPECT_EQ(root->OpenStream("Missing", kRW, stream.out()), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->OpenStream(nullptr, kRW, stream.out()), STG_E_INVALIDPOINTER);

    // STGM_CREATE replaces an element of either kind.
    ASSERT_EQ(root->CreateStream("views", STGM_CREATE | kRW, stream.out()), S_OK);
    stream.reset();
    std::vector<STATSTG> elements;
    ASSERT_EQ(root->EnumElements(elements), S_OK);
    std::vector<std::string> names;
    for (const auto& e : elements) names.push_back(e.name + (e.type == STGTY_STREAM ? ":T" : ":S"));
    // The storage Views has given way to a stream, which bears the spelling of the later call. The
    // names refused above left no elements behind.
    EXPECT_EQ(names, (std::vector<std::string>{"Position:T", name31 + ":T", wide31 + ":T", "views:T"}));
}

TEST(CompoundStorage, StreamReadSeekWriteAndSize) {
    TempDir dir;
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(dir.file("s.wsp").c_str(), kRW, root.out()), S_OK);
    Ref<IStream> s;
    ASSERT_EQ(root->CreateStream("Data", kRW, s.out()), S_OK);
    ASSERT_EQ(s->Write("abcdef", 6, nullptr), S_OK);

    uint64_t pos = 99;
    // Two back from the end of six bytes gives position 4, so the read that follows finds just e
    // and f.
    ASSERT_EQ(s->Seek(-2, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos, 4u);
    char buf[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    EXPECT_EQ(got, 2u) << "a read at the end gives what is there";
    EXPECT_EQ(std::string(buf, got), "ef");
    ASSERT_EQ(s->Read(buf, sizeof buf, &got), S_OK);
    // At the end a read succeeds with 0 bytes. Callers have to look at the count, since the status
    // doesn't announce the end.
    EXPECT_EQ(got, 0u);

    // Six minus seven would land before the start. The next two calls try an origin that doesn't
    // exist and an offset whose sum with the size overflows a signed 64-bit number.
    EXPECT_EQ(s->Seek(-7, STREAM_SEEK_END, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(0, 7, &pos), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(INT64_MAX, STREAM_SEEK_END, &pos), STG_E_INVALIDFUNCTION);
    // Moving by 0 from the current place is the way to ask for the position.
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_CUR, &pos), S_OK);
    EXPECT_EQ(pos, 6u) << "a failed seek leaves the pointer";

    // Writing from the start does not shorten the stream.
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Write("XY", 2, nullptr), S_OK);
    STATSTG st;
    ASSERT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.name, "Data");
    // Two bytes were written over the first two of six, so the size is still 6 and the content is
    // XYcdef.
    EXPECT_EQ(st.cbSize, 6u);

    // A write past the end fills the gap with zeros.
    ASSERT_EQ(s->Seek(8, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Write("Z", 1, nullptr), S_OK);
    // Writing at 8 made the stream 9 bytes long, with zeros at 6 and 7. Growing it to 10 adds one
    // more zero at the end.
    ASSERT_EQ(s->SetSize(10), S_OK);
    // The refused size must leave the stream alone: the comparison below still finds ten bytes.
    // The text there carries its length, because it contains NULs.
    ASSERT_EQ(s->SetSize(CompoundStream::kMaxSize + 1), STG_E_MEDIUMFULL);
    s.reset();
    EXPECT_EQ(getStream(root.get(), "Data"), bytesOf(std::string("XYcdef\0\0Z\0", 10)));

    ASSERT_EQ(root->OpenStream("Data", kRW, s.out()), S_OK);
    // Making the stream smaller cuts from the end and keeps the first three bytes.
    ASSERT_EQ(s->SetSize(3), S_OK);
    s.reset();
    EXPECT_EQ(getStream(root.get(), "Data"), bytesOf("XYc"));
}

TEST(CompoundStorage, DestroyRenameAndRevertedInstances) {
    TempDir dir;
    const auto path = dir.file("d.wsp");
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, root.out()), S_OK);
    Ref<IStorage> views;
    ASSERT_EQ(root->CreateStorage("Views", kRW, views.out()), S_OK);
    Ref<IStream> count;
    ASSERT_EQ(views->CreateStream("Count", kRW, count.out()), S_OK);
    putStream(root.get(), "Keep", {7});

    EXPECT_EQ(root->RenameElement("Views", "Other"), STG_E_ACCESSDENIED) << "an open element keeps its name";
    // Destroying an open storage reverts it and everything opened below it.
    ASSERT_EQ(root->DestroyElement("VIEWS"), S_OK);
    // The stream was opened through Views and not through the root, so the revert has to reach
    // further down than the element destroyed.
    EXPECT_EQ(count->Write("x", 1, nullptr), STG_E_REVERTED);
    // The null buffer and zero length show that the revert is reported even for a read that asks
    // for nothing.
    EXPECT_EQ(count->Read(nullptr, 0, nullptr), STG_E_REVERTED);
    Ref<IStream> s;
    EXPECT_EQ(views->CreateStream("New", kRW, s.out()), STG_E_REVERTED);
    EXPECT_EQ(views->Commit(STGC_OVERWRITE), STG_E_REVERTED);
    // The element is gone at once, even though reverted objects for it are still held here.
    EXPECT_EQ(root->DestroyElement("Views"), STG_E_FILENOTFOUND);
    count.reset();
    views.reset();

    // The name is free again; rename rules.
    ASSERT_EQ(root->CreateStorage("Views", kRW, views.out()), S_OK);
    views.reset();
    // The clash is found without regard to case, as views meets Views. The two calls after it try
    // a forbidden character in the new name and an old name that isn't there.
    EXPECT_EQ(root->RenameElement("Keep", "views"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->RenameElement("Keep", "a/b"), STG_E_INVALIDNAME);
    EXPECT_EQ(root->RenameElement("Gone", "New"), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->RenameElement("Keep", "Kept"), S_OK);
    root.reset();

    ASSERT_EQ(StgOpenStorage(path.c_str(), kRO, root.out()), S_OK);
    EXPECT_EQ(listTree(root.get()), (std::vector<std::string>{"S Views", "T Kept 1 07"}));
}

TEST(CompoundStorage, ExistingFileIsChangedAndRewritten) {
    TempDir dir;
    const auto path = dir.file("m.wsp");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, root.out()), S_OK);
        buildSampleTree(root.get());
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgOpenStorage(path.c_str(), kRW, root.out()), S_OK);
        Ref<IStorage> views, view;
        ASSERT_EQ(root->OpenStorage("Views", kRW, views.out()), S_OK);
        ASSERT_EQ(views->OpenStorage("001", kRW, view.out()), S_OK);
        // The old content had 24 bytes. The final listing shows 3, so the rest of the old stream
        // must not survive.
        putStream(view.get(), "Position", {1, 2, 3});
        ASSERT_EQ(views->DestroyElement("Empty"), S_OK);
        ASSERT_EQ(root->DestroyElement("Large"), S_OK);
        putStream(root.get(), "Count", {2, 0, 0, 0});
    }
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), kRO, root.out()), S_OK);
    // Compared with the sample tree, Views/Empty and Large are gone, Count is new and Position is
    // shorter. The other entries come through the rewrite unchanged, though this session didn't
    // open them.
    EXPECT_EQ(listTree(root.get()), (std::vector<std::string>{
                                        "S Views",
                                        "S Views/001",
                                        "T Count 4 02000000",
                                        "T GeneralSettings 12 000400000003000002000000",
                                        "T Nothing 0 ",
                                        "T Views/001/Gr\xC3\xB6\xC3\x9F" "e 6 " + hexOf(bytesOf("umlaut")),
                                        "T Views/001/Position 3 010203",
                                    }));
}

TEST(CompoundStorage, AFailedWriteIsReportedByCommitAndLoggedAtRelease) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    const auto path = dir.file("sub/gone.wsp");
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), kRW, root.out()), S_OK);
    std::filesystem::remove_all(dir.path() / "sub");  // the folder goes away under the open file
    putStream(root.get(), "Count", {1, 0, 0, 0});
    // The failed commit keeps the change pending, so the release below tries to write once more.
    EXPECT_EQ(root->Commit(STGC_OVERWRITE), STG_E_PATHNOTFOUND);

    QELLogCapture log;
    // Set just before the release, so the text captured comes from that second attempt and not
    // from the commit.
    QELLog::SetStream(&log);
    // A release has no status to give to the caller, which leaves the log as the place where the
    // lost write shows.
    root.reset();
    // Takes the capture out again before it goes out of scope, as later tests would otherwise log
    // to a dead object.
    QELLog::SetStream(nullptr);
    // The number is the value of STG_E_PATHNOTFOUND, the same error that the commit returned.
    EXPECT_NE(log.str().find("gone.wsp\". Error=0x80030003"), std::string::npos) << log.str();
}

// Damaged images never crash the reader: each is either read or refused.
TEST(CompoundStorage, DamagedImagesAreRefusedSafely) {
    auto tree = std::make_shared<CompoundNode>();
    tree->isStorage = true;
    auto big = std::make_shared<CompoundNode>();
    big->name = "Large";
    big->data = patternBytes(9000, 5);
    auto small = std::make_shared<CompoundNode>();
    small->name = "Small";
    small->data = patternBytes(100, 3);
    // One stream lies above and one below the usual 4096-byte limit, so the image contains both
    // ordinary and mini stream data to damage.
    tree->children = {big, small};
    std::vector<uint8_t> image;
    ASSERT_EQ(CompoundFile::serialize(*tree, image), S_OK);
    std::shared_ptr<CompoundNode> parsed;
    // Checks that the undamaged image can be read. Otherwise a reader refusing everything would
    // pass the rest of the test.
    ASSERT_EQ(CompoundFile::parse(image.data(), image.size(), parsed), S_OK);
    ASSERT_EQ(parsed->children.size(), 2u);

    int refused = 0;
    // Lengths 0 and 7 are shorter than the signature, 512 is a header with nothing after it, and
    // the last lacks a single byte.
    for (size_t length : {size_t(0), size_t(7), size_t(512), size_t(1024), image.size() / 2, image.size() - 1}) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<long>(length));
        std::shared_ptr<CompoundNode> out;
        if (FAILED(CompoundFile::parse(cut.data(), cut.size(), out))) ++refused;
    }
    // Four of the six cuts must be refused. The others may be read, as a cut near the end need not
    // touch anything the reader needs.
    EXPECT_GE(refused, 4);
    // Header fields: sector shift, directory start, FAT sector count and
    // first FAT sector, each set to hostile values; then every directory
    // entry's start sector and size.
    for (size_t offset : {30u, 32u, 44u, 48u, 60u, 64u, 76u}) {
        // Repeated over four bytes, the values give 0, a large positive number and all bits set,
        // the usual edges for sector numbers, counts and shifts.
        for (uint8_t value : {0x00, 0x7F, 0xFF}) {
            auto damaged = image;
            for (size_t k = 0; k < 4 && offset + k < damaged.size(); ++k) damaged[offset + k] = value;
            std::shared_ptr<CompoundNode> out;
            // The result is ignored on purpose, since either answer will do. The check is that the
            // call returns.
            CompoundFile::parse(damaged.data(), damaged.size(), out);
        }
    }
    // Directory entries are 128 bytes long. Where the directory lies isn't looked up; the loop
    // treats each block after the header as an entry, so it damages stream data and sector tables
    // as well.
    for (size_t offset = 512; offset + 128 <= image.size(); offset += 128) {
        auto damaged = image;
        // In a directory entry these eight bytes are the start sector and the low half of the
        // stream size, both of which become 0xEEEEEEEE.
        for (size_t k = 116; k < 124; ++k) damaged[offset + k] = 0xEE;
        std::shared_ptr<CompoundNode> out;
        if (FAILED(CompoundFile::parse(damaged.data(), damaged.size(), out))) continue;
        for (const auto& c : out->children) {
            // A stream can't hold more than the file it came from. A larger one would mean that
            // the damaged size was believed.
            EXPECT_LE(c->data.size(), damaged.size());
        }
    }
}

}  // namespace
