#pragma once
// "Note": the modeless window that writes a new note on a model object, or
// shows an existing note and lets its author (or a holder of
// "object_delete") change its status. A note is an object of the type
// "NOTE" linked from the object it concerns by an "ATRC" link; the server
// stamps its author, date and time.
//
// Kinds: 0 problem, 1 informational, 2 ownership; a caller asks for 3 (a new
// problem or informational note) or 2 (an ownership note); for an existing
// note the kind is the one its "Type" gives.
//
// The window tells its owner WM_QEL_SIMPLENOTEONOK (object, dialog) after a
// successful OK and WM_QEL_SIMPLENOTEONCANCEL on Cancel, both sent before
// the window goes, and WM_QEL_SIMPLENOTECLOSED (0, 0) once it has gone; it
// deletes itself. A refused create or status change is reported and the
// window stays open with its contents. The annotated object and the note
// are held by counted references.
#include "CQELDialog.h"
#include "QELString.h"
#include "RPQELLOBObj.h"

extern const UINT WM_QEL_SIMPLENOTEONOK;
extern const UINT WM_QEL_SIMPLENOTEONCANCEL;
extern const UINT WM_QEL_SIMPLENOTECLOSED;

class CSimpleNoteDlg : public CQELDialog {
public:
    enum : int { kProblem = 0, kInformational = 1, kOwnership = 2, kNewNote = 3, kExistingNote = -1 };

    // note: null to write a new note on obj.
    CSimpleNoteDlg(QELLOBObj* obj, int noteType, QELLOBObj* note, CWnd* pOwner);
    ~CSimpleNoteDlg() override;

    BOOL Create();
    // The same window as a form inside its owner's window (the note editor
    // control): hidden until the owner places and shows it.
    BOOL CreateAsForm();
    int GetNoteType() const { return m_nNoteType; }
    QELLOBObj* GetNote() const { return m_note.get(); }
    QELLOBObj* GetAnnotatedObj() const { return m_obj.get(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

    void OnProblem();
    void OnInformational();

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

    // The longest subject and message text.
    static constexpr int kMaxText = 254;

private:
    QELString SelectedStatus() const;
    QELString CheckedType() const;
    bool CreateNote(const QELString& type, const QELString& status, const QELString& classCode);
    // Writes the status of the shown note when it changed; false (after a
    // message) when the server refused it.
    bool SaveStatus(const QELString& status);
    bool MayChangeStatus() const;
    QELString NoteText(const char* attr) const;

    QELString m_strUserName;
    QELString m_strSubject;
    QELString m_strMessageText;
    QELString m_strProblemID;
    RPQELLOBObj m_obj;
    RPQELLOBObj m_note;
    int m_nNoteType;
    CWnd* m_pOwner;
    HWND m_hOwner;
};
