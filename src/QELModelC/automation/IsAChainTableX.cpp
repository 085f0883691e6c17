/*
 * Finds is-a chain rows in the application's meta database by class codes that are first converted
 * from BSTR to ANSI. Lookup passes one row to RowOut, and Select passes an iterator to RowsOut.
 */
#include "IsAChainTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "IsAChainRowX.h"
#include "MetaTableKey.h"

HRESULT IsAChainTableX::Lookup(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString cid(CvtBSTRToAnsi(classCode)), isa(CvtBSTRToAnsi(isAClassCode)), root(CvtBSTRToAnsi(rootClassCode));
    return RowOut<IsAChainRowX>(app ? app->metaDatabase().isAChain(cid, isa, root) : nullptr, row);
}

HRESULT IsAChainTableX::Select(BSTR classCode, BSTR isAClassCode, BSTR rootClassCode, IDispatch** rows)
{
    QELLOBApp* app = AutomationApp();
    // With no application or no code to filter by, the call goes to SelfOut. Only null pointers
    // count as missing, so an empty but allocated BSTR still reaches the iterator.
    if (!app || (!classCode && !isAClassCode && !rootClassCode))
        return SelfOut(rows);
    CoTaskMemString cid(CvtBSTRToAnsi(classCode)), isa(CvtBSTRToAnsi(isAClassCode)), root(CvtBSTRToAnsi(rootClassCode));
    return RowsOut<IsAChainRowX>(app->metaDatabase().isAChainIterator(cid, isa, root), rows);
}
