#pragma once
// The base of the console's property sheets: the sheet works on one model
// object (or, while creating, on a type under a parent object) that its pages
// ask for; object requests of the pages go on to the sheet's owner, which is
// told when the sheet's window ends. A modeless sheet deletes itself then.
#include <functional>
#include <memory>

#include "CPropertySheet.h"

class QWidget;

class ObjType;
class QELLOBObj;

extern const UINT WM_QEL_RESET_PROPERTYSHEET;
extern const UINT WM_QEL_APPLY_PROPERTYSHEET;
extern const UINT WM_QEL_PROPERTYSHEET_CLOSED;
// Turns a sheet to another object: wParam is a heap ObjID (PostOwnedMessage).
extern const UINT WM_QEL_SETNEWOBJECT;

class CQELPropertySheet : public CPropertySheet {
public:
    // The object sheet that the views open (Properties, and Insert with the
    // first page only): its pages live outside the framework, so the sheet is
    // made by the maker the application installs. The maker answers null when
    // the type has no page to show.
    using ObjectSheetMaker = std::function<std::unique_ptr<CQELPropertySheet>(
        QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type, const QELString& caption, CWnd* parent, BOOL bFirstOnly)>;
    static void SetObjectSheetMaker(ObjectSheetMaker maker);
    // Null without a maker or when there is nothing to show.
    static std::unique_ptr<CQELPropertySheet> MakeObjectSheet(QELLOBObj* obj, QELLOBObj* parentObj, ObjType* type,
                                                              const QELString& caption, CWnd* parent,
                                                              BOOL bFirstOnly);

    CQELPropertySheet();
    CQELPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage = 0);
    CQELPropertySheet(const QELString& caption, CWnd* pParentWnd, UINT iSelectPage = 0);

    virtual QELLOBObj* GetObj() { return nullptr; }
    virtual ObjType* GetObjType() { return nullptr; }
    virtual QELLOBObj* GetParentObj() { return nullptr; }
    // LoadPage of every page that has a window; FALSE at the first failure.
    virtual BOOL ResetPages();
    // SavePage of every page that has a window; FALSE at the first failure.
    virtual BOOL ApplyPages();
    // Close-only: OK and Apply hidden, Cancel reads "&Close" and is the
    // default, and the pages' fields take no input (LockPageInput).
    virtual BOOL SetCloseOnly(BOOL bCloseOnly);
    // A sheet that cannot save takes no edits: the page's edit fields become
    // read-only, its lists, check and radio buttons and sliders take no
    // input; buttons that show or go elsewhere stay. Unlocking gives back
    // what the fields were. A control marked as choosing what its page
    // shows stays as it is.
    static void LockPageInput(QWidget* page, bool locked);
    // Marks a control that only chooses what its page shows (a category, a
    // source): it stays usable in a sheet that cannot save.
    static void ChoosesView(QWidget* control);
    BOOL IsCloseOnly() const { return m_bCloseOnly; }
    // Passes an object request (a heap ObjID, taken over) to the owner; -1
    // (the id freed) without an owner or when the owner takes no such request.
    virtual LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam);
    // The owner while its window exists (known by its handle), else null.
    CWnd* GetOwnerWindow() const;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

protected:
    BOOL m_bCloseOnly = FALSE;
    // The owner's window, taken when the sheet's window is made.
    HWND m_hOwner = 0;

private:
    void InstallHandlers();
};
