/*
 * Runs console calls end to end against a live request server and multicaster, and compares what
 * the caller is told with the store, the journal and the notifications that consoles hear.
 * Notifications arrive on other threads, so the tests wait on a handler for a count before they
 * read what it has seen. Most tests follow one change or refusal through all these places; others
 * cover reading many child lists, the meta data bundle, malformed calls, lost consoles and
 * changers at once. Where a server must misbehave or lack a call, a test builds one from the real
 * interface with an operation replaced, or with a table of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "AppServerHarness.h"
#include "MetaSchema.h"
#include "ObjTypeID.h"
#include "RpcBindingHandle.h"
#include "ReqSvrInterface.h"
#include "ReqSvrXmit.h"
#include "RpcStatus.h"
#include "XCMETHOD_PARAMS.h"
#include "XmitExpect.h"

namespace {

using AppServer = AppServerHarness;

// Asks the store directly, without a console's rights or session. A name that is not found fails
// the test but still returns {0, 0}, which the server takes for the enterprise itself, so look at
// that failure first.
tagSTRUCT_OBJID idOf(ReqSvrStore& store, const char* cid, const char* name) {
    auto o = store.findObjByName(cid, name);
    EXPECT_TRUE(o.has_value()) << name;
    return {o ? o->id.no : 0, o ? o->id.cls : int16_t(0)};
}

// The journal rows a console polling with GetNotifications receives after `last`.
std::vector<std::vector<StoreValue>> poll(ReqSvrClient& c, int64_t last) {
    // The request belongs to this function and is released once the call is back; the reply is
    // released after its values have been taken out.
    tagMETHOD_PARAMS* req = ReqSvrXmit::newParams({MethodParamValue::ofValue(1, StoreValue::ofLong(last)),
                                                   MethodParamValue::ofValue(2, StoreValue::ofLong(100))});
    tagMETHOD_PARAMS* reply = nullptr;
    uint32_t status = 0;
    char* message = nullptr;
    tagSTRUCT_OBJID root{0, 0};
    EXPECT_EQ(c.InvokeObjectMethod(&root, SampleModel::MethodGetNotifications, req, &reply, &status, &message),
              QEL_RET_SUCCESS);
    XCMETHOD_PARAMS::release(req);
    ReqSvrClient::Free(message);
    auto params = ReqSvrXmit::params(reply);
    XCMETHOD_PARAMS::release(reply);
    // The rows are in the last of three parameters. With any other shape the caller gets no rows,
    // and its own check of the count fails too.
    EXPECT_TRUE(params && params->size() == 3);
    return params && params->size() == 3 ? params->at(2).table.rows : std::vector<std::vector<StoreValue>>{};
}

TEST_F(AppServer, ChangesReachTheOtherConsolePushedAndPolled) {
    TestConsole& admin = console();
    TestConsole& watcher = console();
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    ASSERT_EQ(watcher.login("operator", "op-pw"), 1);
    // Taken after the logins and before the first change, so that polling from here gives the rows
    // of this test's changes alone.
    const int64_t before = store->lastEventNo();

    tagSTRUCT_OBJID sysa = idOf(*store, "MVSS", "SYSA");
        // Rename, create, link, attribute, delete.
    ASSERT_EQ(admin.reqsvr.RenameObj(&sysa, "SYSA-PROD"), QEL_RET_SUCCESS);
    // The parent link travels inside the create call. It brings no notification of its own: the
    // "cl" expected below is that of the separate RUNC link.
    tagLINKARG parent{const_cast<char*>("PHYC"), sysa, 2, LinkContainment};
    tagLINKARGV args{1, &parent};
    tagSTRUCT_OBJID created{};
    ASSERT_EQ(admin.reqsvr.CreateObj("CICSA9", static_cast<int32_t>(ObjTypeID::codeToID("CICS")), nullptr, &args,
                                     nullptr, &created),
              QEL_RET_SUCCESS);
    tagLINK link{const_cast<char*>("RUNC"), sysa, created, 0};
    ASSERT_EQ(admin.reqsvr.CreateLink(&link), QEL_RET_SUCCESS);
    tagQELVARIANT v{};
    // The variant's content belongs to the test until clear, and the field only points to it, so
    // clear has to come after the call.
    ReqSvrXmit::fill(v, StoreValue::ofText("Degraded"));
    tagQELVFIELD field{*store->stringToId("Status"), &v};
    ASSERT_EQ(admin.reqsvr.SetObjAttr(&created, &field, 0), QEL_RET_SUCCESS);
    QELXmit::clear(v);
    // Read from the store now, since the delete that follows takes the object away.
    auto stored = store->objAttr(ReqSvrXmit::id(created), *store->stringToId("Status"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, StoreValue::ofText("Degraded"));
    ASSERT_EQ(admin.reqsvr.DeleteObj(&created), QEL_RET_SUCCESS);

    const std::vector<std::string> kinds = {"ro", "co", "cl", "oac", "do"};
    // The console that made the changes hears them as well, not just the watcher.
    for (TestConsole* c : {&watcher, &admin}) {
        ASSERT_TRUE(c->handler.waitFor(kinds.size())) << c->handler.count();
        auto seen = c->handler.seen();
        // waitFor returns once enough have come; the exact size then catches a notification too
        // many.
        ASSERT_EQ(seen.size(), kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(seen[i].kind, kinds[i]) << i;
        EXPECT_EQ(seen[0].objNum, sysa.objNum);
        EXPECT_EQ(seen[0].text, "SYSA-PROD");
        EXPECT_EQ(seen[1].objNum, created.objNum);
        EXPECT_EQ(seen[1].text, "CICSA9");
        EXPECT_EQ(seen[2].text, "RUNC");
        EXPECT_EQ(seen[4].objNum, created.objNum);
    }
    // The same changes through polling, in the same order.
    auto rows = poll(watcher.reqsvr, before);
    ASSERT_EQ(rows.size(), kinds.size());
    const std::vector<int64_t> codes = {JournalEntry::Renamed, JournalEntry::Created, JournalEntry::LinkCreated,
                                        JournalEntry::AttrUpdated, JournalEntry::Deleted};
    // In a journal row, column 0 holds the code of the change and column 4 its text.
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(rows[i][0].i, codes[i]) << i;
    EXPECT_EQ(rows[1][4].s, "CICSA9");
}

TEST_F(AppServer, RefusalsWrongPasswordsAndNamesHoldingSql) {
    TestConsole& op = console();
    TestConsole& intruder = console();
    tagQEL_RET r = QEL_RET_SUCCESS;
    EXPECT_EQ(intruder.login("admin", "not-the-password", &r), ReqSvrService::kLoginRefused);
    EXPECT_NE(r, QEL_RET_SUCCESS);
    EXPECT_EQ(intruder.lastMessage, "Invalid user name or password");
    tagSTRUCT_OBJID root{0, 0};
    tagLOB* lob = nullptr;
    EXPECT_NE(intruder.reqsvr.FindObj(&root, &lob), QEL_RET_SUCCESS);  // no session

    ASSERT_EQ(op.login("operator", "op-pw"), 1);
    tagSTRUCT_OBJID sysb = idOf(*store, "MVSS", "SYSB");
    // A refused change must leave no trace: the name stays and the journal gets no new row, so its
    // last number is the same afterwards.
    const int64_t before = store->lastEventNo();
    EXPECT_NE(op.reqsvr.RenameObj(&sysb, "mine now"), QEL_RET_SUCCESS);
    EXPECT_NE(op.reqsvr.DeleteObj(&sysb), QEL_RET_SUCCESS);
    EXPECT_EQ(store->findObj(ReqSvrXmit::id(sysb))->name, "SYSB");
    EXPECT_EQ(store->lastEventNo(), before);
    // Reading is an operator's right.
    ASSERT_EQ(op.reqsvr.FindObj(&sysb, &lob), QEL_RET_SUCCESS);
    EXPECT_STREQ(lob->name, "SYSB");
    QELXmit::release(lob);

    TestConsole& admin = console();
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    // Holds quotes, a statement end, a comment mark and the wildcards of LIKE. It has to come back
    // unchanged both through a client and from the store.
    const char* name = "Robert'); DROP TABLE objects; -- \"quoted\" %_";
    ASSERT_EQ(admin.reqsvr.RenameObj(&sysb, name), QEL_RET_SUCCESS);
    lob = nullptr;
    ASSERT_EQ(op.reqsvr.FindObj(&sysb, &lob), QEL_RET_SUCCESS);
    EXPECT_STREQ(lob->name, name);
    QELXmit::release(lob);
    EXPECT_EQ(store->findObj(ReqSvrXmit::id(sysb))->name, name);
}

// A call the server does not carry out comes back with the server's own
// reason; a call it carries out, and the next call of the thread, carry none.
TEST_F(AppServer, ARefusedCallBringsTheServersReasonAndASuccessNone) {
    TestConsole& op = console();
    TestConsole& admin = console();
    ASSERT_EQ(op.login("operator", "op-pw"), 1);
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    tagSTRUCT_OBJID sysb = idOf(*store, "MVSS", "SYSB");
    tagSTRUCT_OBJID root{0, 0};
    // A real class with a number that no object has, so the call fails for the missing object and
    // not for its class.
    tagSTRUCT_OBJID gone{987654, sysb.classNum};
    const int32_t status = *store->stringToId("Status");
    tagQELVARIANT tooLong{};
    // The fields below point to these variants and the calls in the table run later, so both are
    // cleared only after the loop.
    ReqSvrXmit::fill(tooLong, StoreValue::ofText(std::string(5000, 'x')));
    tagQELVFIELD longField{status, &tooLong};
    // A name longer than "name" holds (254 characters in the meta data).
    const std::string longName(300, 'N');
    tagQELVARIANT longNameValue{};
    ReqSvrXmit::fill(longNameValue, StoreValue::ofText(longName));
    tagQELVFIELD longNameField{*store->stringToId("name"), &longNameValue};
    const char* nameTooLong = "The value was refused: attribute \"name\" takes at most 254 characters.";
    struct Case {
        const char* what;
        std::function<tagQEL_RET()> call;
        tagQEL_RET result;
        const char* reason;  // a part of the reason
    };
    // The order matters. The rename to 254 characters succeeds and really changes the object, and
    // the last case gives it back the name that is checked at the end. Both also follow failed
    // calls, so an old reason that was not cleared would show.
    const Case cases[] = {
        {"delete without the right", [&] { return op.reqsvr.DeleteObj(&sysb); }, tagQEL_RET(4),
         "The user \"operator\" does not hold the right \"object_delete\"."},
        {"rename without the right", [&] { return op.reqsvr.RenameObj(&sysb, "mine"); }, tagQEL_RET(4),
         "does not hold the right \"object_rename\""},
        {"delete the enterprise", [&] { return admin.reqsvr.DeleteObj(&root); }, tagQEL_RET(4),
         "The enterprise itself cannot be deleted."},
        {"delete what is gone", [&] { return admin.reqsvr.DeleteObj(&gone); }, tagQEL_RET(3),
         "The object is no longer on the server."},
        {"a value that does not fit", [&] { return admin.reqsvr.SetObjAttr(&sysb, &longField, 0); }, tagQEL_RET(4),
         "The value was refused: "},
        {"a rename to a name too long", [&] { return admin.reqsvr.RenameObj(&sysb, longName.c_str()); }, tagQEL_RET(4),
         nameTooLong},
        {"a name too long written as a value", [&] { return admin.reqsvr.SetObjAttr(&sysb, &longNameField, 0); },
         tagQEL_RET(4), nameTooLong},
        {"a name of the most characters", [&] { return admin.reqsvr.RenameObj(&sysb, std::string(254, 'S').c_str()); },
         QEL_RET_SUCCESS, ""},
        {"a rename it carries out", [&] { return admin.reqsvr.RenameObj(&sysb, "SYSB"); }, QEL_RET_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.result);
        // Read directly after the call and on the same thread, before another call can replace it.
        const QELString reason = ReqSvrClient::LastReason();
        if (*c.reason) {
            EXPECT_NE(reason.find(c.reason), QELString::npos) << reason;
        } else {
            EXPECT_EQ(reason, "");
        }
    }
    QELXmit::clear(tooLong);
    QELXmit::clear(longNameValue);
    EXPECT_EQ(store->findObj(ReqSvrXmit::id(sysb))->name, "SYSB");
}

// Many child lists in one exchange, or in several that follow each other,
// carry the records of each list read alone. A server without that call (one
// older than it) answers with the run time's fault: the client tells why,
// asks it no more, and single lists go on.
TEST_F(AppServer, ManyChildListsInOneExchangeAndAServerWithoutThatCall) {
    TestConsole& op = console();
    ASSERT_EQ(op.login("operator", "op-pw"), 1);
    // The enterprise comes first, then objects of the store up to 60 ids together, then one id
    // that does not exist. The store must hold at least one object, as ids[1] is used below.
    std::vector<tagSTRUCT_OBJID> ids{{0, 0}};
    for (const StoreObject& o : store->findDescendents(std::nullopt, {}, ""))
        if (ids.size() < 60) ids.push_back(ReqSvrXmit::id(o.id));
    ids.push_back({987654, ids[1].classNum});  // not there
    // Points into the vector, which must not grow from here on.
    const tagOBJIDV asked{static_cast<uint32_t>(ids.size()), ids.data()};
    struct Alone {
        tagQEL_RET result;
        tagLOBLIST* objects = nullptr;
        tagLINKV* links = nullptr;
    };
    std::vector<Alone> alone(ids.size());
    // Each list read by a call of its own is the measure for all the combined reads that follow.
    for (size_t i = 0; i < ids.size(); ++i)
        alone[i].result = op.reqsvr.GetChildList(&ids[i], &alone[i].objects, &alone[i].links);
    // All in one exchange; in exchanges of some ids each, the last one
    // shorter; one id each.
    for (uint32_t perExchange : {ReqSvrClient::kMaxChildLists, 7u, 1u}) {
        SCOPED_TRACE("exchanges of " + std::to_string(perExchange));
        std::vector<uint32_t> heard;
        // The callback compares while the lists are at hand. An ASSERT in it leaves only the
        // callback, so the remaining ids are still heard and checked.
        ASSERT_EQ(op.reqsvr.GetChildLists(
                      &asked,
                      [&](uint32_t i, tagQEL_RET r, const tagLOBLIST& objects, const tagLINKV& links) {
                          SCOPED_TRACE("id " + std::to_string(i));
                          heard.push_back(i);
                          ASSERT_LT(i, alone.size());
                          EXPECT_EQ(r, alone[i].result);
                          // An id that failed has no lists to compare; its result was compared
                          // just above.
                          if (r != QEL_RET_SUCCESS) return;
                          ASSERT_EQ(objects.count, alone[i].objects->count);
                          ASSERT_EQ(links.count, alone[i].links->count);
                          expectSameObjects(objects.lobs, alone[i].objects->lobs, objects.count);
                          expectSameLinks(links.links, alone[i].links->links, links.count);
                      },
                      perExchange),
                  QEL_RET_SUCCESS);
        // Every index must be heard once and in the order asked, however the ids were split into
        // exchanges.
        std::vector<uint32_t> all(ids.size());
        std::iota(all.begin(), all.end(), 0u);
        EXPECT_EQ(heard, all);
    }
    // The missing id has a result of its own, while the calls for many lists succeeded as a whole.
    EXPECT_EQ(alone.back().result, tagQEL_RET(3));
    for (Alone& a : alone) {
        QELXmit::release(a.objects);
        QELXmit::release(a.links);
    }
    // More than one exchange carries is not sent.
    std::vector<tagSTRUCT_OBJID> tooMany(ReqSvrClient::kMaxChildLists + 1, ids[0]);
    const tagOBJIDV tooManyV{static_cast<uint32_t>(tooMany.size()), tooMany.data()};
    EXPECT_EQ(op.reqsvr.GetChildLists(&tooManyV, [](uint32_t, tagQEL_RET, const tagLOBLIST&, const tagLINKV&) {
        ADD_FAILURE() << "nothing was asked";
    }), QEL_RET_FAILED);

    // Servers of their own whose GetChildLists is `op`, and an operator's
    // console logged in to each.
    ReqSvrService other(*store, MethodRegistry::withCoreMethods());
    std::vector<std::unique_ptr<ServerBase>> servers;
    // Copies the real interface, swaps in the given operation, starts the server on a local
    // endpoint and logs the client in. An ASSERT here leaves only the lambda, and the test goes
    // on.
    auto serve = [&](const char* name, RpcOperation op, ReqSvrClient& client) {
        RpcInterface iface = ReqSvrInterface::make(other);
        iface.operations[ReqSvrClient::OpGetChildLists] = std::move(op);
        auto& server = *servers.emplace_back(std::make_unique<ServerBase>(name, nullptr));
        ASSERT_TRUE(server.AddProtocol("ncalrpc", nullptr, 5));
        server.AddInterface(iface);
        ASSERT_TRUE(server.Run(1, 5, 1));
        QELString binding;
        ASSERT_TRUE(server.GetBindingString("ncalrpc", binding));
        client.SetEndpoint(RpcBindingString::parse(binding)->endpoint);
        ASSERT_TRUE(client.initialize());
        int32_t level = 0;
        char* message = nullptr;
        // Nothing listens at this address; these consoles make calls and hear no notifications.
        const QELString notify = QELString("ncalrpc:[") + name + "-console]";
        ASSERT_EQ(client.Login(nullptr, "operator", "op-pw", "", notify.c_str(), &level, &message, nullptr),
                  QEL_RET_SUCCESS);
        ReqSvrClient::Free(message);
    };

    // A server that fails the third exchange of a call: the ids of the
    // first two (a quarter of 12 ids, then 12) have their lists, none after
    // them, and the call fails.
    ReqSvrClient flakyClient(nullptr, nullptr, "ncalrpc", 0, 2000, 1);
    std::atomic<int> exchanges{0};
    serve("flaky",
          [&exchanges, inner = ReqSvrInterface::make(other).operations[ReqSvrClient::OpGetChildLists]](
              NdrReader& r, NdrWriter& out, RpcCallContext& c) {
              // Counts first and throws before the real operation runs, so the third exchange
              // yields no list at all.
              if (++exchanges == 3) throw RpcFault(RpcStatus::FaultUnspecified);
              inner(r, out, c);
          },
          flakyClient);
    std::vector<uint32_t> heard;
    EXPECT_EQ(flakyClient.GetChildLists(&asked, [&](uint32_t i, tagQEL_RET, const tagLOBLIST&, const tagLINKV&) {
        heard.push_back(i);
    }, 12), QEL_RET_FAILED);
    // The first exchange asks for 12 / 4 = 3 ids and the second for 12, so indexes 0 to 14 are
    // heard.
    std::vector<uint32_t> firstTwo(3 + 12);
    std::iota(firstTwo.begin(), firstTwo.end(), 0u);
    EXPECT_EQ(heard, firstTwo);
    EXPECT_EQ(exchanges.load(), 3) << "none asked after the one that failed";
    EXPECT_NE(ReqSvrClient::LastReason(), "");

    // The older server: the same calls but that one, whose number it faults.
    ReqSvrClient client(nullptr, nullptr, "ncalrpc", 0, 2000, 1);
    std::atomic<int> faulted{0};
    serve("older",
          [&faulted](NdrReader&, NdrWriter&, RpcCallContext&) {
              ++faulted;
              throw RpcFault(RpcStatus::OpRangeError);
          },
          client);
    // The second attempt must fail with the same reason but without another exchange, so the count
    // of faults stays at 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(client.GetChildLists(&asked, [](uint32_t, tagQEL_RET, const tagLOBLIST&, const tagLINKV&) {
            ADD_FAILURE() << "no list from the older server";
        }, 5), QEL_RET_FAILED);
        EXPECT_NE(ReqSvrClient::LastReason().find("does not read many child lists"), QELString::npos)
            << ReqSvrClient::LastReason();
    }
    EXPECT_EQ(faulted.load(), 1) << "asked once";
    tagLOBLIST* objects = nullptr;
    tagLINKV* links = nullptr;
    // The same client still reads a single list: only the call for many lists is given up.
    EXPECT_EQ(client.GetChildList(&ids[0], &objects, &links), QEL_RET_SUCCESS);
    EXPECT_NE(objects, nullptr);
    QELXmit::release(objects);
    QELXmit::release(links);

    // Asked for ahead, from a server whose exchanges wait at a gate: they go
    // out at once, on a connection of their own (while one waits, the
    // client's other calls are answered), and are read later with the lists
    // GetChildLists gives. An answer dropped unread asks for nothing after
    // the exchange under way.
    ReqSvrClient aheadClient(nullptr, nullptr, "ncalrpc", 0, 2000, 1);
    std::mutex gateMutex;
    std::condition_variable gateMoved;
    bool open = true;
    // An exchange counts as entered when it arrives and as served when its lists are written, so
    // the difference is what waits at the gate or is being answered.
    std::atomic<int> entered{0}, served{0};
    serve("ahead",
          [&, inner = ReqSvrInterface::make(other).operations[ReqSvrClient::OpGetChildLists]](
              NdrReader& r, NdrWriter& out, RpcCallContext& c) {
              ++entered;
              {
                  std::unique_lock lock(gateMutex);
                  // The condition is tested under the mutex, so a gate opened before the wait
                  // begins is not missed. The lock ends with the block, and exchanges that have
                  // passed do not hold each other up.
                  gateMoved.wait(lock, [&] { return open; });
              }
              inner(r, out, c);
              ++served;
          },
          aheadClient);
    auto setGate = [&](bool to) {
        std::lock_guard lock(gateMutex);
        open = to;
        gateMoved.notify_all();
    };
    // Looks up to 1000 times with 5 ms between, about five seconds, and returns the last state, so
    // a hang becomes a failed check.
    auto until = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    // Keeps the counts of the lists and not the lists, which is enough to compare two reads of the
    // same ids.
    struct Heard {
        uint32_t index;
        tagQEL_RET result;
        uint32_t objects, links;
        bool operator==(const Heard&) const = default;
    };
    auto hear = [](std::vector<Heard>& into) {
        // Refers to the caller's vector, which must live until the answers have been read.
        return [&into](uint32_t i, tagQEL_RET r, const tagLOBLIST& objects, const tagLINKV& links) {
            into.push_back({i, r, objects.count, links.count});
        };
    };
    std::vector<Heard> whole, ahead;
    ASSERT_EQ(aheadClient.GetChildLists(&asked, hear(whole), 12), QEL_RET_SUCCESS);
    // An exchange is counted before its answer goes back, so the number is complete once the call
    // has returned.
    const int wholeExchanges = served.load();
    // Nothing is under way here, so the counters can start again from 0.
    entered = served = 0;
    setGate(false);
    std::unique_ptr<ReqSvrClient::ChildListsAnswer> answer = aheadClient.AskChildLists(&asked, 12);
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(until([&] { return entered == 1; }));
    objects = nullptr;
    links = nullptr;
    // This operation does not pass the gate. It can only be answered now if it does not share a
    // connection with the waiting exchange.
    EXPECT_EQ(aheadClient.GetChildList(&ids[1], &objects, &links), QEL_RET_SUCCESS) << "not held up";
    QELXmit::release(objects);
    QELXmit::release(links);
    setGate(true);
    // All exchanges finish although nothing has been read yet, so asking does not wait for the
    // reader.
    ASSERT_TRUE(until([&] { return served == wholeExchanges; })) << "all asked before any is read";
    EXPECT_EQ(aheadClient.ReceiveChildLists(*answer, hear(ahead)), QEL_RET_SUCCESS);
    EXPECT_EQ(ahead, whole);
    entered = served = 0;
    setGate(false);
    answer = aheadClient.AskChildLists(&asked, 12);
    ASSERT_TRUE(until([&] { return entered == 1; }));
    // Another thread opens the gate while the answer is being dropped. Opened before the reset, it
    // would let the next exchange go out; opened on this thread after it, it could come too late
    // for a reset that waits for the held exchange.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        setGate(true);
    });
    answer.reset();
    opener.join();
    // One served means the held exchange ran to its end and no other followed.
    EXPECT_EQ(served.load(), 1);

    // On two lanes: two exchanges are under way at once, each on a
    // connection of its own, and the answers are read in order with the
    // lists GetChildLists gives.
    entered = served = 0;
    setGate(false);
    answer = aheadClient.AskChildLists(&asked, 12, 2);
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(until([&] { return entered == 2; })) << "two at once";
    // Gives a third exchange time to arrive if one was sent by mistake; the count is taken again
    // afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(entered.load(), 2) << "no third before one is answered";
    setGate(true);
    std::vector<Heard> twoLanes;
    EXPECT_EQ(aheadClient.ReceiveChildLists(*answer, hear(twoLanes)), QEL_RET_SUCCESS);
    EXPECT_EQ(twoLanes, whole);
    answer.reset();

    // On two lanes from a server that fails every exchange after the first
    // two: the lists of those two come, none after them, and nothing is
    // asked after the exchanges under way when one failed. The first is
    // answered only once the second has come: the second lane's connection
    // is still being made when the first is answered, and the third could
    // otherwise come before it.
    ReqSvrClient laneClient(nullptr, nullptr, "ncalrpc", 0, 2000, 1);
    std::atomic<int> laneExchanges{0};
    serve("lanes",
          [&laneExchanges, &until, inner = ReqSvrInterface::make(other).operations[ReqSvrClient::OpGetChildLists]](
              NdrReader& r, NdrWriter& out, RpcCallContext& c) {
              // Each exchange decides by its own number, as the counter may move on while this one
              // waits.
              const int n = ++laneExchanges;
              if (n == 1) until([&] { return laneExchanges >= 2; });
              if (n > 2) throw RpcFault(RpcStatus::FaultUnspecified);
              inner(r, out, c);
          },
          laneClient);
    heard.clear();
    EXPECT_EQ(laneClient.GetChildLists(&asked, [&](uint32_t i, tagQEL_RET, const tagLOBLIST&, const tagLINKV&) {
        heard.push_back(i);
    }, 12, 2), QEL_RET_FAILED);
    EXPECT_EQ(heard, firstTwo);
    // The third has to be sent for the failure to show, and the other lane may have sent the
    // fourth by then.
    EXPECT_GE(laneExchanges.load(), 3);
    EXPECT_LE(laneExchanges.load(), 4) << "the third and fourth at most, under way at once";
    // The operations use the counters and the gate, which are declared after the list of servers
    // and so destroyed before it. The servers have to stop while those still exist.
    for (auto& s : servers) s->Stop();
}

TEST_F(AppServer, MetaDataBundleRoundTripAndStamp) {
    TestConsole& c = console();
    ASSERT_EQ(c.login("operator", "op-pw"), 1);
    // Sends the stamp of the bundle the console already has, 0 for none. The caller owns the reply
    // and releases it.
    auto fetch = [&](int32_t cached) {
        tagMETHOD_PARAMS* req = ReqSvrXmit::newParams({MethodParamValue::ofValue(1, StoreValue::ofLong(cached))});
        tagMETHOD_PARAMS* reply = nullptr;
        uint32_t status = 0;
        tagSTRUCT_OBJID null{0, 0};
        EXPECT_EQ(c.reqsvr.InvokeObjectMethod(&null, MethodRegistry::kMetaDataMethodId, req, &reply, &status, nullptr),
                  QEL_RET_SUCCESS);
        XCMETHOD_PARAMS::release(req);
        return reply;
    };
    tagMETHOD_PARAMS* reply = fetch(0);
    ASSERT_NE(reply, nullptr);
    const uint32_t n = reply->count;
    // Of the 19 parameters, 0 to 16 are tables, 17 is the list of their names and 18 is the stamp.
    ASSERT_EQ(n, 19u);
    // Every table by its name, with the rows of the store.
    auto back = ReqSvrXmit::params(reply);
    ASSERT_TRUE(back.has_value());
    // Row i of the list names the table in parameter i - 1: row 1 goes with parameter 0 and row 17
    // with parameter 16. Row 0 is passed over.
    for (uint32_t i = 1; i <= n - 2; ++i) {
        const MetaTableDef* def = MetaSchema::byName(back->at(n - 2).table.rows.at(i)[0].s);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(reply->params[i - 1].table->tableClass, def->tableClass);
        EXPECT_EQ(back->at(i - 1).table.rows, store->metaRows(def->tableClass)) << def->name;
    }
    const int32_t stamp = reply->params[n - 1].value.u.longVal;
    EXPECT_EQ(stamp, store->metaStamp());
    // The cache file's encoding reads back to the same stamp.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(XCMETHOD_PARAMS(reply).encode(bytes));
    XCMETHOD_PARAMS decoded(bytes.data(), bytes.size());
    ASSERT_TRUE(decoded.valid());
    EXPECT_EQ(decoded.params()->params[n - 1].value.u.longVal, stamp);
    XCMETHOD_PARAMS::release(reply);

    // A new row in one table has to change the stamp, so a console that asks with the old one gets
    // a different stamp back.
    store->insertMetaRow(MetaSchema::MethodParamType, {StoreValue::ofText("float"), StoreValue::ofLong(62)});
    reply = fetch(stamp);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(reply->params[reply->count - 1].value.u.longVal, stamp);
    XCMETHOD_PARAMS::release(reply);

    // One table at a time, as the database context asks.
    tagQELDBTABLE* table = nullptr;
    ASSERT_EQ(c.reqsvr.GetQELDBTable(MetaSchema::ObjClass, &table), QEL_RET_SUCCESS);
    EXPECT_EQ(table->rowCount, store->metaRows(MetaSchema::ObjClass).size());
    QELXmit::release(table);
    char* text = c.reqsvr.QELIDToString(*store->stringToId("AlertState"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "AlertState");
    ReqSvrClient::Free(text);
    // An unknown name gives all bits set and not 0.
    EXPECT_EQ(c.reqsvr.StringToQELID("no such name"), 0xFFFFFFFFu);
}

TEST_F(AppServer, MalformedCallsGetFaultsAndTheServerKeepsServing) {
    // Calls through a bare binding, since the client would only send well-formed requests.
    RpcBindingHandle raw(QELString("ncacn_ip_tcp:127.0.0.1[") + reqsvrPort + "]", ReqSvrClient::Interface());
    // An empty request, one of a single byte, one of eight and one of 64 bytes, each sent to four
    // operations that expect parameters.
    const std::vector<std::vector<uint8_t>> junk = {
        {}, {0x01}, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, std::vector<uint8_t>(64, 0xee)};
    for (uint16_t op : {uint16_t(ReqSvrClient::OpLogin), uint16_t(ReqSvrClient::OpFindObj),
                        uint16_t(ReqSvrClient::OpInvokeObjectMethod), uint16_t(ReqSvrClient::OpCreateObj)})
        for (const auto& stub : junk) {
            RpcReply reply;
            EXPECT_NE(raw.Call(op, stub.data(), stub.size(), reply), RpcStatus::Ok) << op;
        }
    RpcReply reply;
    // A number behind the last operation must get this very status, which clients use to recognise
    // a call the server does not have.
    EXPECT_EQ(raw.Call(ReqSvrClient::OpCount + 5, nullptr, 0, reply), RpcStatus::OpRangeError);
    TestConsole& c = console();
    EXPECT_EQ(c.login("operator", "op-pw"), 1);
    EXPECT_EQ(c.reqsvr.Alive(), QEL_RET_SUCCESS);
}

TEST_F(AppServer, AVanishedConsoleIsDroppedWithoutHoldingUpTheOthers) {
    TestConsole& admin = console();
    TestConsole& stays = console();
    ASSERT_EQ(admin.login("admin", "admin-pw"), 2);
    ASSERT_EQ(stays.login("operator", "op-pw"), 1);
    {
        // Only the notification server stops. The console object stays in the fixture until
        // TearDown and does not log out, so both servers still count it.
        TestConsole& gone = console();
        ASSERT_EQ(gone.login("operator", "op-pw"), 1);
        gone.server.Stop();  // the console process is gone
    }
    EXPECT_EQ(multicaster->Consoles().size(), 3u);
    tagSTRUCT_OBJID sysa = idOf(*store, "MVSS", "SYSA");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(admin.reqsvr.RenameObj(&sysa, ("SYSA-" + std::to_string(i)).c_str()), QEL_RET_SUCCESS);
    // All five renames reach the other console although the first of them already meets the dead
    // one.
    ASSERT_TRUE(stays.handler.waitFor(5));
    // The multicaster gives up on it after its bounded retry ...
    for (int i = 0; i < 200 && multicaster->Consoles().size() != 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(multicaster->Consoles().size(), 2u);
    // ... and the request server ends its session when a probe finds it gone.
    EXPECT_EQ(reqsvr->service().sessions().size(), 3u);
    // Dropping a console from the multicaster does not end its session, so there are still three.
    // The probe is run by hand here, and it removes the session from the service and from the
    // store.
    reqsvr->ProbeSessions();
    EXPECT_EQ(reqsvr->service().sessions().size(), 2u);
    EXPECT_EQ(store->sessions().size(), 2u);
}

TEST_F(AppServer, ConcurrentRenamesLoseNoUpdateAndEveryoneHearsBoth) {
    TestConsole& a = console();
    TestConsole& b = console();
    ASSERT_EQ(a.login("admin", "admin-pw"), 2);
    ASSERT_EQ(b.login("admin", "admin-pw"), 2);
    tagSTRUCT_OBJID target = idOf(*store, "UNXH", "unixhost1");
    // Either rename may come last, so the test does not expect a certain name. It expects that
    // what each console heard last is what the store holds.
    std::thread ta([&] { EXPECT_EQ(a.reqsvr.RenameObj(&target, "from-a"), QEL_RET_SUCCESS); });
    std::thread tb([&] { EXPECT_EQ(b.reqsvr.RenameObj(&target, "from-b"), QEL_RET_SUCCESS); });
    ta.join();
    tb.join();
    for (TestConsole* c : {&a, &b}) {
        ASSERT_TRUE(c->handler.waitFor(2));
        auto seen = c->handler.seen();
        // The later rename is the name that stays.
        EXPECT_EQ(seen.back().text, store->findObj(ReqSvrXmit::id(target))->name);
    }
}

// Changers at once: each gets the answer of its own change, a failing one
// among them (unknown object, a link to a missing object) fails alone, and
// a console hears the changes that were made, in the order of the journal.
TEST_F(AppServer, ConcurrentChangersGetTheirOwnAnswersAndEveryoneHearsTheCommitOrder) {
    constexpr int kChangers = 6, kRounds = 20;
    TestConsole& watcher = console();
    ASSERT_EQ(watcher.login("operator", "op-pw"), 1);
    // The pointers stay valid while more consoles are added. All are made on this thread, as the
    // fixture's list has no lock.
    std::vector<TestConsole*> changers;
    for (int i = 0; i < kChangers; ++i) {
        changers.push_back(&console());
        ASSERT_EQ(changers.back()->login("admin", "admin-pw"), 2);
    }
    const int64_t before = store->lastEventNo();
    tagSTRUCT_OBJID sysa = idOf(*store, "MVSS", "SYSA");
    const int32_t cicsType = static_cast<int32_t>(ObjTypeID::codeToID("CICS"));

    std::vector<std::vector<std::string>> renamed(kChangers);
    std::vector<std::thread> threads;
    for (int t = 0; t < kChangers; ++t)
        threads.emplace_back([&, t] {
            ReqSvrClient& c = changers[size_t(t)]->reqsvr;
            tagSTRUCT_OBJID own = idOf(*store, "UNXH", ("unixhost" + std::to_string(t + 1)).c_str());
            tagSTRUCT_OBJID nobody{99999, own.classNum};
            tagLINKARG missing{const_cast<char*>("CONT"), tagSTRUCT_OBJID{99999, sysa.classNum}, 2, LinkContainment};
            tagLINKARGV args{1, &missing};
            for (int i = 0; i < kRounds; ++i) {
                std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                // Rounds with remainder 1 and 2 must fail; those with 0 and 3 rename. Of rounds 0
                // to 19 that leaves ten renames for each changer.
                switch (i % 4) {
                case 1:
                    EXPECT_NE(c.RenameObj(&nobody, name.c_str()), QEL_RET_SUCCESS) << name;
                    break;
                case 2: {
                    tagSTRUCT_OBJID created{};
                    EXPECT_NE(c.CreateObj(name.c_str(), cicsType, nullptr, &args, nullptr, &created), QEL_RET_SUCCESS)
                        << name;
                    break;
                }
                default:
                    EXPECT_EQ(c.RenameObj(&own, name.c_str()), QEL_RET_SUCCESS) << name;
                    // No lock is needed: the outer vector has its full size before the threads
                    // start, and each thread appends to its own entry.
                    renamed[size_t(t)].push_back(name);
                }
            }
        });
    for (auto& t : threads) t.join();

    std::vector<std::string> journaled;
    for (const auto& e : store->journalSince(before, 10000)) {
        // A create that failed on its link must leave no row, so any code but a rename is an
        // error.
        EXPECT_EQ(e.code, JournalEntry::Renamed) << e.text;
        journaled.push_back(e.text);
    }
    // Six changers with ten renames each make 60 rows.
    ASSERT_EQ(journaled.size(), size_t(kChangers) * kRounds / 2);
    ASSERT_TRUE(watcher.handler.waitFor(journaled.size()));
    std::vector<std::string> heard;
    for (const auto& n : watcher.handler.seen()) heard.push_back(n.text);
    // Compares whole sequences, so a lost, doubled or swapped notification would show.
    EXPECT_EQ(heard, journaled);
    // Each changer's renames in the order it made them.
    for (int t = 0; t < kChangers; ++t) {
        std::vector<std::string> mine;
        for (const auto& name : journaled)
            if (name.rfind("t" + std::to_string(t) + "-", 0) == 0) mine.push_back(name);
        EXPECT_EQ(mine, renamed[size_t(t)]);
    }
}

// A multicaster of before knows Publish only: the request server hands it
// the changes that queued up one call at a time, in their order. This one
// holds its first call until released, while more changes queue up, and
// hands each call to a console's handler as it comes.
TEST_F(AppServer, AMulticasterWithoutSeveralCallsAtOnceGetsThemOneByOne) {
    RecordingHandler handler;
    const RpcInterface model = QELNotifyInterfaces::ModelNotifications([&] { return &handler; });
    const RpcInterface invalidations = QELNotifyInterfaces::Invalidations([&] { return &handler; });
    std::atomic<bool> held{true}, holding{false};
    std::atomic<int> publishes{0};
    // The table ends with Publish, so a call with a higher number finds no operation here.
    std::vector<RpcOperation> ops(MulticasterClient::OpPublish + 1);
    ops[MulticasterClient::OpPublish] = [&](NdrReader& in, NdrWriter& out, RpcCallContext& call) {
        // Reads the target interface, the number of the notification and its packed parameters,
        // then runs that operation on the handler directly instead of passing it on to a console.
        uint16_t target = 0, opnum = 0;
        const uint8_t* stub = nullptr;
        uint32_t size = 0;
        in.param([&] {
            target = in.u16();
            opnum = in.u16();
            in.count(1);
            size = in.u32();
            stub = in.take(size);
        });
        // Only the first call waits. It sets "holding" so that the test knows the call has arrived
        // before it queues more changes.
        if (publishes++ == 0) {
            holding = true;
            while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const RpcInterface& i = target == MulticasterClient::Invalidations ? invalidations : model;
        NdrReader one(stub, size);
        NdrWriter answer;
        i.operations.at(opnum)(one, answer, call);
        // The reply carries a status of 0 and then the result; the answer of the notification
        // itself is dropped.
        out.param([&] { out.u32(0); });
        out.param([&] { out.u16(QEL_RET_SUCCESS); });
    };
    ServerBase old("OldMulticaster", nullptr);
    ASSERT_TRUE(old.AddProtocol("ncalrpc", "old-multicaster", 4));
    old.AddInterface(RpcInterface{MulticasterClient::Interface(), "multicaster of before", ops});
    ASSERT_TRUE(old.Run(1, 4, 1));
    QELString oldBinding;
    old.GetBindingString("ncalrpc", oldBinding);

    // A plain client and not a TestConsole, because the login has to name the old multicaster's
    // binding.
    ReqSvrClient admin(nullptr, "127.0.0.1", "ncacn_ip_tcp", 0, 2000, 2);
    admin.SetEndpoint(reqsvrPort);
    ASSERT_TRUE(admin.initialize());
    int32_t level = 0;
    char* message = nullptr;
    ASSERT_EQ(admin.Login(nullptr, "admin", "admin-pw", oldBinding.c_str(), "ncalrpc:[no-console]", &level, &message,
                          nullptr),
              QEL_RET_SUCCESS);
    ReqSvrClient::Free(message);

    tagSTRUCT_OBJID sysa = idOf(*store, "MVSS", "SYSA");
    ASSERT_EQ(admin.RenameObj(&sysa, "SYSA-0"), QEL_RET_SUCCESS);
    // Waits up to about two seconds for the first rename to arrive, as the changes below must
    // queue up behind it.
    for (int i = 0; i < 2000 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(holding);
    // Renames and attribute changes by turns: a call each.
    tagQELVARIANT v{};
    ReqSvrXmit::fill(v, StoreValue::ofText("Degraded"));
    tagQELVFIELD field{*store->stringToId("Status"), &v};
    // One rename and three pairs of attribute change and rename make seven entries.
    std::vector<std::string> kinds{"ro"};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(admin.SetObjAttr(&sysa, &field, 0), QEL_RET_SUCCESS);
        ASSERT_EQ(admin.RenameObj(&sysa, ("SYSA-" + std::to_string(i)).c_str()), QEL_RET_SUCCESS);
        kinds.insert(kinds.end(), {"oac", "ro"});
    }
    QELXmit::clear(v);
    held = false;
    ASSERT_TRUE(handler.waitFor(kinds.size())) << handler.count();
    const auto seen = handler.seen();
    ASSERT_EQ(seen.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(seen[i].kind, kinds[i]) << i;
    EXPECT_EQ(seen.back().text, "SYSA-3");
    // Seven changes must have taken seven calls, none of them joined with another or sent twice.
    EXPECT_EQ(publishes.load(), static_cast<int>(kinds.size()));
    // The session ends before its multicaster stops.
    admin.Logout("admin", "", "");
    old.Stop();
}

}  // namespace
