#pragma once
// The enqueuer plug-in's class: the host (an agent-listener service) makes
// one, calls Initialize with its site and the plug-in's registry key, and
// then receives every line of reformatted event text through its site's
// EnqueueString. Initialize starts one enabler worker thread per enabled
// event-enablement host below the key's "EventEnablers" (at most 30); each
// receives events, lays every one out as named values, has the outside
// reformatter turn them into lines and sends the lines to the site.
//
// Threads: registered "Both" and called directly from the host's threads.
// The workers share the object's site, reformatter, message-id map, registry
// key and cipher keys. All but the site are set before the first worker
// starts and given up only after the last one has stopped (final release).
// A later Initialize replaces the site while workers run: a worker holds its
// own reference to the site while it sends a record's lines, so the old site
// lives until its last call has returned.
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "CQELWorkerThread.h"
#include "ComModule.h"
#include "ComPtr.h"
#include "DispatchImpl.h"
#include "EECipherKeys.h"
#include "EnqueuerIds.h"
#include "IErrorInfo.h"
#include "QELEnqueuer.h"
#include "QELReformatter.h"

class EnqueuerNameArrays;
class QELRegKey;
class QXPRecord;

// Owns at most one worker-thread object.
using WorkerSlot = std::unique_ptr<CQELWorkerThread>;

// The lock count of the plug-in library: live objects and factory locks.
ComModule& EnqueuerModule();

class CQELEnqueueVykMsg : public ISupportErrorInfo, public DispatchImpl<QELEnqueuer, LIBID_QELEnqueueVykMsgLib, 1, 0> {
public:
    // What a worker hands to the record dispatch besides the record.
    struct RecordContext {
        const char* host;        // the enabler's host (its key name)
        BSTR hostName;           // the same as the reformatter's source name
        BSTR computerName;       // this computer's name
        const EnqueuerNameArrays& names;
        uint32_t& recordCounter;  // raised by one per slot list
    };

    CQELEnqueueVykMsg();
    virtual ~CQELEnqueueVykMsg();
    CQELEnqueueVykMsg(const CQELEnqueueVykMsg&) = delete;
    CQELEnqueueVykMsg& operator=(const CQELEnqueueVykMsg&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // S_OK for QELEnqueuer only.
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // Keeps the site; when no worker runs yet: reads the key's settings,
    // creates the message-id map and the reformatter and starts the
    // workers. E_INVALIDARG for a null argument; a failure explained by
    // error information answers DISP_E_EXCEPTION.
    HRESULT Initialize(QELEnqueueSite* EnqueueSite, BSTR RegistryKey) override;

    // A values array of first x second elements of the type, lower bounds 0.
    virtual HRESULT CreateValueArray(ULONG first, ULONG second, SAFEARRAY** out, VARTYPE vt);
    // The values array of a record's kind (E_INVALIDARG for a null out).
    virtual HRESULT BuildHeartbeatArray(const QXPRecord& record, SAFEARRAY** out, const char* host);
    virtual HRESULT BuildThresholdArray(const QXPRecord& record, SAFEARRAY** out, const char* host);
    virtual HRESULT BuildGenericArray(const QXPRecord& record, SAFEARRAY** out, const char* host);
    // One values array of a slot list.
    virtual HRESULT BuildAllEventArray(const QXPRecord& record, SAFEARRAY** out, const char* host,
                                       const char* slotName, const char* slotValue, LONG recordNumber,
                                       LONG lastRecord, LONG id, LONG processedFlag);
    virtual HRESULT CreateIdToStringMap(QELEnqueueSite* site, BSTR registryKey);
    virtual HRESULT CreateReformatter(QELEnqueueSite* site, BSTR registryKey);

    // The thread routine of a worker: `slot` is its worker slot, whose
    // enabler it serves.
    DWORD RunEnablerWorker(uintptr_t slot, int stopEvent);
    // Passes one received record on as its kind says.
    void DispatchRecord(const QXPRecord& record, const RecordContext& context);
    // Has the reformatter turn one record into text and sends its lines to
    // the current site.
    HRESULT ReformatAndEnqueue(BSTR computerName, BSTR sourceName, LONG messageId, SAFEARRAY* names,
                               SAFEARRAY* values);

    // Sets the text as this thread's error information; DISP_E_EXCEPTION.
    HRESULT Report(const std::string& text);

    const std::string& RegistryKeyText() const { return m_registryKeyText; }
    const EECipherKeys& CipherKeys() const { return m_keys; }
    ULONG WorkerCount() const { return m_workerCount; }
    ComPtr<QELEnqueueSite> CurrentSite() const;

private:
    void FinalRelease();
    HRESULT StartWorkers(QELRegKey& enablers);
    // Creates a values array of `count` elements (CreateValueArray) and has
    // `fill` set its initialised elements.
    HRESULT BuildValueArray(SAFEARRAY** out, size_t count, const std::function<void(VARIANT* values)>& fill);
    HRESULT BuildLayoutArray(const struct EnqueuerLayout& layout, const QXPRecord& record, SAFEARRAY** out,
                             const char* host);
    void EnqueueArray(HRESULT built, SAFEARRAY* values, LONG messageId, SAFEARRAY* names, const char* buildFailure,
                      const char* destroyFailure, const RecordContext& context);
    void DispatchSlotList(const QXPRecord& record, const RecordContext& context);

    std::atomic<LONG> m_refs{0};
    ComModuleLock m_moduleLock;
    mutable std::mutex m_cs;  // the site and the hand-over of enabler names
    std::mutex m_initializing;
    ComPtr<QELEnqueueSite> m_site;
    std::u16string m_registryKey;
    std::string m_registryKeyText;
    ULONG m_workerCount = 0;
    std::array<WorkerSlot, kMaxEnablerWorkers> m_workers;
    ComPtr<QELMessageIdMap> m_idToStringMap;
    ComPtr<QELReformatter> m_reformatter;
    // Hand-over to a starting worker: the enabler names by worker slot, and
    // the slot whose worker Initialize waits for.
    bool m_starting = false;
    ULONG m_startingSlot = 0;
    std::array<std::string, kMaxEnablerWorkers> m_enablerNames;
    std::condition_variable m_handOver;
    bool m_keysLoaded = false;
    EECipherKeys m_keys;
};
