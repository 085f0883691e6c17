#pragma once
// Test doubles of what the agent-listener service provides to the enqueuer
// plug-in: its site, which records every line it is handed; the message-id
// map and reformatter classes, registered in the process like the
// service's own; and the plug-in's settings in a private registry, with a
// private temporary folder for the trace file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../fixtures/TempDir.h"
#include "../eeclient/TestKeys.h"
#include "ClassRegistry.h"
#include "ComBSTR.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "EEMessage.h"
#include "EnqueuerIds.h"
#include "IClassFactory.h"
#include "IErrorInfo.h"
#include "QELEnqueuer.h"
#include "QELReformatter.h"
#include "QELRegKey.h"
#include "QXPRecord.h"
#include "TraceLog.h"

namespace enqueuer_test {

using namespace std::chrono_literals;

constexpr const char* kEnqueuerKey =
    "SOFTWARE\\Pelmora Works, Inc.\\Veltrix\\1.0\\Components\\QELAgentListenerSvc\\Settings\\Enqueuers\\"
    "QELEnqueueVykMsg";
constexpr CLSID CLSID_TestReformatter = MakeGuid("AAC75D02-5654-11D2-BC70-00104B8831E0");

// Waits for a condition under a mutex, at most `limit`.
template <class Pred> bool WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Pred pred,
                                     std::chrono::milliseconds limit = 10s)
{
    return cv.wait_for(lock, limit, pred);
}

// Polls a condition that no one signals (a registry value written by a
// worker), at most `limit`.
inline bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Reference counting and IDispatch of a double: the test owns the object.
template <class Itf> class Double : public Itf {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryInterfaceOf<Itf, IDispatch>(this, riid, object);
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    std::atomic<ULONG> refs{1};
};

// The host's site: every line, with the Size it came with.
class RecordingSite : public Double<QELEnqueueSite> {
public:
    HRESULT Enqueue(SAFEARRAY*) override
    {
        ++byteRecords;
        return S_OK;
    }
    HRESULT EnqueueString(BSTR data, LONG size) override
    {
        std::lock_guard<std::mutex> g(m);
        lines.push_back(BstrToAnsi(data));
        sizes.push_back(size);
        cv.notify_all();
        return failFrom && lines.size() >= failFrom ? E_FAIL : S_OK;
    }
    bool WaitForLines(size_t n, std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock<std::mutex> lock(m);
        return WaitUntil(cv, lock, [&] { return lines.size() >= n; }, limit);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> g(m);
        return lines;
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> lines;
    std::vector<LONG> sizes;
    size_t failFrom = 0;  // the call that answers E_FAIL first (1-based); 0 never
    std::atomic<int> byteRecords{0};
};

class FakeMessageIdMap : public Double<QELMessageIdMap> {
public:
    HRESULT Load(BSTR keyPath) override
    {
        loadedFrom = BstrToAnsi(keyPath);
        return loadResult;
    }
    std::string loadedFrom;
    HRESULT loadResult = S_OK;
};

// One value as text: a BSTR as it stands, a number in decimal.
inline std::string ValueText(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return BstrToAnsi(v.bstrVal);
    if (v.vt == VT_I4)
        return std::to_string(v.lVal);
    return "<vt " + std::to_string(v.vt) + ">";
}

// The reformatter: records every call; its text is "id|value|value|..."
// unless the test gives one.
class FakeReformatter : public Double<QELReformatter> {
public:
    struct Call {
        std::string computer, source;
        LONG messageId = 0;
        DATE time = 0;
        LONG processId = 0, threadId = 0;
        std::vector<std::string> names;
        std::vector<VARTYPE> types;
        std::vector<std::string> values;
        bool valuesShapeOk = false;  // two dimensions, N x 1, lower bounds 0
        std::array<LONG, 5> options{};
        std::string Value(const std::string& name) const
        {
            for (size_t i = 0; i < names.size() && i < values.size(); ++i)
                if (names[i] == name)
                    return values[i];
            return "<no " + name + ">";
        }
    };

    HRESULT Reserved1() override { return E_NOTIMPL; }
    HRESULT Reserved2() override { return E_NOTIMPL; }
    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved4() override { return E_NOTIMPL; }
    HRESULT Reserved7() override { return E_NOTIMPL; }
    HRESULT SetMode(LONG m) override
    {
        mode = m;
        return S_OK;
    }
    HRESULT SetMessageIdMap(QELMessageIdMap* map) override
    {
        messageIdMap = map;
        return S_OK;
    }
    HRESULT Reformat(BSTR* text, BSTR computerName, BSTR sourceName, LONG messageId, DATE localTime, LONG processId,
                     LONG threadId, SAFEARRAY* names, SAFEARRAY* values, LONG o1, LONG o2, LONG o3, LONG o4,
                     LONG o5) override
    {
        Call c;
        c.computer = BstrToAnsi(computerName);
        c.source = BstrToAnsi(sourceName);
        c.messageId = messageId;
        c.time = localTime;
        c.processId = processId;
        c.threadId = threadId;
        c.options = {o1, o2, o3, o4, o5};
        LONG upper = -1;
        SafeArrayGetUBound(names, 1, &upper);
        for (LONG i = 0; i <= upper; ++i) {
            BSTR name = nullptr;
            SafeArrayGetElement(names, &i, &name);
            c.names.push_back(BstrToAnsi(name));
            SysFreeString(name);
        }
        LONG lower1 = -1, lower2 = -1, upper1 = -1, upper2 = -1;
        SafeArrayGetLBound(values, 1, &lower1);
        SafeArrayGetLBound(values, 2, &lower2);
        SafeArrayGetUBound(values, 1, &upper1);
        SafeArrayGetUBound(values, 2, &upper2);
        c.valuesShapeOk = SafeArrayGetDim(values) == 2 && lower1 == 0 && lower2 == 0 && upper2 == 0 &&
                          upper1 == LONG(c.names.size()) - 1 && text && !*text;
        for (LONG i = 0; i <= upper1; ++i) {
            LONG at[2] = {i, 0};
            ComVariant v;
            SafeArrayGetElement(values, at, &v);
            c.types.push_back(v.vt);
            c.values.push_back(ValueText(v));
        }
        std::string out;
        if (textFor) {
            out = textFor(c);
        } else {
            out = std::to_string(messageId);
            for (const auto& v : c.values)
                out += "|" + v;
        }
        std::lock_guard<std::mutex> g(m);
        calls.push_back(c);
        cv.notify_all();
        if (result == S_OK && !nullText)
            *text = AnsiToBstr(std::string_view(out));
        return result;
    }
    bool WaitForCalls(size_t n, std::chrono::milliseconds limit = 10s)
    {
        std::unique_lock<std::mutex> lock(m);
        return WaitUntil(cv, lock, [&] { return calls.size() >= n; }, limit);
    }
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> g(m);
        return calls;
    }

    std::mutex m;
    std::condition_variable cv;
    std::vector<Call> calls;
    std::function<std::string(const Call&)> textFor;
    HRESULT result = S_OK;
    bool nullText = false;
    LONG mode = -1;
    QELMessageIdMap* messageIdMap = nullptr;
};

// Hands out one object of the test (aggregation refused).
class ObjectFactory : public IClassFactory {
public:
    explicit ObjectFactory(IUnknown* object) : m_object(object) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryInterfaceOf<IClassFactory>(this, riid, object);
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_object->QueryInterface(riid, object);
    }
    HRESULT LockServer(int) override { return S_OK; }

private:
    IUnknown* m_object;
};

// A private registry and temporary folder with the plug-in's usual
// settings; the host's message-id map and reformatter registered in the
// process.
class EnqueuerHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VELTRIX_REGISTRY_DIR", m_dir.file("").c_str(), 1);
        std::filesystem::create_directories(m_dir.file("tmp"));
        setenv("TMPDIR", m_dir.file("tmp").c_str(), 1);
        SetTraceSwitch(0);
        m_keyFile = m_dir.file("keys");
        std::ofstream(m_keyFile) << TestKeyFileText();
        chmod(m_keyFile.c_str(), 0600);
        WriteSettings();
        CoRegisterClassObject(CLSID_QELMessageIdMap, &m_mapFactory, CLSCTX_INPROC_SERVER, 0, &m_mapCookie);
        CoRegisterClassObject(CLSID_TestReformatter, &m_reformatterFactory, CLSCTX_INPROC_SERVER, 0,
                              &m_reformatterCookie);
    }
    void TearDown() override
    {
        CoRevokeClassObject(m_mapCookie);
        CoRevokeClassObject(m_reformatterCookie);
        SetTraceSwitch(0);
        unsetenv("TMPDIR");
    }

    // The plug-in's usual settings: the default reformatter, no enablers,
    // the cipher keys in a key file.
    void WriteSettings()
    {
        Key("").SetValue("ReformatterCLSID", QELString(kDefaultReformatterCLSID));
        Key("EventEnablers");
        Key("Cipher").SetValue("KeyFile", QELString(m_keyFile));
    }
    // Every setting of the machine hive removed.
    void ClearRegistry() { QELRegKey(HKEY_LOCAL_MACHINE, "", 1).DeleteKey("SOFTWARE"); }

    // A key below the enqueuer's key ("" for the key itself), created.
    QELRegKey Key(const std::string& below)
    {
        return QELRegKey(HKEY_LOCAL_MACHINE, std::string(kEnqueuerKey) + (below.empty() ? "" : "\\" + below), 1);
    }
    QELRegKey Enabler(const std::string& host) { return Key("EventEnablers\\" + host); }
    void AddEnabler(const std::string& host, unsigned long port, unsigned long enabled = 1)
    {
        QELRegKey k = Enabler(host);
        k.SetValue("Enabled", enabled);
        k.SetValue("Port", port);
    }
    // A number of an enabler's key; -1 when absent.
    long EnablerNumber(const std::string& host, const char* name)
    {
        QELRegKey k(HKEY_LOCAL_MACHINE, std::string(kEnqueuerKey) + "\\EventEnablers\\" + host);
        unsigned long v = 0;
        return k.isValid() && k.GetValue(name, v) ? long(v) : -1;
    }

    // The trace file's lines.
    std::vector<std::string> TraceLines()
    {
        std::vector<std::string> lines;
        std::ifstream in(TraceFilePath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool Traced(const std::string& line)
    {
        for (const auto& l : TraceLines())
            if (l == line)
                return true;
        return false;
    }

    ComBSTR KeyText() const { return ComBSTR::FromAnsi(kEnqueuerKey); }

    TempDir m_dir;
    std::string m_keyFile;
    RecordingSite m_site;
    FakeMessageIdMap m_map;
    FakeReformatter m_reformatter;
    ObjectFactory m_mapFactory{static_cast<QELMessageIdMap*>(&m_map)};
    ObjectFactory m_reformatterFactory{static_cast<QELReformatter*>(&m_reformatter)};
    DWORD m_mapCookie = 0, m_reformatterCookie = 0;
};

// A received record as the client hands it over (header in host order).
inline std::unique_ptr<QXPRecord> MakeRecord(uint16_t type, const std::vector<EEMessage::Item>& items,
                                             uint32_t word88 = 0)
{
    std::vector<uint8_t> m = EEMessage::Build(type, word88, items);
    EEMessage::HeaderToHostOrder(m.data());
    auto r = std::make_unique<QXPRecord>(m.data(), m.size());
    r->SaveIt();
    return r;
}

// The error information of this thread: description and source.
inline std::pair<std::string, std::string> TakeErrorInfo()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info)
        return {"<none>", "<none>"};
    ComBSTR description, source;
    info->GetDescription(description.put());
    info->GetSource(source.put());
    return {description.ansi(), source.ansi()};
}

}  // namespace enqueuer_test
