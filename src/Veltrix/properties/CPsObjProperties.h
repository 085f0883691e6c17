#pragma once
// The property sheet of a model object (or of a new object under a parent):
// its pages are the attribute pages that the object's type names in the
// model, made by name through the console's page factory.
//
// The attribute pages and their factory are not part of this program yet:
// no type's pages can be made, so no sheet can be shown and
// SetupPropertySheet answers 0; the callers then beep and drop the sheet.
#include "CDialog.h"

class ObjType;
class QELLOBObj;

class CPsObjProperties : public CDialog {
public:
    CPsObjProperties(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type, const QELString& caption, CWnd* parent,
                     UINT firstPage);

    // The edited object (null while a new one is being made).
    QELLOBObj* GetObj() const { return m_pObj; }
    ObjType* GetObjType() const { return m_pObjType; }
    // The object under which a new object is made.
    QELLOBObj* GetParentObj() const { return m_pParentObj; }
    const QELString& GetCaption() const { return m_strCaption; }

    // The number of pages set up; 0 when no sheet can be shown.
    int SetupPropertySheet(BOOL bFirstOnly);
    // The modeless sheet; FALSE without pages.
    BOOL Create(CWnd* pParentWnd);

private:
    QELLOBObj* m_pObj;
    QELLOBObj* m_pParentObj;
    ObjType* m_pObjType;
    QELString m_strCaption;
    UINT m_nFirstPage;
    int m_nPages = 0;
};
