// Initialize: the host's site, the settings below the plug-in's key, the
// outside objects it creates and the workers it starts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CQELEnqueueVykMsg.h"
#include "EnqueueHost.h"

using namespace enqueuer_test;

namespace {

// Adds the ProgID to the registry set up by EnqueuerHostTest, because error reports carry it as
// their source. Tests hold the class itself, so they can also read WorkerCount and CurrentSite.
class InitializeTest : public EnqueuerHostTest {
protected:
    void SetUp() override
    {
        EnqueuerHostTest::SetUp();
        RegisterProgID();
    }
    // Reports name the ProgID registered for the class.
    static void RegisterProgID()
    {
        QELRegKey(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToText(CLSID_QELEnqueueVykMsg) + "\\ProgID", 1)
            .SetValue("", QELString(kEnqueuerProgID));
    }
    void TearDown() override
    {
        if (m_refused >= 0)
            ::close(m_refused);
        EnqueuerHostTest::TearDown();
    }
    // A loopback port where nobody listens: connections are refused at once.
    unsigned long RefusingPort()
    {
        // The socket is bound but gets no listen call, so the kernel refuses a connection attempt
        // instead of letting it wait. The port is 0 in the zeroed address, which makes bind pick a
        // free one, and getsockname then reads the choice back.
        m_refused = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        EXPECT_EQ(bind(m_refused, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        EXPECT_EQ(getsockname(m_refused, reinterpret_cast<sockaddr*>(&sa), &len), 0);
        return ntohs(sa.sin_port);
    }
    static ComPtr<CQELEnqueueVykMsg> Make() { return ComPtr<CQELEnqueueVykMsg>(new CQELEnqueueVykMsg); }

    int m_refused = -1;
};

}  // namespace

// Both pointers are checked before anything else happens: the site is not kept, its count stays at
// the 1 it starts with, and the reformatter still has the mode -1 it had before.
TEST_F(InitializeTest, NullArgumentsStoreNothing)
{
    auto enqueuer = Make();
    EXPECT_EQ(enqueuer->Initialize(nullptr, KeyText()), E_INVALIDARG);
    EXPECT_EQ(enqueuer->Initialize(&m_site, nullptr), E_INVALIDARG);
    EXPECT_FALSE(enqueuer->CurrentSite());
    EXPECT_EQ(m_site.refs, 1u);
    EXPECT_EQ(m_reformatter.mode, -1);  // nothing was created
}

// Each case breaks one thing in otherwise complete settings. A failure code from the map or its
// class comes back unchanged and without error information, while a failure that Initialize
// describes itself comes back as DISP_E_EXCEPTION with a text and the ProgID as source.
TEST_F(InitializeTest, FailuresAreReported)
{
    const std::string missing = "Could not open registry subkey [" + std::string(kEnqueuerKey) + "]=0x00000002";
    struct Case {
        const char* what;
        std::function<void()> change;
        HRESULT result;
        std::string description;  // "<none>": no error information
    };
    const std::vector<Case> cases = {
        {"the enqueuer's key is missing",
         [&] {
             QELRegKey(HKEY_LOCAL_MACHINE, std::string(kAgentListenerKey) + "\\Settings\\Enqueuers")
                 .DeleteKey("QELEnqueueVykMsg");
         },
         DISP_E_EXCEPTION, missing},
        {"no message-id map class", [&] { CoRevokeClassObject(m_mapCookie); }, REGDB_E_CLASSNOTREG, "<none>"},
        {"the message-id map refuses its key", [&] { m_map.loadResult = E_ACCESSDENIED; }, E_ACCESSDENIED, "<none>"},
        {"no ReformatterCLSID", [&] { Key("").DeleteValue("ReformatterCLSID"); }, DISP_E_EXCEPTION,
         "Could not get CLSID for reformatter."},
        {"ReformatterCLSID is no text", [&] { Key("").SetValue("ReformatterCLSID", 5ul); }, DISP_E_EXCEPTION,
         "Could not get CLSID for reformatter"},
        {"ReformatterCLSID is no CLSID", [&] { Key("").SetValue("ReformatterCLSID", "reformatter"); },
         DISP_E_EXCEPTION, "Could not get CLSID[reformatter] for reformatter. hr=0x800401F3.  Failed to start module."},
        {"the reformatter class is not registered",
         [&] { Key("").SetValue("ReformatterCLSID", "{00000000-0000-0000-0000-0000000000AB}"); }, DISP_E_EXCEPTION,
         "Failed to instantiate object CLSID[{00000000-0000-0000-0000-0000000000AB}] for reformatter. hr=0x80040154.  "
         "Failed to start module."},
        {"no EventEnablers", [&] { Key("").DeleteKey("EventEnablers"); }, DISP_E_EXCEPTION,
         "Could not open registry subkey [EventEnablers]=0x00000002"},
        {"no cipher keys for an enabled enabler",
         [&] {
             Key("").DeleteKey("Cipher");
             AddEnabler("127.0.0.1", 1);
         },
         DISP_E_EXCEPTION,
         "Could not read the cipher keys: the key " + std::string(kEnqueuerKey) + "\\Cipher is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may delete keys, revoke the map's class or make the map refuse, so each pass puts
        // all of that back first. Revoking before registering keeps a single registration of the
        // map; after the case that revoked it, the extra revoke has nothing to remove.
        ClearRegistry();
        WriteSettings();
        RegisterProgID();
        m_map.loadResult = S_OK;
        CoRevokeClassObject(m_mapCookie);
        CoRegisterClassObject(CLSID_QELMessageIdMap, &m_mapFactory, CLSCTX_INPROC_SERVER, 0, &m_mapCookie);
        c.change();
        auto enqueuer = Make();
        EXPECT_EQ(enqueuer->Initialize(&m_site, KeyText()), c.result);
        auto [description, source] = TakeErrorInfo();
        EXPECT_EQ(description, c.description);
        if (c.description != "<none>") {
            EXPECT_EQ(source, kEnqueuerProgID);
        }
        EXPECT_EQ(enqueuer->WorkerCount(), 0u);
        // The site is stored before the steps that fail here, so a failed Initialize leaves it in
        // place, in contrast to a call with null arguments.
        EXPECT_EQ(enqueuer->CurrentSite().get(), &m_site);
    }
}

TEST_F(InitializeTest, OutsideObjectsAreSetUpBeforeEnablersAreRead)
{
    // The missing key makes Initialize fail at the enablers. What the map and the reformatter have
    // recorded by then must have happened earlier, which proves the order.
    Key("").DeleteKey("EventEnablers");
    auto enqueuer = Make();
    EXPECT_EQ(enqueuer->Initialize(&m_site, KeyText()), DISP_E_EXCEPTION);
    EXPECT_EQ(m_map.loadedFrom,
              "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELAgentListenerSvc\\Settings\\IdToString");
    EXPECT_EQ(m_reformatter.mode, 0);
    EXPECT_EQ(m_reformatter.messageIdMap, &m_map);

    // Nothing was started: the next Initialize runs in full.
    Key("EventEnablers");
    m_map.loadedFrom.clear();
    EXPECT_EQ(enqueuer->Initialize(&m_site, KeyText()), S_OK);
    EXPECT_FALSE(m_map.loadedFrom.empty());
}

// The switch belongs to the process and not to an object: the value read by the latest Initialize
// also decides for objects that were started before.
TEST_F(InitializeTest, TheLastTraceSwitchReadAppliesToEveryObject)
{
    const std::string second = "SOFTWARE\\Veltrix Tests\\Second";
    QELRegKey other(HKEY_LOCAL_MACHINE, second, 1);
    other.SetValue("ReformatterCLSID", QELString(kDefaultReformatterCLSID));
    QELRegKey(other, "EventEnablers", 1);
    Key("").SetValue("traceit", 1ul);
    other.SetValue("traceit", 0ul);

    auto tracing = Make(), quiet = Make();
    ASSERT_EQ(tracing->Initialize(&m_site, KeyText()), S_OK);
    EXPECT_EQ(TraceSwitch(), 1u);
    EXPECT_TRUE(Traced("leaving startup thread "));
    ASSERT_EQ(quiet->Initialize(&m_site, ComBSTR::FromAnsi(second)), S_OK);
    EXPECT_EQ(TraceSwitch(), 0u);
    // A release with tracing on would write its lines and create the file again. The file stays
    // away although this object was itself started with traceit 1.
    std::filesystem::remove(TraceFilePath());
    tracing.reset();
    EXPECT_FALSE(std::filesystem::exists(TraceFilePath()));

    other.DeleteValue("traceit");  // missing counts as 0
    Key("").SetValue("traceit", 1ul);
    ASSERT_EQ(Make()->Initialize(&m_site, KeyText()), S_OK);
    ASSERT_EQ(TraceSwitch(), 1u);
    ASSERT_EQ(Make()->Initialize(&m_site, ComBSTR::FromAnsi(second)), S_OK);
    EXPECT_EQ(TraceSwitch(), 0u);
}

TEST_F(InitializeTest, ReleaseWithoutWorkersTracesOnlyItsFrame)
{
    SetTraceSwitch(1);
    // The returned pointer is dropped at the end of the statement, which releases the object. With
    // no worker to stop, nothing is traced between the two lines.
    Make();
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"in Final Release ", "leaving Final Release "}));
}

TEST_F(InitializeTest, InterfacesOfTheObject)
{
    auto enqueuer = Make();
    struct Case {
        IID iid;
        HRESULT result;
    };
    for (const Case& c : {Case{IID_IUnknown, S_OK}, Case{IID_IDispatch, S_OK}, Case{QELEnqueuer::iid, S_OK},
                          Case{ISupportErrorInfo::iid, S_OK}, Case{QELEnqueueSite::iid, E_NOINTERFACE}}) {
        ComPtr<IUnknown> itf;
        EXPECT_EQ(enqueuer->QueryInterface(c.iid, itf.putVoid()), c.result) << GuidToText(c.iid);
    }
    EXPECT_EQ(enqueuer->InterfaceSupportsErrorInfo(QELEnqueuer::iid), S_OK);
    EXPECT_EQ(enqueuer->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(InitializeTest, OneWorkerPerEnabledEnablerUpToThirty)
{
    Key("").SetValue("traceit", 1ul);
    const unsigned long port = RefusingPort();
    AddEnabler("127.0.1.1", port, 0);  // disabled
    Enabler("127.0.1.2");               // no "Enabled"
    std::vector<std::string> served;
    // One enabler more than the limit of 30. Each connection is refused at once and the worker
    // then waits to retry, so the workers stay alive and can be counted.
    for (int i = 1; i <= 31; ++i) {
        std::string host = "127.0.0." + std::to_string(i);
        AddEnabler(host, port);
        Enabler(host).SetValue("RetryTime", 600ul);  // the pause is cut short by the stop
        served.push_back(host);
    }
    std::sort(served.begin(), served.end());  // enablers are taken in the order of their names
    const std::string unserved = served.back();
    served.pop_back();

    auto enqueuer = Make();
    ASSERT_EQ(enqueuer->Initialize(&m_site, KeyText()), S_OK);
    EXPECT_EQ(enqueuer->WorkerCount(), 30u);
    EXPECT_TRUE(Traced("can not longer create more threads getting out of loop) "));
    EXPECT_FALSE(Traced("thread did not get started "));
    for (const auto& host : served)
        EXPECT_TRUE(PollUntil([&] { return EnablerNumber(host, "Connected") == 1; })) << host;

    // A second Initialize only replaces the site.
    RecordingSite other;
    m_map.loadedFrom.clear();
    EXPECT_EQ(enqueuer->Initialize(&other, KeyText()), S_OK);
    EXPECT_EQ(enqueuer->CurrentSite().get(), &other);
    EXPECT_EQ(m_site.refs, 1u);
    EXPECT_TRUE(m_map.loadedFrom.empty());
    EXPECT_EQ(enqueuer->WorkerCount(), 30u);

    // The release has to come before the end of the test: other is declared later than enqueuer
    // and would be destroyed first, while the object still holds it.
    enqueuer.reset();  // final release: every worker stopped, one after the other
    // No waiting here, in contrast to the check for 1 above: the release returns after the workers
    // have ended, so their last value is already written.
    for (const auto& host : served)
        EXPECT_EQ(EnablerNumber(host, "Connected"), 5) << host;
    for (const std::string& host : {unserved, std::string("127.0.1.1"), std::string("127.0.1.2")})
        EXPECT_EQ(EnablerNumber(host, "Connected"), -1) << host;
    // Workers are numbered from 0, so 29 is the last of 30.
    EXPECT_TRUE(Traced("about to shutdown thread number 29"));
    EXPECT_TRUE(Traced("returned from shutdown thread number 29"));
    EXPECT_EQ(other.refs, 1u);
}
