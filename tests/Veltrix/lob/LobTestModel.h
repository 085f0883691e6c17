#pragma once
// A small model in memory (no server) with the names the LOB views read:
// classes ROOT, LOBC ("LOB Views"), LOB ("Line of Business"), BUSC, MVSS
// ("MVS System") and CICS ("CICS Region"); link types PHYC (physical
// containment), LOBC (LOB views and their entries) and LOBL (an entry to
// the object it stands for); the attributes "AlertState",
// "HasOwnershipNote", "LargeIconName" and "LargeDeletedIconName" of every
// class and "LinkedCID", "DeletedID" and "DeletedCID" of LOB entries.
// Objects made with `pictures` on name the console's default picture
// ("#311") as their own.
#include <gtest/gtest.h>

#include "CDocTemplate.h"
#include "CVeltrixApp.h"
#include "CVeltrixDoc.h"
#include "CVeltrixView.h"
#include "ObjType.h"
#include "QELClientApp.h"
#include "QELLOBApp.h"
#include "QELLOBObj.h"
#include "QELLinkArgV.h"
#include "QELVFieldV.h"
#include "support/UiTestSupport.h"
#include "../../fixtures/MetaTables.h"

namespace lobtest {

class LobTestModel {
public:
    static constexpr uint16_t kLOBC = 11, kLOB = 12, kBUSC = 13, kMVSS = 20, kCICS = 31;
    enum : uint32_t {
        kName = 1, kCid = 2, kId = 3, kAlertState = 11, kOwnership = 15, kLinkedCID = 80, kDeletedID = 81,
        kDeletedCID = 82, kLargeIcon = 204, kLargeDeletedIcon = 206
    };

    explicit LobTestModel(QELLOBApp& model, bool pictures = false) : m_model(model), m_pictures(pictures)
    {
        using MD = QELMetaDatabase;
        using namespace metatables;
        auto t = Empty();
        t[MD::AttrType] = BasicAttrTypes();
        t[MD::LinkType] = {{QELVariant("PHYC"), QELVariant("physical"), QELVariant(uint16_t(3)), QELVariant(int32_t(3))},
                           {QELVariant("LOBC"), QELVariant("LOB views"), QELVariant(uint16_t(3)), QELVariant(int32_t(3))},
                           {QELVariant("LOBL"), QELVariant("entry"), QELVariant(uint16_t(4)), QELVariant(int32_t(4))}};
        t[MD::ObjClass] = {ClassRow("ROOT", 0, "Root"),          ClassRow("LOBC", kLOBC, "LOB Views"),
                           ClassRow("LOB", kLOB, "Line of Business"), ClassRow("BUSC", kBUSC, "Business Container"),
                           ClassRow("MVSS", kMVSS, "MVS System"), ClassRow("CICS", kCICS, "CICS Region")};
        t[MD::ObjLink] = {LinkRow("LOBC", "ROOT", "LOBC", 3), LinkRow("LOBC", "LOBC", "LOB", 3),
                          LinkRow("LOBC", "LOB", "LOB", 3),   LinkRow("PHYC", "ROOT", "BUSC", 3),
                          LinkRow("PHYC", "BUSC", "MVSS", 3), LinkRow("PHYC", "MVSS", "CICS", 3),
                          LinkRow("LOBL", "LOB", "MVSS", 4),  LinkRow("LOBL", "LOB", "CICS", 4)};
        // Every class carries the pictures and alert attributes; LOB
        // entries also what they stand for.
        for (const char* cid : {"ROOT", "LOBC", "LOB", "BUSC", "MVSS", "CICS"}) {
            t[MD::ObjAttr].push_back(AttrRow(cid, kName, "name", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kCid, "cid", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kId, "id", 1));
            t[MD::ObjAttr].push_back(AttrRow(cid, kAlertState, "AlertState", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kOwnership, "HasOwnershipNote", 1));
            t[MD::ObjAttr].push_back(AttrRow(cid, kLargeIcon, "LargeIconName", 2));
            t[MD::ObjAttr].push_back(AttrRow(cid, kLargeDeletedIcon, "LargeDeletedIconName", 2));
        }
        t[MD::ObjAttr].push_back(AttrRow("LOB", kLinkedCID, "LinkedCID", 2));
        t[MD::ObjAttr].push_back(AttrRow("LOB", kDeletedID, "DeletedID", 1));
        t[MD::ObjAttr].push_back(AttrRow("LOB", kDeletedCID, "DeletedCID", 2));
        m_ready = metatables::Load(model.clientApp()->metaDatabase(), t);
        if (m_ready) model.clientApp()->initializeObjTypes();
    }
    bool ready() const { return m_ready; }

    // An object in memory below parent (link type by the parent's class).
    QELLOBObj* Make(const char* cid, uint32_t number, const char* name, QELLOBObj* parent = nullptr,
                    std::vector<QELVField> values = {})
    {
        const ObjType* type = m_model.findObjType(cid);
        const ObjClassRow* row = m_model.objClass(cid);
        if (!type || !row) return nullptr;
        if (m_pictures) {
            values.push_back(QELVField(kLargeIcon, QELVariant("#311")));
            values.push_back(QELVField(kLargeDeletedIcon, QELVariant("#311")));
        }
        QELVFieldV fields;
        fields.assign(values.begin(), values.end());
        QELLinkArgV links;
        if (parent) {
            const char* link = std::string(cid) == "LOB" || std::string(cid) == "LOBC" ? "LOBC" : "PHYC";
            links.push_back(QELLinkArg(link, QELLinkArg::DST, parent->objID(), 3));
        }
        return m_model.createObjInMemory(name, *type, fields, links, ObjID(number, row->cno));
    }

    // A LOB entry under a LOB that stands for target.
    QELLOBObj* Entry(uint32_t number, const char* name, QELLOBObj* lob, QELLOBObj* target)
    {
        QELLOBObj* entry = Make("LOB", number, name, lob, {QELVField(kLinkedCID, QELVariant(target->objType()->asString().c_str()))});
        if (entry) m_model.clientApp()->QELApp::createLink("LOBL", entry->objID(), target->objID(), 4);
        return entry;
    }

    // A LOB entry whose object was deleted (of class cid).
    QELLOBObj* DeletedEntry(uint32_t number, const char* name, QELLOBObj* lob, const char* cid)
    {
        return Make("LOB", number, name, lob,
                    {QELVField(kLinkedCID, QELVariant(cid)), QELVField(kDeletedID, QELVariant(int32_t(77))),
                     QELVField(kDeletedCID, QELVariant(cid))});
    }

private:
    QELLOBApp& m_model;
    bool m_pictures;
    bool m_ready = false;
};

// The LOB tree view that the application opens on the root; null when none.
inline CVeltrixView* OpenLOBView(CVeltrixApp& app, QELLOBObj* root)
{
    if (!app.OpenLOBView(root)) return nullptr;
    uitest::ProcessEvents();
    for (CDocument* d : app.GetViewTemplate(kViewLOBTree)->GetDocuments())
        if (auto* doc = dynamic_cast<CVeltrixDoc*>(d); doc && doc->GetRootObj() == root)
            return dynamic_cast<CVeltrixView*>(doc->GetViews().front());
    return nullptr;
}

}  // namespace lobtest
