// The change driver against the stand-in server with the sample model: its
// changes reach a logged-in console, and it stays within its bounds; the
// same with several changers at once, each in a session of its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "AppServerHarness.h"
#include "ChangeDriver.h"

namespace {

class ChangeDriverTest : public AppServerHarness {
protected:
    ChangeDriver::Options options() {
        ChangeDriver::Options o;
        o.binding = std::string("ncacn_ip_tcp:127.0.0.1[") + reqsvrPort + "]";
        o.user = "admin";
        o.password = "admin-pw";
        o.rate = 1000;
        o.count = 60;
        o.seed = 7;
        return o;
    }
};

// One changer (the demo's) and several at once.
class ChangeDriverChangers : public ChangeDriverTest, public ::testing::WithParamInterface<unsigned> {
protected:
    ChangeDriver::Options options() {
        ChangeDriver::Options o = ChangeDriverTest::options();
        o.changers = GetParam();
        return o;
    }
    // Each changer logged in a session of its own, all of them open together.
    void expectSessions(const ChangeDriver& driver) {
        if (GetParam() > 1) {
            EXPECT_GT(driver.changers(), 1u);
        }
        EXPECT_LE(driver.changers(), GetParam());
        EXPECT_EQ(reqsvr->service().sessions().size(), driver.changers() + consoles.size());
    }
    // Makes the count of changes from the seed, none of them refused.
    ChangeDriver::Counts runFor(uint64_t count, uint32_t seed) {
        ChangeDriver::Options o = options();
        o.count = count;
        o.seed = seed;
        ChangeDriver driver(o);
        std::string why;
        EXPECT_TRUE(driver.connect(why)) << why;
        const ChangeDriver::Counts counts = driver.run();
        EXPECT_EQ(counts.refused, 0u);
        return counts;
    }
};
INSTANTIATE_TEST_SUITE_P(, ChangeDriverChangers, ::testing::Values(1u, 4u),
                         [](const auto& info) { return std::to_string(info.param) + "Changers"; });

TEST_P(ChangeDriverChangers, ItsChangesReachALoggedInConsole) {
    TestConsole& watcher = console();
    ASSERT_EQ(watcher.login("operator", "op-pw"), 1);
    const int64_t before = store->lastEventNo();
    ChangeDriver driver(options());
    std::string why;
    ASSERT_TRUE(driver.connect(why)) << why;
    expectSessions(driver);
    const ChangeDriver::Counts counts = driver.run();
    expectSessions(driver);
    EXPECT_EQ(counts.total(), 60u);
    EXPECT_EQ(counts.refused, 0u);
    for (int k = 0; k < ChangeDriver::kKinds; ++k)
        EXPECT_GT(counts.made[k], 0u) << ChangeDriver::kindName(static_cast<ChangeDriver::Kind>(k));
    // Every change is journaled and pushed to the console.
    const int64_t events = store->lastEventNo() - before;
    EXPECT_GE(events, 60);
    ASSERT_TRUE(watcher.handler.waitFor(static_cast<size_t>(events))) << watcher.handler.count() << " of " << events;
    std::set<std::string> kinds;
    for (const auto& n : watcher.handler.seen()) kinds.insert(n.kind);
    for (const char* k : {"oac", "ro", "co", "do", "cl"}) EXPECT_TRUE(kinds.count(k)) << k;
    // What it created stands under lines of business, and states stay in the vocabulary.
    const int32_t alert = *store->stringToId("AlertState");
    for (const auto& o : store->findDescendents(std::nullopt, {"MVSS", "CICS", "TRAN", "DSN", "BCJ"}, "")) {
        const std::string s = store->objAttr(o.id, alert)->s;
        EXPECT_TRUE(s == "GENC/STCR-1/ALRS-1/T/Desc" || s == "GENC/STCR-1/ALRS-2/T/Desc" ||
                    s == "GENC/STCR-1/ALRS-3/T/Desc")
            << s;
    }
}

TEST_P(ChangeDriverChangers, EveryObjectItTurnsRedOrYellowCarriesAnExceptionThatSaysWhy) {
    // The exceptions the sample's own red and yellow objects carry, before.
    const int32_t alert = *store->stringToId("AlertState"), text = *store->stringToId("EXCP_CD");
    const int32_t matrix = *store->stringToId("ExceptionMatrix");
    auto ours = [&](const StoreObject& o) {
        std::vector<std::string> why;
        for (const StoreLink& l : store->findLinks("ATRC", o.id, std::nullopt))
            if (auto e = store->findObj(l.dst); e && e->cid == "EXCP" && e->name.rfind("DEMO-", 0) == 0)
                why.push_back(store->objAttr(e->id, text)->s);
        return why;
    };
    std::set<std::pair<int32_t, int16_t>> colouredBefore;
    for (const auto& o : store->findDescendents(std::nullopt, {}, ""))
        if (auto v = store->objAttr(o.id, alert); v && v->s != "GENC/STCR-1/ALRS-1/T/Desc" && !v->s.empty())
            colouredBefore.insert({o.id.no, o.id.cls});
    const ChangeDriver::Counts counts = runFor(200, 11);
    ASSERT_GT(counts.made[ChangeDriver::AlertState], 10u);
    int red = 0, green = 0;
    for (const auto& obj : store->findDescendents(std::nullopt, {}, "")) {
        const auto v = store->objAttr(obj.id, alert);
        if (!v || v->s.empty() || obj.cid == "LOB" || obj.cid == "LOBC" || obj.cid == "EXCP") continue;
        SCOPED_TRACE(obj.cid + " " + obj.name + " " + v->s);
        const std::vector<std::string> reasons = ours(obj);
        if (v->s == "GENC/STCR-1/ALRS-1/T/Desc") {
            // Green again: what we gave it went with it.
            EXPECT_TRUE(reasons.empty());
            ++green;
        } else if (!colouredBefore.count({obj.id.no, obj.id.cls}) || !reasons.empty()) {
            // Turned red or yellow by us: one exception, naming what went wrong.
            ASSERT_EQ(reasons.size(), 1u);
            EXPECT_NE(reasons[0], "");
            ++red;
            // Changed itself (not following a child): its exceptions page lists
            // the exception, which it does only through the object's matrix.
            if (reasons[0].find("below it") == std::string::npos) {
                const auto m = store->objAttr(obj.id, matrix);
                EXPECT_TRUE(m && m->s.find("/PRMX-") != std::string::npos) << (m ? m->s : "no matrix");
            }
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
}

// It takes and gives back ownership through notes alone: the flag of each
// object it gave a note says whether the object holds an open ownership note.
TEST_P(ChangeDriverChangers, TheOwnershipFlagsOfTheObjectsItAnnotatesFollowTheirNotes) {
    const int32_t flag = *store->stringToId("HasOwnershipNote");
    const int32_t type = *store->stringToId("Type"), status = *store->stringToId("Status");
    const int64_t before = store->lastEventNo();
    const ChangeDriver::Counts counts = runFor(300, 5);
    ASSERT_GT(counts.made[ChangeDriver::OwnershipNote], 5u);
    std::set<std::pair<int32_t, int16_t>> annotated;
    int flagWrites = 0;
    for (const JournalEntry& e : store->journalSince(before, 1000000)) {
        if (e.code == JournalEntry::Created && e.typeCode == "NOTE") annotated.insert({e.other.no, e.other.cls});
        flagWrites += e.code == JournalEntry::AttrUpdated && e.attrId == flag;
    }
    ASSERT_FALSE(annotated.empty());
    for (const auto& [no, cls] : annotated) {
        const StoreObjId id{no, cls};
        bool open = false;
        for (const StoreLink& l : store->findLinks("ATRC", id, std::nullopt))
            if (auto n = store->findObj(l.dst); n && n->cid == "NOTE") {
                const auto t = store->objAttr(n->id, type), st = store->objAttr(n->id, status);
                open = open || (t && t->s == "Ownership" && st && st->s == "Open");
            }
        const auto v = store->objAttr(id, flag);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->i != 0, open) << no << ":" << cls;
    }
    // The flag's changes are the server's, one at most for each note taken
    // or given back: the driver writes none of its own.
    EXPECT_LE(flagWrites, static_cast<int>(counts.made[ChangeDriver::OwnershipNote]));
}

// The entries it makes keep the lines of business readable: a line shows an
// object once, holds a few of the driver's entries at most, and each entry
// names the class of the object it stands for, as the sample's do.
TEST_P(ChangeDriverChangers, ItsEntriesShowAnObjectOnceInALineAndAFewAtMost) {
    const int32_t linked = *store->stringToId("LinkedCID");
    auto entriesOf = [&](const StoreObject& line) {
        std::vector<StoreObject> out;
        for (const StoreLink& l : store->findLinks("LOBC", line.id, std::nullopt))
            if (auto o = store->findObj(l.dst); o && o->cid == "LOB") out.push_back(*o);
        return out;
    };
    std::vector<StoreObject> lines;
    for (const StoreObject& o : store->findDescendents(std::nullopt, {"LOB"}, ""))
        if (auto p = store->parentOf(o.id); p && store->findObj(*p)->cid == "LOBC") lines.push_back(o);
    ASSERT_EQ(lines.size(), 3u);
    std::map<int32_t, size_t> before;
    for (const StoreObject& line : lines) before[line.id.no] = entriesOf(line).size();
    const ChangeDriver::Counts counts = runFor(400, 11);
    ASSERT_GT(counts.made[ChangeDriver::Creation], 10u);
    EXPECT_GT(counts.made[ChangeDriver::Deletion], 10u);
    for (const StoreObject& line : lines) {
        SCOPED_TRACE(line.name);
        const auto entries = entriesOf(line);
        EXPECT_LE(entries.size(), before[line.id.no] + ChangeDriver::kMaxEntriesPerLine);
        std::set<std::pair<int32_t, int16_t>> shown;
        for (const StoreObject& e : entries) {
            const auto standsFor = store->findLinks("LOBL", e.id, std::nullopt);
            ASSERT_LE(standsFor.size(), 1u) << e.name;
            if (standsFor.empty()) continue;  // an entry of its own, standing for nothing
            EXPECT_TRUE(shown.insert({standsFor[0].dst.no, standsFor[0].dst.cls}).second) << e.name << " twice";
            const auto cid = store->objAttr(e.id, linked);
            ASSERT_TRUE(cid) << e.name;
            EXPECT_EQ(cid->s, store->findObj(standsFor[0].dst)->cid) << e.name;
        }
    }
}

TEST_F(ChangeDriverTest, ASessionTheServerEndsIsOpenedAgain) {
    ChangeDriver::Options o = options();
    o.count = 20;
    ChangeDriver driver(o);
    std::string why;
    ASSERT_TRUE(driver.connect(why)) << why;
    // Its session has no notification endpoint: a probe leaves it alone.
    ASSERT_EQ(reqsvr->service().sessions().size(), 1u);
    reqsvr->ProbeSessions();
    ASSERT_EQ(reqsvr->service().sessions().size(), 1u);
    ASSERT_TRUE(reqsvr->service().endSession(reqsvr->service().sessions().front().token));
    const ChangeDriver::Counts counts = driver.run();
    EXPECT_EQ(counts.refused, 1u);
    EXPECT_EQ(counts.total(), 20u);
}

TEST_F(ChangeDriverTest, StaysOnThisMachineAndWithinItsCountAndTime) {
    struct Case {
        const char* what;
        void (*change)(ChangeDriver::Options&);
    };
    const std::vector<Case> refused = {
        {"another machine", [](ChangeDriver::Options& o) { o.binding = "ncacn_ip_tcp:192.0.2.1[7730]"; }},
        {"no binding", [](ChangeDriver::Options& o) { o.binding = "7730"; }},
        {"no rate", [](ChangeDriver::Options& o) { o.rate = 0; }},
        {"too high a rate", [](ChangeDriver::Options& o) { o.rate = ChangeDriver::kMaxRate * 2; }},
        {"no changer", [](ChangeDriver::Options& o) { o.changers = 0; }},
        {"too many changers", [](ChangeDriver::Options& o) { o.changers = ChangeDriver::kMaxChangers + 1; }},
        {"no count", [](ChangeDriver::Options& o) { o.count = 0; }},
        {"no time", [](ChangeDriver::Options& o) { o.duration = std::chrono::milliseconds(0); }},
    };
    for (const auto& c : refused) {
        ChangeDriver::Options o = options();
        c.change(o);
        std::string why;
        EXPECT_FALSE(ChangeDriver::check(o, why)) << c.what;
        EXPECT_FALSE(ChangeDriver(o).connect(why)) << c.what;
    }
    ChangeDriver::Options wrong = options();
    wrong.password = "wrong";
    std::string why;
    EXPECT_FALSE(ChangeDriver(wrong).connect(why));

    // The time ends a run that the count would let go on.
    ChangeDriver::Options o = options();
    o.count = 1000000;
    o.rate = 50;
    o.duration = std::chrono::milliseconds(400);
    ChangeDriver timed(o);
    ASSERT_TRUE(timed.connect(why)) << why;
    auto start = std::chrono::steady_clock::now();
    ChangeDriver::Counts counts = timed.run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LE(counts.total(), 20u);  // the changes due within the time
    // And stop() ends one at once.
    o.duration = std::chrono::minutes(10);
    ChangeDriver stopped(o);
    ASSERT_TRUE(stopped.connect(why)) << why;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stopped.stop();
    });
    start = std::chrono::steady_clock::now();
    counts = stopped.run();
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_LE(counts.total(), 21u);

    // A server that goes away ends the run.
    o.callWait = std::chrono::milliseconds(100);
    ChangeDriver orphaned(o);
    ASSERT_TRUE(orphaned.connect(why)) << why;
    std::thread serverGone([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        reqsvr->Stop();
    });
    start = std::chrono::steady_clock::now();
    counts = orphaned.run();
    serverGone.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(counts.refused, ChangeDriver::kMaxFailuresInARow);
}

}  // namespace
