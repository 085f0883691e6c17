#include "NoteDialogs.h"

#include "CQELObjectView.h"
#include "CSimpleNoteDlg.h"
#include "CViewNotes.h"
#include "NoteEditorControl.h"
#include "NoteSummaryControl.h"

namespace {
// The dialog's window, or null (the dialog gone) when it could not be made.
template <class Dialog>
CWnd* Opened(Dialog* dlg)
{
    if (dlg->Create()) return dlg;
    delete dlg;
    return nullptr;
}
}  // namespace

void InstallNoteDialogs()
{
    NoteEditorControl::Register();
    NoteSummaryControl::Register();
    CQELObjectView::SetNoteDialogMaker([](QELLOBObj* obj, int kind, CWnd* parent) -> CWnd* {
        return obj ? Opened(new CSimpleNoteDlg(obj, kind, nullptr, parent)) : nullptr;
    });
    CQELObjectView::SetNotesDialogMaker(
        [](QELLOBObj* obj, CWnd* parent) -> CWnd* { return obj ? Opened(new CViewNotes(obj, parent)) : nullptr; });
}
