/*
 * Finds is-a relations in the application's meta database by class code and is-a class code, and
 * wraps them as IsARowX.
 */
#include "IsATableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "IsARowX.h"
#include "MetaTableKey.h"

HRESULT IsATableX::Lookup(BSTR classCode, BSTR isAClassCode, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString cid(CvtBSTRToAnsi(classCode)), isa(CvtBSTRToAnsi(isAClassCode));
    return RowOut<IsARowX>(app ? app->metaDatabase().isA(cid, isa) : nullptr, row);
}

HRESULT IsATableX::Select(BSTR classCode, BSTR isAClassCode, IDispatch** rows)
{
    QELLOBApp* app = AutomationApp();
    // One non-null code is enough to query the iterator; SelfOut answers when both are null or
    // there is no application.
    if (!app || (!classCode && !isAClassCode))
        return SelfOut(rows);
    CoTaskMemString cid(CvtBSTRToAnsi(classCode)), isa(CvtBSTRToAnsi(isAClassCode));
    return RowsOut<IsARowX>(app->metaDatabase().isAIterator(cid, isa), rows);
}
