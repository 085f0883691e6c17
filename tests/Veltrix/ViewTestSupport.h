#pragma once
// Shared by the tests of the console's views: a small model held in the
// application's model object (no server), a main frame that is the
// application's main window, and holders for workspace storages.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CVeltrixApp.h"
#include "IStorage.h"
#include "ObjType.h"
#include "QELClientApp.h"
#include "QELDBTableBuilder.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"
#include "QELXmitArena.h"
#include "StgOpen.h"
#include "subStream.h"
#include "app/AppTestSupport.h"
#include "support/UiTestSupport.h"
#include "../fixtures/MetaTables.h"

namespace viewtest {

// Classes ROOT, LOBC (the LOB container), LOB, MVSS ("MVS System") and
// CICS ("CICS Region"), the link types CONT, LOBC and LOBL, and the
// attributes cid, id, name and LargeIconName (the picture's name).
class ConsoleModel {
public:
    static constexpr uint16_t kLOBC = 1, kLOB = 2, kMVSS = 3, kCICS = 4;
    enum : uint32_t { kCid = 1, kId = 2, kName = 3, kLargeIcon = 4 };

    explicit ConsoleModel(QELLOBApp& model) : m_model(model)
    {
        using MD = QELMetaDatabase;
        using namespace metatables;
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::LinkType] = {{QELVariant("CONT"), QELVariant("containment"), QELVariant(uint16_t(1)), QELVariant(int32_t(10))},
                           {QELVariant("LOBC"), QELVariant("LOB views"), QELVariant(uint16_t(1)), QELVariant(int32_t(10))},
                           {QELVariant("LOBL"), QELVariant("business view"), QELVariant(uint16_t(0)), QELVariant(int32_t(5))}};
        t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"), ClassRow("LOBC", kLOBC, "LOB Views"),
                           ClassRow("LOB", kLOB, "Line of Business"), ClassRow("MVSS", kMVSS, "MVS System"),
                           ClassRow("CICS", kCICS, "CICS Region")};
        t[MD::ObjLink] = {LinkRow("CONT", "ROOT", "MVSS", 3), LinkRow("CONT", "MVSS", "CICS", 3),
                          LinkRow("LOBC", "ROOT", "LOBC", 3), LinkRow("LOBC", "LOBC", "LOB", 3),
                          LinkRow("LOBC", "LOB", "LOB", 3),   LinkRow("LOBL", "LOB", "MVSS", 3),
                          LinkRow("LOBL", "LOB", "CICS", 3)};
        t[MD::ObjAttr] = {AttrRow("ROOT", kCid, "cid", 2), AttrRow("ROOT", kId, "id", 1), AttrRow("ROOT", kName, "name", 2),
                          AttrRow("ROOT", kLargeIcon, "LargeIconName", 2)};
        m_ready = metatables::Load(model.clientApp()->metaDatabase(), t);
        if (m_ready) model.clientApp()->initializeObjTypes();
    }
    bool ready() const { return m_ready; }

    // An object in memory, below parent through a containment link.
    QELLOBObj* Make(const char* cid, uint32_t number, const char* name, QELLOBObj* parent = nullptr)
    {
        const ObjType* type = m_model.findObjType(cid);
        if (!type) return nullptr;
        QELVFieldV fields;
        QELLinkArgV links;
        if (parent) links.push_back(QELLinkArg("CONT", QELLinkArg::DST, parent->objID(), 3));
        const ObjClassRow* row = m_model.objClass(cid);
        return m_model.createObjInMemory(name, *type, fields, links, ObjID(number, row ? row->cno : 0));
    }

private:
    QELLOBApp& m_model;
    bool m_ready = false;
};

// Holds one reference of a storage or stream and releases it.
template <typename T>
class Held {
public:
    Held() = default;
    explicit Held(T* p) : m_p(p) {}
    ~Held() { reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T** out()
    {
        reset();
        return &m_p;
    }
    void reset()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// The bytes of a stream of a storage; empty when missing.
inline std::vector<uint8_t> StreamBytes(IStorage* storage, const char* name)
{
    std::vector<uint8_t> bytes;
    Held<IStream> s(subStream(storage, name, 0));
    if (!s) return bytes;
    uint8_t buf[512];
    uint32_t n = 0;
    while (s->Read(buf, sizeof buf, &n) == 0 && n > 0) bytes.insert(bytes.end(), buf, buf + n);
    return bytes;
}

// Replaces the stream's bytes (made when missing).
inline void WriteStream(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes)
{
    Held<IStream> s(subStream(storage, name, 1));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->SetSize(0), 0);
    uint32_t written = 0;
    if (!bytes.empty()) {
        ASSERT_EQ(s->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), 0);
    }
    s->Commit(0);
}

// A method result whose one parameter (number 1) is the builder's table;
// the caller releases it (XCMETHOD_PARAMS::release) or hands it on.
inline tagMETHOD_PARAMS* TableResult(QELDBTableBuilder& b)
{
    auto* result = new tagMETHOD_PARAMS{};
    result->count = 1;
    result->params = QELXmit::alloc<tagMETHOD_PARAM>(1);
    result->params[0].id = 1;
    result->params[0].type = METHOD_PARAM_ROWS;
    result->params[0].table = b.take();
    return result;
}

// A new compound file in a temporary folder, open as a root storage.
class Workspace {
public:
    Workspace() { EXPECT_EQ(StgCreateDocfile((m_dir / "test.wsp").c_str(), STGM_CREATE | STGM_READWRITE, m_root.out()), 0); }
    IStorage* root() const { return m_root.get(); }

private:
    apptest::TempDir m_dir;
    Held<IStorage> m_root;
};

// The application and its main frame, with the application's templates.
class ConsoleFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::UseTestRegistry();
        uitest::EnsureApplication();
    }
    void SetUp() override
    {
        app = std::make_unique<CVeltrixApp>(args.argc(), args.argv());
        ASSERT_TRUE(frame.Create());
        frame.GetWidget()->resize(1000, 760);
        frame.ShowWindow(SW_SHOW);
        app->m_pMainWnd = &frame;
        app->RegisterDocTemplates();
    }
    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        uitest::ProcessEvents();
        app->m_pMainWnd = nullptr;
        frame.DestroyWindow();
        uitest::ProcessEvents();
        app.reset();
    }
    int SubWindows() const { return static_cast<int>(frame.GetMdiArea()->subWindowList().size()); }

    apptest::Argv args{"Veltrix"};
    uitest::PromptRecorder prompts;
    std::unique_ptr<CVeltrixApp> app;
    CMainFrame frame;
};

}  // namespace viewtest
