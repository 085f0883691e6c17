// In-process servers found through the registry, registered by their own
// registration scripts (through the regsvr program), loaded and unloaded.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include "AutomationTestSupport.h"
#include "ClassFactory.h"
#include "ClassRegistry.h"
#include "QELRegKey.h"
#include "TestServer.h"
#include "TypeLibRegistry.h"

// Drives class creation from the registry through to a loaded library and back. The fixture gives
// each test its own registry directory, and registerServer fills it by running the regsvr program
// as a separate process, so the test process sees the result through the registry files. The tests
// then create objects, map names to classes, register again and unregister, and ask the dynamic
// loader whether the server library is in memory. Later cases replace the registered path with
// unusable ones and put a factory registered in the process ahead of it.
extern char** environ;

using namespace automation_test;

namespace {

// Takes the words by value because argv points into their buffers, which must be writable and live
// until the spawn. There is no search of PATH, so the first word must be a path. The result is -1
// when the program did not start or was ended by a signal.
int run(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const QELString kClassKey = QELString("CLSID\\") + GuidToText(CLSID_TestServerObject);

class ClassRegistryTest : public ::testing::Test {
protected:
    void registerServer() { ASSERT_EQ(run({VELTRIX_REGSVR, VELTRIX_TEST_SERVER}), 0); }

    PrivateRegistry registry;
};

TEST_F(ClassRegistryTest, ARegisteredServerIsLoadedMakesObjectsAndIsUnloadedWhenUnused)
{
    ComPtr<ITestServerObject> object;
    // Nothing is registered yet in this test's private registry, so the class is unknown.
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, ITestServerObject::iid, object.putVoid()),
              REGDB_E_CLASSNOTREG);
    registerServer();
    QELString path;
    ASSERT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32").GetValue("", path));
    EXPECT_EQ(path, std::string(VELTRIX_TEST_SERVER));

    ASSERT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, ITestServerObject::iid, object.putVoid()),
              S_OK);
    LONG locks = 0;
    object->GetLockCount(&locks);
    EXPECT_EQ(locks, 1);
    // RTLD_NOLOAD gives a handle only if the library is already in memory, but that handle adds a
    // reference. It has to be closed at once, or the library could not be unloaded later in the
    // test.
    void* loaded = dlopen(VELTRIX_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr);
    dlclose(loaded);

    // Refused requests leave nothing behind.
    ComPtr<IUnknown> refused;
    CountedObject outer;
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, &outer, CLSCTX_ALL, IID_IUnknown, refused.putVoid()),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, IID_IDispatch, refused.putVoid()),
              E_NOINTERFACE);
    EXPECT_FALSE(refused);
    // Still 1, the first object alone: the refused requests left no object counted in the server.
    object->GetLockCount(&locks);
    EXPECT_EQ(locks, 1);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_TestServerObject, CLSCTX_ALL, nullptr, IClassFactory::iid, factory.putVoid()),
              S_OK);
    factory->LockServer(1);
    object.reset();
    CoFreeUnusedLibraries();  // held by the factory lock
    loaded = dlopen(VELTRIX_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded)
        dlclose(loaded);
    factory->LockServer(0);
    // The factory's code lives in the server library, so this pointer must be released before the
    // library is unloaded.
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_EQ(dlopen(VELTRIX_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD), nullptr);

    // Loaded again on demand.
    ASSERT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, ITestServerObject::iid, object.putVoid()),
              S_OK);
}

TEST_F(ClassRegistryTest, ProgIDsMapToClassesBothWays)
{
    registerServer();
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(wide(kTestServerProgID).c_str(), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestServerObject);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestServerObject, &progId), S_OK);
    EXPECT_EQ(WideToAnsi(progId), kTestServerProgID);
    CoTaskMemFree(progId);
    EXPECT_EQ(ProgIDFromCLSID(GUID_NULL, &progId), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(u"No.Such.Class", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ClassRegistryTest, UnregistrationRemovesWhatTheScriptOwnsAndKeepsTheRest)
{
    registerServer();
    // Something else under the replaced class key goes at the next registration.
    ASSERT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\Stray", 1).isValid());
    QELRegKey settings(HKEY_LOCAL_MACHINE, "SOFTWARE\\Veltrix Tests\\Server", 0);
    ASSERT_TRUE(settings.isValid());
    ASSERT_TRUE(settings.SetValue("Enabled", 0));  // an administrator's change
    ASSERT_TRUE(QELRegKey(settings, "Instances\\HostA", 1).isValid());
    registerServer();
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\Stray").isValid());

    ASSERT_EQ(run({VELTRIX_REGSVR, "-u", VELTRIX_TEST_SERVER}), 0);
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey).isValid());
    EXPECT_FALSE(QELRegKey(HKEY_CLASSES_ROOT, kTestServerProgID).isValid());
    EXPECT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, "CLSID").isValid());
    EXPECT_TRUE(QELRegKey(settings, "Instances\\HostA").isValid());
    // Starts at 9, a value that nothing writes, so a read that stored nothing would fail the
    // comparison below.
    unsigned long enabled = 9;
    EXPECT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Veltrix Tests\\Server").GetValue("Enabled", enabled));
    EXPECT_EQ(enabled, 1u);  // registration wrote its value over the change; unregistration kept the key

    EXPECT_EQ(run({VELTRIX_REGSVR, "/no/such/library.so"}), 1);
}

TEST_F(ClassRegistryTest, BrokenRegistrationsAndClassesRegisteredInTheProcess)
{
    ASSERT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", 1).SetValue("", QELString("/no/such.so")));
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()),
              CO_E_DLLNOTFOUND);
    // The module that holds CoCreateInstance is a real file but no class server, so the failure
    // changes from a library not found to an error in the library.
    const std::string noExports = ModuleFileOf(reinterpret_cast<const void*>(&CoCreateInstance));
    ASSERT_TRUE(QELRegKey(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32").SetValue("", QELString(noExports)));
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()),
              CO_E_ERRORINDLL);

    // A factory registered in the process is found first.
    struct Factory : IClassFactory {
        HRESULT QueryInterface(REFIID riid, void** out) override
        {
            *out = riid == IID_IUnknown || riid == IClassFactory::iid ? this : nullptr;
            if (*out)
                AddRef();
            return *out ? S_OK : E_NOINTERFACE;
        }
        // The count never deletes anything, because the factory lives on the stack; the test reads
        // it to see who still holds a reference.
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override { return --refs; }
        // Hands out the same member object on every call, which lets the test compare addresses
        // below.
        HRESULT CreateInstance(IUnknown*, REFIID riid, void** out) override { return made.QueryInterface(riid, out); }
        HRESULT LockServer(int) override { return S_OK; }
        ULONG refs = 1;
        CountedObject made;
    } factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestServerObject, &factory, CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()), S_OK);
    // The cast goes through IDispatch because QueryInterface of CountedObject answers with that
    // base.
    EXPECT_EQ(object.get(), static_cast<IUnknown*>(static_cast<IDispatch*>(&factory.made)));
    // The pointer was declared before the factory and so outlives it. It must let go of the member
    // object here, or its destructor would call into a destroyed one.
    object.reset();
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Back to the initial 1, so neither the registration nor the creation kept a reference.
    EXPECT_EQ(factory.refs, 1u);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    // With the factory revoked, the lookup falls back to the registry, where the unusable path
    // still stands.
    EXPECT_EQ(CoCreateInstance(CLSID_TestServerObject, nullptr, CLSCTX_ALL, IID_IUnknown, object.putVoid()),
              CO_E_ERRORINDLL);
}

TEST(CoInitialize, CountsPerThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // S_FALSE still counts as a successful call and needs its own CoUninitialize. After the two
    // below the count is zero, so the next call answers S_OK again.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

}  // namespace
