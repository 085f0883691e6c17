#include "CPsObjProperties.h"

CPsObjProperties::CPsObjProperties(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type, const QELString& caption,
                                   CWnd* parent, UINT firstPage)
    : CDialog(0u, parent), m_pObj(obj), m_pParentObj(parentObj), m_pObjType(type), m_strCaption(caption),
      m_nFirstPage(firstPage)
{
}

int CPsObjProperties::SetupPropertySheet(BOOL)
{
    // No page of the type can be made: the page factory knows no page names.
    m_nPages = 0;
    return m_nPages;
}

BOOL CPsObjProperties::Create(CWnd*)
{
    return m_nPages > 0 ? TRUE : FALSE;
}
