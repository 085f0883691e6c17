// QELEnqueueVykMsg: the in-process server of the enqueuer plug-in. It
// exports the four entries of a self-registering server; its type library
// and registration script are described here.
#include "CQELEnqueueVykMsg.h"
#include "ClassFactory.h"
#include "ClassRegistry.h"
#include "RegistrationScript.h"
#include "TypeLibRegistry.h"
#include "TypeLibraryPublisher.h"

// The unmangled name lets a loader find the entry by its text, and default visibility keeps it
// exported even when the library is built with hidden symbols.
#define QEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The parameter names follow the order of the C++ declarations. Size gets the default -1, meaning
// the whole text, so a caller may leave it out.
void Describe(TypeLibrary& lib)
{
    lib.AddInterface(QELEnqueuer::iid, "QELEnqueuer")
        .Method("Initialize", 1, &QELEnqueuer::Initialize, {"EnqueueSite", "RegistryKey"});
    lib.AddInterface(QELEnqueueSite::iid, "QELEnqueueSite")
        .Method("Enqueue", 1, &QELEnqueueSite::Enqueue, {"Data"})
        .Method("EnqueueString", 2, &QELEnqueueSite::EnqueueString, {"Data", "Size"})
        .Optional(ComVariant::Long(-1));
    lib.AddCoClass(CLSID_QELEnqueueVykMsg, "QELEnqueueVykMsg").Implements(QELEnqueuer::iid, IMPLTYPEFLAG_FDEFAULT);
}

TypeLibraryPublisher s_typeLibrary(LIBID_QELEnqueueVykMsgLib, 1, 0, "QELEnqueueVykMsgLib",
                                   "QELEnqueueVykMsg 1.0 Type Library", &Describe);

// Registering and unregistering both build this same script, so a key added here takes part in
// both.
RegistrationScript Script()
{
    using Mode = RegistrationKey::Mode;
    const std::string clsid = GuidToText(CLSID_QELEnqueueVykMsg);
    RegistrationScript s;
    RegistrationKey& classes = s.Root(HKEY_CLASSES_ROOT);
    classes.Key(kEnqueuerProgID).Default(kEnqueuerClassName).Key("CLSID").Default(clsid);
    RegistrationKey& independent = classes.Key(kEnqueuerVersionIndependentProgID).Default(kEnqueuerClassName);
    independent.Key("CLSID").Default(clsid);
    independent.Key("CurVer").Default(kEnqueuerProgID);
    // The CLSID key is shared by all classes of the machine and must be kept; only the subkey of
    // this class is replaced.
    RegistrationKey& coclass = classes.Key("CLSID", Mode::Kept).Key(clsid, Mode::Replaced).Default(kEnqueuerClassName);
    coclass.Key("ProgID").Default(kEnqueuerProgID);
    coclass.Key("VersionIndependentProgID").Default(kEnqueuerVersionIndependentProgID);
    coclass.Key("Programmable", Mode::Replaced);
    coclass.Key("InprocServer32").Default("%MODULE%").Value("ThreadingModel", "Both");
    coclass.Key("TypeLib").Default(GuidToText(LIBID_QELEnqueueVykMsgLib));

    // These levels belong to the listener service as well, so each one on the way down is marked
    // kept.
    RegistrationKey& settings = s.Root(HKEY_LOCAL_MACHINE).Key(std::string(kAgentListenerKey) + "\\Settings", Mode::Kept);
    RegistrationKey& enqueuer = settings.Key("Enqueuers", Mode::Kept).Key("QELEnqueueVykMsg", Mode::Kept);
    enqueuer.Value("CLSID", clsid)
        .Number("traceit", 0)
        .Number("Enabled", 1)
        .Value("ReformatterCLSID", kDefaultReformatterCLSID);
    enqueuer.Key("EventEnablers", Mode::Kept);
    RegistrationKey& ids = settings.Key("IdToString", Mode::Kept).Key("MessageID", Mode::Kept);
    // Each message name gets a key with its number, from 50000 for QXPHeartBeat to 50003 for
    // QXPGenericEvent; they must match the ids in EnqueuerIds.h.
    ids.Key("QXPHeartBeat", Mode::Replaced).Number("", kHeartbeatMessageId);
    ids.Key("QXPThreshold", Mode::Replaced).Number("", kThresholdMessageId);
    ids.Key("AllZrnEvent", Mode::Replaced).Number("", kAllEventMessageId);
    ids.Key("QXPGenericEvent", Mode::Replaced).Number("", kGenericMessageId);
    return s;
}

// The address of a function in this library leads to the library's own file, not to the program
// that loaded it.
std::string ModulePath() { return ModuleFileOf(reinterpret_cast<const void*>(&Describe)); }

}  // namespace

QEL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    // Built on the first call and shared by all later ones; C++ makes this initialisation happen
    // once even when threads call together.
    static ClassFactory<CQELEnqueueVykMsg> factory(EnqueuerModule());
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The out pointer has been cleared by now, so a caller that asks for another class finds null
    // beside the error.
    if (clsid != CLSID_QELEnqueueVykMsg)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, object);
}

QEL_EXPORT HRESULT DllCanUnloadNow() { return EnqueuerModule().CanUnloadNow(); }

// Writes the class's keys, the plug-in's default settings and the type
// library's registration. A registry that cannot be written is reported.
QEL_EXPORT HRESULT DllRegisterServer()
{
    // S_FALSE, given when the thread is already initialised, passes as success and still needs the
    // matching CoUninitialize below.
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr))
        return hr;
    const std::string path = ModulePath();
    // The path replaces %MODULE% in InprocServer32. The type library is registered only after the
    // script has succeeded.
    hr = Script().Register({{"MODULE", path}});
    if (SUCCEEDED(hr))
        hr = RegisterTypeLib(*s_typeLibrary.describe(), path.c_str());
    CoUninitialize();
    return hr;
}

// Removes what registration wrote; the settings keys marked kept stay.
QEL_EXPORT HRESULT DllUnregisterServer()
{
    HRESULT hr = CoInitialize(nullptr);
    if (FAILED(hr))
        return hr;
    // The results of both removals are not examined: once COM is initialised the answer is S_OK.
    Script().Unregister();
    UnRegisterTypeLib(*s_typeLibrary.describe());
    CoUninitialize();
    return S_OK;
}
