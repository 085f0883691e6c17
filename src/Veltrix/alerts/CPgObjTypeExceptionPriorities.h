#pragma once
// The "Priorities" page of the object-type sheet: for the exception types
// of a chosen exception category of the sheet's type, their description,
// priority and alert state. Choosing a category lists its types; selecting
// a type shows its values in the fields below, and changing a field gives
// the type's cell a pending value that OK or Apply writes to the type
// object (the priority and alert state as link texts of their objects).
// Changing the settings needs the right "objTypePropgSettings_modify".
#include "BoundObjCB.h"
#include "CQELListCtrl.h"
#include "CQELPropertyPage.h"
#include "ListCtrlTable.h"
#include "RPQELLOBObj.h"

class CtrlTableWatch;
class CPgObjTypeExceptionPriorities : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgObjTypeExceptionPriorities)
public:
    enum : UINT { IDD = 240 };
    enum : int { IDC_CATEGORY = 1092, IDC_TYPES = 2183, IDC_DESCRIPTION = 2001, IDC_PRIORITY = 1091,
                 IDC_ALERT_STATE = 2218, IDC_PICTURE = 2031 };

    CPgObjTypeExceptionPriorities();
    ~CPgObjTypeExceptionPriorities() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    BOOL IsModified() const override;
    BOOL OnKillActive() override;

    void OnCategoryChosen();
    void OnTypeSelected(int item);
    void OnDescriptionChanged();
    void OnPriorityChosen();
    void OnAlertStateChosen();

    QELObjCB& CategoryBox() { return m_cbCategory; }
    QELObjCB& PriorityBox() { return m_cbPriority; }
    QELObjCB& AlertStateBox() { return m_cbAlertState; }
    CQELListCtrl& TypesList() { return m_types; }
    ListCtrlTable& Table() { return m_table; }

private:
    // Gives cell `column` of the current row the pending value.
    void Pending(int column, const QELString& shown, const QELString& value);
    // Lists the category's exception types, each row's cells bound to its object.
    void ShowTypes(QELLOBObj& category);
    // Whether to go on with edits pending: asks to save them; FALSE stops.
    BOOL AskToSave();

    CQELListCtrl m_types;
    BoundObjCB m_cbCategory, m_cbPriority, m_cbAlertState;
    ListCtrlTable m_table;
    RPQELLOBObj m_category;
    BOOL m_bLoaded = FALSE;
    bool m_bShowing = false;
    CtrlTableWatch* m_watch = nullptr;
};
