// The multicaster's relay on its own: a console that stops answering is
// dropped after its bounded retry while the others get every call, calls
// that queue up for a console reach it together and in order (one by one
// for a console that does not take several at once), a malformed
// publication gets a fault without disturbing the relay, and over TCP only
// the holder of the publishing binding may publish.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AppServerHarness.h"
#include "NotificationCalls.h"
#include "RpcBindingHandle.h"
#include "RpcBindingString.h"
#include "RpcStatus.h"

namespace {

// A handler whose renames wait until released.
class StuckHandler : public RecordingHandler {
public:
    // Set by the test thread and polled by the thread that serves the call, hence atomic. A rename
    // that has come in stays inside the handler until this turns true.
    std::atomic<bool> release{false};
    tagQEL_RET OnNotifyRenameObj(tagNOTIFYORIGIN* o, tagRENAMEOBJNOTIFYV* r, error_status_t* st) override {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The recording base runs only after the wait, so a held rename does not show in count()
        // or seen().
        return RecordingHandler::OnNotifyRenameObj(o, r, st);
    }
};

// A handler whose renames wait while the gate is shut, telling when one does.
class GatedHandler : public RecordingHandler {
public:
    // Starts shut, so the very first rename is held however soon it arrives. Once opened it stays
    // open, which is why each case of the test makes a new handler.
    std::atomic<bool> shut{true};
    // Turns true with the first rename that arrives and is not reset, so it says that a call has
    // got here, not that one is held right now.
    std::atomic<bool> waiting{false};
    tagQEL_RET OnNotifyRenameObj(tagNOTIFYORIGIN* o, tagRENAMEOBJNOTIFYV* r, error_status_t* st) override {
        // Set before the loop: the test opens the gate only after it has seen this flag, so
        // setting it after the wait would leave both sides waiting for each other.
        waiting = true;
        while (shut) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return RecordingHandler::OnNotifyRenameObj(o, r, st);
    }
};

// Gives each test a multicaster of its own with short time limits, a publisher connected to it by
// its local endpoint name, and console(), which makes a notification server and logs it in.
class MulticasterRelay : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the multicaster starts and the publisher connects, so that both see the
        // test's own temporary directory. The 1 replaces a value inherited from the environment.
        setenv("XDG_RUNTIME_DIR", dir.file("").c_str(), 1);
        MulticasterServer::Options o;
        o.localEndpoint = "relay-test";
        // Room for the 40 and 60 calls that the tests publish while a console is held; a smaller
        // limit would mix the queue's bound into tests about retry and order.
        o.maxQueued = 64;
        // Two attempts of at most 300 ms with a pause of 5 ms between them make about 605 ms for a
        // console that does not answer. The waits in the tests are sized for this.
        o.attempts = 2;
        o.retryPause = std::chrono::milliseconds(5);
        o.callTimeout = std::chrono::milliseconds(300);
        multicaster = std::make_unique<MulticasterServer>(o);
        ASSERT_TRUE(multicaster->Start());
        ASSERT_TRUE(publisher.initialize());
    }
    // GoogleTest calls this even after a failed ASSERT in SetUp. The multicaster is made before
    // the first ASSERT there, so the pointer is set.
    void TearDown() override { multicaster->Stop(); }

    // A notification server for `handler`, logged in to the multicaster;
    // without `several` it knows no several calls at once (a console of
    // before). `calls` counts the calls it gets.
    std::unique_ptr<ServerBase> console(RecordingHandler& handler, bool several = true,
                                        std::atomic<int>* calls = nullptr) {
        auto s = std::make_unique<ServerBase>("Console", nullptr);
        s->AddProtocol("ncalrpc", nullptr, 4);
        // Both interfaces reach the handler by reference, so the handler has to outlive the
        // server. The tests declare it first, and it is therefore destroyed last.
        RpcInterface model = QELNotifyInterfaces::ModelNotifications([&handler] { return &handler; });
        RpcInterface invalidations = QELNotifyInterfaces::Invalidations([&handler] { return &handler; });
        // Cuts the table at the index of the operation that takes several calls, so that number
        // and what follows it do not exist for this console.
        if (!several) model.operations.resize(QELNotifyInterfaces::kSeveralCalls);
        // Wraps the operations before the interfaces are moved into the server. Empty slots stay
        // empty, so an operation that is not there is not turned into one that answers.
        for (RpcInterface* i : {&model, &invalidations})
            for (RpcOperation& op : i->operations)
                if (op && calls)
                    op = [op, calls](NdrReader& in, NdrWriter& out, RpcCallContext& c) {
                        // Counted on arrival, before the handler runs: a held call counts already,
                        // and a call that carries several notifications counts once here.
                        ++*calls;
                        // This is the copy captured by value. A reference would name the slot that
                        // now holds this wrapper, and the call would go round for ever.
                        op(in, out, c);
                    };
        s->AddInterface(std::move(model));
        s->AddInterface(std::move(invalidations));
        s->Run(1, 4, 1);
        QELString binding;
        s->GetBindingString("ncalrpc", binding);
        error_status_t st = 1;
        // An EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns the server. The binding string is what the multicaster knows the console by, and
        // Logout needs the same one.
        EXPECT_EQ(publisher.Login("operator", "pw", binding.c_str(), &st), QEL_RET_SUCCESS);
        return s;
    }

    void publishRename(int32_t no) { publishEntry(JournalEntry::Renamed, no); }
    // Publishes one entry as one call, so any joining seen at a console comes from the relay's
    // queue and not from build(). The object number carries the sequence that the tests check. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void publishEntry(JournalEntry::Code code, int32_t no) {
        JournalEntry e;
        e.code = code;
        e.obj = {no, 4};
        e.attrId = 7;
        e.text = "name " + std::to_string(no);
        auto calls = NotificationCalls::build({e});
        error_status_t st = 1;
        ASSERT_EQ(publisher.Publish(calls[0].target, calls[0].opnum, calls[0].stub.data(), calls[0].stub.size(), &st),
                  QEL_RET_SUCCESS);
    }

    // Declared first and so destroyed last, after the publisher and the multicaster that were
    // started with it.
    TempDir dir;
    std::unique_ptr<MulticasterServer> multicaster;
    // The last argument has to equal localEndpoint in SetUp. The object is built before the server
    // exists; it is initialize() in SetUp that needs the server running.
    MulticasterClient publisher{"Test", nullptr, nullptr, "relay-test"};
};

// One console never leaves its first rename while the other must still get all 40 in order. Only
// after that does the test wait for the stuck one to be dropped, so the drop is not what lets the
// others go on.
TEST_F(MulticasterRelay, AStuckConsoleIsDroppedAndTheOthersGetEverything) {
    RecordingHandler fast;
    StuckHandler stuck;
    auto a = console(fast);
    auto b = console(stuck);
    // Both have to be logged in first, otherwise the single console at the end would prove no
    // drop.
    ASSERT_EQ(multicaster->Consoles().size(), 2u);
    constexpr int kCalls = 40;
    for (int i = 1; i <= kCalls; ++i) publishRename(i);
    ASSERT_TRUE(fast.waitFor(kCalls)) << fast.count() << " " << multicaster->Delivered();
    auto seen = fast.seen();
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(seen[i].objNum, i + 1);
    // Polls for up to 500 times 10 ms, 5 seconds, well above the roughly 605 ms that the two
    // attempts take.
    for (int i = 0; i < 500 && multicaster->Consoles().size() != 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(multicaster->Consoles().size(), 1u);
    // Released before Stop, since a server thread may still be in the waiting loop although the
    // multicaster has given the console up.
    stuck.release = true;
    b->Stop();
    a->Stop();
}

// Holds a console in its first call, queues 59 more calls behind it, opens the gate and compares
// the order of arrival and the number of calls that it took.
TEST_F(MulticasterRelay, CallsThatQueueUpReachTheConsoleTogetherAndInOrder) {
    // While the console is held in its first call, renames and attribute
    // invalidations (the other interface) queue up.
    struct Case {
        const char* what;
        bool several;
    };
    for (const Case& k : {Case{"a console that takes several calls at once", true},
                          Case{"a console of before, one call at a time", false}}) {
        SCOPED_TRACE(k.what);
        GatedHandler h;
        std::atomic<int> calls{0};
        auto c = console(h, k.several, &calls);
        publishRename(1);
        // Waits up to 2 seconds for the first rename to be inside the handler. Without this, later
        // calls could be queued before the first was sent and travel along with it.
        for (int i = 0; i < 2000 && !h.waiting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(h.waiting);
        constexpr int kCalls = 60;
        // The expected kinds by position: sent[0] belongs to object 1, so sent[i] goes with object
        // i + 1.
        std::vector<std::string> sent{"ro"};
        for (int i = 2; i <= kCalls; ++i) {
            // Every third number is an invalidation: 3, 6 and so on up to 60, 20 in all against 40
            // renames. No more than two renames follow each other.
            const bool invalidation = i % 3 == 0;
            publishEntry(invalidation ? JournalEntry::AttrInvalidated : JournalEntry::Renamed, i);
            sent.push_back(invalidation ? "oai" : "ro");
        }
        // The publications above have to be done well within the 300 ms call timeout, because the
        // first call is unanswered for all that time.
        h.shut = false;
        ASSERT_TRUE(h.waitFor(kCalls)) << h.count();
        const auto seen = h.seen();
        // The exact size also catches a call delivered twice, and it guards the indexing below.
        ASSERT_EQ(seen.size(), size_t(kCalls));
        for (int i = 0; i < kCalls; ++i) {
            EXPECT_EQ(seen[i].objNum, i + 1);
            EXPECT_EQ(seen[i].kind, sent[i]) << i;
        }
        // Joining only neighbours of one kind would still take 41 calls, 21 for renames (the held
        // one alone) and 20 for invalidations. Fewer than 30 therefore needs both interfaces in
        // one call. The older console must get exactly 60.
        if (k.several) EXPECT_LT(calls.load(), kCalls / 2);
        else EXPECT_EQ(calls.load(), kCalls);
        EXPECT_EQ(multicaster->Consoles().size(), 1u);
        error_status_t st = 1;
        QELString binding;
        c->GetBindingString("ncalrpc", binding);
        // Logs out before the server stops, so the next case starts with no other console and its
        // count of one holds.
        EXPECT_EQ(publisher.Logout("operator", binding.c_str(), &st), QEL_RET_SUCCESS);
        c->Stop();
    }
}

// Hands three calls over in one request and expects the console to see their five notifications in
// the order of the entries.
TEST_F(MulticasterRelay, SeveralCallsPublishedAtOnceAreRelayedInOrder) {
    RecordingHandler h;
    auto c = console(h);
    std::vector<JournalEntry> entries;
    for (int32_t no = 1; no <= 5; ++no) {
        JournalEntry e;
        // The invalidation in the middle splits the renames, so build() makes calls of 2, 1 and 2
        // items: objects 1 and 2, then 3, then 4 and 5.
        e.code = no == 3 ? JournalEntry::AttrInvalidated : JournalEntry::Renamed;
        e.obj = {no, 4};
        e.attrId = 7;
        e.text = "name " + std::to_string(no);
        entries.push_back(e);
    }
    // Kinds alternate: one call each but for the first two renames.
    const auto calls = NotificationCalls::build(entries);
    ASSERT_EQ(calls.size(), 3u);
    std::vector<QELNotifyInterfaces::CallRef> refs;
    for (const auto& call : calls) refs.push_back({static_cast<uint16_t>(call.target), call.opnum, call.stub});
    // Both start at the opposite of the expected answer, so the checks below hold only if the call
    // really wrote them.
    error_status_t st = 1;
    bool known = false;
    ASSERT_EQ(publisher.PublishSeveral(refs, &st, &known), QEL_RET_SUCCESS);
    EXPECT_TRUE(known);
    EXPECT_EQ(st, 0u);
    ASSERT_TRUE(h.waitFor(5));
    const auto seen = h.seen();
    const char* kinds[] = {"ro", "ro", "oai", "ro", "ro"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].objNum, i + 1);
        EXPECT_EQ(seen[i].kind, kinds[i]);
    }
    c->Stop();
}

TEST_F(MulticasterRelay, MalformedPublicationsGetFaults) {
    RecordingHandler h;
    auto c = console(h);
    // A bare handle sends the bytes as they are; the client class would only build well-formed
    // requests.
    RpcBindingHandle raw(multicaster->BindingString("ncalrpc"), MulticasterClient::Interface());
    const std::vector<std::vector<uint8_t>> junk = {
        {}, {0x09, 0x00, 0x02, 0x00}, {0x00, 0x00, 0x02, 0x00, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f}};
    // Several at once: a count beyond the data, an unknown interface, a
    // size that does not match its conformance.
    const std::vector<std::vector<uint8_t>> severalJunk = {
        {0xff, 0xff, 0xff, 0x7f},
        {0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0, 0, 0, 0}};
    // Each operation gets its own three stubs over the same handle, so a fault must also leave the
    // connection usable for the next call.
    for (auto [op, stubs] : {std::pair{MulticasterClient::OpPublish, &junk},
                             std::pair{MulticasterClient::OpPublishSeveral, &severalJunk}})
        for (const auto& stub : *stubs) {
            RpcReply reply;
            // Any status but Ok will do; the test does not fix which fault is answered.
            EXPECT_NE(raw.Call(op, stub.data(), stub.size(), reply), RpcStatus::Ok);
        }
    // A good publication after the junk. It must be the first thing the console records, which
    // shows that nothing of the six malformed requests was passed on before it.
    publishRename(5);
    ASSERT_TRUE(h.waitFor(1));
    EXPECT_EQ(h.seen()[0].text, "name 5");
    c->Stop();
}

// The local publisher is told a TCP binding that carries an object UUID. The test publishes with
// that binding, without its object and with a different object, and only the first may reach the
// console.
TEST_F(MulticasterRelay, OverTcpOnlyTheHolderOfThePublishingBindingPublishes) {
    RecordingHandler h;
    auto c = console(h);
    char* text = nullptr;
    error_status_t st = 1;
    ASSERT_EQ(publisher.GetBindingString("ncacn_ip_tcp", &text, &st), QEL_RET_SUCCESS);
    // Copied before the text is freed, as the cases below still need it.
    const std::string published = text;
    MulticasterClient::Free(text);
    auto parsed = RpcBindingString::parse(published);
    ASSERT_TRUE(parsed);
    ASSERT_FALSE(parsed->objectUuid.empty()) << published;
    const std::string plain = multicaster->BindingString("ncacn_ip_tcp");
    EXPECT_EQ(plain.find(parsed->objectUuid), std::string::npos);  // what is logged does not hold it

    // Asked over TCP, the multicaster does not hand its publishing object out.
    auto asker = MulticasterClient::fromBinding("Other", plain.c_str());
    ASSERT_TRUE(asker && asker->initialize());
    ASSERT_EQ(asker->GetBindingString("ncacn_ip_tcp", &text, &st), QEL_RET_SUCCESS);
    EXPECT_EQ(std::string(text), plain);
    MulticasterClient::Free(text);

    // Returns the call by value, so it outlives the vector that build() made for it.
    auto rename = [](int32_t no) {
        JournalEntry e;
        e.code = JournalEntry::Renamed;
        e.obj = {no, 4};
        e.text = "name " + std::to_string(no);
        return NotificationCalls::build({e})[0];
    };
    struct Case {
        const char* what;
        std::string binding;
        bool accepted;
    };
    const Case cases[] = {
        {"the publishing binding", published, true},
        {"the TCP binding without its object", plain, false},
        {"another object", RpcUuid::random().toString() + "@" + plain, false},
    };
    // Each attempt takes the next number: 101 and 102 for the first case, up to 106 for the last,
    // so a relayed call can be told by its object. delivered counts only the accepted ones.
    int32_t no = 100;
    size_t delivered = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto client = MulticasterClient::fromBinding("qelreqsvr", k.binding.c_str());
        ASSERT_TRUE(client && client->initialize());
        const auto call = rename(++no);
        // Preset to 0, so a refusal shown by the return value alone is still seen as one, while
        // acceptance needs both the return value and the status to be good.
        st = 0;
        const tagQEL_RET r = client->Publish(call.target, call.opnum, call.stub.data(), call.stub.size(), &st);
        EXPECT_EQ(r == QEL_RET_SUCCESS && st == 0, k.accepted) << st;
        if (k.accepted) {
            ASSERT_TRUE(h.waitFor(++delivered));
            EXPECT_EQ(h.seen().back().objNum, no);
        }
        // Several at once are held to the same rule.
        const auto other = rename(++no);
        const QELNotifyInterfaces::CallRef ref{static_cast<uint16_t>(other.target), other.opnum, other.stub};
        st = 0;
        const tagQEL_RET several = client->PublishSeveral({&ref, 1}, &st);
        EXPECT_EQ(several == QEL_RET_SUCCESS && st == 0, k.accepted) << st;
        if (k.accepted) {
            ASSERT_TRUE(h.waitFor(++delivered));
            EXPECT_EQ(h.seen().back().objNum, no);
        }
    }
    // A local peer (of this user) publishes as before.
    publishRename(7);
    // Two calls were accepted in the loop, so this is the third. A relayed call of the four
    // refused ones would have been queued before it and would make the count larger than 3.
    ASSERT_TRUE(h.waitFor(++delivered));
    EXPECT_EQ(h.count(), delivered);
    c->Stop();
}

}  // namespace
