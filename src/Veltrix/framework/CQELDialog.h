#pragma once
// The base of the console's dialogs (other than property pages): the model
// object or object type the dialog is about, context help from "veltrix.hlp"
// through the class's help topic map, tooltips from the string table entry
// whose id is the control's id, column-width reports of embedded list
// headers, and the close-only mode. A template with the picture control
// (IDC_OBJ_PICTURE) shows the large picture of the object, else of the
// object type.
#include "CDialog.h"
#include "DialogServices.h"
#include "HelpTopics.h"

class CQELListCtrl;
class QELLOBObj;
class ObjType;

// Registered messages that dialogs and their list controls exchange.
extern const UINT QELM_LC_SETNOTIFYWND;
extern const UINT QELM_LC_GETROWSTATUS;
extern const UINT QELM_LC_NEXTROW;
extern const UINT QELM_LC_PREVROW;
extern const UINT QELM_DISPLAYNEWDATA;
extern const UINT QELM_GETOWNER_LISTCTRL;
extern const UINT QEL_LCN_UPDATEDHEADERWIDTH;

class CQELDialog : public CDialog {
public:
    // For dialogs created modeless later through Create.
    CQELDialog(QELLOBObj* pObj, ObjType* pObjType);
    CQELDialog(const char* lpszTemplateName, CWnd* pParentWnd, QELLOBObj* pObj, ObjType* pObjType);
    CQELDialog(UINT nIDTemplate, CWnd* pParentWnd, QELLOBObj* pObj, ObjType* pObjType);

    QELLOBObj* GetObj() const { return m_pObj; }
    // The object's type when there is an object, else the type given at
    // construction, else null.
    ObjType* GetObjType() const;

    virtual BOOL IsModified() { return FALSE; }
    // TRUE hides OK and turns Cancel into the default "&Close" button; FALSE
    // shows and enables OK, Cancel and Help.
    virtual BOOL SetCloseOnly(BOOL bCloseOnly);
    BOOL IsCloseOnly() const { return m_bCloseOnly; }
    virtual BOOL LoadDialogData() { return TRUE; }
    virtual BOOL SaveDialogData() { return TRUE; }

    // The help topics of the class's controls; the base map is empty.
    virtual const tagHELPTOPIC_MAP* GetHelpTopicMap() const { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];
    static constexpr const char* kHelpFile = DialogServices::kHelpFile;

    BOOL OnInitDialog() override;
    BOOL OnToolTipText(int ctrlId, QELString& text) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnContextMenu(QWidget* pWnd, QPoint pos) override;

protected:
    int OnCreate() override;
    // Makes the report list and puts it in the place of the template's
    // control `id` (a list view standing in for it), with that id; FALSE
    // when the template has no such control or the list cannot be made.
    BOOL PlaceListCtrl(CQELListCtrl& list, int id);

private:
    QELLOBObj* m_pObj = nullptr;
    ObjType* m_pObjType = nullptr;
    BOOL m_bCloseOnly = FALSE;
};
