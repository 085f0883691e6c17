#pragma once
// The modeless dialog that defines a scheduled task for an object (its
// target) or shows and changes an existing one: description, who may run
// it, the frequency (through five frequency forms), the daily frequency,
// the active dates and the method the task runs with its parameters.
//
// A task hangs below the target's physical object (a line-of-business
// entry stands for it), and its call names that object. Saving an existing
// task writes only the fields that differ from the task; an impossible
// schedule is refused with a message before anything is written; a save
// that fails, wholly or in part, is reported and OK keeps the dialog open.
// The owner learns once, by a posted message, that the dialog has gone.
#include "BoundObjCB.h"
#include "CMethodGridWnd.h"
#include "CQELDialog.h"
#include "CQELDlgPage.h"
#include "CQELDlgPageMgr.h"
#include "CQELMetaDataCB.h"
#include "QELVFieldV.h"
#include "RPQELLOBObj.h"

class QELVFieldV;

extern const UINT WM_QEL_CREATESCHEDULEDTASKDLGCLOSED;

class CCreateScheduledTaskDlg : public CQELDialog {
public:
    enum : UINT { IDD = 446 };
    enum : int {
        IDC_DESCRIPTION = 2239, IDC_ADMIN_ONLY = 2285,
        IDC_ON_DEMAND = 2443, IDC_ONE_TIME = 2439, IDC_DAILY = 2440, IDC_WEEKLY = 2441, IDC_MONTHLY = 2442,
        IDC_PAGES = 2432,
        IDC_OCCURS_ONCE = 2438, IDC_ONCE_AT = 2429, IDC_OCCURS_EVERY = 2437, IDC_EVERY = 2456, IDC_EVERY_SPIN = 2444,
        IDC_UNIT = 2414, IDC_STARTING_LABEL = 2453, IDC_STARTING_AT = 2430, IDC_ENDING_LABEL = 2454,
        IDC_ENDING_AT = 2428,
        IDC_START_DATE = 2426, IDC_END_DATE_CHOICE = 2435, IDC_END_DATE = 2425, IDC_NO_END_DATE = 2436,
        IDC_METHODS = 2423, IDC_METHOD_TEXT = 2459, IDC_PARAMETERS = 2624, IDC_APPLY = 2411
    };
    enum : UINT {
        IDS_NO_OBJECT = 61527, IDS_CANNOT_CREATE = 61526, IDS_CANNOT_UPDATE = 61528
    };

    explicit CCreateScheduledTaskDlg(CWnd* pOwner);

    void SetTarget(const RPQELLOBObj& target) { m_target = target; }
    void SetTask(const RPQELLOBObj& task) { m_task = task; }
    BOOL Create();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL LoadDialogData() override;
    BOOL SaveDialogData() override;

    // The common fields of the task, appended in their order; FALSE (with a
    // message) for a schedule that cannot run.
    virtual BOOL AppendTaskFields(QELVFieldV& fields);
    void EnableControls(int key, const CQELDlgPage::CtrlKeyEntry* entries, UINT count, BOOL bEnable);

    // 0 on demand, 1 one time, 2 daily, 3 weekly, 4 monthly.
    int FrequencyIndex() const;
    void SetFrequencyIndex(int index);
    void OnFrequencyChanged();
    void OnOccursOnce();
    void OnOccursEvery();
    void OnEndDate();
    void OnNoEndDate();
    void OnMethodChanged();
    void UpdateOkButton();

    CQELDlgPageMgr& Pages() { return m_pages; }
    CMethodGridWnd& Grid() { return m_grid; }
    BoundBox<CQELMetaDataCB>& Methods() { return m_cbMethods; }
    BoundBox<CQELMetaDataCB>& Units() { return m_cbUnit; }
    const RPQELLOBObj& Task() const { return m_task; }
    // The object the task hangs below and whose method it runs.
    RPQELLOBObj TargetObj() const;
    // The task made by the last successful create.
    const RPQELLOBObj& Created() const { return m_created; }

private:
    bool MayModify() const;
    // Writes what the operator changed: each field that differs from what
    // the dialog loaded and from what the task holds now (another console's
    // change made meanwhile is not written back), each value read back;
    // false at the first value the model put back, named in `refused`.
    bool WriteFields(const QELVFieldV& fields, QELString& refused);
    // Reports a save that did not happen (the server's reason, else the
    // dialog's own message); FALSE.
    BOOL ReportSaveFailure(const QELString& operation);

    RPQELLOBObj m_target;
    RPQELLOBObj m_task;
    RPQELLOBObj m_created;
    HWND m_hOwner = 0;
    bool m_bOwnerTold = false;
    CQELDlgPageMgr m_pages;
    CMethodGridWnd m_grid;
    BoundBox<CQELMetaDataCB> m_cbMethods;
    BoundBox<CQELMetaDataCB> m_cbUnit;
    bool m_bMethodSelected = false;
    QELString m_description;
    unsigned m_nEvery = 1;
    // The tag as loaded: written back unchanged while the box keeps its state.
    QELString m_loadedTag;
    // The task's fields as the dialog loaded them.
    QELVFieldV m_loaded;
};
