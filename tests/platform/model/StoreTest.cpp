/*
 * Exercises the in-memory object store of QELApp: creating, linking, deleting and sweeping
 * objects, turning them into transmit records and back, and the attribute containers and fields
 * they are built on. The fixture loads the sample model, makes the object types from it and files
 * a root by hand; its tests then hang objects below that root through one helper, which creates
 * the object and its containment link together. Expected ids and attribute numbers come from the
 * sample rows, so a change there shows up here. Tests of containers and fields alone run without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "../../fixtures/DeadlockWatchdog.h"
#include "MaintenanceNotifyData.h"
#include "QELApp.h"
#include "QELAttributeContainer.h"
#include "QELDBTableBuilder.h"
#include "QELInvokeMethodException.h"
#include "QELLinkArgV.h"
#include "QELLinkAttribute.h"
#include "QELLinkVAttribute.h"
#include "QELLinkVObjIterator.h"
#include "ObjTypeV.h"
#include "QELMethodResultRowAttributeSet.h"
#include "SampleMeta.h"

namespace {

// Records the notices an object receives.
struct Recorder {
    std::vector<MaintenanceNotifyData> notices;
    std::vector<std::pair<LINK_OPCODE, QELLink>> links;
    // The word is the recorder's address as passed by watch, so the recorder must still exist
    // whenever a watched object sends a notice.
    static void onNotice(unsigned long word, void* data, QELCallbackObj*)
    {
        // Copied, so a test can read the notice after the call that sent it has returned.
        reinterpret_cast<Recorder*>(word)->notices.push_back(*static_cast<MaintenanceNotifyData*>(data));
    }
    static void onLink(unsigned long word, void* data, QELCallbackObj*)
    {
        auto* d = static_cast<QELLinkNotifyData*>(data);
        reinterpret_cast<Recorder*>(word)->links.emplace_back(d->op, *d->link);
    }
    void watch(QELAbstractObj* o)
    {
        o->addCallback(QELAbstractObj::maintenanceNotify, &onNotice, reinterpret_cast<unsigned long>(this));
        o->addCallback(QELAbstractObj::linkNotify, &onLink, reinterpret_cast<unsigned long>(this));
    }
};

// Gives a test a fresh application with the sample types and a filed root. The type and object
// pointers refer to what was filed in app and are of no use beyond it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must be loaded before initializeObjTypes, which makes the types from them,
        // and the types must exist before findObjType can answer.
        SampleMeta::load(app.metaDatabase());
        app.initializeObjTypes();
        g_theQELAbstractApp = &app;
        mvss = app.findObjType("MVSS");
        cics = app.findObjType("CICS");
        ASSERT_NE(mvss, nullptr);
        ASSERT_NE(cics, nullptr);
        // The root, filed by hand as a login would.
        rootType = new ObjType(ObjTypeID("ROOT", "Root"));
        // The type goes in before the object made from it; ROOT is not among the types that come
        // from the tables.
        app.addObjType(rootType);
        root = new QELTreeObj("root", *rootType, OBJID_ROOT);
        ASSERT_TRUE(app.populateObj(root, {}, {}));
    }
    // The global points at a member of this fixture, so it is cleared before that member is
    // destroyed.
    void TearDown() override { g_theQELAbstractApp = nullptr; }

    // Creates an object under parent. The new object stands at the destination side of the CONT
    // link and the parent is the other end, so the link runs from parent to child. The result is
    // null if the creation fails or yields no QELTreeObj.
    QELTreeObj* child(QELAbstractObj* parent, const char* name, const ObjType& type, QELVFieldV fields = {})
    {
        QELLinkArgV args;
        args.insert(QELLinkArg("CONT", QELLinkArg::DST, parent->objID(), 3));
        return dynamic_cast<QELTreeObj*>(app.createObj(name, type, fields, args));
    }

    QELApp app;
    ObjType* mvss = nullptr;
    ObjType* cics = nullptr;
    ObjType* rootType = nullptr;
    QELTreeObj* root = nullptr;
};

} // namespace

TEST_F(StoreTest, TypesComeFromTheMetaDatabase)
{
    EXPECT_EQ(app.objTypes().size(), 5u); // every class but ROOT, and the root type added by hand
    EXPECT_EQ(mvss->descr(), "MVS System");
    EXPECT_EQ(app.findObjType(mvss->objTypeID().id()), mvss);
    EXPECT_EQ(app.findObjType("NONE"), nullptr);
    // Two ObjLink rows join MVSS to CICS, a CONT and a LOBL one, yet CICS counts once as a child
    // type.
    ASSERT_EQ(mvss->childTypes().size(), 1u);
    EXPECT_EQ(mvss->childTypes()[0], cics);
    ASSERT_EQ(cics->parentTypes().size(), 1u);
    EXPECT_EQ(cics->parentTypes()[0], mvss);
}

TEST_F(StoreTest, CreateFilesObjectLinksItAndTellsTheParent)
{
    Recorder r;
    r.watch(root);
    QELTreeObjV* kids = nullptr;
    // kids points at the root's own list, so the check further down sees the new child without
    // asking for the list again.
    ASSERT_TRUE(root->getChildList(kids)); // loaded (empty) before the child appears
    QELVFieldV fields;
    fields.emplace_back(100, QELVariant("SYSA"));
    QELTreeObj* sysa = child(root, "SYSA", *mvss, fields);
    ASSERT_NE(sysa, nullptr);
    // Number 1 is the first free one of the type, and 3 is the type number in the MVSS row of the
    // sample classes.
    EXPECT_EQ(sysa->objID(), ObjID(1, 3));
    EXPECT_EQ(sysa->parent(), root);
    EXPECT_EQ(sysa->fullName(), "root/SYSA");
    EXPECT_EQ(kids->findValue(sysa->objID()), sysa);
    EXPECT_EQ(app.findObj(ObjID(1, 3)), sysa);
    EXPECT_EQ(sysa->findAttribute(100u)->asString(), "SYSA");
    // The field was supplied with its id alone; the name leads to it through the ObjAttr row that
    // gives MVSS attribute 100 the name "name".
    EXPECT_EQ(sysa->findAttribute("name")->asString(), "SYSA");
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_EQ(r.notices[0].action, OBJA_CREATE);
    EXPECT_EQ(r.notices[0].obj, sysa->objID());
    EXPECT_EQ(r.notices[0].size, int32_t(sizeof(MaintenanceNotifyData)));
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].first, LINK_CREATE);
    // SYSB is made after the recorder's counts were checked, because root hears of this child as
    // well.
    EXPECT_EQ(child(root, "SYSB", *mvss)->objID(), ObjID(2, 3)); // next free number
    // Filing another object under a taken id fails and leaves the store as it was.
    auto* dup = new QELTreeObj("dup", *mvss, ObjID(1, 3));
    // After a refusal the new object still belongs to the caller, hence the Release that follows.
    EXPECT_FALSE(app.populateObj(dup, {}, {}));
    dup->Release();
    EXPECT_EQ(app.findObj(ObjID(1, 3)), sysa);
}

// While a child list keeps an index (as a merge fills it), members are
// found as a scan finds them: the first of an id, the next one of that id
// once the first goes, none once all went; after it, by scan again.
TEST_F(StoreTest, AnIndexedChildListFindsWhatAScanFinds)
{
    // b and twin share ObjID(2, 3), which gives the index a duplicate id to deal with. None of the
    // four is filed in the store.
    QELTreeObj a("A", *mvss, ObjID(1, 3)), b("B", *mvss, ObjID(2, 3)), twin("B2", *mvss, ObjID(2, 3)),
        c("C", *mvss, ObjID(3, 3));
    QELChildObjV list(root);
    list.insert(&a);
    {
        QELChildObjV::Indexed indexed(list);
        EXPECT_EQ(list.findValue(a.objID()), &a) << "members from before are indexed";
        list.insert(&b);
        list.insert(&twin);
        EXPECT_EQ(list.findValue(b.objID()), &b);
        EXPECT_TRUE(list.remove(&b));
        EXPECT_EQ(list.findValue(b.objID()), &twin);
        EXPECT_TRUE(list.remove(&twin));
        EXPECT_EQ(list.findValue(b.objID()), nullptr);
        // Removing what is no longer a member reports false and leaves the others alone.
        EXPECT_FALSE(list.remove(&twin));
        // Asked for before c goes in: a miss must not be remembered, or the insert that follows
        // would leave c unfindable.
        EXPECT_EQ(list.findValue(c.objID()), nullptr);
        list.insert(&c);
        EXPECT_EQ(list.findValue(c.objID()), &c);
    }
    // Compares the bare pointers, so both membership and insertion order count: a came first, c
    // last, and the two of the shared id are gone.
    EXPECT_EQ(static_cast<const std::vector<QELTreeObj*>&>(list), (std::vector<QELTreeObj*>{&a, &c}));
    // Unlike remove, this changes the vector directly, which an index would not notice. It works
    // here because the index ended with the block above.
    list.erase(list.begin());
    EXPECT_EQ(list.findValue(a.objID()), nullptr) << "a change behind the list's back after the index went";
    EXPECT_EQ(list.findValue(c.objID()), &c);
}

TEST_F(StoreTest, DeleteAndPurgeLeaveNoDanglingLinks)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    QELTreeObj* cics1 = child(sysa, "CICS1", *cics);
    QELTreeObj* cics2 = child(sysa, "CICS2", *cics);
    app.createLink("LOBL", sysa->objID(), cics2->objID(), 0);
    // No ObjLink row allows LOBL from CICS to CICS, yet the link is made, as the count of 5 below
    // shows.
    app.createLink("LOBL", cics1->objID(), cics2->objID(), 0);
    QELTreeObjV* kids = nullptr;
    sysa->getChildList(kids);
    EXPECT_EQ(kids->entries(), 2u);
    // Three CONT links, one from each child call, and the two LOBL links.
    EXPECT_EQ(app.numLinks(), 5u);

    Recorder r;
    r.watch(cics2);
    r.watch(cics1);
    // The id is copied first, since cics2 may no longer be there to ask once it has been deleted.
    const ObjID gone = cics2->objID();
    ASSERT_TRUE(app.deleteObj(cics2));
    EXPECT_EQ(app.findObj(gone), nullptr);
    // Three of the five links ended at cics2, its CONT link and both LOBL links, which leaves root
    // to SYSA and SYSA to CICS1.
    EXPECT_EQ(app.numLinks(), 2u);
    EXPECT_EQ(kids->findValue(gone), nullptr);
    // Looks from the surviving ends: a link taken out of the application's count could still sit
    // in the source or target list of the object across from it.
    for (QELTreeObj* o : {root, sysa, cics1}) {
        for (const auto& l : o->sourceLinks())
            EXPECT_FALSE(l->src() == gone || l->dst() == gone) << o->name();
        for (const auto& l : o->targetLinks())
            EXPECT_FALSE(l->src() == gone || l->dst() == gone) << o->name();
    }
    EXPECT_TRUE(app.findLink("LOBL", cics1->objID(), gone).isNull());
    ASSERT_FALSE(r.notices.empty());
    EXPECT_EQ(r.notices[0].action, OBJA_DELETE);
    EXPECT_EQ(r.notices[0].obj, gone);

    // Purging the middle of the tree: its child loses the parent, no notice.
    size_t before = r.notices.size();
    ASSERT_TRUE(app.purgeObj(sysa));
    EXPECT_EQ(cics1->parent(), nullptr);
    EXPECT_EQ(cics1->numTargetLinks(), 0u);
    EXPECT_EQ(root->numSourceLinks(), 0u);
    // Both remaining links touched SYSA, one as its destination and one as its source, so none is
    // left.
    EXPECT_EQ(app.numLinks(), 0u);
    EXPECT_EQ(r.notices.size(), before);
    EXPECT_FALSE(app.purgeObj(nullptr));
    QELTreeObj stray("stray", *cics, ObjID(99, 4));
    EXPECT_FALSE(app.deleteObj(&stray)); // not in the store
}

// What names a removed object by its links lets go of it at once; what
// names it otherwise (a parent set by hand, a list it was put in) lets go
// when the removed objects are swept, by hand or every kSweepEvery
// removals, and the object lives until then.
TEST_F(StoreTest, RemovedObjectsLeaveNoParentOrListPointingAtThem)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    QELTreeObj* other = child(root, "OTHER", *mvss);
    QELTreeObj* cics1 = child(sysa, "CICS1", *cics);
    QELTreeObj* below = child(cics1, "BELOW", *cics);
    QELTreeObj* stray = child(root, "STRAY", *cics);
    QELTreeObjV* kids = nullptr;
    QELTreeObjV* otherKids = nullptr;
    sysa->getChildList(kids);
    other->getChildList(otherKids);
    // Puts cics1 into a list that no link accounts for, so removing its links cannot take it out
    // again.
    otherKids->insert(cics1);
    // Here the parent is set without a link to the new parent; stray's own CONT link still comes
    // from root.
    stray->setParent(cics1);
    ASSERT_EQ(kids->entries(), 1u);
    ASSERT_EQ(below->parent(), cics1);

    cics1->AddRef();  // a holder of its own, as a view is
    ASSERT_TRUE(app.purgeObj(cics1));
    // These three let go without a sweep, because links tie them to cics1: SYSA's list, the child
    // below and the object's own parent.
    EXPECT_EQ(kids->entries(), 0u);
    EXPECT_EQ(below->parent(), nullptr);
    EXPECT_EQ(cics1->parent(), nullptr);
    app.sweepRemoved();
    EXPECT_EQ(stray->parent(), nullptr);
    EXPECT_EQ(otherKids->entries(), 0u);
    EXPECT_EQ(cics1->name(), "CICS1");  // the holder's reference keeps it
    cics1->Release();

    // Without a hand: the removals themselves sweep.
    for (size_t i = 0; i < QELApp::kSweepEvery; ++i) {
        QELTreeObj* o = child(sysa, ("C" + std::to_string(i)).c_str(), *cics);
        otherKids->insert(o);
        ASSERT_TRUE(app.purgeObj(o));
    }
    // For the list to be empty right here, the automatic sweep has to fall on the last round. That
    // needs the count to start again at the sweep made by hand: carrying the first purge over
    // would sweep one round early and leave the last object listed.
    EXPECT_EQ(otherKids->entries(), 0u);
    EXPECT_EQ(kids->entries(), 0u);
    // One filed again before its sweep is not swept away.
    QELTreeObj* back = child(sysa, "BACK", *cics);
    back->AddRef();
    ASSERT_TRUE(app.purgeObj(back));
    // Filed again with no fields and no links, so the object is in the store under its old id but
    // has no parent link.
    ASSERT_TRUE(app.populateObj(back, {}, {}));
    otherKids->insert(back);
    app.sweepRemoved();
    EXPECT_EQ(otherKids->entries(), 1u);
    EXPECT_EQ(app.findObj(back->objID()), back);
}

TEST_F(StoreTest, LinksAreFoundByKeyNamesAndPatterns)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    QELTreeObj* c1 = child(sysa, "C1", *cics);
    QELTreeObj* c2 = child(sysa, "C2", *cics);
    QELLinkPtr l1 = app.createLink("LOBL", sysa->objID(), c1->objID(), 8);
    // Type, source and destination identify a link and the flags do not, so asking again with 9
    // returns the first link with its 8 unchanged.
    EXPECT_EQ(app.createLink("LOBL", sysa->objID(), c1->objID(), 9), l1); // already there
    EXPECT_EQ(l1->flags(), 8);
    EXPECT_EQ(app.findLink("LOBL", sysa->objID(), c1->objID()), l1);
    // Direction counts: the same pair the other way round is a different key.
    EXPECT_TRUE(app.findLink("LOBL", c1->objID(), sysa->objID()).isNull());

    // A null or empty part is left open. Four links exist, three CONT and one LOBL. "MVSS-1" is
    // SYSA, the source of the CONT links to C1 and C2; "CICS-2" is C2, where a single CONT link
    // ends.
    struct Case {
        const char *type, *src, *dst;
        size_t count;
    } cases[] = {
        {"LOBL", nullptr, nullptr, 1}, {nullptr, nullptr, nullptr, 4}, {"CONT", "MVSS-1", nullptr, 2},
        {"", nullptr, "CICS-2", 1},    {"CONT", "MVSS-9", nullptr, 0}, {"CONT", "NOPE-1", nullptr, 0},
        {"CONT", "MVSS-x", nullptr, 0},
    };
    for (const auto& c : cases) {
        // The 64 can be no more than room set aside, since the size is compared with the count and
        // has to be 0 in three of the cases.
        QELLinkV found(64);
        // An unknown class or a malformed number is no error: the answer is still true, with
        // nothing found.
        ASSERT_TRUE(app.findLinks(c.type, c.src, c.dst, found));
        EXPECT_EQ(found.size(), c.count) << (c.type ? c.type : "-") << " " << (c.src ? c.src : "-");
    }

    QELLinkV all;
    app.findLinks(nullptr, nullptr, nullptr, all);
    // Patterns have to match the whole text, so "LOB" finds no LOBL link while "CO.*" finds the
    // three CONT links. Source and destination are matched by class name: "MVSS" to "CICS" covers
    // two CONT links and the LOBL link, but not the one from ROOT.
    struct PatternCase {
        const char *type, *src, *dst;
        // A link passes if its flags under the mask equal the value. For 8 and 8 the LOBL link
        // passes, as 8 & 8 is 8, and the CONT links fail, as 3 & 8 is 0. Zero for both lets all
        // four through.
        int32_t mask, value;
        size_t count;
    } patterns[] = {
        {".*", nullptr, nullptr, 0, 0, 4}, {"CO.*", nullptr, nullptr, 0, 0, 3}, {"LOB", nullptr, nullptr, 0, 0, 0},
        {".*", "MVSS", "CICS", 0, 0, 3},   {".*", "M.*", nullptr, 0, 0, 3},     {".*", nullptr, nullptr, 8, 8, 1},
        {"[", nullptr, nullptr, 0, 0, 0},  // not a regular expression: matches only its own text
    };
    for (const auto& p : patterns) {
        QELLinkVIterator it(all, p.type, p.src, p.dst, p.mask, p.value);
        size_t n = 0;
        // Calling the iterator moves it on and tells whether there was another link.
        while (it())
            ++n;
        EXPECT_EQ(n, p.count) << p.type;
    }

    // Objects at the destination side of the LOBL links.
    QELLinkV lobl;
    app.findLinks("LOBL", nullptr, nullptr, lobl);
    // Walks the same links but answers the object at the chosen end, here C1 once and then null.
    QELLinkVObjIterator objs(QELLinkVIterator(lobl, ".*"), QELLinkArg::DST);
    EXPECT_EQ(objs(), c1);
    EXPECT_EQ(objs(), nullptr);
    ASSERT_TRUE(app.deleteLink(l1));
    EXPECT_FALSE(app.deleteLink(l1));
    EXPECT_EQ(l1->dst(), c1->objID()); // the handle keeps the link readable
    (void)c2;
}

TEST_F(StoreTest, ObjectRecordsRoundTripThroughTheStore)
{
    QELVFieldV fields;
    fields.emplace_back(100, QELVariant("SYSA"));
    fields.emplace_back(101, QELVariant(int32_t(2)));
    QELTreeObj* sysa = child(root, "SYSA", *mvss, fields);
    tagLOB* rec = nullptr;
    ASSERT_TRUE(app.fromTargetToXmit(sysa, nullptr, &rec));
    EXPECT_STREQ(rec->name, "SYSA");
    EXPECT_EQ(rec->objTypeID, mvss->objTypeID().id());
    ASSERT_EQ(rec->parentLinks->count, 1u);

    // In memory already: the object is answered as it is.
    QELTreeObj* out = nullptr;
    ASSERT_TRUE(app.fromXmitToTarget(rec, nullptr, &out));
    EXPECT_EQ(out, sysa);

    ASSERT_TRUE(app.purgeObj(sysa));
    // The record carries its own data, so the object can be rebuilt after the one it was taken
    // from has been purged.
    ASSERT_TRUE(app.fromXmitToTarget(rec, nullptr, &out));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->name(), "SYSA");
    EXPECT_EQ(out->objType(), mvss);
    EXPECT_EQ(out->findAttribute(101u)->asLong(), 2);
    EXPECT_EQ(out->parent(), root); // the parent link came back with the record
    app.freeXmit(nullptr, &rec);
    EXPECT_EQ(rec, nullptr);

    // Zeroed but for a type number that no sample class has, so the record is refused for want of
    // a type.
    tagLOB bad{};
    bad.objTypeID = 12345;
    EXPECT_FALSE(app.fromXmitToTarget(&bad, nullptr, &out));
    // The cast chooses the overload for a single record, since the function takes lists of records
    // too.
    EXPECT_FALSE(app.fromXmitToTarget(static_cast<const tagLOB*>(nullptr), nullptr, &out));
}

TEST_F(StoreTest, RecordFieldsAreMadeWhenFirstAskedForAndCountedBefore)
{
    QELVFieldV fields;
    fields.emplace_back(100, QELVariant("SYSA"));
    fields.emplace_back(101, QELVariant(int32_t(2)));
    fields.emplace_back(150, QELVariant("old"));
    fields.emplace_back(160, QELVariant(int32_t(16)));
    QELTreeObj* sysa = child(root, "SYSA", *mvss, fields);
    tagLOB* rec = nullptr;
    ASSERT_TRUE(app.fromTargetToXmit(sysa, nullptr, &rec));
    ASSERT_TRUE(app.purgeObj(sysa));

    // Tells which fields were made, in the order they were.
    struct Recorded : QELTreeObj {
        std::vector<uint32_t> made;
        // When this runs, the field must already belong to the object and be found among the made
        // ones, so that an override can look it up.
        void packedFieldMade(QELVField& f) override
        {
            EXPECT_EQ(f.getContainer(), this);
            EXPECT_EQ(madeAttributes().find(f.id()), &f) << "held before it is announced";
            made.push_back(f.id());
        }
    };
    auto* o = new Recorded;
    ASSERT_TRUE(app.fromXmitToTarget(rec, o, nullptr));
    // The record goes before a single value has been read, so the object must hold its own copy of
    // the packed values.
    app.freeXmit(nullptr, &rec);
    // Packed values count as attributes although no field has been made for them yet.
    EXPECT_EQ(o->numAttributes(), 4u);
    EXPECT_TRUE(o->madeAttributes().empty());

    // A packed value is read without making its field.
    QELVariant held;
    ASSERT_TRUE(o->packedValue(160u, held));
    EXPECT_EQ(held.asLong(), 16);
    // The returned pointer tells where the value is: the variant passed in for a packed value, the
    // field itself once made, as for 101 below, and null for an id the object does not have.
    EXPECT_EQ(o->attributeValue(150u, held), &held);
    EXPECT_EQ(held.asString(), "old");
    EXPECT_FALSE(o->packedValue(999u, held));
    EXPECT_EQ(o->attributeValue(999u, held), nullptr);
    EXPECT_TRUE(o->made.empty());

    // The first request by id makes the field. The later ones by name and through heldAttribute
    // get the same pointer, so it is announced once.
    QELVField* state = o->findAttribute(101u);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->asLong(), 2);
    EXPECT_EQ(o->findAttribute("State"), state);
    EXPECT_EQ(o->heldAttribute(101u), state);
    EXPECT_EQ(o->made, (std::vector<uint32_t>{101}));
    EXPECT_EQ(o->madeAttributes().entries(), 1u);
    // Once made, its field answers.
    EXPECT_FALSE(o->packedValue(101u, held));
    EXPECT_EQ(o->attributeValue(101u, held), state);

    // Attributes the record did not bring are refused as before.
    EXPECT_EQ(o->findAttribute(999u), nullptr);
    EXPECT_EQ(o->heldAttribute(999u), nullptr);
    // The index operator has no null to return and throws where findAttribute answers null.
    EXPECT_THROW((*o)[999u], QELException);

    // A field put in replaces the packed value; a removal drops one; a
    // field taken out is made first. None of these announces a field that
    // nobody will hold.
    auto* fresh = new QELVField(150, QELVariant("new"));
    // The object takes the field over on success, so there is no Release for it here.
    ASSERT_TRUE(o->insertAttribute(fresh));
    EXPECT_EQ(o->findAttribute(150u), fresh);
    EXPECT_TRUE(o->removeAttribute(160));
    EXPECT_FALSE(o->removeAttribute(160));
    EXPECT_EQ(o->findAttribute(160u), nullptr);
    // Of the four ids, 160 was removed and 150 replaced in place, which leaves 100, 101 and 150.
    EXPECT_EQ(o->numAttributes(), 3u);
    EXPECT_EQ(o->made, (std::vector<uint32_t>{101}));

    // A walk makes the rest and sees every field in id order.
    std::vector<uint32_t> order;
    QELAttributeIterator walk(*o);
    while (auto* f = static_cast<QELVField*>(walk()))
        order.push_back(f->id());
    EXPECT_EQ(order, (std::vector<uint32_t>{100, 101, 150}));
    // Only 100 was still packed when the walk began, so it is the one addition. This list keeps
    // the order of making, while the walk goes by id.
    EXPECT_EQ(o->made, (std::vector<uint32_t>{101, 100}));
    EXPECT_EQ(o->findAttribute(100u)->asString(), "SYSA");

    // Taking a field out hands its reference to the caller, who releases it; removeAttribute
    // returns no field to look after.
    QELVField* taken = o->takeAttribute(100);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->asString(), "SYSA");
    taken->Release();
    EXPECT_EQ(o->numAttributes(), 2u);
    o->Release(); // the store keeps its own reference
}

TEST_F(StoreTest, AttributeLookupCallbackSuppliesMissingFields)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    struct Supplier {
        int calls = 0;
        static void lookup(unsigned long word, void* data, QELCallbackObj* source)
        {
            auto* self = reinterpret_cast<Supplier*>(word);
            auto* req = static_cast<QELAttributeLookup*>(data);
            ++self->calls;
            auto* c = static_cast<QELAttributeContainer*>(source);
            // A lookup of the same id from inside the callback is not sent again.
            EXPECT_EQ(c->findAttribute(req->id), nullptr);
            if (req->id != 101)
                return;
            auto* f = new QELVField(101, QELVariant(int32_t(3)));
            // The field is both filed in the container and given as the answer. The filing is what
            // lets the next request for 101 succeed without a call.
            c->insertAttribute(f);
            *req->result = f;
        }
    } supplier;
    sysa->addCallback(QELAttributeContainer::lookupCallback, &Supplier::lookup, reinterpret_cast<unsigned long>(&supplier));
    QELVField* f = sysa->findAttribute("State");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->asLong(), 3);
    EXPECT_EQ(f->getContainer(), sysa);
    EXPECT_EQ(sysa->findAttribute(101u), f); // now held: no further call
    EXPECT_EQ(supplier.calls, 1);
    // The supplier leaves the result unset for ids other than 101, so this stays a miss and costs
    // one more call.
    EXPECT_EQ(sysa->findAttribute(102u), nullptr);
    EXPECT_EQ(supplier.calls, 2);
    EXPECT_EQ(sysa->findAttribute(*f), f);
    EXPECT_THROW((*sysa)[999u], QELException);
    EXPECT_EQ(&(*sysa)["State"], f);
}

// A container whose fields are guarded by an application's lock, as a model
// object's are by the client lock.
class AppLockedContainer : public QELAttributeContainer {
public:
    explicit AppLockedContainer(std::recursive_mutex& app) : m_app(app) {}

protected:
    // Names the outer lock for the container's fields. A miss has to take it before the
    // container's own lock, the order that a thread already holding it is bound to.
    std::recursive_mutex* fieldsMutex() const override { return &m_app; }

private:
    std::recursive_mutex& m_app;
};

TEST(AttributeLookupLocks, AMissTakesTheApplicationsLockBeforeTheContainersOwn)
{
    // One thread misses with nothing held, another misses holding the
    // application's lock (as every holder of the model lock does): both
    // finish, and the lookup's callback runs with the application's lock.
    DeadlockWatchdog dog(std::chrono::seconds(30), "a lookup miss against a holder of the application's lock");
    std::recursive_mutex appLock;
    AppLockedContainer container(appLock);
    struct Counter {
        std::atomic<int> calls{0};
        std::atomic<int> unlocked{0};
        std::recursive_mutex* app = nullptr;
        static void lookup(unsigned long word, void*, QELCallbackObj*)
        {
            auto* self = reinterpret_cast<Counter*>(word);
            ++self->calls;
            bool free = false;
            // The attempt is made from a new thread because a recursive mutex lets its owner lock
            // it again: tried from the callback's own thread, it would succeed even with the lock
            // held. The join makes the result ready to read.
            std::thread([&] {
                free = self->app->try_lock();
                if (free)
                    self->app->unlock();
            }).join();
            if (free)
                ++self->unlocked;
        }
    } counter;
    counter.app = &appLock;
    container.addCallback(QELAttributeContainer::lookupCallback, &Counter::lookup,
                          reinterpret_cast<unsigned long>(&counter));
    {
        // Held before the other thread starts, so that thread's miss meets a taken lock.
        std::unique_lock<std::recursive_mutex> app(appLock);
        std::thread misser([&] { EXPECT_EQ(container.findAttribute(7u), nullptr); });
        // The other thread's miss is under way (or waiting for the lock)
        // before this one looks up.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(container.findAttribute(8u), nullptr);
        // Must come before the join, as the other thread may be waiting for this very lock.
        app.unlock();
        misser.join();
    }
    // One lookup for id 7 and one for id 8; in neither may the application's lock have been free.
    EXPECT_EQ(counter.calls.load(), 2);
    EXPECT_EQ(counter.unlocked.load(), 0);
}

TEST_F(StoreTest, FieldCallbacksFireOnAssignmentAndBeforeReads)
{
    QELVField f(101, QELVariant(int32_t(1)));
    struct Counts {
        int updates = 0, reads = 0;
    } counts;
    // The lambdas capture nothing, so that they convert to plain callback functions; the counters
    // reach them through the word.
    f.addCallback(QELVariant::updateCallback,
                  [](unsigned long w, void* data, QELCallbackObj*) {
                      ++reinterpret_cast<Counts*>(w)->updates;
                      // The callback sees the new value, so it has to be called after the
                      // assignment has stored it.
                      EXPECT_EQ(static_cast<QELVField*>(data)->asLong(), 5);
                  },
                  reinterpret_cast<unsigned long>(&counts));
    f.addCallback(QELVariant::preCastCallback,
                  [](unsigned long w, void*, QELCallbackObj*) { ++reinterpret_cast<Counts*>(w)->reads; },
                  reinterpret_cast<unsigned long>(&counts));
    f = QELVariant(int32_t(5));
    EXPECT_EQ(counts.updates, 1);
    // Assigning a bare value changes the contents and leaves the field's id as it was.
    EXPECT_EQ(f.id(), 101u);
    EXPECT_EQ(f.value().asLong(), 5);
    EXPECT_EQ(counts.reads, 1);
    // A call here would raise the count and also fail the callback's own check, which expects 5
    // and would meet 6.
    f.setValueSilently(QELVariant(int32_t(6)));
    EXPECT_EQ(counts.updates, 1);
}

TEST_F(StoreTest, LinkAttributesResolveThroughTheApplication)
{
    QELVFieldV fields;
    fields.emplace_back(100, QELVariant("SYSA"));
    QELTreeObj* sysa = child(root, "SYSA", *mvss, fields);
    // The text names class, number and attribute: MVSS object 1 is SYSA, and "name" resolves to
    // attribute 100.
    QELLinkAttribute a(QELString("MVSS-1.name"));
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.refID(), sysa->objID());
    EXPECT_EQ(a.attrID(), 100u);
    EXPECT_EQ(static_cast<const QELVField&>(a).asString(), "SYSA");
    // Nothing, no number, an empty number, an unknown class, and a number with text after it: all
    // are invalid, and reading through them throws instead of giving an empty field.
    for (const char* bad : {"", "MVSS", "MVSS-", "NOPE-1", "MVSS-1x"}) {
        QELLinkAttribute b{QELString(bad)};
        EXPECT_FALSE(b.isValid()) << bad;
        EXPECT_THROW((void)static_cast<const QELVField&>(b), QELException) << bad;
    }
    // The attribute part may be left out; the id then reads kNoID.
    QELLinkAttribute noAttr(QELString("MVSS-1"));
    EXPECT_EQ(noAttr.attrID(), QELLinkAttribute::kNoID);

    // The text splits at the colons into link type, source class and destination class.
    QELLinkVAttribute lv(sysa, "LOBL:MVSS:CICS");
    EXPECT_EQ(lv.specifier().linkType, "LOBL");
    EXPECT_EQ(lv.specifier().dstCid, "CICS");
    // The callback fills the list that the iterator walks. ObjID(7, 4) is no object in the store,
    // so the walk relies on the supplied link alone.
    lv.addCallback(QELLinkVAttribute::iteratorCallback,
                   [](unsigned long, void* data, QELCallbackObj*) {
                       static_cast<QELLinkV*>(data)->emplace_back("LOBL", ObjID(1, 3), ObjID(7, 4));
                   },
                   0);
    QELLinkVIterator it = lv.iterator();
    ASSERT_NE(it(), nullptr);
    EXPECT_EQ(it.key()->dst(), ObjID(7, 4));
    EXPECT_EQ(it(), nullptr);
}

TEST_F(StoreTest, ResultRowAttributesTakeIdsFromColumnNames)
{
    QELDBTableBuilder b;
    // The third column brings its own id 555. The others bring none and are looked up by name:
    // "name" gives 100, "State" gives 101, and "unknown" has no ObjAttr row.
    b.column("name", 39).column("State", 56).column("other", 56, 0, 555).column("unknown", 39);
    b.row({QELVariant("SYSA"), QELVariant(int32_t(3)), QELVariant(int32_t(1)), QELVariant()});
    tagMETHOD_PARAM p{};
    p.type = METHOD_PARAM_DBTABLE;
    p.table = b.take();
    QELMethodResultRowAttributeSet row(p, 0);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].id(), 100u);
    EXPECT_EQ(row[1].id(), 101u);
    EXPECT_EQ(row[1].asLong(), 3);
    EXPECT_EQ(row[2].id(), 555u); // the column's own id wins
    EXPECT_EQ(row[3].id(), QELMetaDatabase::kNoID);
    EXPECT_TRUE(row[3].isNull());
    EXPECT_EQ(row[3].name(), "unknown");
    // The table holds one row, so index 1 lies past the end and gives an empty set.
    EXPECT_TRUE(QELMethodResultRowAttributeSet(p, 1).empty()); // no such row
    // take passed the table to p, so clearing p is what lets go of it.
    QELXmit::clear(p);
}

TEST_F(StoreTest, MethodsWithoutServerRaise)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    // Starts as a non-null value that is never followed, so finding null afterwards proves that
    // the call cleared it even though it threw.
    tagMETHOD_PARAMS* out = reinterpret_cast<tagMETHOD_PARAMS*>(1);
    // Written out in place of EXPECT_THROW because the exception's method id is checked: 17, from
    // the sample row for GetAddressSpaces.
    try {
        sysa->invokeMethod("GetAddressSpaces", nullptr, &out);
        FAIL();
    } catch (const QELInvokeMethodException& e) {
        EXPECT_EQ(e.methodID(), 17u);
    }
    EXPECT_EQ(out, nullptr);
    EXPECT_THROW(sysa->invokeMethod(12345u, nullptr, &out), QELInvokeMethodException);
    QELVariant v("x");
    EXPECT_THROW(sysa->invokeMethod("GetAddressSpaces", &out, nullptr, nullptr, 1u, &v, 0u), QELInvokeMethodException);
}

TEST_F(StoreTest, ReferenceCountsHoldUnderConcurrentUse)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    std::vector<std::thread> threads;
    // Four threads make 10000 balanced pairs apiece. A lost increment or decrement would leave the
    // count off 1, and so would a findObj that added a reference, as its result is dropped.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                sysa->AddRef();
                (void)app.findObj(sysa->objID());
                sysa->Release();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sysa->refCount(), 1u); // the store's own reference
}

TEST_F(StoreTest, ListRecordsRoundTrip)
{
    QELTreeObj* sysa = child(root, "SYSA", *mvss);
    QELTreeObj* c1 = child(sysa, "C1", *cics);

    // Object lists.
    QELTreeObjV objs;
    objs.insert(sysa);
    objs.insert(c1);
    tagLOBLIST* list = nullptr;
    ASSERT_TRUE(app.fromTargetToXmit(&objs, nullptr, &list));
    ASSERT_EQ(list->count, 2u);
    EXPECT_STREQ(list->lobs[1].name, "C1");
    QELTreeObjV again;
    QELTreeObjV* made = nullptr;
    // Fills the list passed in and also makes a new one, which the caller gives back through
    // freeTarget.
    ASSERT_TRUE(app.fromXmitToTarget(list, &again, &made));
    EXPECT_EQ(again, objs); // in memory already: the same objects
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->entries(), 2u);
    app.freeTarget(nullptr, &made);
    EXPECT_EQ(made, nullptr);
    app.freeXmit(nullptr, &list);

    // Object-type lists.
    ObjTypeV types;
    types.push_back(mvss);
    types.push_back(cics);
    tagOBJTYPEIDV tx{};
    ASSERT_TRUE(types.fromTargetToXmit(&tx));
    ObjTypeV typesBack;
    ASSERT_TRUE(typesBack.fromXmitToTarget(&tx));
    EXPECT_EQ(typesBack, types);
    // One unknown id makes the whole conversion fail, and the target list keeps its former
    // contents instead of a partial result.
    tx.ids[1] = 42; // unknown type
    EXPECT_FALSE(typesBack.fromXmitToTarget(&tx));
    EXPECT_EQ(typesBack, types);
    // Frees what the conversion attached to the structure; the structure itself is a local
    // variable.
    ObjTypeV::freeXmit(&tx);

    // Link-argument lists.
    QELLinkArgV args;
    args.insert(QELLinkArg("CONT", QELLinkArg::DST, sysa->objID(), 3));
    args.insert(QELLinkArg("LOBL", QELLinkArg::SRC, c1->objID()));
    tagLINKARGV ax{};
    ASSERT_TRUE(args.fromTargetToXmit(&ax));
    // Side 2 in transmit form stands for DST, the side given in the first argument.
    EXPECT_EQ(ax.args[0].side, 2);
    QELLinkArgV argsBack;
    ASSERT_TRUE(argsBack.fromXmitToTarget(&ax));
    ASSERT_EQ(argsBack.size(), 2u);
    EXPECT_EQ(argsBack[0].other(), sysa->objID());
    EXPECT_EQ(argsBack[0].flags(), 3);
    EXPECT_EQ(argsBack[1].linkType(), "LOBL");
    ax.args[1].side = 3; // neither side
    EXPECT_FALSE(argsBack.fromXmitToTarget(&ax));
    QELLinkArgV::freeXmit(&ax);
}

TEST(QELVFieldDictionary, KeepsFieldsInIdOrderWhateverTheirArrival)
{
    QELAttributeContainer c;
    for (uint32_t id : {50u, 10u, 70u, 30u, 60u, 20u, 40u})
        ASSERT_TRUE(c.insertAttribute(new QELVField(id, QELVariant(int32_t(id)))));
    // A field with a held id replaces the one there.
    QELVField* replacement = new QELVField(30, QELVariant("thirty"));
    replacement->setName("Thirty");
    // The container accepts a taken id and swaps the field, so the count stays at 7.
    ASSERT_TRUE(c.insertAttribute(replacement));
    EXPECT_EQ(c.numAttributes(), 7u);
    std::vector<uint32_t> order;
    for (const auto& [id, f] : c.attributes()) {
        EXPECT_EQ(id, f->id());
        EXPECT_EQ(f->getContainer(), &c);
        order.push_back(id);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(c.findAttribute(30u), replacement);
    EXPECT_EQ(c.findAttribute("Thirty"), replacement);
    // Three kinds of miss in an ordered set: a gap between held ids, then past the highest, then
    // below the lowest.
    EXPECT_EQ(c.findAttribute(35u), nullptr);
    EXPECT_EQ(c.findAttribute(80u), nullptr);
    EXPECT_EQ(c.findAttribute(5u), nullptr);

    // Used directly, the dictionary refuses a taken id, where the container above replaces the
    // field.
    QELVFieldDictionary d;
    auto* f10 = new QELVField(10);
    ASSERT_TRUE(d.insert(f10));
    auto* again = new QELVField(10);
    EXPECT_FALSE(d.insert(again)) << "the id is taken: the field stays the caller's";
    again->Release();
    EXPECT_FALSE(d.insert(nullptr));
    // Removal hands the field back to the caller, who releases it below.
    EXPECT_EQ(d.remove(10), f10);
    EXPECT_EQ(d.remove(10), nullptr);
    EXPECT_TRUE(d.empty());
    f10->Release();

    QELVField* taken = c.takeAttribute(40);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getContainer(), nullptr);
    taken->Release();
    EXPECT_TRUE(c.removeAttribute(10));
    EXPECT_FALSE(c.removeAttribute(10));
    // Seven less the taken 40 and the removed 10, which also makes 20 the lowest id.
    EXPECT_EQ(c.numAttributes(), 5u);
    EXPECT_EQ(c.fields().size(), 5u);
    EXPECT_EQ(c.fields().front().id(), 20u);
    EXPECT_EQ(c.fields()[0].asLong(), 20);
}

TEST(QELVField, NamesTravelWithCopiesAndAssignment)
{
    QELVField plain(1, QELVariant(int32_t(1)));
    EXPECT_EQ(plain.name(), "");
    QELVField named(2, QELVariant("two"));
    named.setName("Two");
    QELVField copy(named);
    EXPECT_EQ(copy.name(), "Two");
    EXPECT_EQ(copy.id(), 2u);
    // Assigning from a field brings its name along with its value.
    plain = named;
    EXPECT_EQ(plain.name(), "Two");
    EXPECT_EQ(plain.asString(), "two");
    plain.setName("");
    EXPECT_EQ(plain.name(), "");
    named = plain;
    EXPECT_EQ(named.name(), "") << "an unnamed field's name replaces the name";
    // Passes the field's own name back in: the setter has to cope with an argument that may refer
    // to the text it is replacing. This is the empty case; the copy below is the one with text to
    // lose.
    named.setName(named.name());
    EXPECT_EQ(named.name(), "");
    copy.setName(copy.name());
    EXPECT_EQ(copy.name(), "Two");
}
