#pragma once
// "View Notes": the modeless list of every note of one model object (its
// "Notes" link vector), loaded once when the window opens. "&Details" (or a
// double click) opens the focused note in the note editor, at most one at a
// time; while it is open Details is disabled and a second request brings it
// forward. The editor's OK is passed on to this window's owner and the
// note's row is redrawn. Closing the list closes its editor first; the
// window tells its owner WM_QEL_VIEWNOTESCLOSED once it has gone and
// deletes itself.
#include "CQELDialog.h"
#include "CViewNotesListCtrl.h"
#include "RPQELLOBObj.h"

class CSimpleNoteDlg;

extern const UINT WM_QEL_VIEWNOTESCLOSED;

class CViewNotes : public CQELDialog {
public:
    CViewNotes(QELLOBObj* obj, CWnd* pOwner);
    ~CViewNotes() override;

    BOOL Create();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    void OnDetails();
    CViewNotesListCtrl& GetList() { return m_list; }
    CSimpleNoteDlg* GetNoteDlg() const;

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

private:
    void OnItemChanged();

    CViewNotesListCtrl m_list;
    RPQELLOBObj m_obj;
    HWND m_hNoteDlg = 0;
    CWnd* m_pOwner;
    HWND m_hOwner;
};
