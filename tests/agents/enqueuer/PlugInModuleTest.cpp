// The plug-in as its host sees it: registered by the regsvr program,
// created through the class registry (the library loaded from the path
// registered for its class), started by a late-bound Initialize, and fed by
// the stand-in event-enablement host.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "EEHostSimulator.h"
#include "EnqueueHost.h"
#include "TypeInfoHolder.h"

extern char** environ;

using namespace enqueuer_test;

namespace {

// Runs a program and waits for it, so that what it wrote to the registry is complete on return.
// Gives its exit code, or -1 if it could not be started or was ended by a signal. The first word
// must be a path, as posix_spawn does not search PATH.
int RunProgram(std::vector<std::string> words)
{
    // posix_spawn wants writable, null-terminated strings and a null pointer at the end. The
    // pointers lead into words, which is the function's own copy and outlives the call.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptor 1 alone is redirected in the child, so its error messages still show in the
    // test's output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kClassKey = "CLSID\\" + GuidToText(CLSID_QELEnqueueVykMsg);

// Works with the plug-in as a shared library in this process, while registration runs in a process
// of its own. TypeInfoHolder is cleared at both ends of a test so that nothing it loaded carries
// over.
class PlugInModuleTest : public EnqueuerHostTest {
protected:
    void SetUp() override
    {
        EnqueuerHostTest::SetUp();
        TypeInfoHolder::ForgetLoaded();
    }
    void TearDown() override
    {
        // The test's own pointers are gone by now, so the plug-in can be unloaded before the base
        // class takes the rest down.
        CoFreeUnusedLibraries();
        TypeInfoHolder::ForgetLoaded();
        EnqueuerHostTest::TearDown();
    }
    static int Register(bool undo = false)
    {
        return undo ? RunProgram({VELTRIX_REGSVR, "-u", VELTRIX_ENQUEUER}) : RunProgram({VELTRIX_REGSVR, VELTRIX_ENQUEUER});
    }
    // An export of the loaded plug-in.
    template <class Fn> static Fn Export(const char* name)
    {
        // RTLD_NOLOAD finds the library only if it is already loaded, so a null result doubles as
        // proof that it has been unloaded. The dlclose gives back just the reference taken here;
        // the returned function stays valid as long as the class registry keeps the library
        // loaded.
        void* library = dlopen(VELTRIX_ENQUEUER, RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            return nullptr;
        auto fn = reinterpret_cast<Fn>(dlsym(library, name));
        dlclose(library);
        return fn;
    }
    // Gives "<absent>" for a missing key as well as for a missing value, so a failed comparison
    // shows readable text in both cases.
    static std::string Text(HKEY root, const std::string& key, const char* name = "")
    {
        QELString v;
        QELRegKey k(root, key);
        return k.isValid() && k.GetValue(name, v) ? std::string(v) : "<absent>";
    }
    static long Number(HKEY root, const std::string& key, const char* name = "")
    {
        unsigned long v = 0;
        QELRegKey k(root, key);
        return k.isValid() && k.GetValue(name, v) ? long(v) : -1;
    }
    // Initialize called by name, as a script host calls it.
    HRESULT InitializeLateBound(IDispatch* enqueuer, QELEnqueueSite* site, const std::string& key, EXCEPINFO& info)
    {
        ComBSTR name = ComBSTR::FromAnsi("Initialize");
        LPOLESTR names[] = {name};
        DISPID id = -1;
        HRESULT hr = enqueuer->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            return hr;
        EXPECT_EQ(id, 1);
        // Invoke takes its arguments last first: the key, second in Initialize, is at index 0 and
        // the site at index 1. The zero in the next line says that no argument is named.
        ComVariant args[2] = {ComVariant::Ansi(key), ComVariant::Dispatch(site)};
        DISPPARAMS params{args, nullptr, 2, 0};
        return enqueuer->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
    }
};

}  // namespace

TEST_F(PlugInModuleTest, RegistrationWritesTheClassAndTheDefaultSettings)
{
    // Removes the settings written by the fixture, so that everything found below comes from the
    // registration program.
    ClearRegistry();
    ASSERT_EQ(Register(), 0);
    const std::string clsid = GuidToText(CLSID_QELEnqueueVykMsg);
    const std::string settings = std::string(kAgentListenerKey) + "\\Settings";
    const std::string enqueuer = settings + "\\Enqueuers\\QELEnqueueVykMsg";
    struct Expected {
        HKEY root;
        std::string key;
        const char* name;
        std::string value;
    };
    const std::vector<Expected> texts = {
        {HKEY_CLASSES_ROOT, "QELEnqueueVykMsg.QELEnqueueVykMsg.1", "", "QELEnqueueVykMsg Class"},
        {HKEY_CLASSES_ROOT, "QELEnqueueVykMsg.QELEnqueueVykMsg.1\\CLSID", "", clsid},
        {HKEY_CLASSES_ROOT, "QELEnqueueVykMsg.QELEnqueueVykMsg", "", "QELEnqueueVykMsg Class"},
        {HKEY_CLASSES_ROOT, "QELEnqueueVykMsg.QELEnqueueVykMsg\\CLSID", "", clsid},
        {HKEY_CLASSES_ROOT, "QELEnqueueVykMsg.QELEnqueueVykMsg\\CurVer", "", "QELEnqueueVykMsg.QELEnqueueVykMsg.1"},
        {HKEY_CLASSES_ROOT, kClassKey, "", "QELEnqueueVykMsg Class"},
        {HKEY_CLASSES_ROOT, kClassKey + "\\ProgID", "", "QELEnqueueVykMsg.QELEnqueueVykMsg.1"},
        {HKEY_CLASSES_ROOT, kClassKey + "\\VersionIndependentProgID", "", "QELEnqueueVykMsg.QELEnqueueVykMsg"},
        {HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", "", VELTRIX_ENQUEUER},
        {HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", "ThreadingModel", "Both"},
        {HKEY_CLASSES_ROOT, kClassKey + "\\TypeLib", "", "{8EF9E681-0B3B-11D4-A957-0010A4E557A2}"},
        {HKEY_LOCAL_MACHINE, enqueuer, "CLSID", clsid},
        {HKEY_LOCAL_MACHINE, enqueuer, "ReformatterCLSID", "{AAC75D02-5654-11D2-BC70-00104B8831E0}"},
    };
    for (const Expected& t : texts)
        EXPECT_EQ(Text(t.root, t.key, t.name), t.value) << t.key << " " << t.name;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\Programmable").isValid());
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, enqueuer + "\\EventEnablers").isValid());
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "TypeLib\\{8EF9E681-0B3B-11D4-A957-0010A4E557A2}\\1.0").isValid());
    EXPECT_EQ(Number(HKEY_LOCAL_MACHINE, enqueuer, "traceit"), 0);
    EXPECT_EQ(Number(HKEY_LOCAL_MACHINE, enqueuer, "Enabled"), 1);
    const std::pair<const char*, long> ids[] = {
        {"QXPHeartBeat", 50000}, {"QXPThreshold", 50001}, {"AllZrnEvent", 50002}, {"QXPGenericEvent", 50003}};
    for (const auto& [name, id] : ids)
        EXPECT_EQ(Number(HKEY_LOCAL_MACHINE, settings + "\\IdToString\\MessageID\\" + name), id) << name;

    // What the administrator adds stays; what registration owns goes.
    QELRegKey(HKEY_LOCAL_MACHINE, enqueuer + "\\EventEnablers\\mvs.host", 1).SetValue("Enabled", 1ul);
    ASSERT_EQ(Register(true), 0);
    EXPECT_EQ(Number(HKEY_LOCAL_MACHINE, enqueuer + "\\EventEnablers\\mvs.host", "Enabled"), 1);
    // Undoing removes the class and its four message ids but keeps the enqueuer's settings and the
    // parent keys, such as CLSID and MessageID. Deleting those parents would take the entries of
    // other components along.
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, enqueuer, "CLSID"), clsid);
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, settings + "\\IdToString\\MessageID").isValid());
    for (const auto& [name, id] : ids)
        EXPECT_FALSE(QELRegKey(HKEY_LOCAL_MACHINE, settings + "\\IdToString\\MessageID\\" + name).isValid()) << name;
    for (const std::string& gone : {kClassKey, std::string("QELEnqueueVykMsg.QELEnqueueVykMsg"),
                                    std::string("QELEnqueueVykMsg.QELEnqueueVykMsg.1"),
                                    std::string("TypeLib\\{8EF9E681-0B3B-11D4-A957-0010A4E557A2}")})
        EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, gone).isValid()) << gone;
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "CLSID").isValid());
}

TEST_F(PlugInModuleTest, ARegistryThatCannotBeWrittenFailsTheRegistration)
{
    ClearRegistry();
    // The file has to go first, because create_directories does not replace a regular file.
    std::filesystem::remove(m_dir.file("machine.reg"));
    std::filesystem::create_directories(m_dir.file("machine.reg"));  // unreadable as a hive: never written
    // 1 is the program's own failure answer; -1 would mean that it did not run to an end.
    EXPECT_EQ(Register(), 1);
}

TEST_F(PlugInModuleTest, TheClassAndItsLibraryAsTheHostMeetsThem)
{
    ASSERT_EQ(Register(), 0);
    ComPtr<QELEnqueuer> enqueuer;
    ASSERT_EQ(CoCreateInstance(CLSID_QELEnqueueVykMsg, nullptr, CLSCTX_ALL, QELEnqueuer::iid, enqueuer.putVoid()),
              S_OK);
    // Looked up after the object is created, because Export finds only a library that is already
    // loaded.
    auto canUnload = Export<DllCanUnloadNowFn>("DllCanUnloadNow");
    auto getClassObject = Export<DllGetClassObjectFn>("DllGetClassObject");
    ASSERT_TRUE(canUnload && getClassObject);
    EXPECT_EQ(canUnload(), S_FALSE);  // an object lives

    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(enqueuer.As(support), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(QELEnqueuer::iid), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    ComPtr<IUnknown> other;
    EXPECT_EQ(getClassObject(QELEnqueueSite::iid, IClassFactory::iid, other.putVoid()), CLASS_E_CLASSNOTAVAILABLE);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_QELEnqueueVykMsg, IClassFactory::iid, factory.putVoid()), S_OK);
    // A non-null outer object asks for aggregation, which the factory refuses, leaving the output
    // empty.
    EXPECT_EQ(factory->CreateInstance(enqueuer.get(), IID_IUnknown, other.putVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_FALSE(other);

    support.reset();
    EXPECT_EQ(canUnload(), S_FALSE);
    enqueuer.reset();
    // The factory is still held here: a reference to it does not keep the library, while a
    // LockServer call does.
    EXPECT_EQ(canUnload(), S_OK);
    factory->LockServer(1);
    EXPECT_EQ(canUnload(), S_FALSE);  // a factory lock holds the library
    factory->LockServer(0);
    EXPECT_EQ(canUnload(), S_OK);
    // The factory's code lies in the library, so it must be released before the unload. After
    // that, canUnload and getClassObject point to code that is gone and must not be called.
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(Export<DllCanUnloadNowFn>("DllCanUnloadNow"), nullptr);  // unloaded
}

TEST_F(PlugInModuleTest, LateBoundInitializeReportsItsFailures)
{
    ASSERT_EQ(Register(), 0);
    ComPtr<IDispatch> enqueuer;
    ASSERT_EQ(CoCreateInstance(CLSID_QELEnqueueVykMsg, nullptr, CLSCTX_ALL, IID_IDispatch, enqueuer.putVoid()), S_OK);
    EXCEPINFO info{};
    EXPECT_EQ(InitializeLateBound(enqueuer.get(), &m_site, "SOFTWARE\\No Such Key", info), DISP_E_EXCEPTION);
    EXPECT_EQ(BstrToAnsi(info.bstrDescription), "Could not open registry subkey [SOFTWARE\\No Such Key]=0x00000002");
    EXPECT_EQ(BstrToAnsi(info.bstrSource), kEnqueuerProgID);
    EXPECT_EQ(info.scode, DISP_E_EXCEPTION);
    // Frees the strings of the first failure before info is used again. The same object then
    // starts normally, so a failed Initialize can be repeated.
    ClearExcepInfo(&info);
    EXPECT_EQ(InitializeLateBound(enqueuer.get(), &m_site, kEnqueuerKey, info), S_OK);
}

TEST_F(PlugInModuleTest, EventsFromAnEnablerReachTheHost)
{
    ASSERT_EQ(Register(), 0);
    EEHostSimulator sim(TestKeys());
    EEHostSimulator::Stream stream;
    stream.count = 3;
    sim.SetStream(stream);
    const uint16_t port = sim.Start();
    ASSERT_NE(port, 0);
    // Enablers are read during Initialize, so the port must be known and written before the object
    // is started.
    AddEnabler("127.0.0.1", port);
    Key("").SetValue("traceit", 1ul);
    {
        // The inner scope ends the object's life before the checks that follow it, so its worker
        // has stopped and written its last values when they are read.
        ComPtr<IDispatch> enqueuer;
        ASSERT_EQ(CoCreateInstance(CLSID_QELEnqueueVykMsg, nullptr, CLSCTX_ALL, IID_IDispatch, enqueuer.putVoid()),
                  S_OK);
        EXCEPINFO info{};
        ASSERT_EQ(InitializeLateBound(enqueuer.get(), &m_site, kEnqueuerKey, info), S_OK);
        ASSERT_TRUE(m_site.WaitForLines(3));
        EXPECT_EQ(m_site.Lines()[0].rfind("50001|QXP_EVENT|", 0), 0u) << m_site.Lines()[0];
    }
    EXPECT_EQ(EnablerNumber("127.0.0.1", "Connected"), 5);
    // Three events numbered from 0 end at baseTime + 2, the time of the last one.
    EXPECT_EQ(EnablerNumber("127.0.0.1", "EventCacheTime"), long(stream.baseTime + 2));
    EXPECT_TRUE(Traced("leaving Final Release "));
    EXPECT_EQ(m_site.refs, 1u);
    sim.Stop();
}
