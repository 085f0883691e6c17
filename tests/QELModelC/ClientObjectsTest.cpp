// The object layer of the client library against the stand-in request
// server: objects, child lists, records, id strings, links, refusals,
// attributes, pending creation and method invocation.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "../fixtures/LinkPathCases.h"
#include "ClientObjectsFixture.h"
#include "MaintenanceNotifyData.h"
#include "QELLinkArgV.h"
#include "QELLinkAttribute.h"
#include "QELMutexRelease.h"
#include "QELPendingOpException.h"
#include "QELCallResult.h"
#include "QELInvokeMethodException.h"
#include "QELMethodParamV.h"
#include "QELVFieldV.h"
#include "XCMETHOD_PARAMS.h"

namespace {

using ClientObjects = ClientObjectsFixture;

// A change the client is asked for and must refuse, with the reason the
// caller then reads (empty: the test checks the reason itself).
struct RefusedChange {
    // Goes to SCOPED_TRACE, so that a failure inside the loops over such cases names the change
    // that caused it.
    const char* what;
    std::function<bool()> refused;  // true when the operation answered failure
    // Defaults to empty so that a case can be written with just its name and its lambda; the loop
    // that compares it with the refusal's reason() has cases that all fill it in.
    QELString reason = {};
};

// ---- child lists and records ------------------------------------------------

TEST_F(ClientObjects, ChildListsComeFromTheServerAndAreKeptWhenTheCountIsUnchanged)
{
    login("admin", "admin-pw");
    QELTreeObjV* children = nullptr;
    ASSERT_TRUE(root->getChildList(children));
    ASSERT_NE(children, nullptr);
    std::vector<std::string> names;
    for (QELTreeObj* c : *children)
        names.push_back(c->name());
    // Sorted first because this test asks which children came, not in which order; the order is
    // compared in the next test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Enterprise", "Lines of Business"}));
    for (QELTreeObj* c : *children) {
        EXPECT_EQ(c->parent(), root);
        EXPECT_FALSE(dynamic_cast<QELClientTreeObj*>(c)->IsPendingCreate());
    }
    EXPECT_EQ(root->numChildren(), 2u);

    // Same count on the server: the kept list, no record converted.
    log.str("");
    QELTreeObjV* again = nullptr;
    ASSERT_TRUE(root->getChildList(again));
    EXPECT_EQ(again, children);
    // Converting a record writes a line with this text, so zero of them after the log was cleared
    // shows that the second call built no object anew. The equal pointer above shows that the list
    // itself was kept too.
    EXPECT_EQ(logCount("QELClientApp::fromXmitToTarget"), 0u);

    // A leaf: the server answers no objects, and the list is made anyway.
    QELClientTreeObj* tran = obj("TRAN", "TA1A");
    ASSERT_NE(tran, nullptr);
    QELTreeObjV* none = nullptr;
    ASSERT_TRUE(tran->getChildList(none));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->entries(), 0u);
}

// The child lists of many objects in one exchange: each list holds the
// server's children in the server's order, as the object's own getChildList
// makes it (which then finds the count unchanged and keeps it); no single
// list is asked for, and what is not an object is left out.
TEST_F(ClientObjects, ChildListsOfManyObjectsLoadInOneExchangeAsEachAlone)
{
    login("admin", "admin-pw");
    // The null at index 3 sits between real objects on purpose: the answers must stay lined up
    // with the request, so index 3 gets false while the leaf at index 4 still gets its own true.
    const std::vector<QELClientTreeObj*> objs{root, obj("BUSC", "Enterprise"), obj("MVSS", "SYSA"), nullptr,
                                              obj("TRAN", "TA1A")};
    for (size_t i : {1, 2, 4})
        ASSERT_NE(objs[i], nullptr) << i;
    // Looking up the objects above has already logged requests, so the log is emptied here;
    // otherwise the counts below would mix those with what getChildLists does.
    log.str("");
    EXPECT_EQ(app->getChildLists(objs), (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(logCount("getting child list for object"), 0u);
    for (QELClientTreeObj* o : objs) {
        if (!o)
            continue;
        SCOPED_TRACE(o->name());
        QELChildObjV* list = o->childList();
        ASSERT_NE(list, nullptr);
        std::vector<StoreObject> objects;
        std::vector<StoreLink> links;
        // The expected list is read from the store directly, past the client and the server, so a
        // fault shared by the two ways of loading a list cannot hide itself. Both id vectors are
        // compared unsorted, which makes the server's order part of the check.
        ASSERT_TRUE(store->childList({static_cast<int32_t>(o->objID().objNum()),
                                      static_cast<int16_t>(o->objID().classNum())},
                                     objects, links));
        std::vector<ObjID> want, got;
        for (const StoreObject& c : objects)
            want.push_back(ObjID(static_cast<uint32_t>(c.id.no), static_cast<uint16_t>(c.id.cls)));
        for (QELTreeObj* c : *list)
            got.push_back(c->objID());
        EXPECT_EQ(got, want);
        log.str("");
        QELTreeObjV* again = nullptr;
        ASSERT_TRUE(o->getChildList(again));
        EXPECT_EQ(again, list);
        EXPECT_EQ(logCount("QELClientApp::fromXmitToTarget"), 0u) << "the count was unchanged";
    }
    // Guards the loop above: with an empty sample the two id vectors would be equal as well, and
    // the comparison would prove nothing.
    EXPECT_GT(objs[1]->childList()->entries(), 0u);
    EXPECT_EQ(objs[4]->childList()->entries(), 0u) << "a leaf's list is made anyway";
}

// Child lists asked for ahead are merged only when the model heard of no
// change since they were asked for: after a notice, or a change the model
// asked for itself, the same request asks the server again and the list
// holds what the change made (a list read before the change would not).
TEST_F(ClientObjects, ChildListsAskedAheadAreAskedAgainAfterAChange)
{
    login("admin", "admin-pw");
    QELClientTreeObj* host = obj("UNXH", "unixhost1");
    ASSERT_NE(host, nullptr);
    struct Case {
        const char* change;
        const char* parent;
        std::function<void(QELClientTreeObj&)> make;
    };
    // The two cases reach the model by different ways. The first writes the link straight into the
    // store, so the client learns of it through NoticeArriving alone; the second goes through
    // app->createLink, and no notice is given by the test. Each uses its own parent, since a
    // parent whose list is already loaded could not show the effect.
    const std::vector<Case> cases{
        {"a notice", "SYSA",
         [&](QELClientTreeObj& p) {
             // The host becomes a child of the system because of LinkChild, whatever other parent
             // it has. ASSERT_TRUE leaves just this lambda when it fails, which is why make
             // returns void and why the loop goes on to its own checks.
             ASSERT_TRUE(store->createLink({"RUNC", storeId(p.objID()), storeId(host->objID()), LinkChild}));
             app->NoticeArriving();
         }},
        {"the model's own", "SYSB",
         [&](QELClientTreeObj& p) { ASSERT_TRUE(app->createLink("RUNC", p.objID(), host->objID(), LinkChild)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QELClientTreeObj* parent = obj("MVSS", c.parent);
        ASSERT_NE(parent, nullptr);
        // The list must not exist yet: a list already held would be compared by its count, and the
        // test would then look at that path instead of the one for lists asked for ahead.
        ASSERT_EQ(parent->childList(), nullptr);
        app->askChildListsAhead({parent});
        // The server has read the list by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The change has to come after the pause. If the server read the list later than the
        // change, the early answer would already hold the host, and the checks below would pass
        // even if the model merged it without asking again.
        c.make(*parent);
        EXPECT_EQ(app->getChildLists({parent}), std::vector<bool>{true});
        QELChildObjV* list = parent->childList();
        ASSERT_NE(list, nullptr);
        // Comparing with host itself, not just with null, shows that the record was matched by id
        // to the object already in memory and that no second object was made for it.
        EXPECT_EQ(list->findValue(host->objID()), host);
    }
}

TEST_F(ClientObjects, OnlyDestinationsOfChildLinksFromTheObjectBecomeChildren)
{
    login("admin", "admin-pw");
    QELClientTreeObj* phys = obj("BUSC", "Enterprise");
    ASSERT_NE(phys, nullptr);
    auto sysa = store->findObjByName("MVSS", "SYSA");
    auto sysb = store->findObjByName("MVSS", "SYSB");
    auto unix = store->findObjByName("UNXH", "unixhost1");
    ASSERT_TRUE(sysa && sysb && unix);
    // An answer made by hand: SYSA under a child link (flag 2), SYSB under a
    // plain association, and a Unix host under a child link that starts
    // elsewhere.
    tagLOB lobs[3] = {};
    const int32_t mvss = static_cast<int32_t>(ObjTypeID::codeToID("MVSS"));
    const int32_t unxh = static_cast<int32_t>(ObjTypeID::codeToID("UNXH"));
    // The three records live on the stack and their names are string literals, so they must not be
    // given to freeXmit, which the next test uses for a record that the application filled.
    lobs[0] = {const_cast<char*>("SYSA"), {sysa->id.no, sysa->id.cls}, mvss, 0, nullptr, nullptr, nullptr};
    lobs[1] = {const_cast<char*>("SYSB"), {sysb->id.no, sysb->id.cls}, mvss, 0, nullptr, nullptr, nullptr};
    lobs[2] = {const_cast<char*>("unixhost1"), {unix->id.no, unix->id.cls}, unxh, 0, nullptr, nullptr, nullptr};
    tagLOBLIST objects{0, 3, lobs};
    tagSTRUCT_OBJID me{static_cast<int32_t>(phys->objID().objNum()), static_cast<int16_t>(phys->objID().classNum())};
    // Worked through for each link: the first has flags 3, which contain the child flag 2, and
    // starts at Enterprise, so SYSA becomes a child. The second starts there too, but its flags
    // are 0. The third has flags 3 but starts at {0, 0}, so unixhost1 is left out. One child of
    // three objects remains.
    tagLINK links[3] = {{const_cast<char*>("PHYC"), me, lobs[0].id, 3},
                        {const_cast<char*>("RUNC"), me, lobs[1].id, 0},
                        {const_cast<char*>("PHYC"), {0, 0}, lobs[2].id, 3}};
    tagLINKV linkV{3, links};

    QELTreeObjV* children = nullptr;
    ASSERT_TRUE(phys->mergeChildList(&objects, &linkV, children));
    ASSERT_EQ(children->entries(), 1u);
    EXPECT_EQ((*children)[0]->name(), "SYSA");
    // Every object became known and every link was made in memory.
    for (const tagLOB& l : lobs)
        EXPECT_NE(app->findObjInMemory(ObjID(l.id)), nullptr) << l.name;
    // The call is qualified with QELApp to look in memory only. The client's own findLink asks the
    // server for a link it does not hold and makes it, so it could not tell whether mergeChildList
    // had made this one.
    EXPECT_TRUE(app->QELApp::findLink("RUNC", phys->objID(), ObjID(lobs[1].id)));
}

TEST_F(ClientObjects, RecordsOfKnownObjectsAreAnsweredAsTheyAreAndUnknownTypesFail)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    tagLOB lob{};
    ASSERT_TRUE(app->fromTargetToXmit(sysa, &lob, nullptr));
    // The name that fromTargetToXmit put into the record is released before it is replaced. The
    // new one comes from QELXmit::newText, so that the record still owns its text when freeXmit
    // releases the whole of it further down.
    free(lob.name);
    lob.name = QELXmit::newText("renamed in the record");
    QELTreeObj* out = nullptr;
    EXPECT_TRUE(app->fromXmitToTarget(&lob, nullptr, &out));
    EXPECT_EQ(out, sysa);
    // The record is matched by its id, and for an object in memory its other contents are not
    // taken over: the call answers sysa, whose name stays SYSA although the record says otherwise.
    EXPECT_EQ(sysa->name(), "SYSA");

    // Type and number are changed together. With the number of SYSA left in place the record would
    // be answered with the object in memory, as just checked, and the unknown type would not make
    // it fail.
    lob.objTypeID = static_cast<int32_t>(ObjTypeID::codeToID("ZZZZ"));
    lob.id.objNum = 987654;
    log.str("");
    out = nullptr;
    EXPECT_FALSE(app->fromXmitToTarget(&lob, nullptr, &out));
    EXPECT_EQ(out, nullptr);
    const QELString expected =
        QELString::format("Unknown ObjectType(%s) for Object(%s), ObjID(%s)", ObjTypeID(lob.objTypeID).asString().c_str(),
                          "renamed in the record", ObjID(lob.id).asString().c_str());
    EXPECT_EQ(logCount(expected), 1u) << log.str();
    EXPECT_EQ(app->findObjInMemory(ObjID(lob.id)), nullptr);
    // Releases the record with the name put into it above; the changed type and number are plain
    // values and need no care.
    app->freeXmit(&lob, nullptr);

    // A record of an object not yet in memory: built, confirmed, and its
    // fields write to the server.
    auto sysb = store->findObjByName("MVSS", "SYSB");
    ASSERT_TRUE(sysb.has_value());
    tagQELVARIANT value{};
    value.type = QELV_QELString;
    // The 5 is the length of "PLEX9". This text is allocated, while the field, the vector and the
    // record around it are on the stack and just point to each other, so at the end the variant
    // alone is cleared. It must stay alive until fromXmitToTarget has read it.
    value.u.string = QELXmit::newString("PLEX9", 5);
    tagQELVFIELD field{kSysplex, &value};
    tagQELVFIELDV fields{1, &field};
    tagLOB fresh{const_cast<char*>("SYSB"), {sysb->id.no, sysb->id.cls}, static_cast<int32_t>(ObjTypeID::codeToID("MVSS")),
                 0, &fields, nullptr, nullptr};
    out = nullptr;
    ASSERT_TRUE(app->fromXmitToTarget(&fresh, nullptr, &out));
    auto* built = dynamic_cast<QELClientTreeObj*>(out);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->IsPendingCreate());
    EXPECT_EQ(app->findObjInMemory(built->objID()), built);
    QELVField* sysplex = built->attributes().find(kSysplex);
    ASSERT_NE(sysplex, nullptr);
    EXPECT_EQ(sysplex->asString(), "PLEX9");
    // The store's last event number serves as a write counter throughout these tests: it is read
    // before an action and compared after it. One attribute assignment moves it by one, so events
    // + 1 means sent exactly once, and an equal number means that nothing was written.
    const int64_t events = store->lastEventNo();
    *sysplex = QELVariant("PLEX2");
    // The field came from a record made by hand, not from an attribute lookup, and is still wired
    // to the server: assigning to it is enough to send the change.
    EXPECT_EQ(store->lastEventNo(), events + 1);
    QELXmit::clear(value);
}

TEST_F(ClientObjects, FindObjAsksTheServerOnlyForObjectsNotInMemory)
{
    login("operator", "op-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    EXPECT_FALSE(sysa->IsPendingCreate());
    log.str("");
    EXPECT_EQ(app->findObj(sysa->objID()), sysa);
    // The log tells the two ways apart. A hit in memory leaves its begin line, but no record is
    // converted and no end line is written. This is why the log is cleared after obj(), which
    // itself goes through findObj.
    EXPECT_EQ(logCount("QELClientApp::findObj: " + sysa->objID().asString() + " begin"), 1u);
    EXPECT_EQ(logCount("QELClientApp::fromXmitToTarget"), 0u);
    EXPECT_EQ(logCount(" end"), 0u);

    EXPECT_EQ(app->findObj(ObjID(4242, 10)), nullptr);
    EXPECT_EQ(logCount("QELClientApp::findObj: ERROR return=NULL"), 1u);
    // An object whose creation the server has not finished is not found.
    auto sysb = store->findObjByName("MVSS", "SYSB");
    ASSERT_TRUE(sysb.has_value());
    // SYSB has not been looked up by the client so far, which matters: an object in memory is
    // answered without asking the server, and the pending state would go unnoticed.
    server->service().setPending(sysb->id, true);
    const ObjID sysbID(static_cast<uint32_t>(sysb->id.no), static_cast<uint16_t>(sysb->id.cls));
    EXPECT_EQ(app->findObj(sysbID), nullptr);
    // Two, because the log has not been cleared since the unknown id 4242 left the first of these
    // lines.
    EXPECT_EQ(logCount("QELClientApp::findObj: ERROR return=NULL"), 2u);
    server->service().setPending(sysb->id, false);
    // The same id is found as soon as the creation is finished, so a failed lookup must not be
    // remembered.
    EXPECT_NE(app->findObj(sysbID), nullptr);
}

// ---- id strings -------------------------------------------------------------------

TEST_F(ClientObjects, IdStringsAreCachedWhenKnownAndAskedEveryTimeWhenNot)
{
    login("operator", "op-pw");
    // A method name: not an attribute of the meta database, known to the server.
    EXPECT_EQ(app->stringToId("ExecSQL"), static_cast<uint32_t>(SampleModel::MethodExecSQL));
    EXPECT_EQ(app->stringToId("ExecSQL"), static_cast<uint32_t>(SampleModel::MethodExecSQL));
    EXPECT_EQ(logCount("QELClientApp::stringToId begin: ExecSQL"), 1u);
    // The answer to stringToId serves the opposite direction as well: the name is found from the
    // id with no idToString request in the log.
    EXPECT_STREQ(app->idToString(SampleModel::MethodExecSQL), "ExecSQL");
    EXPECT_EQ(logCount("QELClientApp::idToString begin"), 0u);

    for (int i = 0; i < 2; ++i) {
        // The two functions report failure differently: stringToId answers 0xFFFFFFFF, idToString
        // a null pointer. Two rounds must leave two begin lines for each, since a name unknown now
        // may be known to the server later.
        EXPECT_EQ(app->stringToId("no such name"), 0xFFFFFFFFu);
        EXPECT_EQ(app->idToString(777777), nullptr);
    }
    EXPECT_EQ(logCount("QELClientApp::stringToId begin: no such name"), 2u);
    EXPECT_EQ(logCount("QELClientApp::idToString begin: 777777"), 2u);
    EXPECT_EQ(logCount("QELClientApp::idToString end: (null)"), 2u);
}

// ---- links ------------------------------------------------------------------------

TEST_F(ClientObjects, LinksOnlyTheServerKnowsAreMadeInMemoryWithTheirTypesFlags)
{
    login("admin", "admin-pw");
    // Mind the names in this test: cics holds the system SYSC of class MVSS, and dset holds the
    // region CICSPA1 of class CICS.
    QELClientTreeObj* cics = obj("MVSS", "SYSC");
    QELClientTreeObj* dset = obj("CICS", "CICSPA1");
    ASSERT_TRUE(cics && dset);
    // Made in the store directly and without a notice, so the client cannot know of it. The number
    // of links in memory is taken after this, and the lookup must raise it by exactly one.
    ASSERT_TRUE(store->createLink({"RUNC", storeId(cics->objID()), storeId(dset->objID()), 0}));
    const size_t before = app->numLinks();
    QELLinkPtr link = app->findLink("RUNC", cics->objID(), dset->objID());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->flags(), 0);
    EXPECT_EQ(app->numLinks(), before + 1);
    log.str("");
    EXPECT_EQ(app->findLink("RUNC", cics->objID(), dset->objID()), link);
    EXPECT_EQ(logCount("return="), 0u); // answered from memory

    QELLinkV found;
    // The null destination leaves that end open, so all RUNC links that start at SYSC are
    // answered.
    EXPECT_TRUE(app->findLinks("RUNC", cics->objID().asString().c_str(), nullptr, found));
    EXPECT_EQ(found.size(), 3u); // with the two the system had
    // Still the one link added by findLink: the search over the three links puts no further or
    // duplicate one into memory.
    EXPECT_EQ(app->numLinks(), before + 1);

    EXPECT_TRUE(app->deleteLink(link));
    // The delete is checked on both sides, with the qualified call for memory and with the store
    // for the server. Using app->findLink here would not separate the two, as it asks the server
    // when memory has nothing.
    EXPECT_FALSE(app->QELApp::findLink("RUNC", cics->objID(), dset->objID()));
    EXPECT_FALSE(store->findLink("RUNC", storeId(cics->objID()), storeId(dset->objID())));
    QELLinkPtr made = app->createLink("RUNC", cics->objID(), dset->objID(), 0);
    ASSERT_TRUE(made);
    EXPECT_TRUE(store->findLink("RUNC", storeId(cics->objID()), storeId(dset->objID())));
}

TEST_F(ClientObjects, LinkAttributesReadTheTableOfPathsAndReachWhatTheServerResolves)
{
    using linkpaths::Parse;
    using linkpaths::Server;
    login("operator", "op-pw");
    for (const auto& c : linkpaths::cases()) {
        SCOPED_TRACE(c.text);
        QELLinkAttribute link{QELString(c.text)};
        const ObjClassRow* cls = app->metaDatabase().objClass(c.dstCode);
        // Two conditions make a path valid: its text must parse as an object path, and its class
        // code must be known to the meta database loaded at login. A well-formed path with an
        // unknown class is therefore invalid, and cls is not null past the check below.
        ASSERT_EQ(link.isValid(), c.parse == Parse::Object && cls != nullptr);
        if (!link.isValid()) {
            // An invalid link has no field to refer to, so the conversion throws instead of giving
            // back a reference. The cast to void is there because the throw is all that is looked
            // at.
            EXPECT_THROW((void)static_cast<const QELVField&>(link), QELException);
            continue;
        }
        EXPECT_EQ(link.refID(), ObjID(static_cast<uint32_t>(c.dstNum), cls->cno));
        // An empty attribute in the table means that the path names the object alone, for which
        // attrID() is kNoID; otherwise the name must give the same id as stringToId.
        EXPECT_EQ(link.attrID(), *c.attr ? app->stringToId(c.attr) : QELLinkAttribute::kNoID);
        // The value is compared just for rows where the server finds the object and the table
        // gives a text; the other rows end with the checks of the parsed parts.
        if (c.server == Server::Object && *c.value) {
            EXPECT_EQ(static_cast<const QELVField&>(link).asString(), c.value);
        }
    }
}

// ---- refusals --------------------------------------------------------------------

// What a refused change could touch, as memory has it.
std::string memoryState(QELClientApp& app, QELClientTreeObj* o)
{
    // The parts are joined into one string, so that a single comparison covers name, parent and
    // the numbers of objects and links. The parent is read with QELTreeObj's own version, to take
    // what memory holds without going through an override of the client class.
    std::string s = o->name() + "|" + (o->QELTreeObj::parent() ? o->QELTreeObj::parent()->name() : "-") + "|" +
                    std::to_string(app.numObjects()) + "|" + std::to_string(app.numLinks());
    // Searches the fields already held and does not load any, because taking the state must not
    // change it. The number is written out since the fixture's kStatus is protected and this is a
    // free function.
    if (QELVField* f = o->attributes().find(17)) // "Status"
        s += "|" + f->asString();
    return s;
}

TEST_F(ClientObjects, RefusedChangesAnswerFailureAndLeaveTheModelAsTheServerHasIt)
{
    login("operator", "op-pw");
    // The names do not tell the classes here: sysa is the region CICSPB2, phys and unix are the
    // complexes PLEXPROD and PLEXTEST, and cicsType further down is the type TRAN.
    QELClientTreeObj* sysa = obj("CICS", "CICSPB2");
    QELClientTreeObj* phys = obj("CIPX", "PLEXPROD");
    QELClientTreeObj* unix = obj("CIPX", "PLEXTEST");
    ASSERT_TRUE(sysa && phys && unix);
    QELTreeObjV* children = nullptr;
    // Loading the list brings the parent link of CICSPB2 into memory, which the lookup of
    // parentLink needs, and gives the list that is checked at the end for still holding the
    // region.
    ASSERT_TRUE(phys->getChildList(children));
    // Loads Status before the first case, so that memoryState includes it from the start and its
    // loading is not mistaken for an effect of a refused change.
    ASSERT_NE(sysa->findAttribute(kStatus), nullptr);
    const std::string statusOnServer = store->objAttr(storeId(sysa->objID()), kStatus)->s;
    QELLinkPtr parentLink = app->QELApp::findLink("PHYC", phys->objID(), sysa->objID());
    ASSERT_TRUE(parentLink);
    const ObjType* cicsType = app->findObjType("TRAN");
    ASSERT_NE(cicsType, nullptr);

    // Each lambda turns the failure answer of its operation into true: a false result, a null
    // object or an empty link. The cases run one after another on the same objects, which works
    // because each one must leave everything as it was.
    const RefusedChange cases[] = {
        {"rename", [&] { return !sysa->renameObj("SYSQ"); }},
        {"move", [&] { return sysa->moveObjTo(unix, nullptr) == nullptr; }},
        {"copy", [&] { return sysa->copyObjTo(unix, nullptr) == nullptr; }},
        {"delete", [&] { return !sysa->deleteObj(); }},
        {"delete link", [&] { return !app->deleteLink(parentLink); }},
        {"create link", [&] { return !app->createLink("RUNC", sysa->objID(), unix->objID(), 0); }},
        {"create child", [&] { return sysa->createChild("TB2Q", *cicsType) == nullptr; }},
        {"attribute write",
         [&] {
             *sysa->findAttribute(kStatus) = QELVariant("Stopped");
             // An assignment has no result to test, so the refusal shows in the field: it must
             // read the server's value again and not "Stopped".
             return sysa->findAttribute(kStatus)->asString() == statusOnServer;
         }},
    };
    const int64_t events = store->lastEventNo();
    for (const RefusedChange& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = memoryState(*app, sysa);
        log.str("");
        // Cleared for each case, so that the refusal taken below must come from this change and
        // cannot be left over from the one before.
        QELCallResult::Clear();
        EXPECT_TRUE(c.refused());
        EXPECT_EQ(memoryState(*app, sysa), before);
        EXPECT_GE(logCount("refused"), 1u) << log.str();
        // The caller finds the server's status and its own reason.
        const QELCallResult refusal = QELCallResult::Take("");
        EXPECT_EQ(refusal.status(), 4);
        EXPECT_NE(refusal.message().find("The user \"operator\" does not hold the right"), std::string::npos)
            << refusal.message();
        EXPECT_FALSE(refusal.operation().empty());
    }
    // One comparison for all eight cases: together they must not have added a single event to the
    // store.
    EXPECT_EQ(store->lastEventNo(), events);
    EXPECT_EQ(sysa->QELTreeObj::parent(), phys);
    // children is the list loaded before the cases, so this also shows that neither the refused
    // move nor the refused delete took the region out of its parent's list.
    EXPECT_NE(children->findValue(sysa->objID()), nullptr);
}

TEST_F(ClientObjects, ChangesOfObjectsGoneFromTheServerAreRefusedToo)
{
    // Logged in as admin, so that a missing right cannot be the cause of the refusals; the missing
    // object is what remains.
    login("admin", "admin-pw");
    QELClientTreeObj* job = obj("BCJ", "PAYD10");
    QELClientTreeObj* cycle = obj("BTCY", "PAYROLL NIGHTLY");
    ASSERT_TRUE(job && cycle);
    ASSERT_TRUE(store->deleteObj(storeId(job->objID()))); // behind the client's back
    const std::string before = memoryState(*app, job);
    QELCallResult::Clear();
    EXPECT_FALSE(job->renameObj("AD JOB99"));
    // Status 3 stands for an object that is gone, in contrast to the 4 that a missing right gives
    // in the test above. Last() can be read more than once, first for the status and then for the
    // message.
    EXPECT_EQ(QELCallResult::Last().status(), 3);
    EXPECT_EQ(QELCallResult::Last().message(), "The object is no longer on the server.");
    EXPECT_EQ(job->moveObjTo(cycle, nullptr), nullptr);
    EXPECT_EQ(memoryState(*app, job), before);
    QELCallResult::Clear();
    EXPECT_FALSE(job->deleteObj());
    EXPECT_EQ(QELCallResult::Last().status(), 3);
    EXPECT_EQ(QELCallResult::Last().message(), "The object is no longer on the server.");
    EXPECT_EQ(app->findObjInMemory(job->objID()), job); // memory keeps what it cannot confirm gone
}

// A move or copy the client refuses on its own (below the object itself, or
// under a parent that cannot hold its type) leaves the caller the reason, as
// a refusal of the server would; the server is not asked.
TEST_F(ClientObjects, APlacingRefusedBeforeTheServerIsAskedSaysWhy)
{
    login("admin", "admin-pw");
    QELClientTreeObj* payroll = obj("LOB", "Payroll");
    // This is the entry of class LOB named CICSPA1, not the CICS region with the same name;
    // findObjByName keeps them apart by class. It is a child of Payroll, so moving Payroll below
    // it would close a loop.
    QELClientTreeObj* entry = obj("LOB", "CICSPA1");
    QELClientTreeObj* region = obj("CICS", "CICSPB2");
    QELClientTreeObj* job = obj("BCJ", "PAYD10");
    ASSERT_TRUE(payroll && entry && region && job);
    QELTreeObjV* children = nullptr;
    ASSERT_TRUE(payroll->getChildList(children));
    ASSERT_EQ(entry->QELTreeObj::parent(), payroll);
    const QELString below = "An object cannot be moved below itself or one of its descendants.";
    const RefusedChange cases[] = {
        {"move below its own entry", [&] { return payroll->moveObjTo(entry, nullptr) == nullptr; }, below},
        {"move below itself", [&] { return payroll->moveObjTo(payroll, nullptr) == nullptr; }, below},
        {"move under a job", [&] { return region->moveObjTo(job, nullptr) == nullptr; },
         "PAYD10 cannot hold an object of this type."},
        {"copy under a job", [&] { return region->copyObjTo(job, nullptr) == nullptr; },
         "PAYD10 cannot hold an object of this type."},
    };
    const int64_t events = store->lastEventNo();
    const auto parentOnServer = store->parentOf(storeId(payroll->objID()));
    for (const RefusedChange& c : cases) {
        SCOPED_TRACE(c.what);
        QELCallResult::Clear();
        EXPECT_TRUE(c.refused());
        const QELCallResult refusal = QELCallResult::Take("");
        EXPECT_EQ(refusal.status(), 4);
        // reason() is compared as a whole, since the client made this text itself. The two job
        // cases contain the name of the refusing parent, PAYD10, and not that of the region being
        // placed.
        EXPECT_EQ(refusal.reason(), c.reason);
        EXPECT_FALSE(refusal.operation().empty());
    }
    EXPECT_EQ(store->lastEventNo(), events);
    // The event number shows that nothing was written; the parent is compared as well because the
    // first two cases are about Payroll's own place in the tree.
    EXPECT_EQ(store->parentOf(storeId(payroll->objID())), parentOnServer);
    EXPECT_EQ(entry->QELTreeObj::parent(), payroll);
}

// ---- changes that the server accepts ------------------------------------------------

TEST_F(ClientObjects, AcceptedChangesReachTheServerAndMemory)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    // As in the tests above, sysb is the region CICSPB2 and unix is the complex PLEXTEST; region
    // is CICSPA1, which is just copied and keeps its own place and name.
    QELClientTreeObj* sysb = obj("CICS", "CICSPB2");
    QELClientTreeObj* unix = obj("CIPX", "PLEXTEST");
    QELClientTreeObj* region = obj("CICS", "CICSPA1");
    ASSERT_TRUE(sysa && sysb && unix && region);

    EXPECT_TRUE(sysa->renameObj("SYSQ"));
    EXPECT_EQ(sysa->name(), "SYSQ");
    EXPECT_EQ(store->findObj(storeId(sysa->objID()))->name, "SYSQ");

    // A move answers the very object that was moved, with the new name given in the same call, so
    // pointers held elsewhere stay good. The copy below must answer a different object instead.
    EXPECT_EQ(sysb->moveObjTo(unix, "CICSTC3"), sysb);
    EXPECT_EQ(sysb->QELTreeObj::parent(), unix);
    EXPECT_EQ(sysb->name(), "CICSTC3");
    EXPECT_TRUE(app->QELApp::findLink("PHYC", unix->objID(), sysb->objID()));
    EXPECT_EQ(store->parentOf(storeId(sysb->objID()))->no, storeId(unix->objID()).no);

    QELTreeObj* copy = region->copyObjTo(unix, "CICSTC4");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, region);
    EXPECT_EQ(copy->name(), "CICSTC4");
    EXPECT_TRUE(store->findObj(storeId(copy->objID())).has_value());

    // The id is copied before the delete, because sysb must not be touched once the object has
    // left memory. The copy is then used to ask both sides whether it is gone.
    const ObjID gone = sysb->objID();
    EXPECT_TRUE(sysb->deleteObj());
    EXPECT_EQ(app->findObjInMemory(gone), nullptr);
    EXPECT_FALSE(store->findObj(storeId(gone)).has_value());
}

TEST_F(ClientObjects, CreateChildAppendsTheParentLinkArgumentOfTheMetaData)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    QELTreeObjV* children = nullptr;
    // The list is loaded before the creation so that its growth can be seen: the same list, not a
    // new one, must have one more entry afterwards.
    ASSERT_TRUE(sysa->getChildList(children));
    const size_t before = children->entries();
    const ObjType* cicsType = app->findObjType("CICS");
    ASSERT_NE(cicsType, nullptr);
    QELVFieldV fields;
    fields.push_back(QELVField(kApplId, QELVariant("CICSAQ")));
    // Passed empty and read afterwards: createChild adds the link to the parent to the caller's
    // own vector. The new object is the destination (DST), SYSA is the other end, and flags 3
    // contain the child flag 2.
    QELLinkArgV args;
    QELTreeObj* child = sysa->createChild("CICSAQ", *cicsType, fields, args);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].linkType(), "PHYC");
    EXPECT_EQ(args[0].side(), QELLinkArg::DST);
    EXPECT_EQ(args[0].other(), sysa->objID());
    EXPECT_EQ(args[0].flags(), 3);

    EXPECT_EQ(child->QELTreeObj::parent(), sysa);
    EXPECT_EQ(children->entries(), before + 1);
    EXPECT_EQ(child->findAttribute(kApplId)->asString(), "CICSAQ");
    EXPECT_EQ(store->parentOf(storeId(child->objID()))->no, storeId(sysa->objID()).no);
    EXPECT_EQ(store->objAttr(storeId(child->objID()), kApplId)->s, "CICSAQ");
}

// ---- attributes ------------------------------------------------------------------------

TEST_F(ClientObjects, OneMissLoadsEveryAttributeAndAChangeIsOneWrite)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    log.str("");
    QELVField* smf = sysa->findAttribute(kSmfId);
    ASSERT_NE(smf, nullptr) << log.str();
    EXPECT_EQ(smf->asString(), "SYSA");
    EXPECT_NE(sysa->findAttribute(kSysplex), nullptr);
    EXPECT_NE(sysa->findAttribute(kStatus), nullptr);
    // Three different attributes were read, yet the lookup ran once: the first miss brought the
    // others along.
    EXPECT_EQ(logCount("attributeLookupCallback: begin"), 1u);

    // An attribute the type does not define: no server call.
    log.str("");
    EXPECT_EQ(sysa->findAttribute(70), nullptr);
    // The lookup does start for attribute 70, but it ends there, as the absence of FindObjAttrs
    // shows.
    EXPECT_EQ(logCount("attributeLookupCallback: begin"), 1u);
    EXPECT_EQ(logCount("FindObjAttrs"), 0u);

    const int64_t events = store->lastEventNo();
    *smf = QELVariant("SYSX");
    EXPECT_EQ(store->lastEventNo(), events + 1);
    EXPECT_EQ(store->objAttr(storeId(sysa->objID()), kSmfId)->s, "SYSX");

    EXPECT_EQ(sysa->reloadAttributes("no such attribute"), 0);
    // A reload puts the server's values into the fields already held.
    ASSERT_TRUE(store->setObjAttr(storeId(sysa->objID()), {kSmfId, StoreValue::ofText("SYSY")}));
    // Taken after the test's own write to the store, which adds an event too. From here on a new
    // event could come only from the client sending the reloaded value back.
    const int64_t changed = store->lastEventNo();
    // The name selects no single attribute: the reload answers the number of all attributes of the
    // object. An unknown name gives 0.
    EXPECT_EQ(sysa->reloadAttributes("SMFID"), static_cast<int>(sysa->numAttributes()));
    // The reload changes the value inside the existing field. Controls bound to that field rely on
    // its address staying the same.
    EXPECT_EQ(sysa->findAttribute(kSmfId), smf);
    EXPECT_EQ(smf->asString(), "SYSY");
    EXPECT_EQ(store->lastEventNo(), changed); // not written back
}

// The values of a child list's records are kept packed: each field is made
// when first touched, with the value the server sent and the callbacks of
// every field of the object, and announced (postAttribLookup) to whoever
// listens to the object, as the tree does to watch it.
TEST_F(ClientObjects, AFieldOfALoadedObjectIsMadeOnFirstTouchWithTheServersValueAndCallbacks)
{
    login("admin", "admin-pw");
    QELClientTreeObj* enterprise = obj("BUSC", "Enterprise");
    ASSERT_NE(enterprise, nullptr);
    QELTreeObjV* children = nullptr;
    ASSERT_TRUE(enterprise->getChildList(children));
    QELClientTreeObj* sysa = nullptr;
    for (QELTreeObj* c : *children)
        if (c->name() == "SYSA")
            sysa = dynamic_cast<QELClientTreeObj*>(c);
    ASSERT_NE(sysa, nullptr);
    // The number includes the values that are still packed, while madeAttributes() holds just the
    // fields already made, none at this point. It must stay the same as fields are made one by
    // one.
    const unsigned count = sysa->numAttributes();
    EXPECT_GE(count, 5u) << "the record's values are counted";
    EXPECT_TRUE(sysa->madeAttributes().empty());

    // The callback is a static function, so the object travels as the unsigned long word and is
    // cast back; this needs an unsigned long as wide as a pointer. Attaching to each field as it
    // is announced lets heard count the updates of all fields made from then on.
    struct Announced : UpdateCounter {
        std::vector<uint32_t> ids;
        static void made(unsigned long word, void* data, QELCallbackObj*)
        {
            auto* self = reinterpret_cast<Announced*>(word);
            auto* field = static_cast<QELVField*>(data);
            self->ids.push_back(field->id());
            self->attach(*field);
        }
    } announced;
    sysa->addCallback(QELClientTreeObj::postAttribLookup, &Announced::made, reinterpret_cast<unsigned long>(&announced));

    log.str("");
    QELVField* smf = sysa->findAttribute(kSmfId);
    ASSERT_NE(smf, nullptr);
    EXPECT_EQ(smf->asString(), "SYSA");
    // A lookup by name must end at the field made by id. It must not be announced again either,
    // which is why ids still holds a single entry below.
    EXPECT_EQ(sysa->findAttribute("SMFID"), smf);
    EXPECT_EQ(logCount("attributeLookupCallback: begin"), 0u) << "the value came with the record";
    EXPECT_EQ(announced.ids, (std::vector<uint32_t>{kSmfId}));
    EXPECT_EQ(sysa->madeAttributes().entries(), 1u);

    // A change of the made field is written to the server once, and heard.
    const int64_t events = store->lastEventNo();
    *smf = QELVariant("SYSX");
    EXPECT_EQ(store->lastEventNo(), events + 1);
    EXPECT_EQ(store->objAttr(storeId(sysa->objID()), kSmfId)->s, "SYSX");
    EXPECT_EQ(announced.heard, 1);

    // A value from the server for a field not made yet makes it first: its
    // listeners hear the value, and it is not written back.
    app->NoRPCVFieldUpdate(new QELVField(kSysplex, QELVariant("PLEXQ")), sysa);
    EXPECT_EQ(announced.ids, (std::vector<uint32_t>{kSmfId, kSysplex}));
    EXPECT_EQ(announced.heard, 2);
    EXPECT_EQ(sysa->findAttribute(kSysplex)->asString(), "PLEXQ");
    EXPECT_EQ(store->lastEventNo(), events + 1);
    EXPECT_EQ(sysa->numAttributes(), count);

    // An attribute the type does not define: still none, and no server call.
    log.str("");
    EXPECT_EQ(sysa->findAttribute(70), nullptr);
    EXPECT_EQ(logCount("FindObjAttrs"), 0u);

    // A walk makes the rest: every field once, in id order.
    std::vector<uint32_t> walked;
    QELAttributeIterator walk(*sysa);
    while (auto* f = static_cast<QELVField*>(walk()))
        walked.push_back(f->id());
    EXPECT_EQ(walked.size(), count);
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    std::vector<uint32_t> made = announced.ids;
    std::sort(made.begin(), made.end());
    // ids has an entry for each announcement. Sorted, it must equal the walked ids exactly, so a
    // field announced twice or not at all would show up.
    EXPECT_EQ(made, walked);
    for (QELVField* f : {smf, sysa->findAttribute(kSysplex)})
        announced.detach(*f);
    sysa->removeCallback(QELClientTreeObj::postAttribLookup, &Announced::made,
                         reinterpret_cast<unsigned long>(&announced));
}

TEST_F(ClientObjects, ACreationIsAnnouncedToAParentInMemoryUnlessNoticesAreOff)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MCAT", "CATALOG.SYSA.USER");
    const ObjType* dsetType = app->findObjType("DSN");
    ASSERT_TRUE(sysa && dsetType);
    std::vector<MaintenanceNotifyData> heard;
    // The notice is copied inside the callback, because the pointer is given just for the call and
    // the checks run after createChild has returned.
    struct Listener : QELCallbackObj {
        std::vector<MaintenanceNotifyData>* heard;
        void onNotice(unsigned long, void* d, QELCallbackObj*)
        {
            heard->push_back(*static_cast<MaintenanceNotifyData*>(d));
        }
    } listener;
    // Has to be set before the callback is added, since onNotice writes through this pointer.
    listener.heard = &heard;
    sysa->addCallback(QELAbstractObj::maintenanceNotify, &listener, &Listener::onNotice, 0);

    QELTreeObj* first = sysa->createChild("PROD.NEW1", *dsetType);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].action, OBJA_CREATE);
    EXPECT_EQ(heard[0].size, static_cast<int32_t>(sizeof(MaintenanceNotifyData)));
    EXPECT_EQ(heard[0].obj, first->objID());
    EXPECT_TRUE(heard[0].otherObj.isNull());

    // EnableNotification answers the state before the call: 1 when switching off, as notices were
    // on, and 0 when switching on again.
    EXPECT_EQ(app->EnableNotification(0), 1);
    ASSERT_NE(sysa->createChild("PROD.NEW2", *dsetType), nullptr);
    EXPECT_EQ(app->EnableNotification(1), 0);
    // Still the one notice of PROD.NEW1. The one for PROD.NEW2 is neither delivered nor kept for
    // the moment when notices are switched on again.
    EXPECT_EQ(heard.size(), 1u);
    // The listener is a local of this test while the object lives on, so the callback is taken off
    // with the same arguments it was added with.
    sysa->removeCallback(QELAbstractObj::maintenanceNotify, &listener, &Listener::onNotice, 0);
}

TEST_F(ClientObjects, TheRefreshBeforeAReadIsNotSentBack)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    ASSERT_TRUE(store->setObjAttr(storeId(sysa->objID()), {kUptime, StoreValue::ofLong(100)}));
    QELVField* uptime = sysa->findAttribute(kUptime);
    ASSERT_NE(uptime, nullptr);
    UpdateCounter listener;
    // Attached after the first lookup, so that the loading of the value 100 is not counted.
    listener.attach(*uptime);

    ASSERT_TRUE(store->setObjAttr(storeId(sysa->objID()), {kUptime, StoreValue::ofLong(250)}));
    const int64_t events = store->lastEventNo();
    // The read itself triggers the refresh: the field held 100, the server has 250, and 250 is
    // answered. The next read finds 250 on both sides and changes nothing.
    EXPECT_EQ(uptime->value().asLong(), 250);
    EXPECT_EQ(store->lastEventNo(), events); // nothing written back
    EXPECT_EQ(listener.heard, 1);                     // a bound control still hears the new value
    EXPECT_EQ(uptime->value().asLong(), 250);
    EXPECT_EQ(listener.heard, 1);                     // same value: untouched

    *uptime = QELVariant(int32_t(300)); // a local change is still written
    EXPECT_EQ(store->lastEventNo(), events + 1);
    EXPECT_EQ(store->objAttr(storeId(sysa->objID()), kUptime)->i, 300);
    listener.detach(*uptime);
}

TEST_F(ClientObjects, ALinkVectorYieldsTheLinksOfItsSpecifierAndMakesEveryLinkInMemory)
{
    login("admin", "admin-pw");
    auto phys = store->findObjByName("BUSC", "Enterprise");
    auto host = store->findObjByName("UNXH", "unixhost1");
    ASSERT_TRUE(phys && host);
    // Set before Enterprise is read by the client. The text gives the link type, the source class
    // and the destination class: PHYC links from BUSC to MVSS.
    ASSERT_TRUE(store->setObjAttr(phys->id, {kSystems, StoreValue::ofText("PHYC:BUSC:MVSS", StoreValue::LinkVAttr)}));
    ASSERT_TRUE(store->findLink("PHYC", phys->id, host->id)); // same type, another class
    QELClientTreeObj* mainframes = obj("BUSC", "Enterprise");
    ASSERT_NE(mainframes, nullptr);
    QELLinkVAttribute* systems = mainframes->linkVAttribute(kSystems);
    ASSERT_NE(systems, nullptr);
    std::vector<std::string> names;
    QELLinkVIterator it = systems->iterator();
    while (const QELLink* l = it()) {
        // Looks in memory only, without asking the server: the walk must already have brought in
        // the object at the far end of each link.
        QELAbstractObj* dst = app->findObjInMemory(l->dst());
        ASSERT_NE(dst, nullptr);
        names.push_back(dst->name());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SYSA", "SYSB", "SYSC"}));
    auto sysa = store->findObjByName("MVSS", "SYSA");
    EXPECT_TRUE(app->QELApp::findLink("PHYC", mainframes->objID(),
                                      ObjID(static_cast<uint32_t>(sysa->id.no), static_cast<uint16_t>(sysa->id.cls))));
    // The server answers the links to the specifier's class only.
    const ObjID hostID(static_cast<uint32_t>(host->id.no), static_cast<uint16_t>(host->id.cls));
    // The link to the host does exist in the store, as checked above, so its absence in memory
    // shows that the class was used to select. The qualified call matters here, as the client's
    // findLink would fetch the link and make the check fail.
    EXPECT_FALSE(app->QELApp::findLink("PHYC", mainframes->objID(), hostID));
}

TEST_F(ClientObjects, ALinkVectorOfABaseClassYieldsTheLinksOfDerivedClasses)
{
    // "Notes" of every managed object is "ATRC:MNO2:NOTE"; a batch cycle is one.
    login("operator", "op-pw");
    QELClientTreeObj* cycle = obj("BTCY", "TRADING SETTLEMENT");
    ASSERT_NE(cycle, nullptr);
    QELLinkVAttribute* notes = cycle->linkVAttribute(app->stringToId("Notes"));
    ASSERT_NE(notes, nullptr);
    std::vector<std::string> subjects;
    QELLinkVIterator it = notes->iterator();
    // The specifier names MNO2 while the cycle has class BTCY, so a comparison of class codes
    // alone would give no link. The single expected subject shows that the base class was
    // followed.
    while (const QELLink* l = it()) {
        auto* note = dynamic_cast<QELClientTreeObj*>(app->findObjInMemory(l->dst()));
        ASSERT_NE(note, nullptr);
        subjects.push_back(note->findAttribute(app->stringToId("Subject"))->asString());
    }
    EXPECT_EQ(subjects, std::vector<std::string>{"Settlement failed"});
}

TEST_F(ClientObjects, PasswordValuesNeverReachTheLog)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    // Written straight to the store, so the plain text has not passed through the client. If it
    // appeared in the log, it could have come only from an answer.
    ASSERT_TRUE(store->setObjAttr(storeId(sysa->objID()), {kAdminPassword, StoreValue::ofText("s3cret-value")}));
    QELVField* secret = sysa->findAttribute(kAdminPassword);
    ASSERT_NE(secret, nullptr);
    // The server gives a password back as its mask only.
    EXPECT_EQ(secret->asString(), "********");
    EXPECT_EQ(logCount("return.(hidden)"), 1u) << log.str();
    EXPECT_EQ(logCount("s3cret"), 0u);
    QELVField* smf = sysa->findAttribute(kSmfId);
    ASSERT_NE(smf, nullptr);
    // The counterpart: an ordinary value is logged as it is, so the hiding depends on the
    // attribute and is not applied to all values.
    EXPECT_EQ(QELClientTreeObj::valueForLog(*smf), "SYSA");
}

TEST_F(ClientObjects, StaticAttributesOfTypesLoadOnceAndWritesAreSent)
{
    login("admin", "admin-pw");
    ObjType* machines = app->findObjType("SMSM");
    ASSERT_NE(machines, nullptr);
    log.str("");
    EXPECT_EQ(machines->findAttribute(kStatus), nullptr); // not a static attribute: nothing asked
    EXPECT_EQ(logCount("FindObjTypeAttr"), 0u);
    QELVField* folderType = machines->findAttribute(kFolderType);
    ASSERT_NE(folderType, nullptr);
    EXPECT_EQ(folderType->asString(), "2");
    // The second lookup gives the same field, so it was kept with the type and not built again.
    EXPECT_EQ(machines->findAttribute(kFolderType), folderType);

    const int64_t events = store->lastEventNo();
    *folderType = QELVariant(uint8_t(3));
    EXPECT_EQ(store->lastEventNo(), events + 1);
    EXPECT_EQ(store->objTypeAttr("SMSM", kFolderType)->i, 3);
}

TEST_F(ClientObjects, AStaticAttributeWriteTheServerRefusesShowsTheServersValueAgain)
{
    login("operator", "op-pw");
    ObjType* machines = app->findObjType("SMSM");
    ASSERT_NE(machines, nullptr);
    QELVField* folderType = machines->findAttribute(kFolderType);
    ASSERT_NE(folderType, nullptr);
    const int64_t events = store->lastEventNo();
    *folderType = QELVariant(uint8_t(3));
    // The refused 3 is replaced by the 2 the server holds. As with object attributes, the
    // assignment itself gives no answer, so the value of the field is where the refusal can be
    // seen.
    EXPECT_EQ(folderType->asString(), "2");
    EXPECT_EQ(store->lastEventNo(), events);
    EXPECT_GE(logCount("refused"), 1u);
}

TEST_F(ClientObjects, AStaticLinkVectorOfATypeIsFilledInMemoryWhenWalked)
{
    auto sysa = store->findObjByName("MVSS", "SYSA");
    auto dset = store->findObjByName("CICS", "CICSPA1");
    ASSERT_TRUE(sysa && dset);
    // The attribute and its link are put into the store before login, because login loads the
    // types that are then looked at.
    ASSERT_TRUE(store->setObjTypeAttr("MVSS", {kTypeRegions, StoreValue::ofText("RUNC:MVSS:CICS", StoreValue::LinkVAttr)}));
    store->addObjTypeAttrLink("MVSS", kTypeRegions, {"RUNC", sysa->id, dset->id, 0});
    login("operator", "op-pw");
    ObjType* mvss = app->findObjType("MVSS");
    ASSERT_NE(mvss, nullptr);
    QELLinkVAttribute* datasets = app->objTypeLinkVAttribute(*mvss, kTypeRegions);
    ASSERT_NE(datasets, nullptr);
    const int64_t events = store->lastEventNo();
    QELLinkVIterator it = datasets->iterator();
    const QELLink* l = it();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->linkType(), "RUNC");
    // The second step gives null and ends the walk: the vector has exactly the one link added
    // above.
    EXPECT_EQ(it(), nullptr);
    EXPECT_TRUE(app->QELApp::findLink("RUNC", ObjID(static_cast<uint32_t>(sysa->id.no), static_cast<uint16_t>(sysa->id.cls)),
                                      ObjID(static_cast<uint32_t>(dset->id.no), static_cast<uint16_t>(dset->id.cls))));
    EXPECT_EQ(store->lastEventNo(), events); // made in memory only
}

TEST_F(ClientObjects, NoRPCUpdatesChangeMemoryOnlyAndKeepOtherListeners)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    ASSERT_NE(sysa, nullptr);
    QELVField* status = sysa->findAttribute(kStatus);
    ASSERT_NE(status, nullptr);
    UpdateCounter listener;
    listener.attach(*status);
    const int64_t events = store->lastEventNo();

    // This form takes the target field itself. The value is the one the field already has, so no
    // update is raised and the listener stays at 0. The form used next takes a new field and finds
    // the target by its id.
    app->NoRPCVFieldUpdate(QELVField(kStatus, QELVariant(status->asString())), *status, sysa);
    EXPECT_EQ(listener.heard, 0);
    app->NoRPCVFieldUpdate(new QELVField(kStatus, QELVariant("Halted")), sysa);
    EXPECT_EQ(status->asString(), "Halted");
    EXPECT_EQ(listener.heard, 1);
    // Attribute 1 is the name, and an update of it changes the name of the object too. Like the
    // two updates before it, it adds no event to the store.
    app->NoRPCVFieldUpdate(new QELVField(kName, QELVariant("SYSR")), sysa);
    EXPECT_EQ(sysa->name(), "SYSR");
    EXPECT_EQ(store->lastEventNo(), events);
    listener.detach(*status);
}

// ---- searches and pending operations ------------------------------------------------------

TEST_F(ClientObjects, FindDescendentsAnsweredPendingRaisesNamingTheObject)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("CIPX", "PLEXPROD");
    ASSERT_NE(sysa, nullptr);
    ObjTypeV types;
    types.push_back(app->findObjType("CICS"));
    QELTreeObjV found;
    ASSERT_TRUE(app->findDescendents(sysa, types, "*", found));
    EXPECT_EQ(found.size(), 4u);
    QELTreeObjV everywhere;
    // Each question mark stands for one character, so CICSPA1 matches and CICSPB2 does not.
    ASSERT_TRUE(app->findDescendents(nullptr, types, "CICS??1", everywhere)); // from the root
    EXPECT_EQ(everywhere.size(), 3u);

    server->service().setPending(storeId(sysa->objID()), true);
    try {
        app->findDescendents(sysa, types, "*", found);
        FAIL() << "no exception";
    } catch (const QELPendingOpException& e) {
        EXPECT_EQ(e.objID(), sysa->objID());
        EXPECT_EQ(e.lastText(), "Pending operation on object " + sysa->objID().asString());
    }
    // The lock was given back on the way out.
    std::atomic<bool> took{false};
    // Tried from another thread on purpose: the lock can be taken again by the thread that holds
    // it, so a try from this thread would succeed even if findDescendents had kept it.
    std::thread([&] { took = app->mutex().try_lock(); if (took) app->mutex().unlock(); }).join();
    EXPECT_TRUE(took);
}

// Takes the place of the operator's dialog: it answers from a function and records what it was
// asked. wait() notes the delay without sleeping, so the retries cost no time.
class ScriptedPrompt : public QELPendingCreatePrompt {
public:
    // Gets the number of the question, counted from 1 over the life of the prompt. It must be set
    // before the first question, since calling an empty std::function throws.
    std::function<Answer(int)> answer;
    std::vector<long> waits;
    std::vector<QELString> texts;
    bool lockFreeWhileAsked = true;
    QELClientApp* app = nullptr;

    void wait(std::chrono::milliseconds delay) override { waits.push_back(static_cast<long>(delay.count())); }
    Answer ask(const QELString& caption, const QELString& text, unsigned style) override
    {
        EXPECT_EQ(caption, "Veltrix");
        EXPECT_EQ(style, 0x2035u);
        texts.push_back(text);
        bool free = false;
        // The asking thread cannot judge this for itself, because it may take a lock it already
        // holds. A second thread succeeds only if the asking thread has given back all its holds.
        std::thread([&] {
            free = app->mutex().try_lock();
            if (free)
                app->mutex().unlock();
        }).join();
        // Joined over all questions: one question asked with the lock held turns it false for
        // good.
        lockFreeWhileAsked = lockFreeWhileAsked && free;
        return answer(static_cast<int>(texts.size()));
    }
};

TEST_F(ClientObjects, APendingCreationAsksTheOperatorWithoutHoldingTheLocks)
{
    login("admin", "admin-pw");
    QELClientTreeObj* sysa = obj("MVSS", "SYSA");
    const ObjType* cicsType = app->findObjType("CICS");
    ASSERT_TRUE(sysa && cicsType);
    auto* fresh = dynamic_cast<QELClientTreeObj*>(sysa->createChild("CICSAP", *cicsType));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsPendingCreate());
    // The delay between retries is read from the registry key, so the 25 set here must come back
    // as the recorded waits.
    app->regKey()->SetValue("PendingCreateRetryTime", 25ul);
    server->service().setPending(storeId(fresh->objID()), true);
    auto prompt = std::make_shared<ScriptedPrompt>();
    prompt->app = app.get();
    QELPendingCreatePrompt::install(prompt);

    // Cancel: the operation fails without reaching the server; still pending.
    prompt->answer = [](int) { return QELPendingCreatePrompt::Cancel; };
    {
        // Two holds are the hard case: giving back just one would leave the mutex locked while the
        // operator is asked, and a long wait for an answer would stop the other threads.
        QELClientAppLock held(*app); // a caller's lock, taken twice
        QELClientAppLock again(*app);
        EXPECT_FALSE(fresh->renameObj("CICSAX"));
    }
    EXPECT_EQ(fresh->name(), "CICSAP");
    EXPECT_TRUE(fresh->IsPendingCreate());
    ASSERT_EQ(prompt->texts.size(), 1u);
    EXPECT_EQ(prompt->texts[0],
              "The CICS Region: CICSAP object is pending creation by the Application Server.  Would you like to "
              "Retry or Cancel the current operation?");
    EXPECT_TRUE(prompt->lockFreeWhileAsked);
    // After both locks have gone out of scope nothing is left, so the holds given up for the
    // question were restored in the right number.
    EXPECT_EQ(QELMutexRelease::holdsOfThisThread(app->mutex()), 0u);
    // A read inside a callback is not a place to ask: it fails quietly.
    EXPECT_EQ(fresh->findAttribute(kApplId), nullptr);
    EXPECT_EQ(prompt->texts.size(), 1u);
    EXPECT_GE(logCount("not asked inside a callback"), 1u);

    // Retry twice; the server finishes meanwhile.
    prompt->answer = [&](int n) {
        if (n == 3)
            server->service().setPending(storeId(fresh->objID()), false);
        return QELPendingCreatePrompt::Retry;
    };
    // The counter already stands at 1 from the cancelled question. Question 2 is answered Retry
    // while the server still reports the creation, question 3 finishes it and answers Retry again,
    // and then the rename goes through.
    EXPECT_TRUE(fresh->renameObj("CICSAX"));
    EXPECT_EQ(prompt->texts.size(), 3u);
    // One wait for each of the three questions, the cancelled one included.
    EXPECT_EQ(prompt->waits, (std::vector<long>{25, 25, 25}));
    EXPECT_FALSE(fresh->IsPendingCreate());
    EXPECT_EQ(store->findObj(storeId(fresh->objID()))->name, "CICSAX");

    // Confirmed: never asked again.
    server->service().setPending(storeId(fresh->objID()), true);
    EXPECT_TRUE(fresh->renameObj("CICSAY"));
    EXPECT_EQ(prompt->texts.size(), 3u);
}

TEST_F(ClientObjects, WithoutAPromptAPendingCreationIsCancelled)
{
    QELClientTreeObj* fresh = regionBeingCreated("CICSAN");
    ASSERT_NE(fresh, nullptr);
    QELTreeObjV* children = nullptr;
    // With no prompt installed the operation fails at once, as if Cancel had been chosen, and the
    // caller's pointer stays null.
    EXPECT_FALSE(fresh->getChildList(children));
    EXPECT_EQ(children, nullptr);
    EXPECT_FALSE(app->deleteObj(fresh));
    EXPECT_TRUE(store->findObj(storeId(fresh->objID())).has_value());
    EXPECT_TRUE(fresh->IsPendingCreate());
}

// A write the model cannot send (the object is still being created, so the
// server is not asked from inside the write) is a refusal the writer finds,
// as one the server refused: the field keeps the value it held, and nothing
// reaches the server.
TEST_F(ClientObjects, AWriteToAnObjectStillBeingCreatedIsRefusedAndTheFieldKeepsItsValue)
{
    QELClientTreeObj* fresh = regionBeingCreated("CICSAW");
    ASSERT_NE(fresh, nullptr);
    // Puts a first value into memory without the server. A lookup with findAttribute would give
    // null for an object that is still being created, as the test with the scripted prompt shows,
    // so the field is then taken from attributes() directly.
    app->NoRPCVFieldUpdate(new QELVField(kStatus, QELVariant("Running")), fresh);
    QELVField* status = fresh->attributes().find(kStatus);
    ASSERT_NE(status, nullptr);
    const int64_t events = store->lastEventNo();

    // WriteHeld answers whether the field kept the value written to it, which gives an assignment
    // the result it otherwise lacks. False is expected here, and true below for the same write
    // once the creation is finished.
    EXPECT_FALSE(QELCallResult::WriteHeld(*status, QELVariant("Stopped")));
    const QELCallResult refusal = QELCallResult::Take("");
    // Status 6 tells this case apart from a missing right (4) and from an object that is gone (3):
    // the same write may succeed later.
    EXPECT_EQ(refusal.status(), 6);
    EXPECT_EQ(refusal.message(), "The object is still being created by the server.");
    EXPECT_EQ(refusal.operation(), "change Status of CICSAW");
    EXPECT_EQ(status->asString(), "Running");
    EXPECT_EQ(store->lastEventNo(), events);
    const auto stored = store->objAttr(storeId(fresh->objID()), kStatus);
    // The server may have no Status for this region at all, so a missing value is accepted as
    // well; what must not be there is the refused one.
    EXPECT_TRUE(!stored || stored->s != "Stopped");
    EXPECT_GE(logCount("was not sent"), 1u);

    // Once created, the same write reaches the server and holds.
    server->service().setPending(storeId(fresh->objID()), false);
    EXPECT_TRUE(QELCallResult::WriteHeld(*status, QELVariant("Stopped")));
    EXPECT_EQ(store->objAttr(storeId(fresh->objID()), kStatus)->s, "Stopped");
}

// ---- methods -------------------------------------------------------------------------------

TEST_F(ClientObjects, MethodResultsBelongToTheCallerAndAFilledOutPointerRaisesFirst)
{
    login("operator", "op-pw");
    QELMethodParamV params;
    QELVariant last(int32_t(0)), max(int32_t(10));
    params.append(1, &last);
    params.append(2, &max);
    tagMETHOD_PARAMS* in = params.toXmit();
    tagMETHOD_PARAMS* out = nullptr;
    // Starts at 99 so that the 0 checked below must have been written by the call.
    unsigned long status = 99;
    QELString message;
    root->invokeMethod("GetNotifications", in, &out, &status, &message);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->count, 3u);
    EXPECT_EQ(status, 0u);

    // Leaving out filled is the point of the next call: taking it would lose the first result, so
    // the call must throw before anything is sent. The empty log and the unchanged pointer show
    // both.
    tagMETHOD_PARAMS* held = out;
    log.str("");
    EXPECT_THROW(root->invokeMethod("GetNotifications", in, &out, nullptr, nullptr), QELInvokeMethodException);
    EXPECT_EQ(out, held); // the caller's result is untouched
    EXPECT_EQ(logCount("return."), 0u);
    // The result belongs to the caller and is released once here, before out is set to null for
    // the next call.
    XCMETHOD_PARAMS::release(out);

    // A server failure raises with the result code; nothing is left at out.
    out = nullptr;
    try {
        // Leaving out the parameters makes the server fail the method. The status and message
        // pointers may be null, as the exception carries both.
        root->invokeMethod("GetNotifications", nullptr, &out, nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const QELInvokeMethodException& e) {
        EXPECT_NE(e.lastText().find("RPC error"), std::string::npos);
        // The server's status and its own words travel with it.
        EXPECT_TRUE(e.refusal().refused());
        EXPECT_EQ(e.refusal().status(), e.excpNo());
        EXPECT_FALSE(e.refusal().message().empty());
        EXPECT_NE(e.lastText().find(e.refusal().message()), std::string::npos) << e.lastText();
    }
    EXPECT_EQ(out, nullptr);
    // The parameters made by toXmit stay with the caller through both calls that used them, so
    // they are released here and not by invokeMethod.
    XCMETHOD_PARAMS::release(in);
}

} // namespace
