// Records of every kind laid out as named values for the reformatter, and
// the reformatter's text sent line by line to the host's site.
#include <algorithm>
#include <unistd.h>

#include "CQELEnqueueVykMsg.h"
#include "EnqueueHost.h"
#include "EnqueuerNameArrays.h"

using namespace enqueuer_test;
using EEMessage::Item;

namespace {

// An enqueuer whose values arrays can be made to fail from the n-th on.
class FailingEnqueuer : public CQELEnqueueVykMsg {
public:
    // The methods that build values get their arrays from this virtual method, so failing here
    // reaches each kind of record. Calls are counted only while failFrom is set: with failFrom 3,
    // the first two succeed and the third and later ones fail.
    HRESULT CreateValueArray(ULONG first, ULONG second, SAFEARRAY** out, VARTYPE vt) override
    {
        if (failFrom && ++made >= failFrom)
            return E_OUTOFMEMORY;
        return CQELEnqueueVykMsg::CreateValueArray(first, second, out, vt);
    }
    int failFrom = 0;  // 1-based; 0 never
    int made = 0;
};

// Calls DispatchRecord directly on the test's thread, with no worker or connection involved.
// Initialize is still needed, as it creates the reformatter and stores the site that the records
// pass through.
class RecordDispatchTest : public EnqueuerHostTest {
protected:
    void SetUp() override
    {
        EnqueuerHostTest::SetUp();
        ASSERT_EQ(m_enqueuer->Initialize(&m_site, KeyText()), S_OK);  // no enablers: no worker
        ASSERT_EQ(m_names.Build(), S_OK);
    }
    void Dispatch(const QXPRecord& record)
    {
        // The counter handed over is the fixture's own variable: DispatchRecord raises it for each
        // slot list, and later records continue from there.
        CQELEnqueueVykMsg::RecordContext context{"ee.host", m_host, m_computer, m_names, m_counter};
        m_enqueuer->DispatchRecord(record, context);
    }

    ComPtr<FailingEnqueuer> m_enqueuer{new FailingEnqueuer};
    EnqueuerNameArrays m_names;
    ComBSTR m_host = ComBSTR::FromAnsi("ee.host");
    ComBSTR m_computer = ComBSTR::FromAnsi("this-computer");
    uint32_t m_counter = 7;
};

using Values = std::vector<std::pair<std::string, std::string>>;
struct Expected {
    LONG messageId;
    Values values;  // a selection, by name
};

// Tag 65000 carries the list itself, tag 56 becomes TCPIPHOSTNAME and tag 43 becomes HostOS.
std::unique_ptr<QXPRecord> SlotList(const std::string& text)
{
    return MakeRecord(EEMessage::kType3852, {Item::Text(65000, text), Item::Text(56, "tcp.host"), Item::Number(43, 4)});
}

}  // namespace

TEST_F(RecordDispatchTest, EveryKindOfRecord)
{
    using EEMessage::kType3852;
    using EEMessage::kTypeEvent;
    // The record is held by unique_ptr, which cannot be copied out of an initializer list, so
    // cases have to be added one by one with push_back.
    struct Case {
        const char* what;
        std::unique_ptr<QXPRecord> record;
        std::vector<Expected> calls;
    };
    std::vector<Case> cases;
    // The 300 given beside the items turns up as HBInterval. Tags that a record lacks still fill
    // their places: HostOS becomes -1 without tag 43, and texts such as Data1 become empty.
    cases.push_back({"heartbeat", MakeRecord(kTypeEvent, {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(0, "mvs1"),
                                                          Item::Text(23, "orig"), Item::Text(54, "label")}, 300),
                     {{50000, {{"Class", "QXP_HEARTBEAT"}, {"Hostname", "mvs1"}, {"Origin", "orig"},
                               {"HBInterval", "300"}, {"EventEnablementHost", "ee.host"}, {"HostOS", "-1"},
                               {"EndPointOidLabel", "label"}, {"Data1", ""}}}}});
    cases.push_back({"threshold", MakeRecord(kTypeEvent, {Item::Text(5, "QXP_THRESHOLD"), Item::Text(38, "probe"),
                                                          Item::Text(55, "kvr"), Item::Number(43, 2)}),
                     {{50001, {{"Class", "QXP_THRESHOLD"}, {"ProbeName", "probe"}, {"KVRId", "kvr"},
                               {"HostOS", "2"}, {"EventEnablementHost", "ee.host"}, {"Severity", ""}}}}});
    cases.push_back({"any other class goes as a threshold",
                     MakeRecord(kTypeEvent, {Item::Text(5, "QXP_OTHER"), Item::Text(15, "CRITICAL")}),
                     {{50001, {{"Class", "QXP_OTHER"}, {"Severity", "CRITICAL"}}}}});
    for (const char* dropped : {"QXP_CONNECTION_CHANGE", "QXP_CI_CHANGE", "QXP_CONNECTION_MONITOR", "QXP_SYS_MONITOR"})
        cases.push_back({dropped, MakeRecord(kTypeEvent, {Item::Text(5, dropped)}), {}});
    // Tag 17 outweighs the class name: without it, this record would go out as a heartbeat.
    cases.push_back({"a connection monitor (tag 17) is dropped",
                     MakeRecord(kTypeEvent, {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(17, "mon")}), {}});
    cases.push_back({"class names compare with case",
                     MakeRecord(kTypeEvent, {Item::Text(5, "qxp_sys_monitor")}), {{50001, {{"Class", "qxp_sys_monitor"}}}}});
    cases.push_back({"no class name", MakeRecord(kTypeEvent, {Item::Text(0, "mvs1")}), {}});
    cases.push_back({"another message type", MakeRecord(3853, {Item::Text(5, "QXP_THRESHOLD")}), {}});
    // A generic record takes its class from tag 45, not from tag 5, and leaves ProbeName empty
    // despite tag 38, which fills it in a threshold. Tag 46, the instance, is what makes a record
    // of this type generic; with tag 45 alone it is dropped, as the next case shows.
    cases.push_back({"generic", MakeRecord(kType3852, {Item::Text(5, "QXP_HEARTBEAT"), Item::Text(45, "gclass"),
                                                       Item::Text(46, "inst"), Item::Text(38, "not this"),
                                                       Item::Text(62, "d4"), Item::Text(0, "mvs1")}),
                     {{50003, {{"Class", "gclass"}, {"InstanceID", "inst"}, {"ProbeName", ""}, {"Data4", "d4"},
                               {"Hostname", "mvs1"}, {"HostOS", "-1"}, {"EventEnablementHost", "ee.host"}}}}});
    cases.push_back({"type 3852 without instance or slot list", MakeRecord(kType3852, {Item::Text(45, "c")}), {}});
    // The text before the colon goes out first as record 0 under the name CLASSNAME, followed by
    // one record per pair with its name in capitals. The semicolon within quotes belongs to the
    // value, and the quotes are removed. All three records share the id 8, and only the last has
    // the indicator 1.
    cases.push_back({"slot list", SlotList("CLS:a=1;b=\"x;y\";"),
                     {{50002, {{"SlotName", "CLASSNAME"}, {"Value", "CLS"}, {"RecordNumber", "0"},
                               {"LastRecordIndicator", "0"}, {"ID", "8"}, {"ProcessedFlag", "0"}, {"HostOS", "4"},
                               {"TCPIPHOSTNAME", "tcp.host"}, {"eehost", "ee.host"}}},
                      {50002, {{"SlotName", "A"}, {"Value", "1"}, {"RecordNumber", "1"}, {"LastRecordIndicator", "0"},
                               {"ID", "8"}}},
                      {50002, {{"SlotName", "B"}, {"Value", "x;y"}, {"RecordNumber", "2"},
                               {"LastRecordIndicator", "1"}, {"ID", "8"}}}}});
    // A pair counts only once its semicolon has been read. The open b is dropped, so a is the last
    // pair and carries the indicator.
    cases.push_back({"slot list whose last pair is not closed", SlotList("CLS:a=1;b=\"x;y\""),
                     {{50002, {{"SlotName", "CLASSNAME"}, {"LastRecordIndicator", "0"}, {"ID", "9"}}},
                      {50002, {{"SlotName", "A"}, {"Value", "1"}, {"LastRecordIndicator", "1"}, {"ID", "9"}}}}});
    // Without pairs, the class-name record goes out alone and its indicator stays 0, so no record
    // of this list is marked as the last. The list still uses up an id.
    cases.push_back({"slot list with an empty list", SlotList("CLS:"),
                     {{50002, {{"SlotName", "CLASSNAME"}, {"Value", "CLS"}, {"LastRecordIndicator", "0"}}}}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = m_reformatter.Calls().size();
        Dispatch(*c.record);
        auto calls = m_reformatter.Calls();
        ASSERT_EQ(calls.size() - before, c.calls.size());
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const auto& call = calls[before + i];
            EXPECT_EQ(call.messageId, c.calls[i].messageId);
            EXPECT_TRUE(call.valuesShapeOk);
            EXPECT_EQ(call.computer, "this-computer");
            EXPECT_EQ(call.source, "ee.host");
            EXPECT_EQ(call.processId, LONG(getpid()));
            EXPECT_EQ(call.options, (std::array<LONG, 5>{0, 1, 3, 1, -1}));
            for (const auto& [name, value] : c.calls[i].values)
                EXPECT_EQ(call.Value(name), value) << name;
        }
    }
    // From 7, the three slot lists lead to 10; records of other kinds leave the counter alone.
    EXPECT_EQ(m_counter, 10u);  // one id per slot list
    EXPECT_EQ(m_site.Lines().size(), m_reformatter.Calls().size());
}

// Names and values travel as two arrays matched by position, so a name moved without its value
// would label the wrong one.
TEST_F(RecordDispatchTest, NamesAndValueTypesOfEachKind)
{
    const std::vector<std::string> heartbeat = {
        "Class", "Hostname", "Origin", "SubOrigin", "Source", "SubSource", "DisplayName", "MgedNode", "HBInterval",
        "Data1", "Data2", "Data3", "Data4", "EndPtOid", "OldOrigin", "OldSubOrigin", "OldSource", "OldSubSource",
        "ApplStatus", "AdapterHostname", "EventEnablementHost", "HostOS", "EndPointOidLabel", "EndPointOidKVR",
        "TCPIPHostname"};
    const std::vector<std::string> threshold = {
        "Class", "Hostname", "Origin", "SubOrigin", "Source", "SubSource", "AdapterHostname", "ProbeName",
        "ProbeArguments", "ProbeValue", "MonitorName", "Severity", "MgedNode", "EventEnablementHost", "HostOS",
        "TCPIPHostname", "KVRId"};
    const std::vector<std::string> allEvent = {"LastRecordIndicator", "RecordNumber", "ID", "SlotName", "Value",
                                               "ProcessedFlag", "HostOS", "TCPIPHOSTNAME", "eehost"};
    const std::vector<std::string> generic = {
        "Class", "InstanceID", "InstanceName", "ProbeType", "ProbeID", "ProbeName", "ProbeArgs", "Severity",
        "ProbeValue", "ProbeCondition", "Message", "EventEnablementHost", "HostOS", "TCPIPHostname", "KVRId",
        "Hostname", "Data1", "Data2", "Data3", "Data4"};
    Dispatch(*MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "QXP_HEARTBEAT")}));
    Dispatch(*MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "QXP_THRESHOLD")}));
    // An empty list gives a single call, so the four records match the four expected name lists
    // one to one.
    Dispatch(*SlotList("C:"));
    Dispatch(*MakeRecord(EEMessage::kType3852, {Item::Text(46, "inst")}));
    auto calls = m_reformatter.Calls();
    ASSERT_EQ(calls.size(), 4u);
    const std::vector<std::string>* expected[] = {&heartbeat, &threshold, &allEvent, &generic};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(calls[k].names, *expected[k]);
        ASSERT_EQ(calls[k].types.size(), expected[k]->size());
        for (size_t i = 0; i < calls[k].types.size(); ++i) {
            const std::string& name = (*expected[k])[i];
            // HostOS is a number in each kind. In the slot-list record, k == 2, so are positions
            // 0, 1, 2 and 5: indicator, record number, id and flag. Everything else is text,
            // HBInterval included although it holds a number.
            bool number = name == "HostOS" || (k == 2 && i != 3 && i != 4 && i != 7 && i != 8);
            EXPECT_EQ(calls[k].types[i], number ? VT_I4 : VT_BSTR) << name;
        }
    }
}

TEST_F(RecordDispatchTest, ReformattedTextGoesLineByLine)
{
    struct Case {
        const char* what;
        std::string text;
        HRESULT reformatterResult;
        bool nullText;
        // 1-based, with 0 for no failure. With 2, the second line is still recorded but answered
        // with a failure, and c and d are not sent.
        size_t siteFailsFrom;
        std::vector<std::string> lines;
        HRESULT result;
    };
    const std::vector<Case> cases = {
        {"an empty middle line is sent", "first\n\nthird", S_OK, false, 0, {"first", "", "third"}, S_OK},
        {"a closing line feed ends the last line", "only\n", S_OK, false, 0, {"only"}, S_OK},
        {"a carriage return stays in its line", "crlf\r\nnext", S_OK, false, 0, {"crlf\r", "next"}, S_OK},
        {"a lone line feed is one empty line", "\n", S_OK, false, 0, {""}, S_OK},
        {"an empty text sends nothing", "", S_OK, false, 0, {}, S_OK},
        {"another answer than S_OK sends nothing", "text", S_FALSE, false, 0, {}, S_FALSE},
        {"a failure sends nothing", "text", E_FAIL, false, 0, {}, E_FAIL},
        {"no text sends nothing", "", S_OK, true, 0, {}, S_OK},
        {"a refused line ends the record", "a\nb\nc\nd", S_OK, false, 2, {"a", "b"}, E_FAIL},
    };
    ComBSTR computer = ComBSTR::FromAnsi("c"), source = ComBSTR::FromAnsi("s");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSite site;
        site.failFrom = c.siteFailsFrom;
        ASSERT_EQ(m_enqueuer->Initialize(&site, KeyText()), S_OK);
        m_reformatter.textFor = [&](const FakeReformatter::Call&) { return c.text; };
        m_reformatter.result = c.reformatterResult;
        m_reformatter.nullText = c.nullText;
        SAFEARRAY* values = nullptr;
        auto record = MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "QXP_THRESHOLD")});
        ASSERT_EQ(m_enqueuer->BuildThresholdArray(*record, &values, "h"), S_OK);
        EXPECT_EQ(m_enqueuer->ReformatAndEnqueue(computer, source, 50001, m_names.Threshold(), values), c.result);
        // The array stays with the caller whatever ReformatAndEnqueue answers, so it is destroyed
        // here after success and failure alike.
        SafeArrayDestroy(values);
        EXPECT_EQ(site.Lines(), c.lines);
        // Each line is sent as text with the size -1; the byte form of the site is not used.
        EXPECT_EQ(site.sizes, std::vector<LONG>(c.lines.size(), -1));
        EXPECT_EQ(site.byteRecords, 0);
        ASSERT_EQ(m_enqueuer->Initialize(&m_site, KeyText()), S_OK);  // lets go of this case's site
        EXPECT_EQ(site.refs, 1u);
    }
}

TEST_F(RecordDispatchTest, ValuesThatCannotBeBuiltDropTheRecord)
{
    SetTraceSwitch(1);
    struct Case {
        const char* what;
        std::unique_ptr<QXPRecord> record;
        int failFrom;
        size_t calls;
        const char* trace;
    };
    std::vector<Case> cases;
    cases.push_back({"heartbeat", MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "QXP_HEARTBEAT")}), 1, 0,
                     "failed to populate Heartbeat safe array "});
    cases.push_back({"threshold", MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "QXP_THRESHOLD")}), 1, 0,
                     "failed to populate Threshold safe array "});
    cases.push_back({"generic", MakeRecord(EEMessage::kType3852, {Item::Text(46, "inst")}), 1, 0,
                     "failed to populate Generic safe array "});
    cases.push_back({"the class-name record of a slot list keeps its pairs back", SlotList("C:a=1;b=2;"), 1, 0,
                     "failed to populate all Event safe array "});
    // The first two arrays, for the class name and for a, succeed and are sent. The third, for b,
    // fails and ends the list, so c is not sent either.
    cases.push_back({"a pair of a slot list ends the list", SlotList("C:a=1;b=2;c=3;"), 3, 2,
                     "failed to populate all Event safe array "});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, Traced could find a line left by an earlier case; the two slot-list cases
        // expect the very same text.
        std::filesystem::remove(TraceFilePath());
        m_enqueuer->made = 0;
        m_enqueuer->failFrom = c.failFrom;
        const size_t before = m_reformatter.Calls().size();
        Dispatch(*c.record);
        EXPECT_EQ(m_reformatter.Calls().size() - before, c.calls);
        EXPECT_TRUE(Traced(c.trace));
    }
    // A value that no real pointer has, to show that the method itself clears the output when it
    // fails. A caller can then tell from the pointer that there is no array to destroy.
    SAFEARRAY* untouched = reinterpret_cast<SAFEARRAY*>(1);
    m_enqueuer->failFrom = 0;
    auto record = MakeRecord(EEMessage::kTypeEvent, {Item::Text(5, "X")});
    EXPECT_EQ(m_enqueuer->BuildThresholdArray(*record, nullptr, "h"), E_INVALIDARG);
    m_enqueuer->failFrom = 1;
    m_enqueuer->made = 0;
    EXPECT_EQ(m_enqueuer->BuildAllEventArray(*record, &untouched, "h", "n", "v", 0, 0, 0, 0), E_OUTOFMEMORY);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(RecordDispatchTest, ValuesAreTracedAsTheyGo)
{
    SetTraceSwitch(1);
    Dispatch(*SlotList("CLS:a=1;"));
    // A number is traced as two lines, its text and a lone space, while a text is one line with a
    // space at its end. The id is 8, as this is the test's first slot list. The pair's own record
    // follows and is not compared.
    const std::vector<std::string> expected = {
        // the class-name record: indicator, number, id, name, value, flag, HostOS, TCP/IP name, host
        "integer 0", " ", "integer 0", " ", "integer 8", " ", "CLASSNAME ", "CLS ", "integer 0", " ", "integer 4",
        " ", "tcp.host ", "ee.host "};
    auto lines = TraceLines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(expected.size())), expected);

    // Control characters from the wire are traced escaped, each value on its own line.
    const size_t before = lines.size();
    Dispatch(*MakeRecord(EEMessage::kType3852, {Item::Text(65000, "CLS:a=1;"), Item::Text(56, "tcp\x1b[2J\nhost"),
                                                Item::Number(43, 4)}));
    lines = TraceLines();
    ASSERT_GT(lines.size(), before);
    const std::vector<std::string> added(lines.begin() + long(before), lines.end());
    // The escape character becomes \x1b and the line feed \x0a, each spelled out as four
    // characters. An unescaped line feed would have split the value into two lines, and this
    // search would miss it.
    EXPECT_NE(std::find(added.begin(), added.end(), "tcp\\x1b[2J\\x0ahost "), added.end());
    // No raw escape character may reach the file, where it could act on a terminal that shows the
    // trace.
    for (const auto& line : lines)
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}
