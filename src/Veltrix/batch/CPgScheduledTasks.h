#pragma once
// The "Tasks" page: the scheduled tasks the server keeps for the sheet's
// object, with their frequency, last and next run and the outcome of the
// last run, and a toolbar to create, delete, edit, refresh, run and stop
// them. Tasks are changed through the task dialog (at most one open per
// page), deleted as model objects and run or stopped by the server.
//
// Commands act on the tasks chosen when the command starts: a deletion
// deletes exactly the tasks its confirmation named; Run and Stop report
// what the server did, and say so when no task is chosen.
#include <QPointer>
#include <QWidget>

#include "CQELPropertyPage.h"
#include "CQELToolBarCtrl.h"
#include "CScheduledTasksListCtrl.h"
#include "RPQELLOBObj.h"

class CCreateScheduledTaskDlg;
class QELAttributeContainer;

class CPgScheduledTasks : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgScheduledTasks)
public:
    enum : UINT { IDD = 437, IDB_TOOLBAR = 444 };
    enum : int { IDC_LIST = 2410, IDC_TOOLBAR_PLACE = 2409 };
    enum : UINT {
        ID_NEW_TASK = 32899, ID_DELETE_TASK = 32900, ID_EDIT_TASK = 32901, ID_REFRESH = 32902, ID_RUN_TASK = 32903,
        ID_STOP_TASK = 32904
    };
    enum : UINT {
        IDS_FAILED = 61563, IDS_SUCCEEDED = 61564, IDS_RETRY = 61565, IDS_CANCELED = 61566, IDS_UNKNOWN = 61567,
        IDS_RUN_SUBMITTED = 61568, IDS_STOP_CONFIRM = 61569, IDS_STOP_SUBMITTED = 61570, IDS_NO_TASK_SELECTED = 61571
    };

    CPgScheduledTasks();
    ~CPgScheduledTasks() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    void OnDestroy() override;

    void OnNewTask();
    void OnEditTask();
    void OnObjDelete();
    void OnRunTask();
    void OnStopTask();
    void OnListDblClk(int row);
    // The row's object (-1: the focused row); null when there is none.
    QELAttributeContainer* GetRowObj(int row) const;

    CScheduledTasksListCtrl& List() { return m_list; }
    CQELToolBarCtrl& ToolBar() { return m_toolbar; }
    // The open task dialog; null when none.
    CCreateScheduledTaskDlg* TaskDialog() const { return m_taskDlgWindow ? m_pTaskDlg : nullptr; }

    // Formatters of the list's columns.
    void FormatFrequency(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatLastRun(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatLastRunStatus(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    void FormatNextRun(int item, int col, QELString& text, const QELAttributeContainer* c, const QELVField* f);
    // "date time" in the user's locale; empty for date 0.
    static QELString RunTimeText(int32_t date, int32_t time);

private:
    bool Granted(const char* right) const;
    void Refused() const;
    // The task of a row (-1: the focused row), as the model holds it.
    RPQELLOBObj TaskAt(int row) const;
    // May the operator run or stop the task: the modify right, or a task operators may run.
    bool MayRun(const RPQELLOBObj& task) const;
    // The task to run or stop; reports when none is chosen.
    RPQELLOBObj ChosenTask() const;
    bool RunTaskMethod(const RPQELLOBObj& task, const char* method);
    void OpenDialog(const RPQELLOBObj& task);

    CScheduledTasksListCtrl m_list;
    CQELToolBarCtrl m_toolbar;
    CCreateScheduledTaskDlg* m_pTaskDlg = nullptr;
    // The dialog's window: the dialog goes with it, also when Qt takes it
    // along with this page's window.
    QPointer<QWidget> m_taskDlgWindow;
};
