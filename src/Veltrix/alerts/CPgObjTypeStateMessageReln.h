#pragma once
// The "States" page of the object-type sheet: the server's message
// descriptions of the sheet's type ("GetMessageDescriptions"), each a
// server object, with its description, source, state, priority and alert
// state. Selecting a row shows its values below the list; a change gives
// the row a pending value, and OK or Apply writes the pending values into
// the row's own server object (numbers of the state, priority and alert
// state objects; "0" for no alert state). A priority from Ignore on takes
// the alert state away. Changing them needs "objTypePropgSettings_modify".
#include <vector>

#include "BoundObjCB.h"
#include "CQELMethodListCtrl.h"
#include "CQELPropertyPage.h"
#include "ObjID.h"
#include "RPQELLOBObj.h"

class CPgObjTypeStateMessageReln : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgObjTypeStateMessageReln)
public:
    enum : UINT { IDD = 243 };
    enum : int { IDC_LIST = 2219, IDC_DESCRIPTION = 2001, IDC_SOURCE = 2221, IDC_STATE = 2222, IDC_PRIORITY = 1091,
                 IDC_ALERT_STATE = 2218, IDC_PICTURE = 2031 };
    enum : int { COL_ID = 0, COL_DESC = 1, COL_SOURCE = 2, COL_STATE = 3, COL_PRIORITY = 4, COL_ALERT_STATE = 5 };

    CPgObjTypeStateMessageReln();
    ~CPgObjTypeStateMessageReln() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    BOOL IsModified() const override;

    void OnRowSelected(int position);
    void OnDescriptionChanged();
    void OnSourceChosen();
    void OnStateChosen();
    void OnPriorityChosen();
    void OnAlertStateChosen();

    CQELMethodListCtrl& List() { return m_list; }
    // The pending value of a column of the selected row's object, or null.
    const QELString* PendingValue(int column) const;

private:
    struct Pending {
        ObjID row;  // the message description's server object
        int column;
        QELString value;  // what is written
        QELString shown;  // what the list shows meanwhile
    };
    // The list, showing the pending values in their rows.
    class PendingList : public CQELMethodListCtrl {
    public:
        explicit PendingList(const CPgObjTypeStateMessageReln& page) : m_page(page) {}
        QELString DisplayText(int position, int column) const override;

    private:
        const CPgObjTypeStateMessageReln& m_page;
    };
    // The pending text shown at a list position's column, or null.
    const QELString* PendingShown(int position, int column) const;
    QELLOBObj* SelectedRow() const;
    // Runs "GetMessageDescriptions" for the sheet's type into the list.
    // FALSE when the call failed (reported).
    BOOL LoadDescriptions();
    void SetPending(int column, const QELString& value, const QELString& shown);
    // The alert-state combo after a priority: enabled below Ignore; from
    // Ignore on cleared and disabled, and with write the alert state "0".
    void AlertStateRule(bool write);
    void SelectNumber(QELObjCB& box, const char* classCode, int column);
    QELString CurrentText(int column) const;

    PendingList m_list;
    BoundObjCB m_cbState, m_cbPriority, m_cbAlertState;
    std::vector<Pending> m_pending;
    BOOL m_bLoaded = FALSE;
    bool m_bShowing = false;
};
