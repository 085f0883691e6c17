#pragma once
// The "FCT Times" page: the times of day at which the server sends file
// status requests for the sheet's object (objects "FSRQ" with their
// "RunTime", linked below the object's physical object by "ATRC"). Times
// are added, edited in place and deleted in the list; Apply writes the
// difference (creations, updates, deletions) and nothing for a time
// changed back. Loading and saving use the physical object; "Send" asks
// the server for file status now, for the sheet's own object. Editing
// needs "ftp_settings_modify". Times carry no date and never meet the
// local clock's gaps.
#include "CFCTTimesListCtrl.h"
#include "CQELPropertyPage.h"
#include "FCTTimeTable.h"

class DateTimeField;
class QELLOBObj;
class QTime;

class CPgFCTTimes : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgFCTTimes)
public:
    enum : UINT { IDD = 603 };
    enum : int { IDC_LIST = 2381, IDC_TIME = 2618, IDC_ADD = 2215, IDC_DELETE = 2271, IDC_SEND = 2320 };

    CPgFCTTimes();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    void OnAdd();
    void DeleteSelectedTimes();
    // Writes what is pending, then asks for file status now; false when nothing was asked.
    bool OnSend();
    void OnTimeAdded(const QELString& text);
    void OnTimeChanged(const QELString& newText, const QELString& oldText);

    CFCTTimesListCtrl& List() { return m_list; }
    FCTTimeTable& Table() { return m_table; }
    bool IsDirty() const { return m_bDirty; }

private:
    // The object whose times these are: the physical object behind the sheet's.
    RPQELLOBObj TimesObj() const;
    void SetDirty(bool dirty);
    void ShowSelectedTime();
    // Puts a time into the time field, dropping what was being typed there.
    void SetTime(const QTime& time);
    // "Add" is offered to whom may edit while the time field reads a time.
    void UpdateAddButton();

    CFCTTimesListCtrl m_list;
    FCTTimeTable m_table;
    DateTimeField* m_typing = nullptr;  // the time field, which reads what is typed
    bool m_bGranted = false;
    bool m_bDirty = false;
};
