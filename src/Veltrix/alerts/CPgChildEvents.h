#pragma once
// The "ChildEvents" page of an object's sheet: the events of the object's
// children ("FindChildEvents"), the child-event thresholds of its type and
// its child-event counts. A double click on an event moves the sheet to the
// child object; the button moves it one level up, to the parent object.
// Shift and Ctrl held while the page is made show every column under its
// attribute name and the class codes as they are.
#include "CBitmapButton.h"
#include "CChildEventListCtrl.h"
#include "CPgObjPropgThreshholds.h"
#include "ChildEventSettingsTable.h"
#include "PropgCountsTable.h"

class CPgChildEvents : public CPgObjPropgThreshholds {
    DECLARE_DYNCREATE(CPgChildEvents)
public:
    enum : UINT { IDD = 189 };
    enum : int { IDC_LIST = 2331, IDC_LABEL = 2332 };

    CPgChildEvents();
    ~CPgChildEvents() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    CExceptionListCtrl* GetListCtrl() override { return &m_list; }
    CChildEventListCtrl& List() { return m_list; }
    CBitmapButton& BackButton() { return m_backButton; }
    // Moves the sheet to the parent object; nothing without one.
    void OnBackOneLevel();

protected:
    void OnRowDoubleClick(int row) override;

private:
    BOOL m_bRaw;
    CChildEventListCtrl m_list;
    ChildEventSettingsTable m_thresholds;
    PropgCountsTable m_counts;
    CBitmapButton m_backButton;
};
