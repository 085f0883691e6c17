// The automation objects against the stand-in request server in-process:
// a server method run by name with its outputs written back, a method the
// server refuses, a rename the user may not make, and attributes loaded
// from the server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "../../fixtures/SampleModelDb.h"
#include "../../fixtures/TempDir.h"
#include "ComBSTR.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "ILOBObjX.h"
#include "IErrorInfo.h"
#include "ITableX.h"
#include "MetaSchema.h"
#include "QELClientApp.h"
#include "QELClientDBContext.h"
#include "QELClientTreeObj.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELLog.h"
#include "TypeInfoHolder.h"
#include "QELRegKey.h"
#include "ReqSvrClient.h"
#include "ReqSvrServer.h"
#include "ReqSvrStore.h"
#include "SafeArray.h"
#include "SampleModel.h"

namespace {

// Runs a QELLOBApp against a ReqSvrServer in the same process and drives its model objects through
// IDispatch and ILOBObjX, as a script would. SetUp builds the chain in order: a private directory
// and copied model, the store, the server, the application, login, meta data, object types and
// lastly the root object. The tests take that root, reach other objects through child() and
// wrap(), and compare property text, HRESULTs and error descriptions. The store is also used
// directly, to change the model or to supply expected values. TearDown takes the application down
// before the server it talks to.
class ServerMethodsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the server and the application are created, so that both see the same private
        // directory. The last argument replaces a value that is already there.
        setenv("XDG_RUNTIME_DIR", dir.file("").c_str(), 1);
        // Hives in which the type library is registered (by regsvr at build time).
        for (const char* hive : {"machine.reg", "user.reg"})
            if (std::filesystem::exists(std::string(VELTRIX_REGISTERED_HIVES) + "/" + hive))
                std::filesystem::copy_file(std::string(VELTRIX_REGISTERED_HIVES) + "/" + hive, dir.file(hive));
        setenv("VELTRIX_REGISTRY_DIR", dir.file("").c_str(), 1);
        // Comes after the registry directory is switched and is repeated in TearDown, so type
        // information loaded in one test is not carried into the next.
        TypeInfoHolder::ForgetLoaded();
        SampleModelDb::copyTo(dir.file("model.db"));
        store = std::make_unique<ReqSvrStore>(dir.file("model.db"), ReqSvrStore::OpenMode::CreateIfMissing);
        // The third output of "GetNotifications", its events, as a parameter of the method.
        store->insertMetaRow(MetaSchema::MethodParam,
                             {StoreValue::ofLong(SampleModel::MethodGetNotifications), StoreValue::ofLong(3, StoreValue::Short),
                              StoreValue::ofText("Events"), StoreValue::ofText("int"), StoreValue::ofText("Events"),
                              StoreValue::ofLong(0), StoreValue::ofText("")});
        // Level 1 is what the refusal test depends on: it grants neither "object_rename" nor
        // "object_modify".
        SampleModel::addUsers(*store, {{"operator", 1, "op-pw"}}, 1000);
        ReqSvrServer::Options o;
        o.localEndpoint = "veltrix-reqsvr";
        o.probeInterval = std::chrono::milliseconds(0);
        server = std::make_unique<ReqSvrServer>(*store, o);
        ASSERT_TRUE(server->Start());

        QELLog::SetStream(&log);
        app = std::make_unique<QELLOBApp>();
        // The global must point at the application before the steps below. It is a plain pointer
        // that owns nothing, so TearDown has to clear it.
        g_theQELAbstractApp = app.get();
        ASSERT_TRUE(app->initializeRPCClients("SOFTWARE\\Veltrix Tests\\Automation", 0, nullptr,
                                              QELRegKey(HKEY_CURRENT_USER)));
        int32_t level = 0;
        char* message = nullptr;
        ASSERT_EQ(app->clientApp()->RPCClient()->Login(nullptr, "operator", "op-pw", "", "", &level, &message, nullptr),
                  QEL_RET_SUCCESS);
        // The message is an output of Login and is released with the client's own Free, not with
        // delete.
        ReqSvrClient::Free(message);
        // Needs the logged-in client. It fills the meta database first, because the object types
        // are initialized next and the root is looked up only after that.
        QELClientDBContext context(app->clientApp()->RPCClient(), nullptr);
        ASSERT_TRUE(context.initialize(app->clientApp()->metaDatabase()));
        app->clientApp()->initializeObjTypes();
        app->clientApp()->registerObjTypeCallbacks();
        auto* root = dynamic_cast<QELClientTreeObj*>(app->clientApp()->findObj(OBJID_ROOT));
        ASSERT_NE(root, nullptr) << log.str();
        app->clientApp()->setRootObj(root);
        ASSERT_NE(app->rootObj(), nullptr) << log.str();
    }

    void TearDown() override
    {
        // The application is destroyed while the global pointer, the log stream and the server are
        // all still in place, since its shutdown may use them.
        app.reset();
        g_theQELAbstractApp = nullptr;
        QELLog::SetStream(nullptr);
        // TearDown also runs when SetUp failed, and an exception thrown early in SetUp leaves this
        // pointer null.
        if (server)
            server->Stop();
        TypeInfoHolder::ForgetLoaded();
    }

    // The cast is unchecked, so the caller must pass an object that really is a QELLOBObj. The
    // check is EXPECT because ASSERT cannot be used in a function that returns a value.
    ComPtr<IDispatch> wrap(QELTreeObj* obj)
    {
        IDispatch* d = static_cast<QELLOBObj*>(obj)->toDispatch();
        EXPECT_NE(d, nullptr);
        return ComPtr<IDispatch>(d);
    }
    // Loads the parent's list and scans it under the application lock; the first child with that
    // name wins. A null parent gives null, so calls can be nested and only the last result needs
    // checking.
    QELLOBObj* child(QELTreeObj* parent, const std::string& name)
    {
        QELLOBAppLock lock;
        QELTreeObjV* list = nullptr;
        if (!parent || !parent->getChildList(list) || !list)
            return nullptr;
        for (QELTreeObj* c : *list)
            if (c->name() == name)
                return static_cast<QELLOBObj*>(c);
        return nullptr;
    }
    // GetIDsOfNames takes a writable string, hence the copy of the literal. An unknown name leaves
    // the id at DISPID_UNKNOWN.
    static DISPID idOf(IDispatch* d, const char16_t* name)
    {
        std::u16string n = name;
        LPOLESTR names[] = {n.data()};
        DISPID id = DISPID_UNKNOWN;
        d->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return id;
    }
    // Converts whatever type the property has to a BSTR, so that numbers can be compared as text
    // too: a count of 5 reads "5".
    static std::string text(IDispatch* d, const char16_t* name)
    {
        ComVariant v, t;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        d->Invoke(idOf(d, name), IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr);
        VariantChangeType(&t, &v, 0, VT_BSTR);
        return BstrToAnsi(t.bstrVal);
    }
    static std::string errorText()
    {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.put()) != S_OK)
            return "<none>";
        ComBSTR d;
        info->GetDescription(d.put());
        return d.ansi();
    }

    // Members are destroyed from the last to the first: the store outlives the server that was
    // given a reference to it, and the directory goes after everything that has files in it.
    TempDir dir;
    std::unique_ptr<ReqSvrStore> store;
    std::unique_ptr<ReqSvrServer> server;
    std::unique_ptr<QELLOBApp> app;
    QELLogCapture log;
};

TEST_F(ServerMethodsTest, AServerMethodRunsByNameAndItsOutputsComeBack)
{
    // A fresh model has no changes yet: make some.
    auto sysb = store->findObjByName("MVSS", "SYSB");
    ASSERT_TRUE(sysb.has_value());
    // Six renames give more events than the five asked for below, so the maximum is what limits
    // the answer.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(store->renameObj(sysb->id, "SYSB" + std::to_string(i)));
    ComPtr<IDispatch> root = wrap(app->rootObj());
    const DISPID method = idOf(root.get(), u"GetNotifications");
    ASSERT_NE(method, DISPID_UNKNOWN);

    // The parameters last first: the events (3), the most wanted (2), the last seen (1).
    ComVariant events, max = ComVariant::Long(5), last = ComVariant::Long(0);
    // All three are passed by reference. The last two carry input values, 0 and 5, and the same
    // variables are then overwritten with outputs.
    VARIANT args[] = {ComVariant::RefTo(&events), ComVariant::RefTo(&max), ComVariant::RefTo(&last)};
    DISPPARAMS params{args, nullptr, 3, 0};
    ComVariant result;
    ASSERT_EQ(root->Invoke(method, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK)
        << errorText();
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 0);

    ASSERT_EQ(last.vt, VT_DISPATCH);  // a named value with the new last event number
    EXPECT_EQ(text(last.pdispVal, u"Name"), "LastEvent");
    // The store is asked for the same range as the method, at most five events after number 0, so
    // its last entry is the expected new position.
    EXPECT_EQ(text(last.pdispVal, u"Value"), std::to_string(store->journalSince(0, 5).back().eventNo));
    EXPECT_EQ(text(max.pdispVal, u"Value"), "5");  // the count of rows
    ASSERT_EQ(events.vt, VT_DISPATCH);
    ComPtr<ITableX> table;
    // The events arrive as a plain dispatch pointer; the row and column calls need the table
    // interface.
    ASSERT_EQ(events.pdispVal->QueryInterface(ITableX::iid, table.putVoid()), S_OK);
    EXPECT_EQ(text(table.get(), u"Name"), "Events");
    LONG rows = 0;
    table->get_Count(&rows);
    EXPECT_EQ(rows, 5);
    ComPtr<ICollectionX> columns;
    table->get_Columns(columns.put());
    ComVariant first;
    // Columns count from 0, and an item is the column's name.
    columns->get_Item(ComVariant::Long(0), &first);
    EXPECT_EQ(BstrToAnsi(first.bstrVal), "code");
}

TEST_F(ServerMethodsTest, ARefusedCallAndARefusedRenameAreExplained)
{
    ComPtr<IDispatch> root = wrap(app->rootObj());
    ComPtr<ILOBObjX> x;
    root->QueryInterface(ILOBObjX::iid, x.putVoid());
    ComVariant results;
    // Without its parameters the server refuses the method.
    EXPECT_EQ(x->InvokeMethod(ComVariant::Ansi("GetNotifications"), ComVariant(), &results), MakeHResult(0x800A0B01u));
    // The client's prefix names the method, and the server's own reason follows the RPC error
    // number.
    EXPECT_EQ(errorText(), "Error calling method GetNotifications: RPC error 4 invoking method: "
                           "GetNotifications needs the last event number and a maximum");

    // An operator may look, not rename.
    QELLOBObj* sysa = child(child(app->rootObj(), "Enterprise"), "SYSA");
    ASSERT_NE(sysa, nullptr) << log.str();
    // Two interfaces of one object: d reads properties by name, s makes the typed writes.
    ComPtr<IDispatch> d = wrap(sysa);
    ComPtr<ILOBObjX> s;
    d->QueryInterface(ILOBObjX::iid, s.putVoid());
    // A refused rename and a refused attribute change have codes of their own, ending in 0600 and
    // 0602.
    EXPECT_EQ(s->put_Name(ComBSTR::FromAnsi("SYSZ")), MakeHResult(0x800A0600u));
    EXPECT_EQ(errorText(), "Rename of object " + sysa->objID().asString() +
                               " from 'SYSA' to 'SYSZ' failed: The user \"operator\" does not hold the right "
                               "\"object_rename\".");
    // The name in memory must not run ahead of the server: after the refusal it is still the old
    // one.
    EXPECT_EQ(sysa->name(), "SYSA");

    // A write the server refuses is no success: the error names the
    // attribute and the server's reason, and the server's value stays.
    const std::string descBefore = text(d.get(), u"Desc");
    EXPECT_EQ(s->put_Desc(ComBSTR::FromAnsi("Changed by a script")), MakeHResult(0x800A0602u));
    EXPECT_EQ(errorText(), "Change of attribute 'Desc' of object " + sysa->objID().asString() +
                               " to 'Changed by a script' failed: The user \"operator\" does not hold the right "
                               "\"object_modify\".");
    EXPECT_EQ(text(d.get(), u"Desc"), descBefore);

    // Attributes come from the server when first asked for.
    EXPECT_EQ(text(d.get(), u"Desc"), "Production system A");
}

}  // namespace
