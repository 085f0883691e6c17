// A self-registering in-process server with one class, for the tests of
// the class registry and the registrar.
#include "ClassFactory.h"
#include "RegistrationScript.h"
#include "TestServer.h"
#include "TypeLibRegistry.h"

namespace {

// Serves one COM class from a shared module and tracks through a single module object what is
// still in use. DllGetClassObject hands out a factory bound to that object, each server object
// carries a lock on it, and DllCanUnloadNow passes on its answer. Registering and unregistering
// build the same script, so both work from one description of the keys.
ComModule s_module;

class CTestServerObject : public ITestServerObject {
public:
    CTestServerObject() : m_lock(s_module) {}
    virtual ~CTestServerObject() = default;
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryInterfaceOf<ITestServerObject>(this, riid, object);
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // Kept in a local because m_refs no longer exists once the object has deleted itself.
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT GetLockCount(LONG* count) override
    {
        *count = s_module.GetLockCount();
        return S_OK;
    }

private:
    ComModuleLock m_lock;
    // Starts at zero, so whoever creates the object must take a reference first; a Release before
    // that would wrap the unsigned count and never delete.
    ULONG m_refs = 0;
};

RegistrationScript script()
{
    using Mode = RegistrationKey::Mode;
    RegistrationScript s;
    RegistrationKey& classes = s.Root(HKEY_CLASSES_ROOT);
    classes.Key(kTestServerProgID).Default("Test Server Object").Key("CLSID").Default(GuidToText(CLSID_TestServerObject));
    // The CLSID key is shared with other classes and is therefore Kept; only the key of this class
    // is Replaced.
    RegistrationKey& clsid = classes.Key("CLSID", Mode::Kept).Key(GuidToText(CLSID_TestServerObject), Mode::Replaced);
    clsid.Default("Test Server Object");
    clsid.Key("ProgID").Default(kTestServerProgID);
    clsid.Key("InprocServer32").Default("%MODULE%").Value("ThreadingModel", "Both");
    s.Root(HKEY_LOCAL_MACHINE)
        .Key("SOFTWARE\\Veltrix Tests", Mode::Kept)
        .Key("Server", Mode::Kept)
        .Number("Enabled", 1)
        .Key("Instances", Mode::Kept);
    return s;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    static ClassFactory<CTestServerObject> factory(s_module);
    // Tested before the write below, which leaves the caller a null pointer when the class is
    // refused.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_TestServerObject)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return s_module.CanUnloadNow(); }

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    // The address of a function in this module tells which file to put in place of %MODULE%.
    return script().Register({{"MODULE", ModuleFileOf(reinterpret_cast<const void*>(&DllRegisterServer))}});
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() { return script().Unregister(); }
