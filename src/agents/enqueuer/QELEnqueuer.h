#pragma once
// The interface of the enqueuer plug-in: the host starts it once with its
// site and the registry key of the plug-in (a path below
// HKEY_LOCAL_MACHINE).
#include "QELEnqueueSite.h"

struct QELEnqueuer : IDispatch {
    static constexpr IID iid = MakeGuid("6B5F0C60-6C57-11D2-BC7C-00104B8831E0");
    virtual HRESULT Initialize(QELEnqueueSite* EnqueueSite, BSTR RegistryKey) = 0;

protected:
    ~QELEnqueuer() = default;
};
