#pragma once
// The automation objects over a model held in memory (FacadeFixture), with
// the library's type library registered in a private registry, and the
// helpers of an automation client: names to dispatch ids and late-bound
// calls in source order.
//
// Meta data added to the facade's: attribute types 11 (link) and 12 (link
// vector); on MVSS the attributes "Desc", "AlertStateID",
// "HasOwnershipNote", "Target" (a link), "Route" (type 11, with a lookup
// constraint) and the statics "LargeIconName" and "LargeDeletedIconName";
// the class BLOB with its "Data"; the methods "Restart" (of MVSS, three
// parameters "Mode", "Delay", "Reply"), "Drain" (of CICS only), "State" (of
// MVSS, also an attribute name), "Probe" (of MVSS, no parameters) and "Tune"
// (of MVSS, parameters named "Desc" and "AlertStateID" like attributes); the
// enumeration "Severity" (values 1 "Low", 2 "High") as the range of MVSS
// "State"; CICS is a kind of MVSS.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../facade/FacadeFixture.h"
#include "../../fixtures/TempDir.h"
#include "ComBSTR.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "IDispatch.h"
#include "IErrorInfo.h"
#include "QELModelCTypeLib.h"
#include "QELTreeObj.h"
#include "TypeLibRegistry.h"

namespace automation_test {

// A tree object whose server methods, rename and child list are scripted
// by the test.
class ScriptedObj : public QELTreeObj {
public:
    using Script = std::function<void(const MethodRow&, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out,
                                      unsigned long* status, QELString* message)>;
    ScriptedObj(const char* name, const ObjType& type, const ObjID& id) : QELTreeObj(name, type, id) {}

    // The children are the instances the test lists (borrowed).
    int getChildList(QELTreeObjV*& list) override
    {
        list = &children;
        return listable;
    }

    bool renameObj(const char* newName) override
    {
        ++renames;
        if (renameThrows)
            throw QELException(__FILE__, __LINE__, "ScriptedObj", "renameObj", "the server is away");
        return renameAnswer && QELTreeObj::renameObj(newName);
    }

    Script script;
    QELTreeObjV children;
    bool listable = true;
    int renames = 0;
    bool renameAnswer = true;
    bool renameThrows = false;

protected:
    void invokeMethodImpl(const MethodRow& method, tagMETHOD_PARAMS* in, tagMETHOD_PARAMS** out, unsigned long* status,
                          QELString* message) override
    {
        if (!script)
            throw QELException(__FILE__, __LINE__, "ScriptedObj", "invokeMethodImpl", "no script");
        script(method, in, out, status, message);
    }
};

// An automation object of a test: counts references, answers IUnknown,
// IDispatch and `extra`, and answers Invoke with `onInvoke`
// (DISP_E_MEMBERNOTFOUND without one).
struct TestDispatch : IDispatch {
    using OnInvoke = std::function<HRESULT(DISPID id, LCID lcid, WORD flags, DISPPARAMS& params, VARIANT* result)>;
    HRESULT QueryInterface(REFIID riid, void** o) override
    {
        *o = riid == IID_IUnknown || riid == IID_IDispatch || (riid == extra && extra != IID_NULL) ? this : nullptr;
        if (*o)
            AddRef();
        return *o ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        return onInvoke ? onInvoke(id, lcid, flags, *p, result) : DISP_E_MEMBERNOTFOUND;
    }
    // An object whose default property is `value`.
    static OnInvoke DefaultValue(const VARIANT& value)
    {
        ComVariant copy(value);
        return [copy](DISPID id, LCID, WORD, DISPPARAMS&, VARIANT* result) {
            if (id != DISPID_VALUE)
                return DISP_E_MEMBERNOTFOUND;
            return result ? VariantCopy(result, &copy) : S_OK;
        };
    }

    ULONG refs = 1;
    IID extra = IID_NULL;
    OnInvoke onInvoke;
};

// An application whose facades may stand for scripted objects.
class ScriptedApp : public QELLOBApp {
public:
    QELLOBObj* adopt(QELTreeObj* instance)
    {
        QELLOBObj* facade = updateLOBInstance(instance);
        instance->Release();  // the facade and the store hold it now
        return facade;
    }
};

class AutomationFixture : public FacadeFixture {
protected:
    enum : uint32_t {
        kDesc = 50, kAlertState = 51, kOwnershipNote = 52, kLargeIcon = 53, kLargeDeletedIcon = 54, kData = 55,
        kTarget = 56, kRoute = 57
    };
    enum : int32_t { kRestart = 101, kDrain = 102, kStateMethod = 103, kProbe = 104, kTune = 105, kSeverity = 7 };
    static constexpr uint16_t kBLOB = 9;

    void SetUp() override
    {
        // Hives in which the type library is registered (by regsvr at build
        // time), copied for this test.
        for (const char* hive : {"machine.reg", "user.reg"})
            if (std::filesystem::exists(std::string(VELTRIX_REGISTERED_HIVES) + "/" + hive))
                std::filesystem::copy_file(std::string(VELTRIX_REGISTERED_HIVES) + "/" + hive, registryDir.file(hive));
        setenv("VELTRIX_REGISTRY_DIR", registryDir.file("").c_str(), 1);
        TypeInfoHolder::ForgetLoaded();
        FacadeFixture::SetUp();
        app->readAttributeIDs();
        SetErrorInfo(0, nullptr);
    }
    void TearDown() override
    {
        SetErrorInfo(0, nullptr);
        FacadeFixture::TearDown();
        TypeInfoHolder::ForgetLoaded();
    }

    std::unique_ptr<QELLOBApp> makeApp() override { return std::make_unique<ScriptedApp>(); }
    ScriptedApp& scripted() { return static_cast<ScriptedApp&>(*app); }

    void addMeta(std::vector<metatables::Rows>& t) override
    {
        using V = QELVariant;
        auto S = [](const char* s) { return V(s); };
        auto L = [](int32_t v) { return V(v); };
        t[MD::AttrType].push_back({L(11), S("link"), S(""), S("varchar"), L(255), S(""), S(""), L(0)});
        t[MD::AttrType].push_back({L(12), S("linkv"), S(""), S("varchar"), L(255), S(""), S(""), L(0)});
        auto attr = [&](const char* cid, int32_t id, const char* name, int32_t type, const char* constraint = "") {
            return std::vector<V>{S(cid), L(id), S(name), L(type), L(0), S(""), S(name), S(constraint), S(""), L(0)};
        };
        t[MD::ObjAttr].push_back(attr("MVSS", kDesc, "Desc", 2));
        t[MD::ObjAttr].push_back(attr("MVSS", kAlertState, "AlertStateID", 1));
        t[MD::ObjAttr].push_back(attr("MVSS", kOwnershipNote, "HasOwnershipNote", 1));
        t[MD::ObjAttr].push_back(attr("MVSS", kTarget, "Target", 11));
        t[MD::ObjAttr].push_back(attr("MVSS", kRoute, "Route", 11, "check (_route='' or _route like 'GENC/STCR-1/OPRI/T/Priority')"));
        t[MD::ObjAttr].push_back(attr("BLOB", kData, "Data", 2));
        t[MD::ObjStatic].push_back(attr("MVSS", kLargeIcon, "LargeIconName", 2));
        t[MD::ObjStatic].push_back(attr("MVSS", kLargeDeletedIcon, "LargeDeletedIconName", 2));
        t[MD::ObjClass].push_back({S("BLOB"), V(kBLOB), S("blob"), S(""), S(""), L(1), S("Picture"), L(0)});
        auto method = [&](int32_t id, const char* name) {
            return std::vector<V>{L(id), S(name), S(""), S(name), L(0)};
        };
        t[MD::Method].push_back(method(kRestart, "Restart"));
        t[MD::Method].push_back(method(kDrain, "Drain"));
        t[MD::Method].push_back(method(kStateMethod, "State"));
        t[MD::Method].push_back(method(kProbe, "Probe"));
        t[MD::Method].push_back(method(kTune, "Tune"));
        auto param = [&](int32_t m, int16_t position, const char* name) {
            return std::vector<V>{L(m), V(position), S(name), S(""), S("int"), L(1), S("")};
        };
        t[MD::MethodParam].push_back(param(kRestart, 1, "Mode"));
        t[MD::MethodParam].push_back(param(kRestart, 2, "Delay"));
        t[MD::MethodParam].push_back(param(kRestart, 3, "Reply"));
        t[MD::MethodParam].push_back(param(kDrain, 1, "Queue"));
        t[MD::MethodParam].push_back(param(kTune, 1, "Desc"));  // parameters named like attributes
        t[MD::MethodParam].push_back(param(kTune, 2, "AlertStateID"));
        t[MD::MethodParamType].push_back({S("int"), L(56)});
        auto objMethod = [&](const char* cid, int32_t m) { return std::vector<V>{S(cid), L(m), S(""), L(0)}; };
        t[MD::ObjMethod].push_back(objMethod("MVSS", kRestart));
        t[MD::ObjMethod].push_back(objMethod("CICS", kDrain));
        t[MD::ObjMethod].push_back(objMethod("MVSS", kStateMethod));
        t[MD::ObjMethod].push_back(objMethod("MVSS", kProbe));
        t[MD::ObjMethod].push_back(objMethod("MVSS", kTune));
        t[MD::Enumeration].push_back({L(kSeverity), S("Severity"), S(""), S("Severity"), S(""), L(0)});
        auto value = [&](int32_t v, const char* name) {
            return std::vector<V>{L(kSeverity), S(name), L(v), S(""), L(v), S(name), S(""), S(""), L(0)};
        };
        t[MD::EnumValue].push_back(value(1, "Low"));
        t[MD::EnumValue].push_back(value(2, "High"));
        t[MD::EnumValue].push_back(value(3, "Low"));  // a second value of the same name comes after
        t[MD::ObjAttrRange].push_back({S("MVSS"), L(kState), L(kSeverity), L(0)});
        t[MD::MethodParamRange].push_back({L(kRestart), V(int16_t(2)), L(kSeverity), L(0)});
        t[MD::ObjStaticRange].push_back({S("MVSS"), L(kLargeIcon), L(kSeverity), L(0)});
        t[MD::IsA].push_back({S("CICS"), S("MVSS"), L(0)});
        t[MD::IsAChain].push_back({S("CICS"), V(int16_t(1)), S("MVSS"), S("ROOT")});
    }

    // A scripted object of class MVSS, in the model and the dictionary.
    QELLOBObj* scriptedSystem(ScriptedObj*& obj, uint32_t number = 500)
    {
        obj = new ScriptedObj("SCRIPTED", type("MVSS"), ObjID(number, kMVSS));
        return scripted().adopt(obj);
    }

    // The wrapper of a model object, with one reference for the test.
    static ComPtr<IDispatch> wrap(QELLOBObj* obj)
    {
        IDispatch* d = obj->toDispatch();
        EXPECT_NE(d, nullptr);
        return ComPtr<IDispatch>(d);
    }

    static DISPID idOf(IDispatch* d, const char* name)
    {
        std::u16string wide = AnsiToWide(name);
        LPOLESTR names[] = {wide.data()};
        DISPID id = DISPID_UNKNOWN;
        d->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return id;
    }

    // A late-bound call with the arguments in source order. (The calls are
    // not inlined: GCC would guess the object's class and warn about the guess.)
    __attribute__((noinline)) static HRESULT call(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
                        EXCEPINFO* info = nullptr, std::vector<DISPID> named = {})
    {
        std::vector<VARIANT> rg(args.rbegin(), args.rend());
        DISPPARAMS p{rg.data(), named.data(), static_cast<UINT>(rg.size()), static_cast<UINT>(named.size())};
        return d->Invoke(id, IID_NULL, 0, flags, &p, result, info, nullptr);
    }
    static HRESULT get(IDispatch* d, const char* name, VARIANT* result, std::vector<VARIANT> args = {})
    {
        return call(d, idOf(d, name), DISPATCH_PROPERTYGET, std::move(args), result);
    }
    __attribute__((noinline)) static HRESULT put(IDispatch* d, const char* name, VARIANT value)
    {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS p{&value, &named, 1, 1};
        return d->Invoke(idOf(d, name), IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr);
    }
    static std::string asText(const VARIANT& v)
    {
        ComVariant t;
        if (FAILED(VariantChangeType(&t, &v, 0, VT_BSTR)))
            return "<no text>";
        return BstrToAnsi(t.bstrVal);
    }
    // The description of the thread's error information, taken from it.
    static std::string errorText(GUID* guid = nullptr)
    {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.put()) != S_OK)
            return "<none>";
        ComBSTR d;
        info->GetDescription(d.put());
        if (guid)
            info->GetGUID(guid);
        return d.ansi();
    }

    TempDir registryDir;
};

}  // namespace automation_test
