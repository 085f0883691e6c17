/*
 * Finds permitted links by link type, source class and target class, either as a set of rows or as
 * one row.
 */
#include "ObjLinkTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "ObjLinkRowX.h"

HRESULT ObjLinkTableX::Select(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** rows)
{
    QELLOBApp* app = AutomationApp();
    // A null BSTR has length 0 and counts as empty. With all three empty the table itself is the
    // answer; one given text is enough to go to the iterator.
    if (!app || (SysStringLen(linkType) == 0 && SysStringLen(sourceClass) == 0 && SysStringLen(targetClass) == 0))
        return SelfOut(rows);
    // These copies are freed on return, after RowsOut has run.
    CoTaskMemString type(CvtBSTRToAnsi(linkType)), source(CvtBSTRToAnsi(sourceClass)), target(CvtBSTRToAnsi(targetClass));
    return RowsOut<ObjLinkRowX>(app->objLinkIterator(type, source, target), rows);
}

HRESULT ObjLinkTableX::Lookup(BSTR linkType, BSTR sourceClass, BSTR targetClass, IDispatch** row)
{
    QELLOBApp* app = AutomationApp();
    CoTaskMemString type(CvtBSTRToAnsi(linkType)), source(CvtBSTRToAnsi(sourceClass)), target(CvtBSTRToAnsi(targetClass));
    return RowOut<ObjLinkRowX>(app ? app->objLink(type, source, target) : nullptr, row);
}
