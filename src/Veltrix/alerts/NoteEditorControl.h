#pragma once
// The console's note editor, hosted under "Notes.NoteEditor" (a method
// view's Note... and Take Ownership run it in a control dialog). Given an
// object (its default property) it shows the note form on that object: a new
// note, an ownership note when its "AdditionalInfo" is "Ownership", or,
// given a note itself, that note, whose status its author may change. The
// form's OK writes through the server (a refusal is reported and the form
// stays with its contents) and then closes the dialog the control sits in
// with OK; the form's Cancel closes it with Cancel. Enter in a line of the
// form is the form's OK.
#include <QWidget>

#include "CWnd.h"
#include "HostedControlDispatch.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

class CSimpleNoteDlg;
struct IDispatch;

class NoteEditorControl : public QWidget, public HostedControlDispatch {
public:
    static const char* ProgId();
    // Registers and allows the control in the control host.
    static void Register();

    explicit NoteEditorControl(QWidget* parent);
    ~NoteEditorControl() override;
    NoteEditorControl(const NoteEditorControl&) = delete;
    NoteEditorControl& operator=(const NoteEditorControl&) = delete;
    IDispatch* ControlDispatch() override;

    // The form shown, null before an object was given or once it closed.
    CSimpleNoteDlg* Form() const;
    // The note the form's last OK wrote or changed; null before.
    QELLOBObj* SavedNote() const { return m_saved.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowForm(QELLOBObj* obj);
    void CloseForm();
    // Ends the dialog the control sits in, once the form's handler is done.
    void EndHostDialog(bool ok);

    IDispatch* m_dispatch;
    QWidget* m_holder;
    CWnd m_host;
    HWND m_hForm = 0;
    QELString m_additionalInfo;
    RPQELLOBObj m_saved;
};
