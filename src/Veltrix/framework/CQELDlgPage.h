#pragma once
// A form that a dialog shows in a region of its window, one of several that
// a CQELDlgPageMgr swaps; it loads itself from a model object and saves
// into a field vector. Also converts times and dates to and from the packed
// decimal numbers HHMMSS and YYYYMMDD that the forms keep.
#include "CDialog.h"
#include "QELSystemTime.h"

class RPQELLOBObj;
class QELVFieldV;

// Posted by pages to the dialog that hosts them to have every page checked.
extern const UINT WM_QEL_CHECK_ALL_IS_VALID;

class CQELDlgPage : public CDialog {
public:
    // One control of an EnableControls table and the key of its group.
    struct CtrlKeyEntry {
        int key;
        UINT id;
    };

    CQELDlgPage(UINT nIDTemplate, CWnd* pParentWnd);

    virtual bool IsPageValid() { return true; }
    // Base: the members into the controls.
    virtual BOOL LoadFromObj(RPQELLOBObj& obj);
    // The form's window, a child of the dialog given at construction.
    virtual bool CreatePage();
    // Focus to the first visible, enabled control with a tab stop.
    virtual void SetFocusFirst();
    // key -1: every control of the table is enabled exactly when bEnable;
    // otherwise a control is enabled exactly when bEnable and its key is key.
    virtual void EnableControls(int key, const CtrlKeyEntry* entries, UINT count, BOOL bEnable);
    // Base: the controls into the members; subclasses add one field per value.
    virtual bool SaveToObj(QELVFieldV& fields);

    BOOL OnInitDialog() override;

    static int TimeToHHMMSS(const QELSystemTime& t);
    static int DateToYYYYMMDD(const QELSystemTime& t);
    // 0 leaves the time untouched; otherwise sets hour, minute and second.
    static void HHMMSSToTime(int value, SYSTEMTIME& st);
    // 0 leaves the date untouched; otherwise sets year, month and day.
    static void YYYYMMDDToDate(int value, SYSTEMTIME& st);
};
