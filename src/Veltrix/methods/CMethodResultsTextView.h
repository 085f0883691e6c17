#pragma once
// The view that runs one server method of one model object on demand and
// shows its table result as text: a line per row, the columns separated by
// tabs. The method runs on a worker thread; the window stays responsive,
// its status reads "Running" and then "Done", and a second Execute while a
// run goes on does nothing.
//
// The worker touches no window, holds its own reference to the object and
// never waits for the GUI thread (what it has to report comes back with the
// end of the run, a posted message). A view destroyed during a run does not
// wait for it: the worker ends on its own, and its end reaches no window.
#include <QPointer>
#include <QRect>
#include <memory>
#include <thread>

#include "CMethodGridWnd.h"
#include "CQELFormView.h"
#include "QELString.h"
#include "QELXmitRecords.h"
#include "RPQELLOBObj.h"

class QPlainTextEdit;
class QPushButton;

extern const UINT WM_QEL_METHODTEXT_DONE;

class CMethodResultsTextView : public CQELFormView {
    DECLARE_DYNCREATE(CMethodResultsTextView)
public:
    // How long the end of a run waits for its worker to return.
    static constexpr int kStopWaitMs = 15000;

    CMethodResultsTextView();
    ~CMethodResultsTextView() override;

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDraw(QPainter&) override {}
    void OnDestroy() override;
    BOOL StoreWorkspace(IStorage* storage) override;
    BOOL RestoreWorkspace(IStorage* storage) override;

    virtual void SetMethodText(const QELString& commandText);
    // Starts a run; false while one goes on or when none could start.
    virtual bool Execute();
    virtual void Layout();

    void OnExecute();
    void OnShrinkExpand();
    void OnDone();
    void OnSaveToFile();
    void OnHelp();

    // The text of a result: its first table, a line per row.
    static QELString ResultText(const tagMETHOD_PARAMS* result);

    CMethodGridWnd& Grid() { return m_grid; }
    bool IsRunning() const;
    bool IsExpanded() const { return m_bExpanded; }
    const QELString& GetStatusText() const { return m_strStatus; }
    QELString GetResultText() const;

private:
    struct Run;
    LRESULT OnRunDone(WPARAM wParam);
    void SetRunning(bool running);
    void EnableRunControls(bool enable);
    // Joins the worker of the run (bounded); false when it did not end.
    bool StopWorker(int waitMs);
    // Lets a running worker end on its own (never waits).
    void LetWorkerGo();

    CMethodGridWnd m_grid;
    RPQELLOBObj m_obj;
    QPointer<QPlainTextEdit> m_result;
    QELString m_strStatus;
    QPointer<QPushButton> m_shrink;
    QPointer<QPushButton> m_execute2;
    bool m_bExpanded = true;
    QRect m_resultRect;
    QELString m_strCommandText;
    std::shared_ptr<Run> m_run;
    std::thread m_worker;
    bool m_bRunning = false;
};
