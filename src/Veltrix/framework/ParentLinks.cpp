/*
 * Fetches an object's parent links from the server and passes the answer to a callback as a single
 * parameter. ReadParentLinks makes the call, turns a failure into a warning, checks the shape of
 * the result and only then runs the callback, while a guard keeps the result allocated until the
 * function is left.
 */
#include "ParentLinks.h"

#include "CWnd.h"
#include "PromptService.h"
#include "QELAbstractObj.h"
#include "QELException.h"
#include "QELMethodParam.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {
enum : UINT { IDS_PARENT_LINKS_FAILED = 61544, IDS_PARENT_LINKS_CAPTION = 61545, IDS_PARENT_LINKS_UNEXPECTED = 61546 };
const StringTable::Entries s_strings{
    {IDS_PARENT_LINKS_FAILED,
     "Please report the following error to your system administrator:\nFindParentLinks(%1!s!) failed\n%2!s!"},
    {IDS_PARENT_LINKS_CAPTION, "Parent Link Retrieval Error"},
    {IDS_PARENT_LINKS_UNEXPECTED,
     "Please report the following error to your system administrator:\nUnexpected results from FindLinks(%1!s!)"}};

// Holds a reference to the pointer, not a copy: the pointer is still null when the guard is made,
// and the call fills it later.
struct Released {
    tagMETHOD_PARAMS*& params;
    ~Released() { XCMETHOD_PARAMS::release(params); }
};
}  // namespace

bool ReadParentLinks(QELAbstractObj& obj, const std::function<void(const QELMethodParam&)>& read,
                     int32_t generations, CWnd* owner)
{
    const QELString self = obj.objID().asString();
    auto warn = [&](const QELString& text) {
        PromptService::MessageBox(owner ? owner->GetWidget() : nullptr, text, LoadString(IDS_PARENT_LINKS_CAPTION),
                                  MB_OK | MB_ICONWARNING);
    };
    tagMETHOD_PARAMS* result = nullptr;
    const Released freeResult{result};
    try {
        unsigned long status = 0;
        QELString message;
        const QELVariant asked(generations);
        obj.invokeMethod("FindParentLinks", &result, &status, &message, 1u, &asked, 0u);
        // Narrowed to 32 bits before the sign is tested, because unsigned long may have 64:
        // 0x80004005 would be positive there, but is negative as an int32_t.
        if (static_cast<long>(static_cast<int32_t>(status)) < 0) {
            warn(AfxFormatString2(IDS_PARENT_LINKS_FAILED, self, message));
            return false;
        }
    } catch (const QELException& e) {
        // An exception may carry no entries, so the first message is read only when there is one.
        warn(AfxFormatString2(IDS_PARENT_LINKS_FAILED, self, e.entries() ? e.messages()[0].text : QELString()));
        return false;
    }
    // An empty answer gives false without a warning box.
    if (!result || result->count == 0) return false;
    const QELMethodParam rows(result, 0);
    // Links come as a table of rows, either kind; anything else is not understood.
    if (!rows.isTable() || (rows.type() != METHOD_PARAM_DBTABLE && rows.type() != METHOD_PARAM_ROWS)) {
        warn(AfxFormatString1(IDS_PARENT_LINKS_UNEXPECTED, self));
        return false;
    }
    // Outside the try block, so an exception from the callback reaches the caller; the guard still
    // frees the result. The reference to rows ends with this function.
    read(rows);
    return true;
}
