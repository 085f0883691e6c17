// subStorage and subStream: open, or create on request, a named element.
#include "StgOpen.h"
#include "StorageTestSupport.h"
#include "subStorage.h"
#include "subStream.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kSubElementRW = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Opens the element through subStorage or subStream; true when it gave one.
bool openSub(bool storage, IStorage* parent, const char* name, int create) {
    if (storage) {
        IStorage* s = subStorage(parent, name, create);
        // The reference is given back at once, so no element stays open between the steps of a
        // test. The pointer is afterwards only compared with null, not used.
        if (s) s->Release();
        return s != nullptr;
    }
    IStream* s = subStream(parent, name, create);
    if (s) s->Release();
    return s != nullptr;
}

TEST(SubElements, OpenOrCreateRules) {
    // Both functions have to follow the same rules, so one body runs for each. Every pass makes
    // its own file, which lets the element counts start from zero, and the trace names the
    // function in a failure message.
    for (bool storage : {true, false}) {
        SCOPED_TRACE(storage ? "subStorage" : "subStream");
        TempDir dir;
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(dir.file("x.wsp").c_str(), kSubElementRW, root.out()), S_OK);

        EXPECT_FALSE(openSub(storage, nullptr, "View", 1)) << "null parent";
        EXPECT_FALSE(openSub(storage, root.get(), nullptr, 1)) << "null name";
        EXPECT_FALSE(openSub(storage, root.get(), "View", 0)) << "missing, no create flag";
        std::vector<STATSTG> elements;
        ASSERT_EQ(root->EnumElements(elements), S_OK);
        EXPECT_TRUE(elements.empty()) << "nothing is created without the flag";

        EXPECT_TRUE(openSub(storage, root.get(), "View", 1)) << "created";
        EXPECT_TRUE(openSub(storage, root.get(), "View", 0)) << "opened later";
        EXPECT_TRUE(openSub(storage, root.get(), "View", 1)) << "opened, not replaced";
        ASSERT_EQ(root->EnumElements(elements), S_OK);
        // Three successful calls with the same name must leave a single element.
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].type, storage ? STGTY_STORAGE : STGTY_STREAM);

        // A failure other than "not found" gives null even with the flag.
        EXPECT_FALSE(openSub(storage, root.get(), "Bad/Name", 1)) << "invalid name";
        Ref<IStorage> otherKind;
        // "Other" gets the kind that is not being tested: a stream for subStorage, a storage for
        // subStream.
        if (storage) putStream(root.get(), "Other", {1});
        else ASSERT_EQ(root->CreateStorage("Other", kSubElementRW, otherKind.out()), S_OK);
        // Closes the storage again, so that the refusal below comes from the kind of the element
        // and not from its being open.
        otherKind.reset();
        EXPECT_FALSE(openSub(storage, root.get(), "Other", 1)) << "an element of the other kind is kept";
        ASSERT_EQ(root->EnumElements(elements), S_OK);
        // Only "View" and "Other" exist; the refused calls added nothing and removed nothing.
        EXPECT_EQ(elements.size(), 2u);
    }
}

TEST(SubElements, AnElementThatIsAlreadyOpenIsNotReplaced) {
    TempDir dir;
    Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(dir.file("x.wsp").c_str(), kSubElementRW, root.out()), S_OK);
    // Holds the stream open in this test while the same name is asked for again.
    Ref<IStream> held(subStream(root.get(), "Position", 1));
    ASSERT_TRUE(held);
    ASSERT_EQ(held->Write("keep", 4, nullptr), S_OK);
    // Even with the create flag the second call must give null. Creating anew would replace the
    // stream and lose the four bytes already written.
    EXPECT_EQ(subStream(root.get(), "Position", 1), nullptr);
    // Has to come before getStream, which opens the stream in exclusive mode.
    held.reset();
    EXPECT_EQ(getStream(root.get(), "Position"), bytesOf("keep"));
}

TEST(SubElements, StreamsWrittenThroughSubStorageReachTheFile) {
    TempDir dir;
    const auto path = dir.file("w.wsp");
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), kSubElementRW, root.out()), S_OK);
        // The returned pointer already carries a reference, which Ref takes over without adding
        // another, so each holder releases exactly once.
        Ref<IStorage> views(subStorage(root.get(), "Views", 1));
        ASSERT_TRUE(views);
        Ref<IStorage> view(subStorage(views.get(), "001", 1));
        ASSERT_TRUE(view);
        Ref<IStream> s(subStream(view.get(), "DocType", 1));
        ASSERT_TRUE(s);
        // Passes 12 explicitly: the literal contains zeros, and the compiler adds a thirteenth
        // byte that must not be written.
        ASSERT_EQ(s->Write("\x08\0\0\0Methods\0", 12, nullptr), S_OK);
        // Only the stream is committed. The storages above it are just released at the end of the
        // block, innermost first and the root last.
        ASSERT_EQ(s->Commit(STGC_OVERWRITE), S_OK);
    }
    // Opens the file anew after every earlier holder is gone, so the listing shows what reached
    // the disk and not what an open storage still held.
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), kSubElementRW, root.out()), S_OK);
    EXPECT_EQ(listTree(root.get()),
              (std::vector<std::string>{"S Views", "S Views/001",
                                        "T Views/001/DocType 12 " + hexOf(bytesOf(std::string("\x08\0\0\0Methods\0", 12)))}));
}

}  // namespace
