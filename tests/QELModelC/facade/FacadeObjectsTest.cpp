// Facades over objects held in memory: the dictionary, business-view
// entries and their type, handles, objects from result rows and
// lightweight objects.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "FacadeFixture.h"
#include "MaintenanceNotifyData.h"
#include "QELException.h"
#include "QELLightweightLOBObj.h"
#include "QELLinkVLOBObjIterator.h"
#include "RPQELLOBObj.h"

// Each test builds a small tree with make(), ties entries to other objects with standsFor(), then
// asks the facades the same questions a caller would. The answers are checked against the facade
// dictionary (app), against the instances in the client application's store, and in places against
// the captured log. Tests that build objects from result rows call readAttributeIDs() first, since
// the row fields are recognised by attribute ids looked up in the loaded meta tables. Much of the
// rest concerns ownership: handles adopt a raw pointer without adding a reference, so a test that
// wraps a facade owned elsewhere adds one itself.
class FacadeObjectsTest : public FacadeFixture {
protected:
    // Gives the three fields that identify a result row; tests append further fields before
    // handing it over. The vector is passed on by reference and comes back empty, so each object
    // needs a row of its own.
    QELVFieldV row(const char* cid, int32_t id, const char* name)
    {
        QELVFieldV f;
        f.push_back(text(kCid, cid));
        f.push_back(number(kId, id));
        f.push_back(text(kName, name));
        return f;
    }
};

// Repeated lookups must answer the same pointer, because callers compare facades by address.
TEST_F(FacadeObjectsTest, OneFacadePerIdAndNoneForUnknownIds)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    EXPECT_EQ(app->findObj(ObjID(1, kMVSS)), sys);
    EXPECT_EQ(app->findObj(ObjID(1, kMVSS)), sys);
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kMVSS)), sys);
    EXPECT_EQ(app->findObjInMemory(ObjID(99, kMVSS)), nullptr);
    // Still one after the failed lookup of number 99: asking for an unknown id must not leave a
    // facade behind.
    EXPECT_EQ(app->numFacades(), 1u);
    EXPECT_EQ(sys->name(), "MVSS1");
    EXPECT_EQ(sys->objType(), &type("MVSS"));
    EXPECT_EQ(sys->GetPhysicalObj(), sys);
    EXPECT_EQ(sys->systemName(), sys->name());
    // The arrow joins an entry to the object it stands for; a system is its own physical object,
    // so its full name has no second part.
    EXPECT_EQ(sys->fullName().find("-->"), std::string::npos);
    EXPECT_FALSE(sys->isInstanceDeleted());
    EXPECT_FALSE(sys->isTempObj());
}

// The rule under test: exactly one business-view link is followed, and followed on through further
// entries; with no link, or with more than one, the entry is its own physical object.
TEST_F(FacadeObjectsTest, EntriesResolveThroughTheirBusinessViewLinks)
{
    QELLOBObj* x = make(nullptr, "MVSS", ObjID(1, kMVSS), {}, "PRODSYS");
    QELLOBObj* y = make(nullptr, "MVSS", ObjID(2, kMVSS), {}, "TESTSYS");
    QELLOBObj* none = make(nullptr, "LOB", ObjID(10, kLOB));
    QELLOBObj* one = make(nullptr, "LOB", ObjID(11, kLOB), {}, "Payroll");
    QELLOBObj* two = make(nullptr, "LOB", ObjID(12, kLOB));
    QELLOBObj* chain = make(nullptr, "LOB", ObjID(13, kLOB));
    QELLOBObj* loopA = make(nullptr, "LOB", ObjID(14, kLOB));
    QELLOBObj* loopB = make(nullptr, "LOB", ObjID(15, kLOB));
    standsFor(one, x);
    standsFor(two, x);
    standsFor(two, y);
    standsFor(chain, one);
    standsFor(loopA, loopB);
    standsFor(loopB, loopA);

    // For example, chain leads to one and one leads to x, so chain answers x, while two has links
    // to both x and y and answers itself.
    struct Case {
        QELLOBObj* entry;
        QELLOBObj* physical;
    } cases[] = {{none, none}, {one, x}, {two, two}, {chain, x}, {x, x}};
    for (const Case& c : cases)
        EXPECT_EQ(c.entry->GetPhysicalObj(), c.physical) << c.entry->name();
    // A loop of entries ends instead of recursing for ever.
    QELLOBObj* p = loopA->GetPhysicalObj();
    // Which of the two entries the walk stops on is left open; only that it stops on a member of
    // the loop is fixed.
    EXPECT_TRUE(p == loopA || p == loopB);

    EXPECT_EQ(one->systemName(), "PRODSYS");
    // The parts are the full names of the instances, not of the facades; the facade's own full
    // name would already hold the arrow.
    EXPECT_EQ(one->fullName(), one->instance()->fullName() + "-->" + x->instance()->fullName());
    EXPECT_EQ(none->fullName(), none->instance()->fullName());
    // Attributes are the linked object's.
    x->instance()->insertAttribute(new QELVField(number(kState, 3)));
    ASSERT_NE(one->findAttribute("State"), nullptr);
    EXPECT_EQ(one->findAttribute("State")->asLong(), 3);
    EXPECT_EQ((*one)[kState].asLong(), 3);

    // The link walk answers facades; two links to one object give it twice.
    QELLinkV links = two->sourceLinks("LOBL");
    // The two links lead to x and y in either order. Repeating the first one makes the third
    // answer equal the first, whatever that order is.
    links.push_back(links.front());
    QELLinkVIterator li(links, "LOBL");
    QELLinkVLOBObjIterator it(li, QELLinkArg::DST);
    std::vector<QELObject*> seen;
    while (QELObject* o = it())
        seen.push_back(o);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[2]);
    // The walk is typed as QELObject, so the cast is what shows that facades come back and not the
    // instances behind them.
    for (QELObject* o : seen)
        EXPECT_NE(dynamic_cast<QELLOBObj*>(o), nullptr);
    QELLinkV empty;
    QELLinkVIterator ei(empty);
    EXPECT_EQ(QELLinkVLOBObjIterator(ei, QELLinkArg::DST)(), nullptr);
}

// A link whose far object the application cannot find (not in memory, no
// server to fetch it from) answers null, which ends the caller's walk: the
// links after it are not visited.
TEST_F(FacadeObjectsTest, ALinkWalkEndsAtAnObjectTheApplicationCannotFind)
{
    QELLOBObj* entry = make(nullptr, "LOB", ObjID(1, kLOB));
    QELLOBObj* x = make(nullptr, "MVSS", ObjID(1, kMVSS));
    QELLOBObj* y = make(nullptr, "MVSS", ObjID(2, kMVSS));
    const ObjID lost(77, kMVSS);
    QELLinkV links;
    // The links are built by hand instead of through standsFor(), as one end does not exist. The
    // lost object sits in the middle, so that y, which is in memory, shows whether the walk went
    // on.
    for (const ObjID& dst : {x->objID(), lost, y->objID()})
        links.push_back(QELLink("LOBL", entry->objID(), dst));
    QELLinkVIterator li(links, "LOBL");
    QELLinkVLOBObjIterator it(li, QELLinkArg::DST);
    std::vector<QELObject*> seen;
    while (QELObject* o = it())
        seen.push_back(o);
    EXPECT_EQ(seen, std::vector<QELObject*>{x});
    EXPECT_EQ(app->findObjInMemory(lost), nullptr);
    // The entry, x and y; the failed search for the lost object added nothing to the dictionary.
    EXPECT_EQ(app->numFacades(), 3u);
}

// The id and the name forms of the operator throw instead of answering null as findAttribute()
// does. The function text tells the two overloads apart, and the message names the id or the
// quoted name.
TEST_F(FacadeObjectsTest, IndexOperatorsNameWhatIsMissing)
{
    QELLOBObj* x = make(nullptr, "MVSS", ObjID(1, kMVSS));
    try {
        (*x)[777u];
        // Reached only when the operator did not throw; without it a silent return would pass the
        // test.
        FAIL();
    } catch (const QELException& e) {
        EXPECT_EQ(e.messages().back().function, "operator[](QELID)");
        EXPECT_EQ(e.lastText(), "Could not find attribute id 777");
    }
    try {
        (*x)["nosuch"];
        FAIL();
    } catch (const QELException& e) {
        EXPECT_EQ(e.messages().back().function, "operator[](LPCTSTR)");
        EXPECT_EQ(e.lastText(), "Could not find attribute \"nosuch\"");
    }
}

// An entry whose link is gone: its type comes from its own fields.
TEST_F(FacadeObjectsTest, TypeOfAnUnresolvedEntry)
{
    // "DeletedID" has three states: 0 means not checked yet, 0xFFFFFFFF means checked and not
    // deleted, and another value such as 4711 means the linked object was deleted. In that last
    // state "DeletedCID" gives the type if its code is known, as with CICS; with XXXX the type
    // falls back to "LinkedCID", here MVSS.
    struct Case {
        const char* linked;   // "LinkedCID", null for none
        int32_t deletedID;    // -2: no "DeletedID" field
        const char* deletedCID;
        const char* type;     // expected type code
        bool deleted;         // isInstanceDeleted
    } cases[] = {
        {nullptr, 0, nullptr, "LOB", false},
        {"LOB", 0, nullptr, "LOB", false},
        {"MVSS", 0, nullptr, "MVSS", false},        // checked, not deleted: marked
        {"MVSS", 4711, "CICS", "CICS", true},       // the linked object was deleted
        {"MVSS", 4711, "", "MVSS", true},
        {"MVSS", 4711, "XXXX", "MVSS", true},
        {"XXXX", 0, nullptr, "LOB", false},          // unknown code: logged
    };
    // Each case gets a fresh entry, numbered 100 to 106, so a mark left by one resolution cannot
    // affect the next case.
    uint32_t n = 100;
    for (const Case& c : cases) {
        // A field is added only when the case gives one, because a missing field and a field with
        // a value take different paths in the type resolution.
        QELVFieldV f;
        if (c.linked)
            f.push_back(text(kLinkedCID, c.linked));
        if (c.deletedID != -2)
            f.push_back(number(kDeletedID, c.deletedID));
        if (c.deletedCID)
            f.push_back(text(kDeletedCID, c.deletedCID));
        QELLOBObj* e = make(nullptr, "LOB", ObjID(n++, kLOB), std::vector<QELVField>(f.begin(), f.end()));
        // Cleared for each case, so the count further down covers this entry alone: one message,
        // even though isInstanceDeleted() is asked after objType().
        log.str("");
        const ObjType* t = e->objType();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->asString(), c.type) << (c.linked ? c.linked : "-");
        EXPECT_EQ(e->isInstanceDeleted(), c.deleted) << (c.linked ? c.linked : "-");
        if (c.linked && QELString(c.linked) == "XXXX") {
            EXPECT_EQ(logCount("Could not find objType for _LinkedCID:(XXXX)"), 1u);
        }
        // The mark is not zero, yet the entry must still count as not deleted; code that tests
        // "DeletedID" only against 0 would get this wrong.
        if (c.deletedID == 0 && c.linked && QELString(c.linked) == "MVSS") {
            // The mark stays in memory; the next resolution does not reload.
            EXPECT_EQ(e->instance()->attributes().find(kDeletedID)->asULong(), 0xFFFFFFFFu);
            EXPECT_EQ(e->objType()->asString(), "MVSS");
            EXPECT_FALSE(e->isInstanceDeleted());
        }
    }
    // A linked type without a "DeletedID" field cannot be settled.
    QELVFieldV f;
    f.push_back(text(kLinkedCID, "MVSS"));
    QELLOBObj* bad = make(nullptr, "LOB", ObjID(200, kLOB), std::vector<QELVField>(f.begin(), f.end()));
    EXPECT_THROW(bad->objType(), QELException);
}

// Follows one object's count through adopting, copying, assigning and detaching, then checks how
// handles are ordered, with empty ones first.
TEST_F(FacadeObjectsTest, HandlesCountAndCompare)
{
    QELVFieldV f = row("MVSS", 1, "A");
    auto* lw = new QELLightweightLOBObj(f); // one reference, ours
    lw->AddRef();                           // and one the test keeps
    {
        // Building a handle from a raw pointer adds nothing, so the count stays at 2; building one
        // from another handle adds a reference and makes it 3.
        RPQELLOBObj h(lw); // adopts ours
        EXPECT_EQ(lw->refCount(), 2u);
        RPQELLOBObj copy(h);
        EXPECT_EQ(lw->refCount(), 3u);
        // Assigning a handle to itself, or another handle to the same object, must leave the count
        // at 3.
        copy = copy;
        copy = h;
        EXPECT_EQ(lw->refCount(), 3u);
        // detach() hands the reference over without releasing it and attach() takes it back
        // without adding one, so the pair is neutral.
        QELLOBObj* raw = copy.detach();
        copy.attach(raw);
        EXPECT_EQ(lw->refCount(), 3u);
        EXPECT_TRUE(h == copy);
    }
    // Both handles have released theirs, from 3 down to 1; what remains is the reference the test
    // kept.
    EXPECT_EQ(lw->refCount(), 1u);

    // The third handle adopts that last reference. The AddRef() that follows gives the test one of
    // its own again, which the Release() at the end gives back.
    RPQELLOBObj e1, e2, full(lw);
    lw->AddRef();
    EXPECT_TRUE(e1 == e2);
    EXPECT_FALSE(e1 < e2);
    EXPECT_FALSE(e2 < e1);
    EXPECT_EQ(e1.compareTo(&e2), 0);
    EXPECT_EQ(e1.hash(), 0u);
    EXPECT_TRUE(e1 < full);
    EXPECT_FALSE(full < e1);
    EXPECT_EQ(full.compareTo(&e1), 1);
    EXPECT_EQ(e1.compareTo(&full), -1);
    // A null pointer compares like an empty handle: the full one is greater.
    EXPECT_EQ(full.compareTo(nullptr), 1);
    EXPECT_FALSE(full == e1);

    QELVFieldV g = row("MVSS", 2, "B");
    RPQELLOBObj other(new QELLightweightLOBObj(g));
    EXPECT_TRUE(full < other);
    EXPECT_NE(full.hash(), other.hash());
    lw->Release();
}

// A row for an object in memory updates its facade; a row for a known class without such an object
// gives a lightweight one; a row with an unknown class or none gives an empty handle.
TEST_F(FacadeObjectsTest, ObjectsFromResultRows)
{
    app->readAttributeIDs();
    // Stops the test early, because without the id of "cid" no row below could be assigned to a
    // class.
    ASSERT_EQ(QELLOBApp::cidAttrID(), kCid);
    QELLOBObj* known = make(nullptr, "MVSS", ObjID(5, kMVSS), {number(kState, 1)});
    make(nullptr, "FLAT", ObjID(6, kFLAT));

    // In memory: the same facade, now with the row's values.
    QELVFieldV f = row("MVSS", 5, "MVS5");
    f.push_back(number(kState, 3));
    RPQELLOBObj h = app->createObjFromAttributes(f);
    EXPECT_EQ(h.get(), known);
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(known->findAttribute(kState)->asLong(), 3);

    // FLAT number 6 is in memory, made above, and still gives a lightweight object: the class flag
    // decides before the lookup result matters. MVSS number 77 is lightweight because nothing in
    // memory has that id.
    struct Case {
        const char* cid;
        int32_t id;
        bool lightweight; // else empty
    } cases[] = {{"MVSS", 77, true}, {"FLAT", 6, true}, {"XXXX", 1, false}};
    for (const Case& c : cases) {
        QELVFieldV r = row(c.cid, c.id, "R");
        RPQELLOBObj o = app->createObjFromAttributes(r);
        if (!c.lightweight) {
            EXPECT_TRUE(!o) << c.cid;
            continue;
        }
        auto* lw = dynamic_cast<QELLightweightLOBObj*>(o.get());
        ASSERT_NE(lw, nullptr) << c.cid;
        // One side is a QELString, so the texts are compared and not the addresses of two
        // literals.
        EXPECT_EQ(lw->objID(), ObjID(c.id, c.cid == QELString("MVSS") ? kMVSS : kFLAT));
        EXPECT_EQ(lw->objType(), &type(c.cid));
        EXPECT_EQ(lw->name(), "R");
        EXPECT_EQ(lw->GetPhysicalObj(), lw);
        EXPECT_FALSE(lw->isTempObj());
    }
    QELVFieldV noCid;
    noCid.push_back(number(kId, 5));
    // Number 5 does exist as a system, but an id without a class names no object.
    EXPECT_TRUE(!app->createObjFromAttributes(noCid));
}

// An entry lists the children of its physical object, except when that object is itself an entry;
// then it lists its own.
TEST_F(FacadeObjectsTest, AnEntryListsTheChildrenOfTheObjectItStandsFor)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS), {}, "PRODSYS");
    make(sys, "CICS", ObjID(1, kCICS));
    make(sys, "CICS", ObjID(2, kCICS));
    QELLOBObj* view = make(nullptr, "LOB", ObjID(20, kLOB), {}, "Payroll");
    QELLOBObj* entry = make(view, "LOB", ObjID(21, kLOB), {}, "PRODSYS");
    QELLOBObj* sub = make(entry, "LOB", ObjID(22, kLOB), {}, "sub-entry");
    QELLOBObj* toView = make(nullptr, "LOB", ObjID(23, kLOB), {}, "to Payroll");
    make(toView, "LOB", ObjID(24, kLOB), {}, "own child");
    standsFor(entry, sys);
    standsFor(toView, view);
    (void)sub;
    // The entry has one child of its own and the system has two regions, so the answer 2 can only
    // come from the system.
    struct Case {
        QELLOBObj* obj;
        unsigned long children;
    } cases[] = {
        {view, 1},    // its own: the entry
        {entry, 2},   // the system's regions, not its own sub-entry
        {toView, 1},  // stands for an entry: its own children
        {sys, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.obj->numChildren(), c.children) << c.obj->name();
}

// A lightweight object answers from its row as long as it can. Asking for an attribute that its
// class declares but the row lacks makes it take on the full object's instance for good.
TEST_F(FacadeObjectsTest, LightweightObjectsPromoteOnlyForWhatTheirClassHas)
{
    app->readAttributeIDs();
    QELLOBObj* full = make(nullptr, "MVSS", ObjID(5, kMVSS), {number(kState, 2)});
    QELLOBObj* parent = make(nullptr, "MVSS", ObjID(6, kMVSS));

    // The same id as the full object above, which is what lets the promotion find its instance in
    // memory.
    QELVFieldV f = row("MVSS", 5, "MVS5");
    f.push_back(number(kNChild, 7));
    f.push_back(number(kDeleted, 1));
    log.str("");
    RPQELLOBObj h(new QELLightweightLOBObj(f));
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(logCount("QELLightweightLOBObj::QELLightweightLOBObj[0x"), 1u);
    auto* lw = static_cast<QELLightweightLOBObj*>(h.get());
    // Taken from the row's "nchild" field; no child of this system exists in memory.
    EXPECT_EQ(lw->numChildren(), 7u);
    EXPECT_TRUE(lw->isInstanceDeleted());
    // "applid" is declared for CICS and not for MVSS, so the answer is null at once and the object
    // stays lightweight.
    EXPECT_EQ(lw->findAttribute("applid"), nullptr); // not an attribute of the class
    EXPECT_TRUE(lw->isLightweight());
    // "State" belongs to the class: the full object answers, and stays.
    QELVField* state = lw->findAttribute("State");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->asLong(), 2);
    EXPECT_FALSE(lw->isLightweight());
    EXPECT_EQ(lw->instance(), full->instance());
    // The row's fields the full object lacked came along.
    EXPECT_NE(full->instance()->attributes().find(kNChild), nullptr);
    // The full object had no "nchild" field before, so the 7 survives only because promotion
    // copied the row's field across.
    EXPECT_EQ(lw->numChildren(), 7u);

    // Parent from "src_cid"/"src_id" when the row has no parent fields.
    QELVFieldV g = row("MVSS", 9, "MVS9");
    g.push_back(text(kSrcCid, "MVSS"));
    g.push_back(number(kSrcId, 6));
    RPQELLOBObj child(new QELLightweightLOBObj(g));
    // "src_cid" MVSS and "src_id" 6 together form the id of the system made at the start.
    EXPECT_EQ(child->parent(), parent);

    // Assigning an empty handle drops the last reference, which destroys the object and writes its
    // log line. The raw pointer lw must not be used from here on.
    h = RPQELLOBObj();
    child = RPQELLOBObj();
    EXPECT_EQ(logCount("QELLightweightLOBObj::~QELLightweightLOBObj[0x"), 2u);
}

TEST_F(FacadeObjectsTest, RowsOfAFlatClassNeverPromote)
{
    app->readAttributeIDs();
    QELVFieldV f = row("FLAT", 3, "F3");
    RPQELLOBObj h(new QELLightweightLOBObj(f));
    // The class does declare "flatval" and the row lacks it, which for an ordinary class would
    // lead to promotion; the flag prevents that and the answer is null.
    EXPECT_EQ(h->findAttribute("flatval"), nullptr);
    EXPECT_EQ(h->parent(), nullptr);
    EXPECT_EQ(h->numSourceLinks(), 0u);
    EXPECT_TRUE(h->sourceLinks().empty());
    // getChildList() may change the pointer it is given. For a flat class it reports success and
    // leaves the pointer alone, so the caller's own list stays in use.
    QELTreeObjV untouched;
    QELTreeObjV* list = &untouched;
    EXPECT_TRUE(h->getChildList(list));
    EXPECT_EQ(list, &untouched);
    EXPECT_EQ(h->numChildren(), 0u);
    // Checked last, after the questions about attributes, parent, links and children, since any of
    // them could have promoted the object.
    EXPECT_TRUE(static_cast<QELLightweightLOBObj*>(h.get())->isLightweight());

    // No class at all: no id, no type, no promotion.
    QELVFieldV noClass;
    noClass.push_back(text(kName, "loose"));
    RPQELLOBObj loose(new QELLightweightLOBObj(noClass));
    EXPECT_EQ(loose->objType(), nullptr);
    EXPECT_EQ(loose->findAttribute("State"), nullptr);
}

TEST_F(FacadeObjectsTest, NewChildrenAreAnnouncedAndDroppedChildrenTellTheirListeners)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    // Static, so that the lambdas can reach the counters without a capture. They are reset by hand
    // because statics keep their values when the test is repeated in one process.
    static int created = 0, deleted = 0;
    created = deleted = 0;
    sys->addCallback(QELAbstractObj::maintenanceNotify,
                     [](unsigned long, void* d, QELCallbackObj*) {
                         if (static_cast<MaintenanceNotifyData*>(d)->action == OBJA_CREATE)
                             ++created;
                     },
                     0);
    QELLOBObj* r1 = make(sys, "CICS", ObjID(1, kCICS));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(r1->parent(), sys);
    EXPECT_EQ(r1->parentInMemory(), sys);

    // Notices are off while notification is switched off.
    int previous = app->EnableNotification(0);
    make(sys, "CICS", ObjID(2, kCICS));
    // Restores the earlier setting; the deletion notice expected below depends on notification
    // being on again.
    app->EnableNotification(previous);
    EXPECT_EQ(created, 1);

    // Dropped after a deletion elsewhere: one notice, out of memory; a
    // handle keeps the old facade.
    r1->addCallback(QELAbstractObj::maintenanceNotify,
                    [](unsigned long, void* d, QELCallbackObj*) {
                        if (static_cast<MaintenanceNotifyData*>(d)->action == OBJA_DELETE)
                            ++deleted;
                    },
                    0);
    // The handle adopts a reference that the test does not own, and the AddRef() after it makes up
    // for that. Without it the handle would release the dictionary's reference.
    RPQELLOBObj keep(r1);
    r1->AddRef();
    EXPECT_TRUE(app->deleteObjInMemory(r1));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kCICS)), nullptr);
    // Reads through the handle after the dictionary has let go, which works only while the
    // handle's reference keeps the facade alive.
    EXPECT_EQ(keep->name(), "CICS1");
}

TEST_F(FacadeObjectsTest, PurgeDropsFacadeAndTreeObject)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    QELLOBObj* r1 = make(sys, "CICS", ObjID(1, kCICS));
    EXPECT_TRUE(r1->purgeObj());
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kCICS)), nullptr);
    // The qualified call asks the client application's store for the instance, while the check
    // before it asks the facade dictionary; a purge has to empty both.
    EXPECT_EQ(client().QELApp::findObjInMemory(ObjID(1, kCICS)), nullptr);
    EXPECT_EQ(app->numFacades(), 1u);
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kMVSS)), sys);
}

// Without a server to ask, a delete is refused: the caller hears FALSE and
// memory stays as it was, every facade in the dictionary (the same ones)
// with its parent, and every instance in the client application's store.
// (Loaded child lists need a server: FacadeEndToEnd checks them.)
TEST_F(FacadeObjectsTest, ARefusedDeleteLeavesTheObjectAndItsChildrenInMemory)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    QELLOBObj* a = make(sys, "CICS", ObjID(1, kCICS));
    QELLOBObj* b = make(sys, "CICS", ObjID(2, kCICS));
    const size_t facades = app->numFacades();

    // The object's own method and the application's method are both tried; each refusal logs one
    // message, hence the count of 2 at the end.
    EXPECT_FALSE(sys->deleteObj());
    EXPECT_FALSE(app->deleteObj(sys));
    EXPECT_EQ(app->numFacades(), facades);
    for (QELLOBObj* o : {sys, a, b}) {
        EXPECT_EQ(app->findObjInMemory(o->objID()), o) << o->name();
        EXPECT_EQ(client().QELApp::findObjInMemory(o->objID()), o->instance()) << o->name();
    }
    EXPECT_EQ(a->parentInMemory(), sys);
    EXPECT_EQ(b->parentInMemory(), sys);
    EXPECT_EQ(logCount("Could not delete instance for object " + sys->objID().asString()), 2u);
}

TEST_F(FacadeObjectsTest, ReferencesReleasedOnOtherThreadsLeaveTheDictionarysFacade)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    // The starting count is remembered instead of assumed, since it includes the references held
    // by the dictionary.
    const unsigned long start = sys->refCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Each round adds two references, by AddRef() and by the copy, and releases two when
            // the handles go out of scope. A thread's share is thus never below zero, and after 8
            // times 2000 rounds the count must be back at its start. Updates lost between threads
            // would shift it or destroy the facade early.
            for (int i = 0; i < 2000; ++i) {
                RPQELLOBObj h(sys);
                h->AddRef();
                RPQELLOBObj copy(h);
            }
        });
    // The count is meaningful only once all threads have finished.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(sys->refCount(), start);
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kMVSS)), sys);
    EXPECT_EQ(sys->name(), "MVSS1");
}
