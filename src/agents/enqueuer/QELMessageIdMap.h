#pragma once
// The agent-listener service's message-id map (an outside class, created by
// the plug-in and handed to the reformatter): it maps message names to the
// numbers kept below a registry key.
#include "IDispatch.h"

struct QELMessageIdMap : IDispatch {
    static constexpr IID iid = MakeGuid("42467780-65E0-11D2-BC78-00104B8831E0");
    // Loads the map from the "MessageID" keys below keyPath (HKEY_LOCAL_MACHINE).
    virtual HRESULT Load(BSTR keyPath) = 0;

protected:
    ~QELMessageIdMap() = default;
};
