#pragma once
// The console's note summary, hosted under
// "TARQNoteSummary.ctlTARQNoteSummary" (a method view's Notes... opens it as
// an ActiveX view): given an object (its default property) it lists the
// object's notes as the notes list does, the operator's own marked. It
// names the object it shows as its "CurrentObject", so that the view's
// object commands act on that object. A double click, Enter or Alt+Enter on
// a note opens it in the note editor, at most one at a time (a second
// request brings it forward); the editor's OK redraws the note's row and is
// passed on to the console. The editor goes with the control.
#include <QWidget>

#include "CViewNotesListCtrl.h"
#include "HostedControlDispatch.h"
#include "RPQELLOBObj.h"

class CSimpleNoteDlg;
struct IDispatch;

class NoteSummaryControl : public QWidget, public HostedControlDispatch {
public:
    static const char* ProgId();
    // Registers and allows the control in the control host.
    static void Register();

    explicit NoteSummaryControl(QWidget* parent);
    ~NoteSummaryControl() override;
    NoteSummaryControl(const NoteSummaryControl&) = delete;
    NoteSummaryControl& operator=(const NoteSummaryControl&) = delete;
    IDispatch* ControlDispatch() override;

    CViewNotesListCtrl& GetList() { return m_list; }
    // Opens the focused note in the note editor, or brings the open one forward.
    void OpenNote();
    // The open note editor, null when none.
    CSimpleNoteDlg* GetNoteDlg() const;

private:
    IDispatch* m_dispatch;
    RPQELLOBObj m_obj;
    CViewNotesListCtrl m_list;
    HWND m_hNoteDlg = 0;
};
