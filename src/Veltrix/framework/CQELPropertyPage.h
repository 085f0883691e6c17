#pragma once
// The base of the console's property pages. A page fills itself from its
// sheet's object once, after its window exists (LoadPage, through the posted
// WM_QEL_ONINITDIALOG), and writes itself back on OK or Apply (SavePage).
// A page whose load failed, or that never loaded, is never saved: on a sheet
// of an existing object or type its fields take no input until a load
// succeeds, and edits it took anyway are refused on Apply and OK, which keep
// the sheet open. A save that fails keeps the
// sheet open on the page. Exceptions of loads and saves are
// reported through the application's reporters and count as failures.
#include <functional>

#include "CPropertyPage.h"
#include "QELDialogUtil.h"
#include "RPQELLOBObj.h"

class CQELPropertySheet;
class QDateTime;
class QELVariant;
class SGSDateTimeCtrl;
class ObjID;
class ObjType;
class QELLOBObj;

extern const UINT WM_QEL_ONINITDIALOG;
extern const UINT WM_QEL_RESET_PROPERTYPAGE;
extern const UINT WM_QEL_APPLY_PROPERTYPAGE;

class CQELPropertyPage : public CPropertyPage, public QELDialogUtil {
    DECLARE_DYNAMIC(CQELPropertyPage)
public:
    CQELPropertyPage(UINT nIDTemplate, UINT nIDCaption);

    QELLOBObj* GetSheetObj() const;
    // The object the page shows and asks the server about: the sheet's
    // object or, on a line-of-business entry's sheet, the object the entry
    // stands for (null when that is gone). Every call a page makes about
    // its object, and every id of it that a call carries, is of this one:
    // the server runs a method bound to every managed class on the entry.
    // A page keeps the handle while it uses the object (across server calls
    // the object may go); a failed lookup was told to the operator.
    RPQELLOBObj GetSheetTarget() const;
    ObjType* GetSheetObjType() const;
    QELLOBObj* GetSheetParentObj() const;
    // The sheet creates its object (it has a parent for it, and no object
    // yet): a page has nothing to load.
    bool CreatesObj() const;
    CQELPropertySheet* GetQELSheet() const { return m_pQELSheet; }

    virtual BOOL IsModified() const { return m_bModified; }
    // Base: the modified flags are cleared; TRUE.
    virtual BOOL LoadPage();
    // Base: the controls into the members; the exchange's result.
    virtual BOOL SavePage();
    // Asks the sheet's owner to show another object.
    void RequestObjChange(const ObjID& id);
    // Whether the page's fields are edits of the object (a sheet that cannot
    // save locks them); false for a page that only browses.
    virtual bool TakesEdits() const { return true; }

    // Runs the load now (reloads): the result, FALSE after an exception.
    BOOL RunLoad();
    // Runs the save unless the load failed: the result, FALSE after an
    // exception. A page whose load failed and that was changed anyway is
    // refused with kNotLoaded; one that was not changed has nothing to save.
    BOOL RunSave();
    // Why a page whose load failed saves nothing.
    static const char* const kNotLoaded;
    // Loaded, and not in the middle of a load: a field's change notice is
    // then the operator's edit, not the load filling the field.
    bool IsLoaded() const { return m_bLoaded && !m_bInLoad; }
    bool LoadSucceeded() const { return m_bLoadGood; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    // The string whose id is the control id.
    BOOL OnToolTipText(int ctrlId, QELString& text) override;
    // F1 and a right click: the topic of the class's help map for the
    // control (for the page itself, its template id); a page without a map
    // of its own has none.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnContextMenu(QWidget* pWnd, QPoint pos) override;

    // Runs fn; an exception is reported by the application and gives FALSE.
    static BOOL Guarded(const std::function<BOOL()>& fn);

protected:
    void SetPageModified(BOOL bModified = TRUE);
    // A time attribute in a date-time control (see ShowSystemTimeValue);
    // false for a value that is not a time or a missing argument.
    static bool ShowDateTime(const QELVariant* value, SGSDateTimeCtrl* control, QDateTime* date, bool bReadOnly);
    // A LoadPage that stops before it changes anything (the operator keeps
    // the edits, or saving them first failed) calls this before answering
    // FALSE: the page keeps what it loaded last, and can still be saved.
    void KeepLastLoad() { m_bKeepLoad = true; }

    BOOL m_bModified = FALSE;

private:
    CQELPropertySheet* m_pQELSheet = nullptr;
    bool m_bLoaded = false;
    bool m_bInLoad = false;
    bool m_bLoadGood = false;
    bool m_bKeepLoad = false;
    bool m_bLockedByLoad = false;  // the fields were locked because the load failed
};
