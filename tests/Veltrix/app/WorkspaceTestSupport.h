#pragma once
// Shared by the workspace tests: the console with its main frame and a small
// model in memory (Payroll and Billing under the LOB views, SYSA with a CICS
// region below it, and Payroll's entry of SYSA), LOB tree views opened on
// its objects, and a listing of a workspace file read back with the
// storage layer.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <fstream>
#include <iterator>
#include <map>

#include "CDocTemplate.h"
#include "CFrameWnd.h"
#include "CQELRecentFileList.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "QELLOBAppLock.h"
#include "QELRegKey.h"
#include "StgOpen.h"
#include "StreamIO.h"
#include "../ViewTestSupport.h"
#include "../lob/LobTestModel.h"

namespace wstest {

using Bytes = std::vector<unsigned char>;

inline Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every element of a compound file by path ("Views/001/DocType"): a stream's
// bytes, or "<storage>" for a storage.
inline std::map<std::string, std::string> Listing(IStorage* storage, const std::string& prefix = "")
{
    std::map<std::string, std::string> out;
    std::vector<STATSTG> elements;
    if (!storage || FAILED(storage->EnumElements(elements))) return out;
    for (const STATSTG& e : elements) {
        const std::string path = prefix + e.name;
        if (e.type == STGTY_STORAGE) {
            viewtest::Held<IStorage> sub;
            if (FAILED(storage->OpenStorage(e.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, sub.out()))) continue;
            out[path] = "<storage>";
            out.merge(Listing(sub.get(), path + "/"));
        } else {
            viewtest::Held<IStream> s;
            if (FAILED(storage->OpenStream(e.name.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, s.out()))) continue;
            std::string bytes(static_cast<size_t>(e.cbSize), '\0');
            uint32_t read = 0;
            s->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
            out[path] = bytes.substr(0, read);
        }
    }
    return out;
}

inline std::map<std::string, std::string> FileListing(const std::string& path)
{
    viewtest::Held<IStorage> root;
    if (FAILED(StgOpenStorage(path.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.out()))) return {};
    return Listing(root.get());
}

// The little-endian 32-bit words of a stream's bytes.
inline std::vector<int32_t> Words(const std::string& bytes)
{
    std::vector<int32_t> words;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        uint32_t v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[i + static_cast<size_t>(b)]);
        words.push_back(static_cast<int32_t>(v));
    }
    return words;
}

class WorkspaceFixture : public viewtest::ConsoleFixture {
protected:
    void SetUp() override
    {
        // Each test starts with an empty recent list and no registry form.
        QELRegKey product(HKEY_CURRENT_USER, CVeltrixApp::kProductKey, 1);
        product.DeleteKey("Workstation\\Workspace");
        ConsoleFixture::SetUp();
        app->SetScreenSize(QSize(1280, 1024));
        model = std::make_unique<lobtest::LobTestModel>(*app->GetModel(), true);
        ASSERT_TRUE(model->ready());
        QELLOBAppLock lock;
        lobc = model->Make("LOBC", 1, "Lines of Business");
        payroll = model->Make("LOB", 1, "Payroll", lobc);
        billing = model->Make("LOB", 2, "Billing", lobc);
        busc = model->Make("BUSC", 1, "Enterprise");
        sysa = model->Make("MVSS", 1, "SYSA", busc);
        cics = model->Make("CICS", 1, "CICSPA1", sysa);
        entry = model->Entry(10, "SYSA", payroll, sysa);
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        model.reset();
    }

    // A LOB tree view on the object, its frame placed when a place is given.
    CVeltrixView* Open(QELLOBObj* root, QRect place = QRect())
    {
        if (!app->OpenLOBView(root)) return nullptr;
        uitest::ProcessEvents();
        CVeltrixView* found = nullptr;
        for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObj() == root)
                found = dynamic_cast<CVeltrixView*>(doc->GetViews().front());
        if (found && place.isValid())
            found->GetParentFrame()->MoveWindow(place.x(), place.y(), place.width(), place.height());
        return found;
    }
    std::vector<CVeltrixView*> LobViews() const
    {
        std::vector<CVeltrixView*> views;
        for (CDocument* d : app->GetViewTemplate(kViewLOBTree)->GetDocuments())
            for (CView* v : d->GetViews())
                if (auto* lob = dynamic_cast<CVeltrixView*>(v)) views.push_back(lob);
        return views;
    }
    CVeltrixView* ViewOn(const ObjID& id) const
    {
        for (CVeltrixView* v : LobViews())
            if (v->GetDocument()->GetRootObjID() == id) return v;
        return nullptr;
    }
    // Lets the queued views open.
    bool Restored() { return uitest::ProcessUntil([&] { return !app->IsRestoringWorkspace(); }, 10000); }
    std::vector<QELString> BoxTexts() const
    {
        std::vector<QELString> texts;
        for (const auto& b : prompts.boxes) texts.push_back(b.text);
        return texts;
    }

    apptest::TempDir dir;
    std::unique_ptr<lobtest::LobTestModel> model;
    QELLOBObj *lobc = nullptr, *payroll = nullptr, *billing = nullptr, *busc = nullptr, *sysa = nullptr,
              *cics = nullptr, *entry = nullptr;
};

}  // namespace wstest
