/*
 * Runs the real listener program and checks what it leaves behind: queue records, data and
 * diagnostic logs, the saved resume point, registry entries and exit codes. A typical test
 * configures instances, scripts the simulator's events, starts the service, waits for a visible
 * effect and then stops it. The saved CacheEventTime is read after the stop, because stopping
 * writes it. Signals drive the service: SIGUSR1 pauses, SIGUSR2 continues and SIGTERM stops it.
 * The output file is appended to across runs, so tests that start the service repeatedly remove it
 * in between.
 */
#include "ListenerHarness.h"

#include "../eeclient/TestBytes.h"

#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>

using Sim = EEHostSimulator;

namespace {

// A missing file reads as an empty string, so callers can poll a log that has not been created
// yet.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The local date as year, month and day, such as 20240131, which is how the names of the data logs
// end.
std::string Today()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}
}

class ListenerService : public ListenerHarness {};

TEST_F(ListenerService, EventsReachTheQueueOfTheirNetidInOrder)
{
    // The Netids differ in case from those in the events below: matching must ignore case.
    Configure({{"alpha", "neta"}, {"beta", "NETB"}});
    Key("Settings\\Log").SetValue("DataLoggingEnabled", 1ul);
    Key("Settings\\EventEnablers\\127.0.0.1").SetValue("DebugCollect", 1ul);
    // The last argument is the event's time, the number that later serves as the resume point.
    auto ev = [&](const char* netid, const std::string& v, uint32_t t) {
        return m_sim.Event(netid, "[A=1,B=2,_F1=" + v + "]", t);
    };
    // Seven events, of which five can be queued: NETX belongs to no instance and "no brackets" has
    // no valid format. Both stand before good events, so a listener that gave up on them would
    // miss b2 and the last one.
    m_sim.AddScript({Sim::Send(Cat({ev("NETA", "a1", 5001), ev("netb", "b1", 5002), ev("NeTa", "a2", 5003)})),
                     Sim::Send(Cat({ev("NETX", "x1", 5004), m_sim.Event("NETA", "no brackets", 5005),
                                    ev("NETB", "b2", 5006)}),
                               7, 1),
                     Sim::Send(ev("NETA", "a\x01\x1b[2Jz", 5007))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 3 && Records("beta").size() == 2; }))
        << Records("alpha").size() << " " << Records("beta").size();
    std::vector<std::string> a, b;
    for (const auto& r : Records("alpha"))
        a.push_back(SlotValue(r));
    for (const auto& r : Records("beta"))
        b.push_back(SlotValue(r));
    // The queue keeps the control characters as they came; it is the logs that must show them
    // escaped.
    EXPECT_EQ(a, (std::vector<std::string>{"a1", "a2", "a\x01\x1b[2Jz"}));
    EXPECT_EQ(b, (std::vector<std::string>{"b1", "b2"}));

    ASSERT_EQ(StopService(), 0);
    const std::string out = Output();
    EXPECT_NE(out.find("ERROR: ZRN event received for an MVS Host that is not configured. [Netid=NETX]"),
              std::string::npos);
    EXPECT_NE(out.find("ERROR: Invalid ZRN format received from 127.0.0.1:" + std::to_string(m_port)),
              std::string::npos);
    EXPECT_EQ(out.find('\x1b'), std::string::npos);  // no control character from the wire reaches the log

    // Resume point: the last event handled, written when the service stops.
    unsigned long cached = 0;
    EXPECT_TRUE(Key("Settings\\EventEnablers\\127.0.0.1").GetValue("CacheEventTime", cached));
    EXPECT_EQ(cached, 5007ul);

    // Data log: one line per queued event, the first stamped 0, text escaped.
    const std::string data = ReadFile(m_dir + "/logs/ZRNLI_127.0.0.1_" + Today() + ".dat");
    std::vector<std::string> lines;
    std::stringstream ss(data);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u) << data;
    // Nine digits of stamp come first, then A, B and the slot number with its value: 000000000, 1,
    // 2, and 1 followed by a1. A tilde ends the line.
    EXPECT_EQ(lines[0], "0000000001\\2\\1a1~");
    // Skips the nine digits of the stamp, which for later lines depend on when the event came.
    EXPECT_EQ(lines[4].substr(9), "1\\2\\1a\\x01\\x1b[2Jz~");
    const std::string debug = ReadFile(m_dir + "/logs/ZRNLI_127.0.0.1_" + Today() + ".zrnlog");
    EXPECT_NE(debug.find("ZRN_Generic;source=NETA;name_value_pairs=[A=1,B=2,_F1=a1];END\n"), std::string::npos);
}

TEST_F(ListenerService, ReconnectCarriesTheSavedResumePoint)
{
    Configure({{"alpha", "NETA"}});
    // Stands for a point saved by an earlier run; the first handshake must carry it to the host.
    Key("Settings\\EventEnablers\\127.0.0.1").SetValue("CacheEventTime", 1500ul);
    // The first connection closes after two events, which forces the reconnect; the second script
    // then serves the new connection.
    m_sim.AddScript({Sim::Send(Cat({m_sim.Event("NETA", "[A=1,B=2,_F1=1]", 2001),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=2]", 2002)})),
                     Sim::PauseFor(100), Sim::CloseNow()});
    m_sim.AddScript({Sim::Send(m_sim.Event("NETA", "[A=1,B=2,_F1=3]", 2003))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 3; }));
    auto hs = m_sim.Handshakes();
    // At least two: the service may have connected once more by the time this is read.
    ASSERT_GE(hs.size(), 2u);
    EXPECT_TRUE(hs[0].valid && hs[1].valid);
    EXPECT_EQ(hs[0].resumePoint, 1500u);
    EXPECT_EQ(hs[0].clientKind, 256u);
    // 2002 is the time of the last event taken before the break, so the reconnect goes on from
    // there and not from the 1500 it started with.
    EXPECT_EQ(hs[1].resumePoint, 2002u);
    EXPECT_NE(Output().find("Socket error returned. Connection broken on 127.0.0.1"), std::string::npos);
    EXPECT_EQ(StopService(), 0);
}

TEST_F(ListenerService, PauseHoldsEventsAndStopEndsAfterAnyNumberOfPauses)
{
    // A request that changed nothing (a second pause, a continue while
    // running) leaves no line.
    auto count = [&](const std::string& line) {
        // Output is read once per count, so the whole search works on one state of the growing
        // file.
        const std::string out = Output();
        size_t n = 0;
        for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            ++n;
        return n;
    };
    const std::string paused = "Service is paused after SERVICE_CONTROL_PAUSE service request.";
    const std::string running = "Service is running after SERVICE_CONTROL_CONTINUE service request.";
    Configure({{"alpha", "NETA"}});
    // The delay leaves time to pause the service before the event is sent.
    m_sim.AddScript({Sim::PauseFor(300), Sim::Send(m_sim.Event("NETA", "[A=1,B=2,_F1=p]", 3001))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return m_sim.Handshakes().size() == 1; }));
    // Signals pending together are taken lowest first: each waits for the last.
    kill(m_pid, SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return count(paused) == 1; }));
    kill(m_pid, SIGUSR1);
    // Longer than the 300 ms of the script, so the event has been sent by the time the queue is
    // found empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(Records("alpha").empty());  // sent at 300 ms, held while paused
    EXPECT_EQ(count(paused), 1u) << Output();
    kill(m_pid, SIGUSR2);
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 1; }));
    // The service is already running, so this must not add a second "running" line.
    kill(m_pid, SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Two signals sent together may be merged into one. Either way a single change to paused
    // follows, so the count rises from 1 to 2.
    kill(m_pid, SIGUSR1);
    kill(m_pid, SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return count(paused) == 2; })) << Output();
    // The service is paused at this point, and a stop must still get through.
    EXPECT_EQ(StopService(), 0);
    EXPECT_EQ(count(paused), 2u) << Output();
    EXPECT_EQ(count(running), 1u) << Output();
    unsigned long cached = 0;
    EXPECT_TRUE(Key("Settings\\EventEnablers\\127.0.0.1").GetValue("CacheEventTime", cached));
    EXPECT_EQ(cached, 3001ul);
}

TEST_F(ListenerService, RefusesToStartWithoutUsableKeys)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no cipher settings", [&] { Key("Settings\\Cipher").DeleteValue("KeyFile"); },
         "cannot start without the cipher keys"},
        {"key file readable by others", [&] { chmod(m_keyFile.c_str(), 0644); }, "readable by its owner only"},
        {"no Log key", [&] { std::filesystem::remove(m_dir + "/reg/machine.reg"); }, "Required key 'Log' missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Configure and the chmod below undo what the previous case broke, so each case starts
        // from working settings with one thing wrong.
        Configure({{"alpha", "NETA"}});
        chmod(m_keyFile.c_str(), 0600);
        c.arrange();
        // Otherwise a message from the previous case could satisfy the search below.
        std::filesystem::remove(m_dir + "/output.log");
        pid_t pid = Spawn();
        EXPECT_EQ(WaitExit(pid, 10), 1);
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
        EXPECT_EQ(Output().find("13579bdf"), std::string::npos);
    }
}

TEST_F(ListenerService, RegistersAndRemovesItsUnitAndEntries)
{
    const std::string unit = m_dir + "/QELZRNListenerSvc.service";
    const std::string appIdPath = "AppID\\{1EB57893-2ACF-4936-83D4-5CB290CC4282}";
    // RegServer writes the entries and installs no unit.
    EXPECT_EQ(WaitExit(Spawn({"/regserver"}), 10), 0);
    EXPECT_FALSE(std::filesystem::exists(unit));
    QELString v;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("", v));
    EXPECT_EQ(v, "QELZRNListenerSvc");
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("LocalService", v));

    EXPECT_EQ(WaitExit(Spawn({"-SERVICE"}), 10), 0);
    // LocalService exists just while the program is registered as a service. Its absence is what
    // the checks after RegServer and UnregServer look for.
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("LocalService", v));
    EXPECT_EQ(v, "QELZRNListenerSvc");
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("ServiceParameters", v));
    EXPECT_EQ(v, "-Service");
    const std::string text = ReadFile(unit);
    EXPECT_NE(text.find("Type=notify"), std::string::npos);
    EXPECT_NE(text.find("ExecStart=/"), std::string::npos);
    // SIGHUP only interrogates: the unit offers no reload that would do nothing.
    EXPECT_EQ(text.find("ExecReload"), std::string::npos);

    // RegServer after Service takes the service back out.
    EXPECT_EQ(WaitExit(Spawn({"-RegServer"}), 10), 0);
    EXPECT_FALSE(std::filesystem::exists(unit));
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("LocalService", v));
    // Installed again, so that UnregServer below has a unit to remove.
    EXPECT_EQ(WaitExit(Spawn({"-Service"}), 10), 0);
    EXPECT_TRUE(std::filesystem::exists(unit));

    EXPECT_EQ(WaitExit(Spawn({"-UnregServer"}), 10), 0);
    EXPECT_FALSE(std::filesystem::exists(unit));
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, appIdPath).GetValue("LocalService", v));
}

TEST_F(ListenerService, FullQueueHoldsEventsUntilThereIsRoom)
{
    // Room for two records, against five events sent in one piece.
    Configure({{"alpha", "NETA"}}, 2);
    std::vector<uint8_t> events;
    for (uint32_t i = 1; i <= 5; ++i) {
        auto e = m_sim.Event("NETA", "[A=1,B=2,_F1=" + std::to_string(i) + "]", 7000 + i);
        events.insert(events.end(), e.begin(), e.end());
    }
    m_sim.AddScript({Sim::Send(events)});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("refused an event") != std::string::npos; }));
    // The third event was refused, so the first two fill the queue and the rest must wait in the
    // service.
    EXPECT_EQ(Records("alpha").size(), 2u);
    // A consumer takes what is there; the held events follow, none dropped.
    QELFileQueue consumer;
    ASSERT_TRUE(consumer.openExisting(QueuePath("alpha").c_str()));
    std::vector<std::string> taken, batch;
    // The condition also does the work: each poll moves up to 10 records into taken, which lives
    // outside the lambda and so adds up over the polls. It can't be replaced by a plain check.
    ASSERT_TRUE(WaitFor([&] {
        if (consumer.dequeue(batch, 10) == QELQ_OK)
            for (auto& r : batch)
                taken.push_back(SlotValue(r));
        return taken.size() == 5;
    }));
    EXPECT_EQ(taken, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_NE(Output().find("takes events again"), std::string::npos);
    ASSERT_EQ(StopService(), 0);
    unsigned long cached = 0;
    EXPECT_TRUE(Key("Settings\\EventEnablers\\127.0.0.1").GetValue("CacheEventTime", cached));
    // The time of the fifth event: the resume point catches up once the held events are queued.
    EXPECT_EQ(cached, 7005ul);
}

TEST_F(ListenerService, StopWhileAQueueRefusesKeepsTheResumePointBeforeTheHeldEvent)
{
    // One record fits, so the event of 8001 is queued and that of 8002 is held when the stop
    // comes.
    Configure({{"alpha", "NETA"}}, 1);
    m_sim.AddScript({Sim::Send(Cat({m_sim.Event("NETA", "[A=1,B=2,_F1=1]", 8001),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=2]", 8002)}))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("refused an event") != std::string::npos; }));
    ASSERT_EQ(StopService(), 0);
    unsigned long cached = 0;
    EXPECT_TRUE(Key("Settings\\EventEnablers\\127.0.0.1").GetValue("CacheEventTime", cached));
    EXPECT_EQ(cached, 8001ul);  // the host resends the held event after the restart
}

TEST_F(ListenerService, AnEventLargerThanTheCellSizeIsRefusedAndTheHostsLaterEventsFollow)
{
    // Cells of 512 bytes; a 700-byte value fits the work buffer and the value
    // limit but no cell, and no retry can change that.
    Configure({{"alpha", "NETA"}});
    Key("Settings\\Log").SetValue("DataLoggingEnabled", 1ul);
    // The large event stands between two small ones, to show that it neither blocks the later one
    // nor loses the earlier one.
    m_sim.AddScript({Sim::Send(Cat({m_sim.Event("NETA", "[A=1,B=2,_F1=before]", 8201),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=" + std::string(700, 'v') + "]", 8202),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=after]", 8203)}))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 2; })) << Output();
    std::vector<std::string> values;
    for (const auto& r : Records("alpha"))
        values.push_back(SlotValue(r));
    EXPECT_EQ(values, (std::vector<std::string>{"before", "after"}));
    ASSERT_EQ(StopService(), 0);
    const std::string out = Output();
    // 710 is the 700-byte value plus the 10 bytes in front of it, more than the 512 of a cell.
    EXPECT_NE(out.find("refused: its queue record of 710 bytes is larger than the cell size"), std::string::npos)
        << out;
    // Unlike a full queue, this refusal is final. Retrying would hold back the event after it for
    // good.
    EXPECT_EQ(out.find("retrying"), std::string::npos) << out;
    // The data log lists the queued events only.
    const std::string data = ReadFile(m_dir + "/logs/ZRNLI_127.0.0.1_" + Today() + ".dat");
    EXPECT_NE(data.find("1\\2\\1before~\n"), std::string::npos) << data;
    EXPECT_NE(data.find("1\\2\\1after~\n"), std::string::npos) << data;
    EXPECT_EQ(data.find("vvv"), std::string::npos) << data;
    // The resume point is past the refused event: it is not sent again.
    unsigned long cached = 0;
    EXPECT_TRUE(Key("Settings\\EventEnablers\\127.0.0.1").GetValue("CacheEventTime", cached));
    // 8203 is the time of the last event, so the refused 8202 lies behind the resume point.
    EXPECT_EQ(cached, 8203ul);
}

TEST_F(ListenerService, AQueueThatCouldNotBeOpenedAtStartIsOpenedWithTheHeldEvent)
{
    Configure({{"alpha", "NETA"}});
    std::filesystem::create_directory(QueuePath("alpha"));  // a folder where the file should be
    m_sim.AddScript({Sim::Send(Cat({m_sim.Event("NETA", "[A=1,B=2,_F1=1]", 8101),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=2]", 8102)}))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("refused an event") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the held event is tried again meanwhile
    auto count = [&](const std::string& what) {
        const std::string out = Output();
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    };
    // Repeated attempts must not repeat the message: after 2.5 seconds each line is still there
    // once.
    EXPECT_EQ(count("could not open the queue of instance [alpha]"), 1u) << Output();
    EXPECT_EQ(count("refused an event"), 1u);

    // With the folder gone the path is free, and the next attempt can create the queue without a
    // restart.
    std::filesystem::remove(QueuePath("alpha"));
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 2; })) << Output();
    std::vector<std::string> values;
    for (const auto& r : Records("alpha"))
        values.push_back(SlotValue(r));
    // Both events arrive, in order: the first was held, and the second waited behind it.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(count("could not open the queue of instance [alpha]"), 1u);
    EXPECT_EQ(count("The queue of instance [alpha] is open now"), 1u);
    EXPECT_EQ(count("takes events again"), 1u);
    ASSERT_EQ(StopService(), 0);
}

TEST_F(ListenerService, LeadingAttributesOutside16BitsAreQueuedAsTheirLowBitsWithAWarning)
{
    Configure({{"alpha", "NETA"}});
    m_sim.AddScript({Sim::Send(Cat({m_sim.Event("NETA", "[A=70000,B=-1,_F1=w]", 8201),
                                    m_sim.Event("NETA", "[A=1,B=2,_F1=n]", 8202)}))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 2; })) << Output();
    const auto records = Records("alpha");
    // 70000 is 0x11170, whose low 16 bits are 0x1170, stored high byte first as 11 70; -1 becomes
    // ff ff. The length 6 is given because the text holds a zero byte, where a plain C string
    // would end.
    EXPECT_EQ(records[0].substr(0, 6), std::string("\x11\x70\x00\x07\xff\xff", 6));
    EXPECT_EQ(SlotValue(records[0]), "w");
    EXPECT_EQ(SlotValue(records[1]), "n");
    ASSERT_EQ(StopService(), 0);
    const std::string out = Output();
    const std::string warning = "WARNING: ZRN event from 127.0.0.1:" + std::to_string(m_port) +
                                " has a leading attribute outside 0 to 65535";
    ASSERT_NE(out.find(warning), std::string::npos) << out;
    // Searching again from one character past the first hit finds a second warning if there is
    // one.
    EXPECT_EQ(out.find(warning, out.find(warning) + 1), std::string::npos) << "one warning, for the one event";
    EXPECT_NE(out.find("NAME_VALUE_PAIRS: [[A=70000,B=-1,_F1=w]]"), std::string::npos);
}

TEST_F(ListenerService, LogOnlyWritesTheDataLogButQueuesNothing)
{
    Configure({{"alpha", "NETA"}});
    Key("Settings\\Log").SetValue("DataLoggingEnabled", 1ul);
    Key("Settings\\Log").SetValue("LogOnly", 1ul);
    // Replaces the usual ZRNLI at the start of the file name.
    Key("Settings\\Log").SetValue("Prefix", "DATA");
    m_sim.AddScript({Sim::Send(m_sim.Event("NETA", "[A=3,B=4,_F9=v]", 9001))});
    Start();
    const std::string file = m_dir + "/logs/DATA_127.0.0.1_" + Today() + ".dat";
    // Compares the whole file, so it also shows that there is exactly one line: a stamp of nine
    // zeros, then 3, 4, and slot 9 with its value v.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(file) == "0000000003\\4\\9v~\n"; })) << ReadFile(file);
    ASSERT_EQ(StopService(), 0);
    // Checked after the stop, when the service can't queue anything more.
    EXPECT_TRUE(Records("alpha").empty());
}

TEST_F(ListenerService, RetriesEndAfterTheirNumberAndAStopEndsThemEarly)
{
    Configure({{"alpha", "NETA"}});
    // Has to come after SetUp has learned the port and before Start, so that the very first
    // connection fails.
    m_sim.Stop();  // nobody listens on the configured port now
    Key("Settings\\Retry").SetValue("NumMaxRetries", 2ul);
    Start();
    // It is the client's thread that ends here. The service itself goes on, and so the stop below
    // still returns 0.
    ASSERT_TRUE(WaitFor([&] { return Output().find("exited with return code=1") != std::string::npos; }));
    const std::string out = Output();
    EXPECT_NE(out.find("Retry connection attempt: 2 of 2 on 127.0.0.1"), std::string::npos);
    EXPECT_NE(out.find("Exceeded number of retry attempts in Retry routine on 127.0.0.1:"), std::string::npos);
    EXPECT_NE(out.find("Unable to connect to ZRN. Terminating thread due to connectivity problem"),
              std::string::npos);
    EXPECT_EQ(StopService(), 0);

    // Without a limit the retries go on until the service stops.
    Key("Settings\\Retry").SetValue("NumMaxRetries", 0ul);
    // One minute between attempts.
    Key("Settings\\Retry").SetValue("RetryWait", 60000ul);
    std::filesystem::remove(m_dir + "/output.log");
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("every 60 seconds") != std::string::npos; }));
    // The limit of 3 seconds is far below that wait, so this passes only if the stop interrupts
    // it.
    EXPECT_EQ(StopService(3), 0);
    EXPECT_NE(Output().find("ZRN retry routine exited due to service stopping for 127.0.0.1"), std::string::npos);
}

TEST_F(ListenerService, APauseDuringTheRetriesSpendsNoneAndTheHostIsServedAfterContinue)
{
    Configure({{"alpha", "NETA"}});
    // 4 attempts 200 ms apart would be used up after about 800 ms; the pause of 1500 ms below
    // outlasts them.
    Key("Settings\\Retry").SetValue("NumMaxRetries", 4ul);
    Key("Settings\\Retry").SetValue("RetryWait", 200ul);
    m_sim.Stop();  // the host is down
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("Retry routine entered") != std::string::npos; }));
    kill(m_pid, SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return Output().find("SERVICE_CONTROL_PAUSE") != std::string::npos; }));
    // The host comes up while the service is paused; the pause lasts longer
    // than all the retries would.
    m_sim.AddScript({Sim::Send(m_sim.Event("NETA", "[A=1,B=2,_F1=served]", 6001))});
    // The same port again, since the service already has it in its settings.
    ASSERT_EQ(m_sim.Start(m_port), m_port);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(m_sim.Connections(), 0u) << "no attempt while paused";
    std::string out = Output();
    EXPECT_EQ(out.find("Exceeded number of retry attempts"), std::string::npos) << out;
    EXPECT_EQ(out.find("exited with return code"), std::string::npos) << out;
    EXPECT_NE(out.find("waits while the service is paused"), std::string::npos) << out;

    kill(m_pid, SIGUSR2);
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 1; })) << Output();
    EXPECT_EQ(SlotValue(Records("alpha")[0]), "served");
    EXPECT_EQ(m_sim.Handshakes().size(), 1u);
    out = Output();
    EXPECT_NE(out.find("Reconnected to event enablement on Host 127.0.0.1"), std::string::npos) << out;
    // Had the pause used up attempts, the host would have been reached at the last one or not at
    // all.
    EXPECT_EQ(out.find("Retry connection attempt: 4 of 4"), std::string::npos) << out;

    // A stop while paused in the retries ends the thread as a stop does.
    std::filesystem::remove(m_dir + "/output.log");
    ASSERT_EQ(StopService(), 0);
    m_sim.Stop();
    Start();
    ASSERT_TRUE(WaitFor([&] { return Output().find("Retry routine entered") != std::string::npos; }));
    kill(m_pid, SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return Output().find("waits while the service is paused") != std::string::npos; }));
    EXPECT_EQ(StopService(), 0);
    EXPECT_NE(Output().find("ZRN retry routine exited due to service stopping"), std::string::npos) << Output();
}

TEST_F(ListenerService, AFailedClientStartLeavesTheStartedClientsRunning)
{
    Configure({{"alpha", "NETA"}});
    Key("Settings\\EventEnablers\\disabled-host").SetValue("Enabled", 0ul);  // needs no Port
    // Enabled but without a Port, so starting this client fails, while the simulator's client must
    // keep running and deliver its event.
    Key("Settings\\EventEnablers\\zz-no-port").SetValue("Enabled", 1ul);
    m_sim.AddScript({Sim::PauseFor(200), Sim::Send(m_sim.Event("NETA", "[A=1,B=2,_F1=ok]", 4001))});
    Start();
    ASSERT_TRUE(WaitFor([&] { return Records("alpha").size() == 1; }));
    const std::string out = Output();
    EXPECT_NE(out.find("Could not locate the Port number for ZRN subkey"), std::string::npos);
    EXPECT_NE(out.find("zz-no-port"), std::string::npos);
    EXPECT_NE(out.find("ERROR: could not initialize ZRN Clients"), std::string::npos);
    // A disabled host is skipped before its Port is looked up, so its name must not appear in this
    // message.
    EXPECT_EQ(out.find("Could not locate the Port number for ZRN subkey [" + std::string(kComponent) +
                       "\\Settings\\EventEnablers\\disabled-host"),
              std::string::npos);
    EXPECT_EQ(StopService(), 0);
}

TEST_F(ListenerService, UnderSystemdItReportsItsStatesAndLogsToItsFile)
{
    Configure({{"alpha", "NETA"}});
    Key("Settings\\Log").SetValue("Prefix", "SVC");
    const std::string sockPath = m_dir + "/notify";
    // A datagram socket keeps messages apart, so one recv returns exactly one notification.
    int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", sockPath.c_str());
    // The socket must exist before the service starts, or its first notifications would have no
    // receiver.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    // Without this limit a notification that never comes would block the test; with it, next gives
    // "<nothing>" after 5 seconds.
    timeval tv{5, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    auto next = [&] {
        char buf[512];
        ssize_t n = recv(sock, buf, sizeof buf, 0);
        return n > 0 ? std::string(buf, size_t(n)) : std::string("<nothing>");
    };
    setenv("NOTIFY_SOCKET", sockPath.c_str(), 1);
    Start();
    // The child received its copy of the environment when it was spawned, so this does not affect
    // it.
    unsetenv("NOTIFY_SOCKET");
    std::string msg;
    // Skips whatever is reported while starting, and gives up when the timeout strikes.
    while ((msg = next()).find("READY=1") == std::string::npos && msg != "<nothing>") {
    }
    EXPECT_NE(msg.find("STATUS=Running"), std::string::npos) << msg;
    kill(m_pid, SIGUSR1);
    EXPECT_EQ(next(), "STATUS=Paused");
    kill(m_pid, SIGUSR2);
    EXPECT_EQ(next(), "READY=1\nSTATUS=Running");
    kill(m_pid, SIGTERM);
    EXPECT_EQ(next(), "STOPPING=1\nSTATUS=Stopping");
    EXPECT_EQ(WaitExit(m_pid, 10), 0);
    // The child was reaped without StopService, so this must be done by hand; TearDown would
    // otherwise signal a pid that may belong to another process by then.
    m_pid = -1;
    close(sock);

    // The diagnostic log went to SVC<year..minute>.log in the log directory.
    std::string log;
    // The name holds the start time, so the file is found by its beginning and its extension.
    // rfind with position 0 tests for a prefix.
    for (const auto& e : std::filesystem::directory_iterator(m_dir + "/logs"))
        if (e.path().filename().string().rfind("SVC", 0) == 0 && e.path().extension() == ".log")
            log = ReadFile(e.path());
    EXPECT_NE(log.find("Service has received SERVICE_CONTROL_STOP service request."), std::string::npos) << log;
    // With a log file in use, the same message must not also go to standard output.
    EXPECT_EQ(Output().find("SERVICE_CONTROL_STOP"), std::string::npos);
}
