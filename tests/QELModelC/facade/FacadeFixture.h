#pragma once
// A facade over a small model held in memory only (no server): classes
// ROOT, MVSS (systems), CICS (regions, contained in systems), LOB (entries
// of business views that stand for other objects through "LOBL" links) and
// FLAT (flag bit 0: only ever made from result rows). The attributes of
// result rows ("cid", "id", "name", ...) are declared once, on ROOT.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ObjType.h"
#include "QELClientApp.h"
#include "QELDBTableBuilder.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELLog.h"
#include "QELVFieldV.h"
#include "QELXmitArena.h"
#include "../../fixtures/MetaTables.h"

class FacadeFixture : public ::testing::Test {
protected:
    using MD = QELMetaDatabase;
    // Attribute ids.
    enum : uint32_t {
        kCid = 1, kId = 2, kName = 3, kNChild = 4, kParentCid = 5, kParentId = 6, kSrcCid = 7, kSrcId = 8,
        kState = 20, kApplid = 21, kLinkedCID = 30, kDeletedID = 31, kDeletedCID = 32, kFlat = 40, kDeleted = 41
    };
    static constexpr uint16_t kMVSS = 3, kCICS = 4, kLOB = 7, kFLAT = 8;

    void SetUp() override
    {
        QELLog::SetStream(&log);
        QELLog::SetLevel(0);
        app = makeApp();
        g_theQELAbstractApp = app.get();
        loadMeta();
        client().initializeObjTypes();
    }

    void TearDown() override
    {
        app.reset();
        g_theQELAbstractApp = nullptr;
        QELLog::SetStream(nullptr);
    }

    QELClientApp& client() { return *app->clientApp(); }
    const ObjType& type(const char* code) { return *app->findObjType(code); }

    // An object in memory, child of `parent` through a containment link
    // (or of nothing).
    QELLOBObj* make(QELLOBObj* parent, const char* cid, const ObjID& id, const std::vector<QELVField>& values = {},
                    const char* name = nullptr)
    {
        QELVFieldV fields;
        fields.assign(values.begin(), values.end());
        QELLinkArgV links;
        if (parent)
            links.push_back(QELLinkArg("CONT", QELLinkArg::DST, parent->objID(), 3));
        QELLOBObj* o = app->createObjInMemory(name ? name : (std::string(cid) + std::to_string(id.objNum())).c_str(),
                                              type(cid), fields, links, id);
        EXPECT_NE(o, nullptr);
        return o;
    }

    // A "LOBL" link in memory from an entry to the object it stands for.
    void standsFor(QELLOBObj* entry, QELLOBObj* target)
    {
        ASSERT_TRUE(client().QELApp::createLink("LOBL", entry->objID(), target->objID(), 0));
    }

    static QELVField text(uint32_t id, const char* s) { return QELVField(id, QELVariant(s)); }
    static QELVField number(uint32_t id, int32_t v) { return QELVField(id, QELVariant(v)); }

    size_t logCount(const std::string& text) const
    {
        std::string all = log.str();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
            ++n;
        return n;
    }

    // Rows a test adds to the meta tables before they load.
    virtual void addMeta(std::vector<metatables::Rows>&) {}
    // The application under test (a test may give one of its own kind).
    virtual std::unique_ptr<QELLOBApp> makeApp() { return std::make_unique<QELLOBApp>(); }

    std::unique_ptr<QELLOBApp> app;
    QELLogCapture log;

private:
    using V = QELVariant;
    static V S(const char* s) { return V(s); }
    static V L(int32_t v) { return V(v); }

    void loadMeta()
    {
        std::vector<std::vector<std::vector<V>>> t(MD::kSlots);
        t[MD::AttrType] = {{L(1), S("int"), S(""), S("int"), L(4), S(""), S(""), L(0)},
                           {L(2), S("text"), S(""), S("varchar"), L(255), S(""), S(""), L(0)}};
        t[MD::LinkType] = {{S("CONT"), S("containment"), V(uint16_t(1)), L(10)},
                           {S("LOBL"), S("business view"), V(uint16_t(0)), L(5)}};
        auto cls = [](const char* cid, uint16_t cno, int32_t flags) {
            return std::vector<V>{S(cid), V(cno), S(cid), S(""), S(""), L(1), S(cid), L(flags)};
        };
        t[MD::ObjClass] = {cls("ROOT", 0, 0), cls("MVSS", kMVSS, 0), cls("CICS", kCICS, 0), cls("LOB", kLOB, 0),
                           cls("FLAT", kFLAT, 1)};
        auto link = [](const char* type, const char* src, const char* dst, int32_t flags) {
            return std::vector<V>{S(type), S(src), S(dst), V(uint16_t(0)), V(uint16_t(0)), L(0), L(flags)};
        };
        t[MD::ObjLink] = {link("CONT", "ROOT", "MVSS", 3), link("CONT", "MVSS", "CICS", 3),
                          link("CONT", "ROOT", "LOB", 3),  link("CONT", "LOB", "LOB", 3),
                          link("LOBL", "LOB", "MVSS", 0),  link("LOBL", "LOB", "CICS", 0),
                          link("LOBL", "LOB", "LOB", 0),   link("PHYC", "MVSS", "CICS", 3)};
        auto attr = [](const char* cid, int32_t id, const char* name, int32_t type) {
            return std::vector<V>{S(cid), L(id), S(name), L(type), L(0), S(""), S(name), S(""), S(""), L(0)};
        };
        t[MD::ObjAttr] = {attr("ROOT", kCid, "cid", 2),          attr("ROOT", kId, "id", 1),
                          attr("ROOT", kName, "name", 2),        attr("ROOT", kNChild, "nchild", 1),
                          attr("ROOT", kParentCid, "parent_cid", 2), attr("ROOT", kParentId, "parent_id", 1),
                          attr("ROOT", kSrcCid, "src_cid", 2),   attr("ROOT", kSrcId, "src_id", 1),
                          attr("MVSS", kState, "State", 1),      attr("CICS", kApplid, "applid", 2),
                          attr("LOB", kLinkedCID, "LinkedCID", 2), attr("LOB", kDeletedID, "DeletedID", 1),
                          attr("LOB", kDeletedCID, "DeletedCID", 2), attr("FLAT", kFlat, "flatval", 2),
                          attr("ROOT", kDeleted, "deleted", 1)};
        addMeta(t);
        ASSERT_TRUE(metatables::Load(client().metaDatabase(), t));
    }
};
