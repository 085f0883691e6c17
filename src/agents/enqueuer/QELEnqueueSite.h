#pragma once
// The callback interface that the agent-listener service (the host)
// implements and hands to QELEnqueuer::Initialize. The plug-in calls only
// EnqueueString, once per line of reformatted event text, always with Size
// -1, from its worker threads: the host's site must accept calls from any
// thread.
#include "IDispatch.h"
#include "SafeArray.h"

struct QELEnqueueSite : IDispatch {
    static constexpr IID iid = MakeGuid("10A196C8-6C2B-11D2-BC7C-00104B8831E0");
    // Queues a record of bytes (not used by this plug-in).
    virtual HRESULT Enqueue(SAFEARRAY* Data) = 0;
    // Queues one line of text; Size -1 means the whole text.
    virtual HRESULT EnqueueString(BSTR Data, LONG Size) = 0;

protected:
    ~QELEnqueueSite() = default;
};
