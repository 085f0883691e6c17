#pragma once
// The destination dialogs of moving and copying an object: the operator
// picks a destination type among the source type's parent types, searches
// the server for objects of that type whose names match a mask
// ("FindObjects"), and picks one of them. OK needs a destination that the
// model can find; Move To moves from its OK, Copy To leaves the choice to
// its caller.
//
// Each entry of the sorted destination list keeps the row of the search
// result it was made from, so the destination is the row the operator
// picked, whatever the order shown.
#include <functional>
#include <vector>

#include "CQELDialog.h"
#include "ObjID.h"
#include "RPQELLOBObj.h"

struct tagMETHOD_PARAMS;

class CMoveCopyToDlg : public CQELDialog {
public:
    CMoveCopyToDlg(UINT templateId, QELLOBObj* source, const ObjType* destType, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnFind();
    // Empties the list and the selection and makes Find the default button.
    void ResetSearch();
    // FALSE (with a message when nothing is selected) unless a destination
    // is selected and found.
    BOOL CheckDestination();
    // The object of the selected entry; null when none or not found.
    RPQELLOBObj GetDestination() const;
    // The destination that OK accepted, kept after the window has gone.
    RPQELLOBObj GetChosenDestination() const { return m_chosen; }
    const ObjType* GetDestType() const { return m_destType; }
    QELLOBObj* GetSource() const { return m_source.get(); }

    // A found object: number, class code and name, as the search gave them.
    struct Found {
        uint32_t number = 0;
        QELString cid;
        QELString name;
    };
    // The rows of a "FindObjects" result: a table (of rows or values) of at
    // least three columns, the first a number (type 56 or 38), the second
    // and third texts (type 47 or 39); false for any other shape. Rows
    // without a name text are skipped.
    static bool ReadFound(const tagMETHOD_PARAMS* result, std::vector<Found>& rows);

    // The server search, replaceable by tests: the result list (the caller
    // releases it), or null with a message.
    using Search = std::function<tagMETHOD_PARAMS*(QELLOBObj& source, const QELString& cid, const QELString& mask,
                                                  QELString& message)>;
    static void SetSearch(Search search);

    const tagHELPTOPIC_MAP* GetHelpTopicMap() const override { return &m_HelpTopicMap; }
    static const tagHELPTOPIC_MAP m_HelpTopicMap;
    static const tagHELPTOPIC_ENTRY m_HelpTopicEntries[];

protected:
    // The caption from a format of the source's class description and name.
    void SetSourceCaption(UINT formatId);
    void OnSelChangeType();
    void OnSelChangeList();

    RPQELLOBObj m_source;
    const ObjType* m_destType;
    std::vector<Found> m_found;
    RPQELLOBObj m_chosen;
    bool m_filling = false;
};

class CMoveToDlg : public CMoveCopyToDlg {
public:
    CMoveToDlg(QELLOBObj* source, const ObjType* destType, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    // Moves the source under the destination chosen; a move the server
    // refuses is told and the dialog stays open with its choice.
    void OnOK() override;

    // Moves the source under the destination the operator picks among the
    // objects of the type (the dialog, modal, on the owner): the right
    // "object_modify" is checked before the dialog and again before the
    // move; a refused right or a move the server refuses is told. True
    // when the object was moved.
    static bool MoveWithDialog(QELLOBObj* source, const ObjType* destType, CWnd* owner);
};

// Nothing is copied on OK (the command only reports the choice), so OK is
// offered as "&Select", not as a copy.
class CCopyToDlg : public CMoveCopyToDlg {
public:
    CCopyToDlg(QELLOBObj* source, const ObjType* destType, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
};
