#pragma once
// The property sheet of a model object, or of a new object under a parent.
// Its pages are named by the object's type: the type's link-vector attribute
// "AttributePages" leads to page objects whose "FnName" is a page name of
// the console (PageFactories) when their "DLLName" is "veltrix.exe"; pages
// are shown in the order of the page objects' ids, and a page object that
// cannot be made into a page is skipped.
//
// Shown modal by the insert command (first page only, OK reads "&Create")
// and modeless by Properties; a modeless sheet is re-targeted to another
// object with WM_QEL_SETNEWOBJECT, whose wParam is a heap ObjID that the
// sheet takes over (see PostOwnedMessage). The sheet holds counted
// references to its object and parent, and owns its pages.
#include <map>
#include <memory>
#include <vector>

#include "CQELPropertySheet.h"
#include "ObjID.h"
#include "RPQELLOBObj.h"

class CQELPropertyPage;

extern const UINT WM_QEL_SETNEWOBJECT;

class CPsObjProperties : public CQELPropertySheet {
public:
    CPsObjProperties(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type, const QELString& caption, CWnd* parent,
                     UINT firstPage);
    ~CPsObjProperties() override;
    // The maker the application installs for the views
    // (CQELPropertySheet::SetObjectSheetMaker): the sheet with its pages set
    // up, null when there is nothing to show.
    static std::unique_ptr<CQELPropertySheet> Make(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type,
                                                   const QELString& caption, CWnd* parent, BOOL bFirstOnly);

    QELLOBObj* GetObj() override { return m_obj.get(); }
    ObjType* GetObjType() override { return m_pObjType; }
    QELLOBObj* GetParentObj() override { return m_parent.get(); }
    const QELString& GetCaption() const { return m_strCaption; }

    // (Re)builds the pages; the number of pages made, 0 when there is
    // nothing to show (the callers then drop the sheet).
    int SetupPropertySheet(BOOL bFirstOnly);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = DWORD(-1), DWORD dwExStyle = 0) override;
    BOOL SetCloseOnly(BOOL bCloseOnly) override;
    // The tabs of hosted-control pages take the controls' titles.
    void UpdateTabTitles();
    BOOL OnInitDialog() override;
    // Shows another object (the same one: reloads the pages). Edits not
    // yet saved are offered to be saved first; Cancel keeps the sheet on its
    // object with the edits.
    void SetNewObject(const ObjID& id);
    // FALSE when the operator keeps the edits of the pages (Cancel, or the
    // save asked for failed); TRUE when there are none or they may go.
    BOOL AskBeforeLeavingEdits();

private:
    // Whether one of the pages is the general one, which offers OK itself.
    bool HasGeneralPage();
    void DeletePages();
    // The page objects' ids of the type in ascending order; false when the
    // type has no "AttributePages".
    bool PageObjectIds(ObjType& type, std::vector<ObjID>& ids);
    // Forgets the cached exception, message and child-event links of a
    // shown object (and of the object an entry stands for).
    void PurgeEventLinks(QELLOBObj* shown);
    bool ModifyRefused() const;

    RPQELLOBObj m_obj;
    RPQELLOBObj m_parent;
    ObjType* m_pObjType;
    QELString m_strCaption;
    std::vector<std::unique_ptr<CQELPropertyPage>> m_ownedPages;
    // The names of the page objects the pages were made from, by page: the
    // tab of a page without a caption of its own shows its page's name.
    std::map<const CPropertyPage*, QELString> m_pageNames;
};
