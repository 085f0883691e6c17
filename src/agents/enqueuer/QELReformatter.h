#pragma once
// The agent-listener service's reformatter (an outside class): it turns the
// named values of one event into text lines. The plug-in calls three of its
// operations; the others keep their places in the interface so that the
// three stay in theirs.
#include "QELMessageIdMap.h"
#include "SafeArray.h"

struct QELReformatter : IDispatch {
    static constexpr IID iid = MakeGuid("F4167570-65E1-11D2-BC78-00104B8831E0");
    // Operations of the reformatter that the plug-in does not call.
    virtual HRESULT Reserved1() = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3() = 0;
    virtual HRESULT Reserved4() = 0;
    // Called once after creation with 0.
    virtual HRESULT SetMode(LONG mode) = 0;
    // Called once after creation with the plug-in's message-id map.
    virtual HRESULT SetMessageIdMap(QELMessageIdMap* map) = 0;
    virtual HRESULT Reserved7() = 0;
    // One event: *text (null on entry) receives the lines, separated by line
    // feeds; the caller frees it. names is a vector of BSTR, values a
    // two-dimensional array of VARIANT (one column), element i belonging to
    // name i. The five trailing numbers are passed as 0, 1, 3, 1 and -1.
    virtual HRESULT Reformat(BSTR* text, BSTR computerName, BSTR sourceName, LONG messageId, DATE localTime,
                             LONG processId, LONG threadId, SAFEARRAY* names, SAFEARRAY* values, LONG option1,
                             LONG option2, LONG option3, LONG option4, LONG option5) = 0;

protected:
    ~QELReformatter() = default;
};
