/*
 * Starts one worker thread per enabled host and turns the records they receive into lines of text
 * for the site. Initialize prepares the shared objects and StartWorkers hands each thread its host
 * name; from then on the workers call DispatchRecord, which picks a layout, builds a values array
 * and passes it through EnqueueArray to ReformatAndEnqueue. The workers read the reformatter and
 * the cipher keys without a lock, so these must be complete before the first thread starts. The
 * site can change at any time and is therefore fetched under m_cs. FinalRelease stops the threads
 * before the members go away.
 */
#include "CQELEnqueueVykMsg.h"

#include <chrono>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

#include "CQELEnablerWorker.h"
#include "ClassRegistry.h"
#include "ComBSTR.h"
#include "EnqueuerNameArrays.h"
#include "EnqueuerRecordLayout.h"
#include "EscapeForLog.h"
#include "QELRegKey.h"
#include "QXPRecord.h"
#include "SlotListTokenizer.h"
#include "TraceLog.h"
#include "VariantTime.h"

namespace {
// The failure code of opening a registry key that does not exist.
constexpr unsigned long kKeyNotFound = 2;
// Limits the wait for each worker separately. Running out of time is traced but is not a failure,
// so a slow worker delays Initialize without ending it.
constexpr auto kWorkerStartWait = std::chrono::seconds(30);

// Classes of records that are not passed on.
bool IsDroppedClass(const char* cls)
{
    // QXP_CONNECTION_MONITOR is also the class that Value(5) reports for a record carrying tag 17,
    // so such records are dropped here whatever their own class text says, unless they are of type
    // 3852.
    for (const char* dropped : {"QXP_CONNECTION_CHANGE", "QXP_CI_CHANGE", "QXP_CONNECTION_MONITOR", "QXP_SYS_MONITOR"})
        if (std::strcmp(cls, dropped) == 0)
            return true;
    return false;
}

// A missing value becomes an empty string, so the element is always a VT_BSTR. The array owns the
// string, and SafeArrayDestroy frees it with the element.
void PutText(VARIANT& v, const char* text)
{
    // The value as it came from the wire, made safe for one trace line.
    TraceLog(EscapeForLog(text ? text : "").c_str());
    v.vt = VT_BSTR;
    v.bstrVal = AnsiToBstr(std::string_view(text ? text : ""));
}

void PutNumber(VARIANT& v, LONG number)
{
    TraceLogf("integer %d\n", number);
    v.vt = VT_I4;
    v.lVal = number;
}

QELString OpenFailure(const std::string& key, unsigned long code)
{
    return QELString::format("Could not open registry subkey [%s]=0x%8.8lX", key.c_str(), code);
}
}

ComModule& EnqueuerModule()
{
    static ComModule module;
    return module;
}

// The count starts at 0, so the creator must take a reference before anything calls Release.
CQELEnqueueVykMsg::CQELEnqueueVykMsg() : m_moduleLock(EnqueuerModule()) {}

CQELEnqueueVykMsg::~CQELEnqueueVykMsg() = default;

HRESULT CQELEnqueueVykMsg::QueryInterface(REFIID riid, void** object)
{
    return QueryInterfaceOf<QELEnqueuer, IDispatch, ISupportErrorInfo>(this, riid, object);
}

ULONG CQELEnqueueVykMsg::AddRef() { return ULONG(++m_refs); }

ULONG CQELEnqueueVykMsg::Release()
{
    LONG n = --m_refs;
    if (n == 0) {
        m_refs = 1;  // calls made during the final release must not end the object again
        FinalRelease();
        delete this;
    }
    return ULONG(n);
}

void CQELEnqueueVykMsg::FinalRelease()
{
    TraceLog("in Final Release");
    // The workers use this object through a plain reference, so each one is waited for without a
    // time limit; deleting the object earlier would leave a running thread with destroyed members.
    for (ULONG i = 0; i < m_workerCount; ++i) {
        if (!m_workers[i])
            continue;
        TraceLogf("about to shutdown thread number %d\n", int(i));
        m_workers[i]->Stop(CQELWorkerThread::kInfinite);
        TraceLogf("returned from shutdown thread number %d\n", int(i));
    }
    TraceLog("leaving Final Release");
}

HRESULT CQELEnqueueVykMsg::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == QELEnqueuer::iid ? S_OK : S_FALSE;
}

// Error information belongs to the calling thread, so a report made by a worker is not visible to
// the thread that called Initialize. The answer is DISP_E_EXCEPTION even if the error object could
// not be created.
HRESULT CQELEnqueueVykMsg::Report(const std::string& text)
{
    ComPtr<ICreateErrorInfo> info;
    if (SUCCEEDED(CreateErrorInfo(info.put()))) {
        info->SetGUID(GUID_NULL);
        info->SetSource(AnsiToWide(ProgIDOfClass(CLSID_QELEnqueueVykMsg)).c_str());
        info->SetDescription(AnsiToWide(text).c_str());
        ComPtr<IErrorInfo> error;
        if (SUCCEEDED(info.As(error)))
            SetErrorInfo(0, error.get());
    }
    return DISP_E_EXCEPTION;
}

ComPtr<QELEnqueueSite> CQELEnqueueVykMsg::CurrentSite() const
{
    // The copy takes its own reference under the lock, so callers can use the site after the lock
    // is released and a long EnqueueString does not block Initialize.
    std::lock_guard<std::mutex> lock(m_cs);
    return m_site;
}

HRESULT CQELEnqueueVykMsg::Initialize(QELEnqueueSite* EnqueueSite, BSTR RegistryKey)
{
    if (!EnqueueSite || !RegistryKey)
        return E_INVALIDARG;
    {
        // The old site is only let go here; a worker sending to it holds a
        // reference of its own.
        std::lock_guard<std::mutex> lock(m_cs);
        // The site is replaced before the worker check, so a later call takes effect even though
        // it then returns early, and it stays replaced if a later step fails.
        m_site = EnqueueSite;
    }
    // A second caller waits here until the first has finished starting. Once workers exist the new
    // RegistryKey is ignored; if none were started, the whole setup runs again. m_cs is already
    // released at this point, and StartWorkers takes it while holding this lock, so the order is
    // m_initializing first, then m_cs.
    std::lock_guard<std::mutex> initializing(m_initializing);
    if (m_workerCount != 0)
        return S_OK;

    m_registryKey.assign(RegistryKey, WideStrLength(RegistryKey));
    m_registryKeyText = WideToAnsi(m_registryKey);
    QELRegKey key(HKEY_LOCAL_MACHINE, m_registryKeyText);
    if (!key.isValid())
        return Report(OpenFailure(m_registryKeyText, kKeyNotFound));

    SetTraceSwitch(0);
    unsigned long traceit = 0;
    if (key.GetValue("traceit", traceit))
        SetTraceSwitch(DWORD(traceit));

    // The map has to exist before CreateReformatter, which hands it to the reformatter, and both
    // must be in place before any worker runs.
    HRESULT hr = CreateIdToStringMap(EnqueueSite, RegistryKey);
    if (FAILED(hr))
        return hr;
    hr = CreateReformatter(EnqueueSite, RegistryKey);
    if (FAILED(hr))
        return hr;

    QELRegKey enablers(key, "EventEnablers");
    if (!enablers.isValid())
        return Report(OpenFailure("EventEnablers", kKeyNotFound));
    hr = StartWorkers(enablers);
    if (FAILED(hr))
        return hr;
    TraceLog("leaving startup thread");
    return S_OK;
}

HRESULT CQELEnqueueVykMsg::StartWorkers(QELRegKey& enablers)
{
    {
        std::lock_guard<std::mutex> lock(m_cs);
        m_starting = false;
    }
    for (const QELString& name : enablers.SubKeyNames()) {
        TraceLog("found an event enabler ... ");
        TraceLog(name.c_str());
        QELRegKey enabler(enablers, name);
        if (!enabler.isValid())
            continue;
        unsigned long enabled = 0;
        enabler.GetValue("Enabled", enabled);
        // Skipped subkeys use up no slot, so the limit counts started workers and not the subkeys
        // found.
        if (enabled == 0)
            continue;
        if (m_workerCount == kMaxEnablerWorkers) {
            TraceLog("can not longer create more threads getting out of loop)");
            break;
        }
        if (!m_keysLoaded) {
            // The cipher keys are read once, when the first worker needs them.
            QELRegKey cipher(HKEY_LOCAL_MACHINE, m_registryKeyText + "\\Cipher");
            // Preset for the case where the key does not open, since LoadSettings is then not
            // called and cannot fill in a reason.
            std::string error = "the key " + m_registryKeyText + "\\Cipher is missing";
            bool fromFile = false;
            if (!cipher.isValid() ||
                !EECipherKeys::LoadSettings(cipher, m_registryKeyText + "\\Cipher", m_keys, error, fromFile))
                return Report("Could not read the cipher keys: " + error);
            // Set only after a successful load, so a later Initialize tries again after a failure.
            m_keysLoaded = true;
        }
        const ULONG slot = m_workerCount;
        {
            // The name must be in its slot before the thread starts, because RunEnablerWorker
            // copies it from there under the same lock.
            std::lock_guard<std::mutex> lock(m_cs);
            m_enablerNames[slot] = name;
            m_startingSlot = slot;
            m_starting = true;
        }
        m_workers[slot].reset(new (std::nothrow) CQELWorkerThread(u"QELEnqueueVykMsg", u"enqueue", 0));
        if (!m_workers[slot])
            return E_OUTOFMEMORY;
        HRESULT hr = m_workers[slot]->Start(this, &CQELEnqueueVykMsg::RunEnablerWorker, slot);
        if (FAILED(hr))
            return hr;
        // Counted only after Start succeeded, so the count covers just the slots with a started
        // thread.
        ++m_workerCount;
        TraceLog("returned from kicking off thread");

        bool started;
        {
            std::unique_lock<std::mutex> lock(m_cs);
            // The predicate also covers a worker that cleared m_starting before this wait began;
            // its notification alone would have been missed.
            started = m_handOver.wait_for(lock, kWorkerStartWait, [this] { return !m_starting; });
            m_starting = false;
        }
        if (!started)
            TraceLog("thread did not get started");
    }
    return S_OK;
}

HRESULT CQELEnqueueVykMsg::CreateIdToStringMap(QELEnqueueSite*, BSTR)
{
    HRESULT hr = CoCreateInstance(CLSID_QELMessageIdMap, nullptr, CLSCTX_ALL, QELMessageIdMap::iid,
                                  m_idToStringMap.putVoid());
    if (FAILED(hr))
        return hr;
    // The map is loaded from the agent listener's own settings, not from the plug-in key given to
    // Initialize, so both parameters stay unused.
    ComBSTR path = ComBSTR::FromAnsi(std::string(kAgentListenerKey) + "\\Settings\\IdToString");
    return m_idToStringMap->Load(path);
}

// The reformatter's class is chosen by the "ReformatterCLSID" value of the plug-in key, so another
// implementation can be configured without changing this code. Each step reports its own text, and
// a failure here keeps the workers from starting.
HRESULT CQELEnqueueVykMsg::CreateReformatter(QELEnqueueSite*, BSTR)
{
    QELRegKey key(HKEY_LOCAL_MACHINE, m_registryKeyText);
    if (!key.isValid())
        return Report(OpenFailure(m_registryKeyText, kKeyNotFound));
    QELRegValue::Kind kind;
    if (!key.GetValueKind("ReformatterCLSID", kind))
        return Report("Could not get CLSID for reformatter.");
    QELString text;
    if (!key.GetValue("ReformatterCLSID", text))
        return Report("Could not get CLSID for reformatter");
    CLSID clsid;
    HRESULT hr = CLSIDFromString(AnsiToWide(text).c_str(), &clsid);
    if (FAILED(hr))
        return Report(QELString::format(
            "Could not get CLSID[%s] for reformatter. hr=0x%8.8lX.  Failed to start module.", text.c_str(),
            static_cast<unsigned long>(uint32_t(hr))));
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, QELReformatter::iid, m_reformatter.putVoid());
    if (FAILED(hr))
        return Report(QELString::format(
            "Failed to instantiate object CLSID[%s] for reformatter. hr=0x%8.8lX.  Failed to start module.",
            text.c_str(), static_cast<unsigned long>(uint32_t(hr))));
    m_reformatter->SetMode(0);
    m_reformatter->SetMessageIdMap(m_idToStringMap.get());
    return hr;
}

DWORD CQELEnqueueVykMsg::RunEnablerWorker(uintptr_t slot, int stopEvent)
{
    // Built on the worker's own thread and declared before the worker, which keeps a reference to
    // it.
    EnqueuerNameArrays names;
    HRESULT hr = names.Build();
    if (FAILED(hr))
        return DWORD(hr);  // Initialize is left waiting for this worker
    std::string host;
    {
        std::lock_guard<std::mutex> lock(m_cs);
        host = m_enablerNames[slot];
        // The slot is compared as well, because a worker that outlasted its wait may arrive while
        // Initialize is waiting for the next one: a late slot 0 must not end the wait for slot 1.
        if (m_starting && m_startingSlot == slot) {
            m_starting = false;
            m_handOver.notify_all();
        }
    }
    CQELEnablerWorker worker(*this, host, names, stopEvent);
    return worker.Run();
}

HRESULT CQELEnqueueVykMsg::CreateValueArray(ULONG first, ULONG second, SAFEARRAY** out, VARTYPE vt)
{
    // Each pair is an element count followed by a lower bound, so both dimensions are indexed from
    // 0.
    SAFEARRAYBOUND bounds[2] = {{first, 0}, {second, 0}};
    *out = SafeArrayCreate(vt, 2, bounds);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Sets *out to null first and to the array only on success, when the caller becomes its owner and
// must destroy it. The fill callback runs while the data is locked and may use indexes 0 to count
// - 1.
HRESULT CQELEnqueueVykMsg::BuildValueArray(SAFEARRAY** out, size_t count,
                                           const std::function<void(VARIANT* values)>& fill)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    SAFEARRAY* array = nullptr;
    // The second dimension has one element, so the values lie in a row and values[i] is the
    // element (i, 0).
    HRESULT hr = CreateValueArray(ULONG(count), 1, &array, VT_VARIANT);
    if (FAILED(hr))
        return hr;
    void* data = nullptr;
    hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
    }
    VARIANT* values = static_cast<VARIANT*>(data);
    // The elements have to be valid empty variants before fill runs, so that any it leaves alone
    // can still be destroyed.
    for (size_t i = 0; i < count; ++i)
        VariantInit(&values[i]);
    fill(values);
    SafeArrayUnaccessData(array);
    *out = array;
    return S_OK;
}

HRESULT CQELEnqueueVykMsg::BuildLayoutArray(const EnqueuerLayout& layout, const QXPRecord& record, SAFEARRAY** out,
                                            const char* host)
{
    // The layout's order decides the position of each value. The names travel in a separate array,
    // so a change to a layout has to keep the two in step.
    return BuildValueArray(out, layout.count, [&](VARIANT* values) {
        for (size_t i = 0; i < layout.count; ++i) {
            const EnqueuerSlot& slot = layout.slots[i];
            switch (slot.source) {
            case EnqueuerSlot::Tag: PutText(values[i], record.Value(slot.tag)); break;
            case EnqueuerSlot::Host: PutText(values[i], host); break;
            // An absent tag 43 leaves kNoHostOS, 0xFFFFFFFF, which arrives here as -1.
            case EnqueuerSlot::HostOS: PutNumber(values[i], LONG(record.HostOS())); break;
            case EnqueuerSlot::Empty: PutText(values[i], ""); break;
            }
        }
    });
}

HRESULT CQELEnqueueVykMsg::BuildHeartbeatArray(const QXPRecord& record, SAFEARRAY** out, const char* host)
{
    return BuildLayoutArray(EnqueuerRecordLayout::kHeartbeat, record, out, host);
}

HRESULT CQELEnqueueVykMsg::BuildThresholdArray(const QXPRecord& record, SAFEARRAY** out, const char* host)
{
    return BuildLayoutArray(EnqueuerRecordLayout::kThreshold, record, out, host);
}

HRESULT CQELEnqueueVykMsg::BuildGenericArray(const QXPRecord& record, SAFEARRAY** out, const char* host)
{
    return BuildLayoutArray(EnqueuerRecordLayout::kGeneric, record, out, host);
}

HRESULT CQELEnqueueVykMsg::BuildAllEventArray(const QXPRecord& record, SAFEARRAY** out, const char* host,
                                              const char* slotName, const char* slotValue, LONG recordNumber,
                                              LONG lastRecord, LONG id, LONG processedFlag)
{
    return BuildValueArray(out, EnqueuerRecordLayout::kAllEventCount, [&](VARIANT* v) {
        // The last-record flag comes before the record number, the reverse of the parameter order.
        // The indexes run to 8, so kAllEventCount must be at least 9.
        PutNumber(v[0], lastRecord);
        PutNumber(v[1], recordNumber);
        PutNumber(v[2], id);
        PutText(v[3], slotName);
        PutText(v[4], slotValue);
        PutNumber(v[5], processedFlag);
        PutNumber(v[6], LONG(record.HostOS()));
        PutText(v[7], record.Value(56));
        PutText(v[8], host);
    });
}

// Takes over the values array and destroys it after sending; the names array stays with its owner.
// The result of ReformatAndEnqueue is not passed on, so a record that could not be sent does not
// stop the worker. A null destroyFailure means that a failed destroy is not traced.
void CQELEnqueueVykMsg::EnqueueArray(HRESULT built, SAFEARRAY* values, LONG messageId, SAFEARRAY* names,
                                     const char* buildFailure, const char* destroyFailure,
                                     const RecordContext& context)
{
    if (FAILED(built)) {
        TraceLog(buildFailure);
        return;
    }
    ReformatAndEnqueue(context.computerName, context.hostName, messageId, names, values);
    if (SafeArrayDestroy(values) != S_OK && destroyFailure)
        TraceLog(destroyFailure);
}

void CQELEnqueueVykMsg::DispatchRecord(const QXPRecord& record, const RecordContext& context)
{
    SAFEARRAY* values = nullptr;
    // SaveIt never marks a type 3852 record as a heartbeat, so this test cannot take one away from
    // the branch below.
    if (record.IsHeartbeat()) {
        HRESULT hr = BuildHeartbeatArray(record, &values, context.host);
        EnqueueArray(hr, values, kHeartbeatMessageId, context.names.Heartbeat(),
                     "failed to populate Heartbeat safe array", "safearraydestroy of threshold array did not return OK",
                     context);
        return;
    }
    if (record.IsType3852()) {
        // Tag 46 takes precedence over a slot list; a type 3852 record with neither is passed over
        // silently.
        if (record.Value(46)) {
            HRESULT hr = BuildGenericArray(record, &values, context.host);
            EnqueueArray(hr, values, kGenericMessageId, context.names.Generic(), "failed to populate Generic safe array",
                         "safearraydestroy of Generic array did not return OK", context);
        } else if (record.Value(QXPRecord::kSlotListTag)) {
            DispatchSlotList(record, context);
        }
        return;
    }
    // A record without a class name says nothing that could be reformatted.
    const char* cls = record.Class();
    if (!cls || IsDroppedClass(cls))
        return;
    // Every class that is not dropped uses the threshold layout, not just QXP_THRESHOLD.
    HRESULT hr = BuildThresholdArray(record, &values, context.host);
    EnqueueArray(hr, values, kThresholdMessageId, context.names.Threshold(), "failed to populate Threshold safe array",
                 "safearraydestroy of threshold array did not return OK", context);
}

void CQELEnqueueVykMsg::DispatchSlotList(const QXPRecord& record, const RecordContext& context)
{
    SlotListTokenizer list(record.Value(QXPRecord::kSlotListTag));
    std::string name, value, nextName, nextValue;
    bool have = list.Next(name, value) == 0;
    // One pair is read ahead so that the last pair can be marked as last when it is sent. For two
    // pairs the record numbers are 0, 1, 2 and the last flags 0, 0, 1; number 0 is the class-name
    // record.
    bool haveNext = have && list.Next(nextName, nextValue) == 0;
    // Raised before the first build, so all records of this list share one id, and the id is used
    // up even if that build fails: a counter of 7 gives id 8.
    const LONG id = LONG(++context.recordCounter);

    SAFEARRAY* values = nullptr;
    HRESULT hr = BuildAllEventArray(record, &values, context.host, "CLASSNAME", list.Head().c_str(), 0, 0, id, 0);
    if (FAILED(hr)) {
        // The pairs of the list are not sent without their class-name record.
        TraceLog("failed to populate all Event safe array");
        return;
    }
    EnqueueArray(hr, values, kAllEventMessageId, context.names.AllEvent(), nullptr, nullptr, context);
    // A list without pairs skips this loop, so just the class-name record goes out, with its last
    // flag 0.
    for (LONG number = 1; have; ++number) {
        hr = BuildAllEventArray(record, &values, context.host, name.c_str(), value.c_str(), number, haveNext ? 0 : 1,
                                id, 0);
        if (FAILED(hr)) {
            TraceLog("failed to populate all Event safe array");
            return;
        }
        EnqueueArray(hr, values, kAllEventMessageId, context.names.AllEvent(), nullptr, nullptr, context);
        have = haveNext;
        if (have) {
            name = nextName;
            value = nextValue;
            haveNext = list.Next(nextName, nextValue) == 0;
        }
    }
}

HRESULT CQELEnqueueVykMsg::ReformatAndEnqueue(BSTR computerName, BSTR sourceName, LONG messageId, SAFEARRAY* names,
                                              SAFEARRAY* values)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    BSTR text = nullptr;
    HRESULT hr = m_reformatter->Reformat(&text, computerName, sourceName, messageId, date, LONG(getpid()),
                                         LONG(syscall(SYS_gettid)), names, values, 0, 1, 3, 1, -1);
    // Success codes other than S_OK also end here. S_OK without a text returns S_OK with nothing
    // sent, and SysFreeString accepts null.
    if (hr != S_OK || !text) {
        SysFreeString(text);
        return hr;
    }
    // Fetched once per record, so all its lines go to the same site even if Initialize replaces it
    // meanwhile.
    ComPtr<QELEnqueueSite> site = CurrentSite();
    HRESULT sent = S_OK;
    auto send = [&](size_t from, size_t to) {
        ComBSTR line(std::u16string_view(text + from, to - from));
        sent = site ? site->EnqueueString(line, -1) : E_POINTER;
        return SUCCEEDED(sent);
    };
    const size_t length = SysStringLen(text);
    size_t start = 0;
    bool going = true;
    // For "ab\ncd" this sends characters 0 to 1, and the rest from 3 goes out after the loop. A
    // closing line feed adds no empty line, but two in a row do send one. The first failed send
    // stops the loop and becomes the result.
    for (size_t i = 0; i < length && going; ++i)
        if (text[i] == u'\n') {
            going = send(start, i);
            start = i + 1;
        }
    if (going && start < length)
        send(start, length);
    SysFreeString(text);
    return sent;
}
