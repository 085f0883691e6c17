// The notification handlers called as the RPC run time and the polling
// thread call them: callbacks first, with the model lock held and the model
// as it was; then the change, element by element.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FacadeFixture.h"
#include "NotifyHandlerServer.h"
#include "QELXmitRecords.h"

// Passes hand-built notification records to a handler by direct call and checks the effect on the
// in-memory model, the callbacks and the log. Several records put an unknown element ahead of a
// known one, so a handler that gave up at the first miss would fail. Seen, listen and record form
// a probe: listen registers a callback on the application, and record notes, while the handler is
// still running, whether the watched object exists and whether another thread could take the model
// lock. The watched id therefore has to be set before the handler is called.
class NotifyHandlerTest : public FacadeFixture {
protected:
    static constexpr uint32_t kAdminPassword = 22;
    // Gives the MVSS type an attribute with the id 22, so that the password test can load a value
    // for it and find the field by that id.
    void addMeta(std::vector<metatables::Rows>& t) override
    {
        t[MD::ObjAttr].push_back(metatables::AttrRow("MVSS", kAdminPassword, "AdminPassword", 2));
    }

    // The records carry signed numbers, 32 bits for the object and 16 for the class, hence the
    // explicit casts.
    static tagSTRUCT_OBJID x(const ObjID& id)
    {
        return tagSTRUCT_OBJID{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())};
    }

    // Records every firing of a name: whether this object was in memory
    // then, and whether another thread could take the model lock.
    struct Seen {
        std::vector<std::string> names;
        // Starts false, so a test expecting true fails when no callback ran. Each firing
        // overwrites it, so it describes the last one.
        bool objectWasInMemory = false;
        // Starts true and is only ever cleared: one firing under the lock leaves it false, and a
        // value still true can also mean that no callback fired.
        bool lockFreeForOthers = true;
        ObjID watch;
    };
    static void record(unsigned long word, void* data, QELCallbackObj*)
    {
        // The callback word is the address of the Seen handed to listen, so that object must still
        // be alive whenever the name fires.
        auto* s = reinterpret_cast<Seen*>(word);
        (void)data;
        auto* app = static_cast<QELLOBApp*>(g_theQELAbstractApp);
        s->objectWasInMemory = app->findObjInMemory(s->watch) != nullptr;
        // The model lock is re-entrant on one thread, so a try from the callback's own thread
        // could succeed even while the lock is held. A second thread gives the real answer, and
        // try_lock keeps it from waiting for a lock this thread holds. The join makes its result
        // visible and keeps the captured locals valid.
        std::thread([&] {
            if (app->mutex().try_lock()) {
                app->mutex().unlock();
            } else {
                s->lockFreeForOthers = false;
            }
        }).join();
    }
    void listen(Seen& s, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            app->addCallback(n,
                             [](unsigned long w, void* d, QELCallbackObj* src) {
                                 record(w, d, src);
                             },
                             reinterpret_cast<unsigned long>(&s));
        (void)names;
    }

    NotifyHandlerServer handler;
};

TEST_F(NotifyHandlerTest, DeletionsApplyEveryElementThatIsInMemory)
{
    QELLOBObj* a = make(nullptr, "MVSS", ObjID(1, kMVSS));
    make(nullptr, "MVSS", ObjID(2, kMVSS));
    (void)a;
    Seen s;
    s.watch = ObjID(1, kMVSS);
    listen(s, {"do"});
    // Object 42 was never made and comes first: the two deletions after it must still be applied.
    tagSTRUCT_OBJID ids[] = {x(ObjID(42, kMVSS)), x(ObjID(1, kMVSS)), x(ObjID(2, kMVSS))};
    tagOBJIDV rec{3, ids};
    // Preset to a value other than zero, so the check for 0 proves that the handler wrote the
    // status.
    error_status_t st = 99;
    EXPECT_EQ(handler.OnNotifyDeleteObj(nullptr, &rec, &st), QEL_RET_SUCCESS);
    EXPECT_EQ(st, 0u);
    // The callback saw the model before the change, with the lock held.
    EXPECT_TRUE(s.objectWasInMemory);
    EXPECT_FALSE(s.lockFreeForOthers);
    EXPECT_EQ(app->findObjInMemory(ObjID(1, kMVSS)), nullptr);
    EXPECT_EQ(app->findObjInMemory(ObjID(2, kMVSS)), nullptr);

    // An empty record with a null array, together with a null status pointer, still has to return
    // success.
    tagOBJIDV empty{0, nullptr};
    EXPECT_EQ(handler.OnNotifyDeleteObj(nullptr, &empty, nullptr), QEL_RET_SUCCESS);
}

TEST_F(NotifyHandlerTest, RenamesSkipUnknownObjectsAndKeepTheCallbackSetting)
{
    QELLOBObj* a = make(nullptr, "MVSS", ObjID(1, kMVSS));
    QELLOBObj* b = make(nullptr, "MVSS", ObjID(2, kMVSS));
    // With callbacks off on b, the rename has to switch them on to be heard and then restore the
    // setting. The checks below want both: one firing, and callbacks disabled again.
    b->disableCallbacks();
    char n1[] = "NEWNAME", n2[] = "OTHER", n3[] = "GHOST";
    tagRENAMEOBJNOTIFY items[] = {{x(ObjID(9, kMVSS)), n3}, {x(ObjID(1, kMVSS)), n1}, {x(ObjID(2, kMVSS)), n2}};
    tagRENAMEOBJNOTIFYV rec{3, items};
    // Static, so that the lambda can count without a capture. It is reset by hand because a static
    // keeps its value if the test is run again in one process.
    static int renamed = 0;
    renamed = 0;
    b->addCallback(QELAbstractObj::maintenanceNotify, [](unsigned long, void*, QELCallbackObj*) { ++renamed; }, 0);
    EXPECT_EQ(handler.OnNotifyRenameObj(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(a->name(), "NEWNAME");
    EXPECT_EQ(b->name(), "OTHER");
    EXPECT_EQ(renamed, 1); // enabled for the rename
    EXPECT_FALSE(b->callbacksEnabled());
}

TEST_F(NotifyHandlerTest, LinksAreMadeAndDroppedInMemoryOnce)
{
    QELLOBObj* e = make(nullptr, "LOB", ObjID(1, kLOB));
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    char type[] = "LOBL";
    // The LOB is the first end of the link and the MVSS object the second, which is why the link
    // is counted among the source links of e.
    tagLINK l{type, x(e->objID()), x(sys->objID()), 0};
    tagLINKV rec{1, &l};
    Seen s;
    s.watch = sys->objID();
    listen(s, {"cl", "dl"});
    EXPECT_EQ(handler.OnNotifyCreateLinks(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    // The same link arrives a second time and must not be doubled: the count below stays at 1.
    EXPECT_EQ(handler.OnNotifyCreateLinks(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(e->numSourceLinks("LOBL"), 1u);
    // The physical object is reached through the LOBL link. Once that link is dropped, e answers
    // with itself.
    EXPECT_EQ(e->GetPhysicalObj(), sys);
    EXPECT_EQ(handler.OnNotifyDeleteLinks(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(e->numSourceLinks("LOBL"), 0u);
    EXPECT_EQ(e->GetPhysicalObj(), e);
}

TEST_F(NotifyHandlerTest, AttributeChangesUpdateOnlyLoadedAttributesThatDiffer)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS), {number(kState, 1)});
    // Made without a state value, for the case where the object is in memory but the attribute is
    // not.
    make(nullptr, "MVSS", ObjID(2, kMVSS));
    static int updates = 0;
    updates = 0;
    // This pointer is kept through all the cases, so a change must update the loaded field in
    // place; a replaced field would lose the callback added below.
    QELVField* state = sys->instance()->attributes().find(kState);
    ASSERT_NE(state, nullptr);
    state->addCallback(QELVariant::updateCallback, [](unsigned long, void*, QELCallbackObj*) { ++updates; }, 0);

    tagQELVARIANT same{}, changed{}, other{};
    QELVariant(int32_t(1)).fromTargetToXmit(&same);
    QELVariant(int32_t(3)).fromTargetToXmit(&changed);
    QELVariant(int32_t(5)).fromTargetToXmit(&other);
    struct Case {
        ObjID obj;
        tagQELVARIANT* value;
        const char* outcome;  // in the log line
        int updates;          // update callbacks so far
        int32_t state;        // the value afterwards
    } cases[] = {
        {ObjID(1, kMVSS), &same, nullptr, 0, 1},
        {ObjID(1, kMVSS), &changed, "updated attribute in memory", 1, 3},
        {ObjID(7, kMVSS), &other, "object not in memory", 1, 3},
        {ObjID(2, kMVSS), &other, "attribute not in memory", 1, 3},
    };
    // The cases build on each other, so their order matters. State starts at 1; sending 1 fires
    // nothing, sending 3 fires one update, and the two sendings of 5 miss their target, leaving
    // state at 3 and the count at 1.
    for (const Case& c : cases) {
        tagOBJATTRCHANGE item{x(c.obj), static_cast<int32_t>(kState), c.value};
        tagOBJATTRCHANGEV rec{1, &item};
        // Emptied for each case, so that the expected counts of 1 refer to this call alone.
        log.str("");
        EXPECT_EQ(handler.QELOnNotifyObjAttrsChange(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
        if (c.outcome) {
            EXPECT_EQ(logCount(c.outcome), 1u) << log.str();
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(state->asLong(), c.state);
        EXPECT_EQ(logCount("QELOnNotifyObjAttrsChange returned 0"), 1u);
    }
    // Each fromTargetToXmit above is paired with one freeXmit, after the last record that points
    // to the value.
    QELVariant::freeXmit(&same);
    QELVariant::freeXmit(&changed);
    QELVariant::freeXmit(&other);
}

// The handlers log every element they apply; a password's value never
// reaches the log, in the record's form or as the field it becomes.
TEST_F(NotifyHandlerTest, PasswordValuesStayOutOfTheLog)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS), {text(kAdminPassword, "old-secret"), number(kState, 1)});
    (void)sys;
    tagQELVARIANT secret{}, state{};
    QELVariant("s3cr3t-value").fromTargetToXmit(&secret);
    QELVariant(int32_t(4)).fromTargetToXmit(&state);
    // A password that gets applied, a password for an object not in memory, and an ordinary value:
    // the handler logs the first two along different paths, and both must hide the value.
    tagOBJATTRCHANGE items[] = {{x(ObjID(1, kMVSS)), static_cast<int32_t>(kAdminPassword), &secret},
                                {x(ObjID(9, kMVSS)), static_cast<int32_t>(kAdminPassword), &secret},
                                {x(ObjID(1, kMVSS)), static_cast<int32_t>(kState), &state}};
    tagOBJATTRCHANGEV rec{3, items};
    log.str("");
    EXPECT_EQ(handler.QELOnNotifyObjAttrsChange(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(handler.QELOnNotifyObjAttrsInvalidate(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    // The new password did reach the model, so its absence from the log is not due to a dropped
    // change.
    EXPECT_EQ(sys->instance()->attributes().find(kAdminPassword)->asString(), "s3cr3t-value");
    const std::string text = log.str();
    // Only the start of the value is searched for, so a shortened password in the log would be
    // caught too. From here on text is the log copy and hides the helper of that name used above.
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("old-secret"), std::string::npos) << text;
    // The element lines still name the object and attribute; other values show.
    EXPECT_EQ(logCount("QELOnNotifyObjAttrsChange: [" + ObjID(1, kMVSS).asString() + ",22,(hidden)]: updated"), 1u)
        << text;
    EXPECT_EQ(logCount("QELOnNotifyObjAttrsChange: [" + ObjID(9, kMVSS).asString() + ",22,(hidden)]: object not"), 1u)
        << text;
    EXPECT_EQ(logCount("QELOnNotifyObjAttrsInvalidate: [" + ObjID(1, kMVSS).asString() + ",22,(hidden)]"), 1u)
        << text;
    // Here 20 is the id behind kState and 4 the new value, shown in the clear because the
    // attribute is not a password.
    EXPECT_EQ(logCount(",20,4]: updated attribute in memory"), 1u) << text;
    EXPECT_EQ(logCount("value: 4"), 1u) << text;
    QELVariant::freeXmit(&secret);
    QELVariant::freeXmit(&state);
}

TEST_F(NotifyHandlerTest, CreationsNeedAParentInMemory)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    Seen s;
    s.watch = ObjID(5, kCICS);
    listen(s, {"co"});
    // The returned tagLOB points to parents, which points to parentLink. The caller supplies both,
    // a separate pair for each object, and keeps them alive until the handler has returned.
    auto lobFor = [&](const ObjID& id, const ObjID& parent, char* name, tagLINK& parentLink, tagLINKV& parents) {
        // Static because the link keeps a pointer to this array after the lambda has returned.
        static char cont[] = "CONT";
        parentLink = tagLINK{cont, x(parent), x(id), 3};
        parents = tagLINKV{1, &parentLink};
        return tagLOB{name, x(id), type("CICS").objTypeID().id(), 0, nullptr, nullptr, &parents};
    };
    char n1[] = "CICSA", n2[] = "CICSB";
    tagLINK l1, l2;
    tagLINKV p1, p2;
    tagLOB known = lobFor(ObjID(5, kCICS), sys->objID(), n1, l1, p1);
    // Its parent, object 99, is not in memory, so this object must not be created.
    tagLOB orphan = lobFor(ObjID(6, kCICS), ObjID(99, kMVSS), n2, l2, p2);
    tagCREATEOBJNOTIFY items[] = {{&orphan, nullptr}, {&known, nullptr}};
    tagCREATEOBJNOTIFYV rec{2, items};
    static int created = 0;
    created = 0;
    // Counts what the parent hears: one firing for the child that is made, and no more when the
    // record is repeated.
    sys->addCallback(QELAbstractObj::maintenanceNotify, [](unsigned long, void*, QELCallbackObj*) { ++created; }, 0);
    EXPECT_EQ(handler.OnNotifyCreateObj(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_FALSE(s.objectWasInMemory);
    auto* made = dynamic_cast<QELLOBObj*>(app->findObjInMemory(ObjID(5, kCICS)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "CICSA");
    EXPECT_EQ(made->parentInMemory(), sys);
    EXPECT_EQ(app->findObjInMemory(ObjID(6, kCICS)), nullptr);
    EXPECT_EQ(created, 1);

    // The same record again creates nothing new.
    size_t facades = app->numFacades();
    EXPECT_EQ(handler.OnNotifyCreateObj(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(app->numFacades(), facades);
    EXPECT_EQ(created, 1);
}

TEST_F(NotifyHandlerTest, TypeAttributeChangesSkipUnknownTypes)
{
    ObjType& sysType = *app->findObjType("MVSS");
    sysType.insertAttribute(new QELVField(kState, QELVariant(int32_t(1))));
    tagQELVARIANT v{};
    QELVariant(int32_t(2)).fromTargetToXmit(&v);
    // An unknown type, then a known type with an unknown attribute, then a match. Only the last
    // may take effect, turning the type's value from 1 into 2.
    tagOBJTYPEATTRCHANGE items[] = {{4711, static_cast<int32_t>(kState), &v},
                                    {sysType.objTypeID().id(), 999, &v},
                                    {sysType.objTypeID().id(), static_cast<int32_t>(kState), &v}};
    tagOBJTYPEATTRCHANGEV rec{3, items};
    EXPECT_EQ(handler.OnNotifyObjTypeAttrsChange(nullptr, &rec, nullptr), QEL_RET_SUCCESS);
    EXPECT_EQ(sysType.attributes().find(kState)->asLong(), 2);
    QELVariant::freeXmit(&v);
}

TEST_F(NotifyHandlerTest, InvalidationsAndProbesChangeNothing)
{
    QELLOBObj* sys = make(nullptr, "MVSS", ObjID(1, kMVSS));
    tagSTRUCT_OBJID id = x(sys->objID());
    tagOBJIDV rec{1, &id};
    error_status_t st = 7;
    EXPECT_EQ(handler.QELOnNotifyObjsInvalidate(nullptr, &rec, &st), QEL_RET_SUCCESS);
    EXPECT_EQ(st, 0u);
    // The same object is still there: invalidating it neither removes nor replaces it.
    EXPECT_EQ(app->findObjInMemory(sys->objID()), sys);
    // Set again because the call before left it at 0, which would hide a probe that writes no
    // status.
    st = 7;
    EXPECT_EQ(handler.OnProbe(1, &st), QEL_RET_SUCCESS);
    EXPECT_EQ(st, 0u);
    // Names are matched whole: "co" listeners do not hear "cot".
    Seen s;
    listen(s, {"co"});
    tagCOPYOBJNOTIFYV copies{0, nullptr};
    EXPECT_EQ(handler.OnNotifyCopyObjTo(nullptr, &copies, nullptr), QEL_RET_SUCCESS);
    EXPECT_TRUE(s.lockFreeForOthers); // never called
}
