/*
 * Builds what the layout tests compare: a compound file in a temporary folder, a list control
 * brought into a known state, and the bytes that state must be saved as. FourColumnExample and the
 * two Example...Bytes functions describe one state from two sides, so a change to a width, the
 * order, the sort key, the font or a colour belongs in both. The storages stay open from the
 * constructor until close(), and read and write go through view, so they come before it.
 */
#include "ListLayoutSupport.h"

#include <QHeaderView>
#include <QTableView>
#include <filesystem>

#include "KeyState.h"
#include "StgOpen.h"
#include "subStorage.h"
#include "subStream.h"

namespace listtest {

WorkspaceFile::WorkspaceFile()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qelgui-layout-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern holds the real folder name only after
    // the call.
    dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
    path = dir + "/work.wsp";
    StgCreateDocfile(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, &root);
    view = subStorage(root, "View1", 1);
}

WorkspaceFile::~WorkspaceFile()
{
    // The storages are released before their folder is removed, and the error code form reports a
    // file system failure without throwing out of the destructor.
    close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void WorkspaceFile::close()
{
    // The sub-storage is released before its root. Both pointers are nulled at the end, so the
    // destructor can call this again after a test did.
    if (view)
        view->Release();
    if (root) {
        root->Commit(STGC_DEFAULT);
        root->Release();
    }
    view = nullptr;
    root = nullptr;
}

Bytes WorkspaceFile::read(const char* stream)
{
    Bytes out;
    IStream* s = subStream(view, stream, 0);
    if (!s)
        return out;
    uint8_t buf[4096];
    uint32_t got = 0;
    while (s->Read(buf, sizeof buf, &got) == S_OK && got > 0)
        out.insert(out.end(), buf, buf + got);
    s->Release();
    return out;
}

void WorkspaceFile::write(const char* stream, const Bytes& bytes)
{
    // With the old stream gone first, shorter new bytes cannot be followed by the tail of longer
    // old ones.
    view->DestroyElement(stream);
    if (IStream* s = subStream(view, stream, 1)) {
        s->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
        s->Release();
    }
}

LogFont SampleFont()
{
    LogFont lf;
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfCharSet = 0;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    lf.lfFaceName = "Arial";
    return lf;
}

void FourColumns(CQELMethodListCtrl& l)
{
    l.Create(0, nullptr, 1);
    const int widths[] = {100, 80, 60, 40};
    for (int i = 0; i < 4; ++i)
        l.AddColDesc("c", widths[i], 1000ul + static_cast<unsigned long>(i), 0, QELV_NONE, 0, nullptr, nullptr);
    // The first-show widths follow the font; the user then set these.
    for (int i = 0; i < 4; ++i)
        l.SetColumnWidth(i, widths[i]);
    l.LoadMethod(MakeNumberedResult(4, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
}

void FourColumnExample(CQELMethodListCtrl& l)
{
    FourColumns(l);
    l.GetView()->horizontalHeader()->swapSections(1, 3);
    // Every key is reported as up, so a modifier held on the real keyboard cannot change what the
    // two sorts do. The second sort on the same column turns the key to descending.
    KeyState::SetOverride([](KeyState::Key) { return false; });
    l.SortByColumn(2);
    l.SortByColumn(2);
    KeyState::SetOverride(nullptr);
    l.SetLogFont(SampleFont());
    l.SetTextColor(0x00112233);
    l.SetBkColor(0x00445566);
}

// The positions are those after sections 1 and 3 changed places, while the widths stay in column
// order.
Bytes ExampleColumnsBytes() { return columnsBytes(4, "0,3,2,1", "100,80,60,40", 1, "2", "2", "-1"); }

Bytes ExampleFontBytes()
{
    Bytes font;
    // The height goes in as its two's complement: -13 is 0xFFFFFFF3, stored as F3 FF FF FF.
    for (uint32_t w : {uint32_t(-13), 0u, 0u, 0u, 700u, 1u, 0u, 0u, 0u, 3u, 2u, 1u, 0x22u})
        le32(font, w);
    le32(font, 6); // "Arial" and its zero
    for (char c : std::string("Arial"))
        font.push_back(static_cast<uint8_t>(c));
    font.push_back(0);
    le32(font, 0x00112233);
    le32(font, 0x00445566);
    return font;
}

} // namespace listtest
